// What screen readers are told: the names and descriptions of the controls and of the picture. (The
// status bar's news reaches them only through the desktop's accessibility bus: tests/e2e.)

#include "app/listbox/CoordinateMemo.h"
#include "app/listbox/MemoAccessibility.h"
#include "app/pointing/PictureView.h"
#include "app/widgets/LabeledEdit.h"
#include "tests/app/WindowFixture.h"

#include <QAccessible>

namespace skribel {
namespace {

QAccessibleInterface* accessibleOf(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

QString nameOf(QObject* object) { return accessibleOf(object)->text(QAccessible::Name); }
QString descriptionOf(QObject* object) { return accessibleOf(object)->text(QAccessible::Description); }

TEST_F(WindowTest, TheControlsHaveAccessibleNamesAndDescriptions) {
    TForm1& f = open();
    const struct {
        QWidget* control;
        QString name;
        QAccessible::Role role;
    } cases[] = {
        {f.Memo1, QStringLiteral("Список координат"), QAccessible::EditableText},
        {f.leCX, QStringLiteral("Центр X"), QAccessible::EditableText},
        {f.leCY, QStringLiteral("Центр Y"), QAccessible::EditableText},
        {f.leP1, QStringLiteral("Пикселей на  единицу координаты"), QAccessible::EditableText},
        {f.Button1, QStringLiteral("Нарисовать"), QAccessible::Button},
        {f.CheckBoxCnt, QStringLiteral("Автоцентровка"), QAccessible::CheckBox},
        {f.pictureView(), QStringLiteral("Рисунок"), QAccessible::Graphic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* accessible = accessibleOf(c.control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
    }
    // The picture is one of the window's children, where the drawing area is.
    QAccessibleInterface* window = accessibleOf(&f);
    EXPECT_GE(window->indexOfChild(accessibleOf(f.pictureView())), 0);
    EXPECT_EQ(accessibleOf(f.pictureView())->rect(), QRect(f.mapToGlobal(QPoint(0, 0)), QSize(791, 765)));
    // The list box's component accessible, made once a screen reader listens, keeps name and description.
    screenReaderListens();
    EXPECT_EQ(nameOf(f.Memo1), QStringLiteral("Список координат"));
    EXPECT_EQ(descriptionOf(f.Memo1).left(15), QStringLiteral("По строке на то"));
}

TEST_F(WindowTest, ThePicturesDescriptionSaysTheOriginTheScaleTheFiguresAndTheFailingLine) {
    TForm1& f = open();
    f.CheckBoxCnt->setChecked(false);
    const struct {
        const char* scale;
        std::u16string_view list;
        QString description;
    } cases[] = {
        {"20", u"", QStringLiteral("Начало координат: (500; 400), пикселей на единицу: 20, фигур: 0")},
        // A lone point draws nothing; a polyline is one figure, each circle one.
        {"20", u"1;1\n\n2;2\n3;3\n4;4;1\n5;5\n\n6;6;2",
         QStringLiteral("Начало координат: (500; 400), пикселей на единицу: 20, фигур: 3")},
        {"-7", u"1;1\n2;2\n\n1;x\n3;3",
         QStringLiteral("Начало координат: (500; 400), пикселей на единицу: -7, фигур: 1. Не нарисована строка 4")},
        {"x", u"1;1\n2;2", QStringLiteral("Сетка не нарисована: её настройки не числа")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        presenter.texts.clear();
        f.leP1->setText(QString::fromLatin1(c.scale));
        f.Memo1->setMemoText(c.list);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QApplication::processEvents(); // the failing line is marked once its box has closed
        EXPECT_EQ(descriptionOf(f.pictureView()), c.description);
    }
}

TEST_F(WindowTest, WhilePointingThePicturesDescriptionStartsWithTheCross) {
    TForm1& f = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.CheckBoxCnt->setChecked(false);
    const QString picture = QStringLiteral("Начало координат: (500; 400), пикселей на единицу: 20, фигур: 0");
    QTest::keyClick(f.Memo1, Qt::Key_F6);
    QTest::keyClick(f.pictureView(), Qt::Key_Right);
    EXPECT_EQ(descriptionOf(f.pictureView()), QStringLiteral("Крест: x = 1; y = 0. ") + picture);
    QTest::keyClick(f.pictureView(), Qt::Key_Escape);
    EXPECT_EQ(descriptionOf(f.pictureView()), picture);
}

} // namespace
} // namespace skribel
