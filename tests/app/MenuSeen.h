#pragma once
// A context menu as a test sees it: opened by a key or a click, its items read, and closed at once.

#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace skribel {

struct MenuSeen {
    QStringList items;
    QRect geometry;
};

// The menu that `press` opens (read and closed at once), or nothing; window is active again after it.
inline std::optional<MenuSeen> menuOpenedBy(QWidget& window, const std::function<void()>& press) {
    std::optional<MenuSeen> seen;
    QTimer::singleShot(0, [&seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        MenuSeen found{{}, menu->geometry()};
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) found.items << action->text();
        seen = found;
        menu->close();
    });
    press();
    QApplication::processEvents();
    // The test's platform leaves the activation with the closed menu.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return seen;
}

} // namespace skribel
