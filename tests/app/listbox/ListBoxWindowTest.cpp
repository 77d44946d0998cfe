// Memo1 as a list box: the text goes in and comes out unit for unit, through the load, the box, the
// drawing and the save; pasted line breaks become lines; the keys are a plain box's; and after any
// edit the window draws what a fresh parse of the box's text draws.

#include "app/listbox/CoordinateMemo.h"
#include "app/listbox/MemoAccessibility.h"
#include "app/lists/ClipboardPoints.h"
#include "app/widgets/LabeledEdit.h"
#include "plot/ListBytesParse.h"
#include "plot/Picture.h"
#include "plot/RasterCanvas.h"
#include "store/CoordinateListFile.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "text/Failure.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include <random>

namespace skribel {
namespace {

using namespace std::string_literals;
using Sci = QsciScintillaBase;

// The picture and the failure that a fresh parse of `memoText` gives with the window's settings.
struct Drawn {
    QImage picture;
    std::optional<std::u16string> failure;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

Drawn freshDrawing(TForm1& f, const std::u16string& memoText) {
    Drawn drawn{QImage(f.surfaceImage().size(), QImage::Format_RGB32), std::nullopt};
    RasterCanvas canvas(reinterpret_cast<std::uint32_t*>(drawn.picture.bits()), drawn.picture.width(),
                        drawn.picture.height(), drawn.picture.bytesPerLine() / 4);
    const std::u16string cx = f.leCX->text().toStdU16String(), cy = f.leCY->text().toStdU16String(),
                         s = f.leP1->text().toStdU16String();
    try {
        drawPicture({cx, cy, s, f.CheckBoxCnt->isChecked(), f.width(), f.height(), f.Panel1->width()},
                    CoordinateList(memoText), canvas);
    } catch (const Failure& failure) {
        drawn.failure = failure.message();
    }
    return drawn;
}

// What a Draw click puts on the window's surface, and its failure.
Drawn windowDrawing(TForm1& f) {
    Drawn drawn;
    try {
        f.Button1Click(f.Button1);
    } catch (const Failure& failure) {
        drawn.failure = failure.message();
    }
    drawn.picture = f.surfaceImage().convertToFormat(QImage::Format_RGB32);
    return drawn;
}

TEST_F(WindowTest, TheListIsTheSameUnitForUnitThroughLoadBoxDrawingAndSave) {
    // Each file holds a line between the points 1;1 and 3;2 that the text box must not change: the
    // no-break space and U+2028 are ignored lines (no pen lift), NUL trims to a pen lift, a lone
    // surrogate is kept as it is, and a byte that is no UTF-8 comes through windows-1251. After a
    // number, U+2029 or a lone surrogate fails the line, as it must.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"no-break space", "1;1\r\n\xA0\r\n3;2\r\n"},
        {"NUL", "1;1\r\n\0\r\n3;2"s},
        {"U+2028 and U+2029 in UTF-8", "\xEF\xBB\xBF"
                                       "1;1\r\n\xE2\x80\xA8\r\n3;2\xE2\x80\xA9"},
        {"lone surrogates in UTF-16", "\xFF\xFE"
                                      "1\0;\0"
                                      "1\0\n\0\x00\xD8\n\0"
                                      "3\0;\0"
                                      "2\0\x00\xDC"s},
        {"a surrogate pair in UTF-16", "\xFE\xFF\0"
                                       "1\0;\0"
                                       "1\0\n\xD8\x3D\xDE\x00\0\n\0"
                                       "3\0;\0"
                                       "2"s},
        {"bytes that are no UTF-8", "\xEF\xBB\xBF"
                                    "1;1\r\n\xC3\r\n\xED\xA0\x80\r\n3;2\n"},
        {"lone CR and LF, final break", "1;1\r\xA0\n3;2\n\n"},
        {"a failing line", "1;1\r\n3;2\r\n\xA0"
                           "1;1\r\n"},
        {"no final break", "1;1\r\n3;2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("koord.txt", c.file);
        const std::u16string text = decodeCoordinateList(c.file);
        TForm1& f = open();
        EXPECT_EQ(f.Memo1->memoText(), text);
        const Drawn fresh = freshDrawing(f, text);
        EXPECT_EQ(windowDrawing(f), fresh);
        // The first paint showed the same failure, if there was one.
        EXPECT_EQ(presenter.texts.size(), fresh.failure ? 1 : 0) << presenter.texts.join(u'|').toStdString();
        form.reset();
        EXPECT_EQ(folder.read("koord.txt"), encodeCoordinateList(text));
        presenter.texts.clear();
    }
}

TEST_F(WindowTest, PastedLineBreaksBecomeLinesAsTypedOnesAndKeepTheirFullStops) {
    TForm1& f = open();
    QTest::keyClicks(f.Memo1, "0.5;0");
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    QGuiApplication::clipboard()->setText(QStringLiteral("1.5;1\r2;2\n3;3\r\n"));
    QTest::keyClick(f.Memo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"0,5;0\n1.5;1\n2;2\n3;3\n");
    EXPECT_EQ(std::string(f.Memo1->memoBytes()), "0,5;0\r\n1.5;1\r\n2;2\r\n3;3\r\n");
    EXPECT_EQ(f.Memo1->lineCount(), 5u);
}

TEST_F(WindowTest, TypingPastingOrImportingPastTheCapacityIsRefusedSoTheSavedListLoadsAgain) {
    TForm1& f = open();
    f.Memo1->setCapacity(8);
    const QString refusal = QStringLiteral("Текст не вставлен: в списке не может быть больше 8 знаков");
    // A line break is one unit of the list, though the box holds it as CR LF.
    QTest::keyClicks(f.Memo1, "1;1");
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    QTest::keyClicks(f.Memo1, "2;24");
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;24");
    EXPECT_TRUE(f.StatusBar1->currentMessage().isEmpty());
    QTest::keyClicks(f.Memo1, "5");
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;24");
    EXPECT_EQ(f.StatusBar1->currentMessage(), refusal);

    // A paste that does not fit is refused whole, not cut to what fits.
    f.StatusBar1->clearMessage();
    QGuiApplication::clipboard()->setText(QStringLiteral("\n3"));
    QTest::keyClick(f.Memo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;24");
    EXPECT_EQ(f.StatusBar1->currentMessage(), refusal);

    // So is an import, which then says nothing of inserted points.
    f.StatusBar1->clearMessage();
    QGuiApplication::clipboard()->setText(QStringLiteral("A(7; 7)"));
    f.clipboardPoints().importPoints();
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;24");
    EXPECT_EQ(f.StatusBar1->currentMessage(), refusal);

    // What takes the place of as much text fits.
    QTest::keyClick(f.Memo1, Qt::Key_Backspace);
    QTest::keyClick(f.Memo1, Qt::Key_Backspace);
    QGuiApplication::clipboard()->setText(QStringLiteral("-9"));
    QTest::keyClick(f.Memo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;-9");

    // The list saved at the end is one that the next start loads.
    form.reset();
    EXPECT_EQ(CoordinateListFile(FileSystem::real(), 8).load(folder.path()), u"1;1\n2;-9");
}

TEST_F(WindowTest, TheCaretStandsStillOnALineTooLongToLayOutForEveryBlink) {
    folder.write("koord.txt", "1;1\r\n" + std::string(1 << 16, '7') + "\r\n" + std::string((1 << 16) - 1, '7'));
    TForm1& f = open();
    const long blinking = f.Memo1->SendScintilla(Sci::SCI_GETCARETPERIOD);
    EXPECT_GT(blinking, 0);
    const auto caretPeriodOnLine = [&](unsigned long line) {
        f.Memo1->SendScintilla(Sci::SCI_GOTOLINE, line);
        QApplication::processEvents();
        return f.Memo1->SendScintilla(Sci::SCI_GETCARETPERIOD);
    };
    EXPECT_EQ(caretPeriodOnLine(1), 0);
    EXPECT_EQ(caretPeriodOnLine(2), blinking); // a byte shorter
    EXPECT_EQ(caretPeriodOnLine(0), blinking);
}

TEST_F(WindowTest, AShortTextKeepsEveryLinesLayoutALongOneAPagesWorth) {
    // Under the page cache the cursor moving onto a line of megabytes lays it out again; under the
    // whole text's cache a long text's layouts would pile up as it is scrolled through. Between the
    // limits the cache stays as it was, so that edits about a limit do not switch it to and fro.
    TForm1& f = open();
    const auto cache = [&] { return f.Memo1->SendScintilla(Sci::SCI_GETLAYOUTCACHE); };
    const auto lines = [](int count) {
        std::u16string text;
        for (int i = 0; i < count; ++i) text += u"1;1\n";
        return text;
    };
    const auto keepLines = [&](long count) {
        const long end = f.Memo1->SendScintilla(Sci::SCI_GETLENGTH);
        const long from = f.Memo1->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(count));
        f.Memo1->SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(from), end - from);
        QApplication::processEvents();
    };
    EXPECT_EQ(cache(), Sci::SC_CACHE_DOCUMENT); // the empty box
    f.Memo1->setMemoText(u"1;1\n" + std::u16string(1 << 20, u'7') + u"\n2;2");
    EXPECT_EQ(cache(), Sci::SC_CACHE_DOCUMENT);
    f.Memo1->setMemoText(lines(5000));
    EXPECT_EQ(cache(), Sci::SC_CACHE_PAGE);
    keepLines(3000);
    EXPECT_EQ(cache(), Sci::SC_CACHE_PAGE);
    keepLines(2000);
    EXPECT_EQ(cache(), Sci::SC_CACHE_DOCUMENT);
    f.Memo1->SendScintilla(Sci::SCI_DOCUMENTEND);
    f.Memo1->insertText(QString::fromStdU16String(lines(2500))); // as a paste
    QApplication::processEvents();
    EXPECT_EQ(cache(), Sci::SC_CACHE_PAGE);
    std::u16string fewLongLines;
    for (int i = 0; i < 2000; ++i) fewLongLines += std::u16string(9000, u'7') + u"\n"; // 18 MB
    f.Memo1->setMemoText(fewLongLines);
    EXPECT_EQ(cache(), Sci::SC_CACHE_PAGE);
    keepLines(1000);
    EXPECT_EQ(cache(), Sci::SC_CACHE_DOCUMENT);
}

TEST_F(WindowTest, TheComponentsOwnAccessibleIsMadeOnlyOnceAScreenReaderListens) {
    // Without a listener the box's accessible is a plain one, as the component's own works out the
    // cursor's offset from the start of the text at each move; with one, it is the component's, with
    // the text, and the box reports every edit.
    folder.write("koord.txt", "1;1\r\n3;2");
    TForm1& f = open();
    ASSERT_FALSE(QAccessible::isActive());
    QAccessibleInterface* quiet = QAccessible::queryAccessibleInterface(f.Memo1);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(quiet->role(), QAccessible::EditableText);
    EXPECT_EQ(quiet->textInterface(), nullptr);
    EXPECT_EQ(f.Memo1->SendScintilla(Sci::SCI_GETMODEVENTMASK) & Sci::SC_MOD_INSERTTEXT, 0);

    screenReaderListens(); // as the toolkit's news of one does
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(f.Memo1);
    ASSERT_NE(heard, nullptr);
    ASSERT_NE(heard->textInterface(), nullptr);
    EXPECT_EQ(heard->textInterface()->characterCount(), 8); // "1;1", CR LF, "3;2"
    EXPECT_NE(f.Memo1->SendScintilla(Sci::SCI_GETMODEVENTMASK) & Sci::SC_MOD_INSERTTEXT, 0);
}

TEST_F(WindowTest, CopiedAndPastedTextKeepsEveryUnitAsTheFileDoes) {
    TForm1& f = open();
    // Lone surrogates, NUL and a no-break space, which a trip through UTF-8 would change or cut.
    const std::u16string text = u"1;1\n\xD800;\xDFFF\n\0"s + u"\u00A0\n3;2";
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
    QTest::keyClick(f.Memo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), text);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(f.Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), text);
    // The import inserts its lines as a paste does.
    QTest::keyClick(f.Memo1, Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("A(5; 6)"));
    f.clipboardPoints().importPoints();
    EXPECT_EQ(f.Memo1->memoText(), text + u"\n5;6");
}

TEST_F(WindowTest, TheListBoxHasThePlainKeysOfATextBox) {
    TForm1& f = open();
    QTest::keyClicks(f.Memo1, "12;10");
    // Ctrl+D duplicates no line, Ctrl+L cuts none, Insert starts no overtype.
    QTest::keyClick(f.Memo1, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_Insert);
    QTest::keyClick(f.Memo1, Qt::Key_Home);
    QTest::keyClicks(f.Memo1, "1");
    EXPECT_EQ(f.Memo1->memoText(), u"112;10");
    // Shift+End selects to the end of the line, and typing replaces the selection; Ctrl+Z undoes it.
    QTest::keyClick(f.Memo1, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(f.Memo1, "5");
    EXPECT_EQ(f.Memo1->memoText(), u"15");
    QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"112;10");
    QTest::keyClick(f.Memo1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.Memo1->memoText(), u"15");
    // Ctrl+A and Delete empty it; Enter inserts CR LF.
    QTest::keyClick(f.Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_Delete);
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    EXPECT_EQ(std::string(f.Memo1->memoBytes()), "\r\n");
    EXPECT_EQ(f.Memo1->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL), 0);
    EXPECT_EQ(f.Memo1->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 1UL), 0);
}

TEST_F(WindowTest, TheBoxTakesTheLoadedTextOnceThePictureIsUpOrWhenItIsNeededBefore) {
    const std::string list = "1;1\r\n3;2\r\n\r\n5;5";
    folder.write("koord.txt", list);
    {
        // Nothing needs the text: after the first paint it comes by itself.
        TForm1& f = open(false);
        EXPECT_EQ(f.Memo1->SendScintilla(Sci::SCI_GETLENGTH), 0);
        f.showFirstTime();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(pixel(520, 380), kRed); // drawn from the start's parse: the pen is at 1;1
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return f.Memo1->SendScintilla(Sci::SCI_GETLENGTH) == static_cast<long>(list.size()); }));
        EXPECT_EQ(std::string(f.Memo1->memoBytes()), list);
    }
    {
        // A key typed into the box before that goes into the loaded text, at the cursor's start.
        TForm1& f = open(false);
        QTest::keyClicks(f.Memo1, QStringLiteral("7"));
        EXPECT_EQ(std::string(f.Memo1->memoBytes()), "7" + list);
    }
    {
        // A run that ends before anything needed the text saves it as it was loaded.
        open(false);
        form.reset();
        EXPECT_EQ(folder.read("koord.txt"), list);
    }
}

TEST_F(WindowTest, ALongTextGoesIntoTheBoxWholeThoughInPieces) {
    // The box takes a text of several MiB in pieces that end after a line feed: whatever the breaks,
    // the box holds every byte, and its lines are the drawing's.
    const struct {
        const char* what;
        std::string line;
    } cases[] = {{"CR LF", "12;-3.5\r\n"}, {"LF", "1;2\n"}, {"lone CR", "3;4\r"}, {"LF CR", "5;6\n\r"}};
    TForm1& f = open(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        while (text.size() < (std::size_t{9} << 20)) text += c.line;
        text += "7;7";
        f.Memo1->setMemoBytes(text);
        ASSERT_EQ(f.Memo1->memoBytes(), text);
        EXPECT_EQ(f.Memo1->lineCount(), parseListBytes(text).lineCount());
    }
    // Loaded at the start, after its parse was taken: the box gives the pages of the loaded bytes
    // back as it takes them in, and still holds them all.
    std::string list;
    while (list.size() < (std::size_t{9} << 20)) list += "12;-3\r\n";
    folder.write("koord.txt", list);
    TForm1& loaded = open(false);
    loaded.Button1Click(loaded.Button1); // takes the start's parse: the box's bytes are left alone
    ASSERT_TRUE(loaded.Memo1->textArriving());
    EXPECT_EQ(loaded.Memo1->memoBytes(), list);
}

TEST_F(WindowTest, EditsMadeBeforeTheStartsParseIsTakenApplyToIt) {
    // The start's parse is taken at the first drawing; the edits before it are of the text it parsed.
    folder.write("koord.txt", "1;1\r\n3;2\r\nx\r\n5;5\r\n");
    TForm1& f = open(false);
    f.Memo1->setCursorPosition(0);
    ASSERT_TRUE(f.Memo1->insertText(QStringLiteral("2;4\n\n")));
    f.Memo1->SendScintilla(Sci::SCI_DELETERANGE, 15UL, 3L); // the failing "x" and its line break
    ASSERT_EQ(std::string(f.Memo1->memoBytes()), "2;4\r\n\r\n1;1\r\n3;2\r\n5;5\r\n");
    f.showFirstTime();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const Drawn fresh = freshDrawing(f, f.Memo1->memoText());
    EXPECT_EQ(fresh.failure, std::nullopt);
    EXPECT_EQ(windowDrawing(f), fresh);
}

TEST_F(WindowTest, AnEditMadeUnderAnotherSeparatorIsDrawnOnceTheListsSeparatorIsBack) {
    // The list is parsed with one separator; the locale changes to another, a line is edited, and
    // the locale changes back before the next drawing. The edit must not be lost on the way, neither
    // in a list already drawn nor in the start's parse, not yet taken when the locale changes.
    const char16_t systemSeparator = QLocale::system().decimalPoint().front().unicode();
    const char16_t listSeparator = systemSeparator == u',' ? u'.' : u',';
    struct Case {
        const char* what;
        bool drawnBefore;
        const char* typed;
        bool enter;
        int redColumn; // on the x axis (row 400), red in the edited list's drawing
    };
    // 1,5;0 to 3;0 is red in columns 530 to 559; from 21,5;0 instead, in columns 561 to 930.
    const Case cases[] = {
        {"a line changed, the list drawn", true, "2", false, 700},
        {"a line added, the list drawn", true, "2;0", true, 545},
        {"a line changed, the start's parse waiting", false, "2", false, 700},
        {"a line added, the start's parse waiting", false, "2;0", true, 545},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecimalSeparatorScope kept(listSeparator);
        const std::string separator = QString(QChar(listSeparator)).toStdString();
        folder.write("koord.txt", "1" + separator + "5;0\r\n3;0\r\n");
        TForm1& f = open(c.drawnBefore);
        QEvent localeChange(QEvent::LocaleChange);
        QApplication::sendEvent(&f, &localeChange);
        ASSERT_EQ(DecimalSeparator, systemSeparator);
        f.Memo1->setCursorPosition(0);
        QTest::keyClicks(f.Memo1, c.typed);
        if (c.enter) QTest::keyClick(f.Memo1, Qt::Key_Return);
        QApplication::processEvents(); // the box takes the edit in
        DecimalSeparator = listSeparator; // as the locale says again
        if (!c.drawnBefore) {
            f.showFirstTime();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        }
        const Drawn drawn = windowDrawing(f);
        const Drawn fresh = freshDrawing(f, f.Memo1->memoText());
        EXPECT_EQ(fresh.failure, std::nullopt);
        EXPECT_EQ(fresh.picture.pixel(c.redColumn, 400) & 0xFFFFFF, kRed);
        EXPECT_EQ(drawn, fresh);
        form.reset();
    }
}

TEST_F(WindowTest, AfterRandomEditsAndUndoesTheWindowDrawsAFreshParseOfTheBox) {
    // Edits at random places of a list of points, empty and failing lines, through the component's
    // own commands, so its change notifications are what keeps the window's list.
    const DecimalSeparatorScope stop(u'.');
    const char* const pieces[] = {"1;1", "\r\n", "3;2", "x", "\r\n\r\n", ";", "5;-4;2", "0", "\n", "\r", "7;7\r\n"};
    std::mt19937 random(12);
    TForm1& f = open();
    f.Memo1->setMemoText(u"1;1\n2;3\n\n4;1\n-2;-2;1\n6;0");
    for (int edit = 0; edit < 300; ++edit) {
        const long length = f.Memo1->SendScintilla(Sci::SCI_GETLENGTH);
        const auto at = static_cast<unsigned long>(random() % static_cast<unsigned long>(length + 1));
        switch (random() % 5) {
        case 0:
        case 1: f.Memo1->SendScintilla(Sci::SCI_INSERTTEXT, at, pieces[random() % std::size(pieces)]); break;
        case 2:
            f.Memo1->SendScintilla(Sci::SCI_DELETERANGE, at,
                                   std::min<long>(length - static_cast<long>(at), random() % 6));
            break;
        case 3: f.Memo1->SendScintilla(Sci::SCI_UNDO); break;
        case 4: f.Memo1->SendScintilla(Sci::SCI_REDO); break;
        }
        if (edit % 10 != 0) continue;
        const std::u16string text = f.Memo1->memoText();
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        ASSERT_EQ(windowDrawing(f), freshDrawing(f, text));
    }
}

} // namespace
} // namespace skribel
