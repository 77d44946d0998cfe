// The picture answers the mouse: the plane point under it in the status bar, for the origin and
// scale of the last drawing; and, with "Ставить точки щелчком" on, clicks that add points to the
// list, Shift lifting the pen, each click one undo step.

#include "app/listbox/CoordinateMemo.h"
#include "app/widgets/LabeledEdit.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"

namespace skribel {
namespace {

using Sci = QsciScintillaBase;

TEST_F(WindowTest, TheStatusBarShowsThePlanePointUnderTheMouseForTheLastDrawing) {
    const DecimalSeparatorScope comma(u',');
    TForm1& f = open();
    const struct {
        const char *cx, *cy, *scale;
        bool autoCentre;
        QPoint at;
        QString shown; // empty: nothing
    } cases[] = {
        {"500", "400", "20", false, {560, 440}, QStringLiteral("x = 3; y = -2")},
        {"500", "400", "20", false, {569, 431}, QStringLiteral("x = 3; y = -2")},
        {"500", "400", "20", false, {570, 430}, QStringLiteral("x = 4; y = -2")}, // halves round outwards
        {"100", "700", "1", false, {350, 200}, QStringLiteral("x = 250; y = 500")},
        {"500", "400", "50", false, {525, 381}, QStringLiteral("x = 0,5; y = 0,4")}, // tenths from 50
        {"500", "400", "-20", false, {560, 440}, QStringLiteral("x = -3; y = 2")},
        // Auto-centred: the origin is the middle of the area, (395, 392), whatever the fields say.
        {"0", "0", "20", true, {435, 372}, QStringLiteral("x = 2; y = 1")},
        {"500", "400", "0", false, {560, 440}, QString()},  // no scale, no plane to read
        {"abc", "400", "20", false, {560, 440}, QString()}, // the drawing failed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + " at " + std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        f.CheckBoxCnt->setChecked(c.autoCentre);
        f.leCX->setText(QString::fromLatin1(c.cx));
        f.leCY->setText(QString::fromLatin1(c.cy));
        f.leP1->setText(QString::fromLatin1(c.scale));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QTest::mouseMove(&f, c.at);
        EXPECT_EQ(f.StatusBar1->currentMessage(), c.shown);
    }
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("''abc'' is not a valid integer value.")});
}

TEST_F(WindowTest, ThePointerTextGoesWhenTheMouseLeavesThePictureAndLeavesOtherMessages) {
    TForm1& f = open();
    QTest::mouseMove(&f, QPoint(500, 400));
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("x = 0; y = 0"));
    // Onto the side panel, a child of the window: the window hears of no leave, the panel of an enter.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.Panel1, &enter);
    EXPECT_EQ(f.StatusBar1->currentMessage(), QString());
    QTest::mouseMove(&f, QPoint(520, 400));
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("x = 1; y = 0"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f, &leave);
    EXPECT_EQ(f.StatusBar1->currentMessage(), QString());
    // A message of another kind stays when the pointer goes.
    f.StatusBar1->showMessage(QStringLiteral("Вставлено точек: 2"));
    QApplication::sendEvent(&f, &leave);
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("Вставлено точек: 2"));
}

TEST_F(WindowTest, ClicksAddPointsToTheListWithShiftLiftingThePenEachClickOneUndo) {
    TForm1& f = open();
    QAction* clicking = f.clickToAddPoints();
    EXPECT_EQ(clicking->text(), QStringLiteral("Ставить точки щелчком"));
    // Off at start: a click adds nothing.
    EXPECT_FALSE(clicking->isChecked());
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(500, 400));
    EXPECT_EQ(f.Memo1->memoText(), u"");

    clicking->setChecked(true);
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(500, 400));
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(562, 401)); // the nearest node: (3; 0)
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(560, 340));
    QTest::mouseClick(&f, Qt::LeftButton, Qt::ShiftModifier, QPoint(600, 400));
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(620, 400));
    QTest::mouseClick(&f, Qt::RightButton, {}, QPoint(700, 400)); // only the left button adds
    EXPECT_EQ(f.Memo1->memoText(), u"0;0\n3;0\n3;3\n\n5;0\n6;0");
    EXPECT_EQ(std::string(f.Memo1->memoBytes()), "0;0\r\n3;0\r\n3;3\r\n\r\n5;0\r\n6;0");
    // Drawn at once: the segments, and none across the lifted pen.
    EXPECT_EQ(pixel(530, 400), kRed);
    EXPECT_EQ(pixel(560, 370), kRed);
    EXPECT_EQ(pixel(610, 400), kRed);
    EXPECT_NE(pixel(580, 370), kRed);
    // The box's cursor stands at the new line's end.
    EXPECT_EQ(f.Memo1->SendScintilla(Sci::SCI_GETCURRENTPOS), f.Memo1->SendScintilla(Sci::SCI_GETLENGTH));

    QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"0;0\n3;0\n3;3\n\n5;0");
    QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"0;0\n3;0\n3;3");
    // A click after a list that ends with a line break, or with an empty line, adds no other.
    f.Memo1->setMemoText(u"1;1\n");
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(540, 400));
    f.Memo1->setMemoText(u"1;1\n\n");
    QTest::mouseClick(&f, Qt::LeftButton, Qt::ShiftModifier, QPoint(540, 400));
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n\n2;0");
    // Off again, and the list stays.
    clicking->setChecked(false);
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(500, 400));
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n\n2;0");
    EXPECT_TRUE(presenter.texts.isEmpty());
}

} // namespace
} // namespace skribel
