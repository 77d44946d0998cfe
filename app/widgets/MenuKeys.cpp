/*
 * Builds keyboard context-menu requests. One action on the window takes both keys, and its trigger
 * sends a keyboard-reason QContextMenuEvent to the focused control when it lies inside the window,
 * or else to the window itself.
 */
#include "app/widgets/MenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QWidget>

namespace skribel {

namespace {

void openFocusedMenu(QWidget& window) {
    QWidget* focused = QApplication::focusWidget();
    QWidget* target = focused != nullptr && window.isAncestorOf(focused) ? focused : &window;
    const QRect cursor = target->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The input-method cursor counts only when it is valid and its centre falls inside the target;
    // otherwise the target's middle is used.
    const QPoint at =
        cursor.isValid() && target->rect().contains(cursor.center()) ? cursor.center() : target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

} // namespace

void openContextMenusByKeyboard(QWidget& window) {
    auto* menuKey = new QAction(&window);
    menuKey->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    QObject::connect(menuKey, &QAction::triggered, &window, [&window] { openFocusedMenu(window); });
    window.addAction(menuKey);
}

} // namespace skribel
