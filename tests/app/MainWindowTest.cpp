/*
 * Tests of the main window and of the free functions it shows: control placement, resizing, texts
 * and fonts, focus order, typing, the auto-centre box, failing drawings, repaints, locale changes,
 * the icon, failure-box texts and the program title. Each window test gets the window from open(),
 * drives it with QTest keys and clicks, and then checks two things. The first is presenter.texts,
 * which collects every failure box the window shows. The second is pixel(), which reads a point of
 * the drawing area. Tests that count boxes clear or compare presenter.texts, so a drawing that ran
 * unexpectedly shows up as an extra entry.
 */
#include "app/listbox/CoordinateMemo.h"
#include "app/lists/ClipboardPoints.h"
#include "app/program/ProgramLook.h"
#include "app/widgets/LabeledEdit.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <QClipboard>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>

namespace skribel {
namespace {

// One expected geometry, relative to the widget's parent; name labels the SCOPED_TRACE when a
// check fails.
struct Placement {
    const char* name;
    QWidget* widget;
    QRect geometry;
};

// Geometries at the starting size, 1073 x 784. Panel3, Memo1 and Panel2 stack inside Panel1
// without gaps: 1+94 = 95, 95+491 = 586, and 586+178 = 764, which fits in Panel1's height of 765.
std::vector<Placement> placements(TForm1& f) {
    return {
        {"StatusBar1", f.StatusBar1, {0, 765, 1073, 19}},
        {"Panel1", f.Panel1, {791, 0, 282, 765}},
        {"Panel3", f.Panel3, {1, 1, 280, 94}},
        {"Memo1", f.Memo1, {1, 95, 280, 491}},
        {"Panel2", f.Panel2, {1, 586, 280, 178}},
        {"leCX", f.leCX, {13, 48, 56, 24}},
        {"leCY", f.leCY, {81, 48, 56, 24}},
        {"leP1", f.leP1, {13, 93, 71, 24}},
        {"Button1", f.Button1, {77, 137, 127, 25}},
        {"CheckBoxCnt", f.CheckBoxCnt, {152, 52, 114, 17}},
    };
}

TEST_F(WindowTest, EveryControlStandsWhereTheLayoutPutsIt) {
    TForm1& f = open();
    // The window size follows from the docked parts: Panel1 ends at 791+282 = 1073 and the status
    // bar at 765+19 = 784.
    EXPECT_EQ(f.size(), QSize(1073, 784));
    for (const auto& p : placements(f)) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.widget->geometry(), p.geometry);
    }
    // Label1 is sized to its text, at least as large as the layout's box, and inside Panel3.
    EXPECT_EQ(f.Label1->pos(), QPoint(8, 3));
    // Label1 may grow to fit its text but must stay inside Panel3, whose width of 280 puts the
    // last column at 279.
    EXPECT_GE(f.Label1->width(), 252);
    EXPECT_GE(f.Label1->height(), 80);
    EXPECT_GE(f.Label1->width(), f.Label1->sizeHint().width());
    EXPECT_LE(f.Label1->geometry().right(), f.Panel3->width() - 1);
    EXPECT_EQ(f.Label2->pos(), QPoint(13, 7));
    EXPECT_EQ(f.Label2->height(), 16);
    // Labels 3 pixels above their fields, 16 high.
    for (LabeledEdit* edit : {f.leCX, f.leCY, f.leP1}) {
        // geometry().bottom() is y+height-1, so the label's lower edge plus 3 must give the
        // field's y. For example, leCX at y 48 needs a 16-high label from y 29 to 44.
        EXPECT_EQ(edit->EditLabel()->geometry().bottom() + 1 + 3, edit->y());
        EXPECT_EQ(edit->EditLabel()->x(), edit->x());
        EXPECT_EQ(edit->EditLabel()->height(), 16);
    }
}

TEST_F(WindowTest, AResizeMovesOnlyTheDockedEdges) {
    TForm1& f = open();
    f.resize(900, 600);
    QApplication::processEvents();
    // At 900 x 600 the status bar moves to 600-19 = 581, and Panel1 moves to 900-282 = 618 and
    // takes the new height.
    EXPECT_EQ(f.StatusBar1->geometry(), QRect(0, 581, 900, 19));
    EXPECT_EQ(f.Panel1->geometry(), QRect(618, 0, 282, 581));
    // Only the list takes up the height change: 581 - 95 above it - 178 for Panel2 - 1 = 307,
    // which is 600-293. Panel2 then starts at 95+307 = 402.
    EXPECT_EQ(f.Memo1->geometry(), QRect(1, 95, 280, 600 - 293));
    EXPECT_EQ(f.Panel2->geometry(), QRect(1, 402, 280, 178));
    EXPECT_EQ(f.Button1->geometry(), QRect(77, 137, 127, 25));
    // The whole drawing area is drawn again at the new size: the y axis at column 500.
    EXPECT_EQ(f.surfaceImage().size(), QSize(618, 581));
    EXPECT_EQ(pixel(500, 570), kBlack);
}

TEST_F(WindowTest, TextsAndFontsAreTheLayouts) {
    TForm1& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Skribel"));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("Настройки координатной сетки"));
    EXPECT_EQ(f.leCX->EditLabel()->text(), QStringLiteral("Центр X"));
    EXPECT_EQ(f.leCY->EditLabel()->text(), QStringLiteral("Центр Y"));
    EXPECT_EQ(f.leP1->EditLabel()->text(), QStringLiteral("Пикселей на  единицу координаты"));
    EXPECT_EQ(f.Button1->text(), QStringLiteral("Нарисовать"));
    EXPECT_EQ(f.CheckBoxCnt->text(), QStringLiteral("Автоцентровка"));
    EXPECT_EQ(f.Label1->text().split(u'\n').size(), 5);
    EXPECT_TRUE(f.Label1->text().startsWith(QStringLiteral("Координаты разделенные ; Пример: 12;10\n")));
    EXPECT_EQ(f.leCX->text(), QStringLiteral("500"));
    EXPECT_EQ(f.leCY->text(), QStringLiteral("400"));
    EXPECT_EQ(f.leP1->text(), QStringLiteral("20"));
    EXPECT_FALSE(f.CheckBoxCnt->isChecked());
    EXPECT_TRUE(QString::fromStdU16String(f.Memo1->memoText()).isEmpty());

    EXPECT_EQ(f.font().family(), QStringLiteral("Tahoma"));
    // QFontInfo reports the font actually matched, so the real family is checked only where that
    // Tahoma file is installed. f.font() only holds the requested name.
    if (QFileInfo::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
        EXPECT_EQ(QFontInfo(f.font()).family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(QFontInfo(f.Button1->font()).family(), QStringLiteral("Tahoma"));
    }
    EXPECT_EQ(f.font().pixelSize(), 13);
    EXPECT_EQ(f.Button1->font().pixelSize(), 13);
    EXPECT_TRUE(f.Button1->font().bold());
    EXPECT_EQ(f.Memo1->font().pixelSize(), 17);
    EXPECT_FALSE(f.Memo1->font().bold());
    EXPECT_EQ(f.Memo1->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE), QsciScintillaBase::SC_WRAP_NONE);
    EXPECT_EQ(f.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(f.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(f.StatusBar1->isSizeGripEnabled());
    // Since the button is neither default nor autoDefault, Enter in a field does not press it; the
    // Enter test below relies on this.
    EXPECT_FALSE(f.Button1->isDefault());
    EXPECT_FALSE(f.Button1->autoDefault());
}

TEST_F(WindowTest, TabWalksTheFocusOrderAndSkipsDisabledFields) {
    TForm1& f = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The list has the focus at start, and Tab cycles back to it after the check box.
    EXPECT_EQ(QApplication::focusWidget(), f.Memo1);
    const std::vector<QWidget*> order = {f.leCX, f.leCY, f.leP1, f.Button1, f.CheckBoxCnt, f.Memo1};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
    // A checked box disables both centre fields, so Tab from the list skips leCX and leCY and
    // lands on leP1.
    f.CheckBoxCnt->setChecked(true);
    QTest::keyClick(f.Memo1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.leP1);
}

TEST_F(WindowTest, ATypedFullStopBecomesACommaOnlyInTheList) {
    TForm1& f = open();
    // Only keys typed into the list become a comma. insertText bypasses that, and the scale field
    // keeps its full stop.
    QTest::keyClicks(f.Memo1, "1.5;2");
    EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1,5;2"));
    f.Memo1->insertText(QStringLiteral("\n3.5;4"));
    EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1,5;2\n3.5;4"));
    QTest::keyClicks(f.leP1, ".5");
    EXPECT_EQ(f.leP1->text(), QStringLiteral("20.5"));
}

TEST_F(WindowTest, TheBoxGreysTheCentreFieldsAndRedrawsAtOnce) {
    TForm1& f = open();
    ASSERT_EQ(pixel(500, 100), kBlack); // the y axis at cx 500
    // The click lands 5 pixels from the box's left edge at mid-height, so it toggles the box like
    // a user would, not through setChecked.
    QTest::mouseClick(f.CheckBoxCnt, Qt::LeftButton, {}, QPoint(5, f.CheckBoxCnt->height() / 2));
    ASSERT_TRUE(f.CheckBoxCnt->isChecked());
    for (LabeledEdit* edit : {f.leCX, f.leCY}) {
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_FALSE(edit->EditLabel()->isEnabled());
    }
    EXPECT_TRUE(f.leP1->isEnabled());
    // Auto-centred at 1073 x 784: cx = (1073 - 282) div 2 = 395, cy = 784 div 2 = 392.
    EXPECT_EQ(pixel(395, 100), kBlack);
    EXPECT_EQ(pixel(100, 392), kBlack);
    // Column 500, the old y axis, is no longer black after the redraw.
    EXPECT_NE(pixel(500, 100), kBlack);

    f.CheckBoxCnt->setChecked(false);
    EXPECT_TRUE(f.leCX->isEnabled());
    EXPECT_TRUE(f.leCY->EditLabel()->isEnabled());
    EXPECT_EQ(pixel(500, 100), kBlack);
}

TEST_F(WindowTest, SettingTheBoxToTheStateItHasRunsNothing) {
    TForm1& f = open();
    f.leP1->setText(QStringLiteral("x"));
    // Qt emits no toggled signal when setChecked gives the state the box already has. So nothing
    // draws and no box appears, even with the bad scale "x".
    f.CheckBoxCnt->setChecked(false);
    EXPECT_TRUE(presenter.texts.isEmpty()) << "the drawing ran";
    f.CheckBoxCnt->setChecked(true);
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("''x'' is not a valid integer value.")});
}

TEST_F(WindowTest, AFailingGridSettingLeavesTheClearedAreaWhite) {
    TForm1& f = open();
    // "4OO" is written with the letter O, so converting leCY fails.
    f.leCY->setText(QStringLiteral("4OO"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("''4OO'' is not a valid integer value.")});
    const QImage& image = f.surfaceImage();
    // Every seventh pixel in both directions is checked; all must be white, because the area is
    // cleared before the grid fails.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(pixel(x, y), kWhite) << x << "," << y;
    // The box keeps its state and the fields theirs when the drawing of a box change fails.
    QTest::mouseClick(f.CheckBoxCnt, Qt::LeftButton, {}, QPoint(5, f.CheckBoxCnt->height() / 2));
    EXPECT_TRUE(f.CheckBoxCnt->isChecked());
    EXPECT_FALSE(f.leCX->isEnabled());
    // The second box comes from the redraw that followed the box change.
    EXPECT_EQ(presenter.texts.size(), 2);
}

TEST_F(WindowTest, FailingPaintsShowTheirBoxOnceUntilSomethingChanges) {
    TForm1& f = open();
    f.leP1->setText(QStringLiteral("7a"));
    // Three repaints plus the queued events produce a single box while the bad scale "7a" stays
    // unchanged.
    for (int i = 0; i < 3; ++i) f.repaint();
    QApplication::processEvents();
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("''7a'' is not a valid integer value.")});
    QTest::mouseClick(f.Button1, Qt::LeftButton); // every failing Draw click shows its box
    EXPECT_EQ(presenter.texts.size(), 2);
}

TEST_F(WindowTest, APartialRepaintRedrawsOnlyItsRectangle) {
    TForm1& f = open();
    // Editing a field starts no drawing, so column 310 stays white until something repaints.
    f.leCX->setText(QStringLiteral("310")); // nothing redraws by itself
    EXPECT_EQ(pixel(310, 50), kWhite);
    // This rectangle covers columns 300 to 319 and rows 0 to 99, so only that part gets the axis
    // at column 310.
    f.repaint(QRect(300, 0, 20, 100));
    EXPECT_EQ(pixel(310, 50), kBlack);  // the new y axis inside the repainted part
    EXPECT_EQ(pixel(310, 310), kWhite); // ... and not below it
    EXPECT_EQ(pixel(500, 300), kBlack); // the old axis stays outside it
}

TEST_F(WindowTest, ALocaleChangeSetsTheSeparatorForTheNextDrawing) {
    TForm1& f = open();
    const QString systemSeparator = QLocale::system().decimalPoint();
    // With "#" in force, the system's own separator in 1.5 fails to parse, so the first click
    // shows exactly one box.
    const DecimalSeparatorScope unlike(u'#'); // as if the locale had said "#" at start
    const QString oneAndAHalf = u'1' + systemSeparator + u'5';
    f.Memo1->setMemoText((oneAndAHalf + QStringLiteral(";0\n3;0")).toStdU16String());
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    ASSERT_EQ(presenter.texts,
              QStringList{u'\'' + oneAndAHalf + QStringLiteral("' is not a valid floating point value.")});

    // The locale event makes the window read the system separator again, so the same list then
    // draws without a new box.
    QEvent localeChange(QEvent::LocaleChange);
    QApplication::sendEvent(&f, &localeChange);
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_EQ(presenter.texts.size(), 1) << presenter.texts.last().toStdString();
    // At scale 20 and origin 500, x = 1.5 maps to column 500+30 = 530. Column 529 is still the
    // black x axis, and 530 is the first red pixel of the segment.
    EXPECT_EQ(pixel(529, 400), kBlack); // the x axis: the segment 1.5;0 to 3;0 starts at column 530
    EXPECT_EQ(pixel(530, 400), kRed);
}

TEST_F(WindowTest, EnterInAFieldDrawsNothingAndOnTheFocusedDrawButtonDraws) {
    TForm1& f = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.leP1->setText(QStringLiteral("7a"));
    f.leP1->setFocus();
    // Return in a field must not draw; with "7a" in leP1, any drawing would show up as a box.
    QTest::keyClick(f.leP1, Qt::Key_Return);
    EXPECT_TRUE(presenter.texts.isEmpty()) << "Enter in a field drew";
    f.Button1->setFocus();
    // Each of the three keys presses the focused button once, and each press gives one box for
    // "7a".
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(f.Button1, key);
        EXPECT_EQ(presenter.texts.size(), 1) << "key " << key;
        presenter.texts.clear();
    }
    EXPECT_FALSE(f.Button1->isDefault());
}

TEST_F(WindowTest, ARepaintOfTheStatusBarAloneDrawsNothing) {
    TForm1& f = open();
    f.leP1->setText(QStringLiteral("7a"));
    QGuiApplication::clipboard()->setText(QStringLiteral("A(1; 2)"));
    f.clipboardPoints().importPoints(); // says so in the status bar
    // Repainting the status bar alone must start no drawing, so the bad scale shows no box.
    f.StatusBar1->repaint();
    QApplication::processEvents();
    EXPECT_TRUE(presenter.texts.isEmpty()) << presenter.texts.join(u'|').toStdString();
    f.repaint(QRect(0, 0, 10, 10)); // a paint of the drawing area does draw
    QApplication::processEvents();
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("''7a'' is not a valid integer value.")});
}

TEST(ProgramIcon, IsSquaredPaperWithARedLineOnATransparentGroundAtEachThemeSize) {
    const QIcon icon = programIcon();
    // The picture is 64 units square: a rounded sheet from 3 to 61, a grid cell from 8 to 16.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        // Maps the picture's 64-unit coordinates to pixels; for example, at size 16 the point (12,
        // 12) reads pixel (3, 3).
        const auto at = [&](double x, double y) { return image.pixel(int(x * size / 64), int(y * size / 64)); };
        EXPECT_EQ(qAlpha(at(0, 0)), 0);              // a rounded corner
        const QRgb paper = at(12, 12); // inside a cell: white, at 16 pixels with a trace of the grid
        EXPECT_EQ(qAlpha(paper), 255);
        EXPECT_GE(std::min({qRed(paper), qGreen(paper), qBlue(paper)}), 230);
        int red = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Counts strongly red pixels. More than size/2 are required, for example more than
                // 8 at size 16, so the red line must cover at least that many.
                red += qRed(pixel) > 200 && qGreen(pixel) < 150 && qBlue(pixel) < 150;
            }
        EXPECT_GT(red, size / 2);
    }
    // The sizes are the pictures themselves, not one scaled to the others.
    EXPECT_EQ(icon.availableSizes().size(), 7);
}

// A full stop is added when the last code is above 46, the code of the full stop. Comma (44),
// hyphen (45), parenthesis (41), apostrophe (39), space (32) and double quote (34) all stay as
// they are. Digits, colon (58), question mark (63) and Cyrillic letters get one, and an empty
// message stays empty.
TEST(FailureBoxText, AFullStopIsAddedAfterCodesAbove46) {
    const struct {
        const char16_t* message;
        const char16_t* shown;
    } cases[] = {
        {u"", u""},
        {u"Ошибка.", u"Ошибка."},
        {u"a,", u"a,"},
        {u"a-", u"a-"},
        {u"(a)", u"(a)"},
        {u"'a'", u"'a'"},
        {u"a ", u"a "},
        {u"\"a\"", u"\"a\""},
        {u"Stream write error", u"Stream write error."},
        {u"a1", u"a1."},
        {u"a:", u"a:."},
        {u"a?", u"a?."},
        {u"Ошибка", u"Ошибка."},
        // Markup in a quoted value is text like any other.
        {u"''<b>5</b>'' is not a valid integer value", u"''<b>5</b>'' is not a valid integer value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.message).toStdString());
        EXPECT_EQ(failureBoxText(QString::fromUtf16(c.message)), QString::fromUtf16(c.shown));
    }
}

TEST(FailureBoxText, WhatIsNoFailureGetsAClearMessage) {
    // std::bad_alloc gets its own text, another std::exception shows its what(), and anything
    // else, such as an int, gets a general text.
    EXPECT_EQ(unexpectedFailureText(std::make_exception_ptr(std::bad_alloc())), QStringLiteral("Out of memory"));
    EXPECT_EQ(unexpectedFailureText(std::make_exception_ptr(std::length_error("vector too long"))),
              QStringLiteral("vector too long"));
    EXPECT_EQ(unexpectedFailureText(std::make_exception_ptr(42)), QStringLiteral("Unexpected failure"));
}

// The name is taken up to its first dot, and dots in folder names do not count. A name in capitals
// comes back capitalised ("PLOT" gives "Plot"), other names keep their case, and a name starting
// with a dot gives an empty title.
TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDot) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/opt/PLOT.V2.EXE", "Plot"},
        {"/usr/local/bin/skribel", "skribel"},
        {"/home/u/Skribel", "Skribel"},
        {"/a.b/SKRIBEL", "Skribel"},
        {"/x/.hidden", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(applicationTitleFor(QString::fromLatin1(c.path)), QString::fromLatin1(c.title));
    }
}

} // namespace
} // namespace skribel
