// Every action by keyboard: the Menu key and Shift+F10 open the picture's menu (at the cross, or at
// the middle of the picture) or the focused control's own; the menu items have shortcuts, and README's
// table of keys names every shortcut of the window.

#include "app/listbox/CoordinateMemo.h"
#include "app/pointing/KeyboardPointer.h"
#include "app/pointing/PictureView.h"
#include "app/widgets/LabeledEdit.h"
#include "tests/app/WindowFixture.h"

#include <QFile>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace skribel {
namespace {

struct MenuSeen {
    QStringList items;
    QRect geometry;
};

// The menu that `press` opens (read and closed at once), or nothing; window is active again after it.
std::optional<MenuSeen> menuOpenedBy(QWidget& window, const std::function<void()>& press) {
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

// Whether a corner of r stands at p: a menu opens down and right of p, or flipped where the screen
// ends.
bool cornerAt(const QRect& r, QPoint p) {
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    return (near(r.left(), p.x()) || near(r.right() + 1, p.x())) &&
           (near(r.top(), p.y()) || near(r.bottom() + 1, p.y()));
}

const QString kSavePicture = QStringLiteral("Сохранить рисунок…");

TEST_F(WindowTest, TheMenuKeyAndShiftF10OpenThePicturesMenuAtTheCrossOrAtThePicturesMiddle) {
    TForm1& f = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Small enough for the menu to open where it is asked on the test's screen.
    f.resize(600, 450);
    f.CheckBoxCnt->setChecked(false);
    f.leCX->setText(QStringLiteral("100"));
    f.leCY->setText(QStringLiteral("100"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    const QPoint middle = f.mapToGlobal(drawingAreaOf(f.size()).center());
    const struct {
        const char* how;
        QWidget* focus;
        bool pointing;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint at; // global
    } cases[] = {
        {"Menu while pointing", f.Memo1, true, Qt::Key_Menu, {}, f.mapToGlobal(QPoint(100, 100))},
        {"Shift+F10 while pointing", f.Memo1, true, Qt::Key_F10, Qt::ShiftModifier, f.mapToGlobal(QPoint(100, 100))},
        {"Menu on the button", f.Button1, false, Qt::Key_Menu, {}, middle},
        {"Shift+F10 on the check box", f.CheckBoxCnt, false, Qt::Key_F10, Qt::ShiftModifier, middle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.focus->setFocus();
        if (c.pointing) QTest::keyClick(c.focus, Qt::Key_F6);
        ASSERT_EQ(f.keyboardPointer().pointing(), c.pointing);
        const std::optional<MenuSeen> menu =
            menuOpenedBy(f, [&c] { QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers); });
        ASSERT_TRUE(menu.has_value());
        EXPECT_EQ(menu->items.value(0), kSavePicture);
        EXPECT_TRUE(menu->items.contains(QStringLiteral("Сохранить лист-задание (PDF)…")));
        EXPECT_TRUE(menu->items.contains(QStringLiteral("Ставить точки щелчком")));
        EXPECT_TRUE(menu->items.contains(QStringLiteral("Указывать с клавиатуры")));
        EXPECT_TRUE(cornerAt(menu->geometry, c.at)) << menu->geometry.x() << "," << menu->geometry.y() << " "
                                                    << menu->geometry.width() << "x" << menu->geometry.height();
        // The menu takes the focus only for a while: the pointing goes on after it.
        EXPECT_EQ(f.keyboardPointer().pointing(), c.pointing);
        EXPECT_EQ(f.focusWidget(), c.pointing ? f.pictureView() : c.focus);
        if (c.pointing) QTest::keyClick(f.pictureView(), Qt::Key_Escape);
    }
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(WindowTest, TheMenuKeysOpenTheListsAndTheFieldsOwnMenus) {
    TForm1& f = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Memo1->setFocus();
    const std::optional<MenuSeen> list = menuOpenedBy(f, [&f] { QTest::keyClick(f.Memo1, Qt::Key_Menu); });
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->items.value(0), QStringLiteral("&Отменить"));
    EXPECT_TRUE(list->items.contains(QStringLiteral("Вставить точки из буфера обмена")));
    f.leP1->setFocus();
    const std::optional<MenuSeen> field =
        menuOpenedBy(f, [&f] { QTest::keyClick(f.leP1, Qt::Key_F10, Qt::ShiftModifier); });
    ASSERT_TRUE(field.has_value());
    EXPECT_FALSE(field->items.contains(kSavePicture));
    EXPECT_FALSE(field->items.isEmpty());
}

TEST_F(WindowTest, F7TurnsClickingPointsOnAndOff) {
    TForm1& f = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(f.Memo1, Qt::Key_F7);
    EXPECT_TRUE(f.clickToAddPoints()->isChecked());
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(520, 400));
    EXPECT_EQ(f.Memo1->memoText(), u"1;0");
    QTest::keyClick(f.Memo1, Qt::Key_F7);
    EXPECT_FALSE(f.clickToAddPoints()->isChecked());
}

TEST_F(WindowTest, CtrlShiftPOpensTheWorksheetDialog) {
    TForm1& f = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QString title;
    QTimer::singleShot(0, [&title] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            title = dialog->windowTitle();
            dialog->close();
        }
    });
    QTest::keyClick(f.Memo1, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(title, QStringLiteral("Сохранить лист-задание"));
}

// README's table of keys: the section from its heading to the next one.
QString readmeKeysTable() {
    QFile readme(QStringLiteral(SKRIBEL_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("### Keys"));
    if (start < 0) return {};
    return text.mid(start, text.indexOf(QStringLiteral("\n#"), start + 1) - start);
}

TEST_F(WindowTest, ReadmesTableOfKeysNamesEveryShortcutOfTheWindow) {
    TForm1& f = open();
    const QString table = readmeKeysTable();
    ASSERT_FALSE(table.isEmpty());
    QStringList shortcuts;
    for (const QAction* action : f.findChildren<QAction*>())
        for (const QKeySequence& keys : action->shortcuts()) shortcuts << keys.toString(QKeySequence::PortableText);
    // The list box's own menu, made anew each time it opens.
    for (const auto keys : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
                            QKeySequence::Paste, QKeySequence::SelectAll})
        shortcuts << QKeySequence(keys).toString(QKeySequence::PortableText);
    ASSERT_TRUE(shortcuts.contains(QStringLiteral("F6")));
    for (const QString& keys : shortcuts) EXPECT_TRUE(table.contains(u'`' + keys + u'`')) << keys.toStdString();
}

} // namespace
} // namespace skribel
