// The failing line shown: after its failure box, the list box marks the line that failed, scrolls
// it into view and the status bar names it; the mark follows edits of other lines and goes with an
// edit of its own, and the box's text never changes for it.

#include "app/listbox/CoordinateMemo.h"
#include "app/widgets/LabeledEdit.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"

namespace skribel {
namespace {

using Sci = QsciScintillaBase;

// Whether the failing line's mark covers the start of box line `index`.
bool markedAt(CoordinateMemo& memo, std::size_t index) {
    const long start = memo.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(index));
    return memo.SendScintilla(Sci::SCI_INDICATORALLONFOR, static_cast<unsigned long>(start)) != 0;
}

bool inView(CoordinateMemo& memo, std::size_t index) {
    const auto first = static_cast<std::size_t>(memo.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
    const auto shown = static_cast<std::size_t>(memo.SendScintilla(Sci::SCI_LINESONSCREEN));
    return first <= index && index < first + shown;
}

TEST_F(WindowTest, AFailingLineIsMarkedAndShownAfterItsBoxUntilItIsEdited) {
    const DecimalSeparatorScope comma(u',');
    std::string list;
    for (int i = 0; i < 300; ++i) list += i == 249 ? "7;x\r\n" : std::to_string(i % 20) + ";1\r\n";
    folder.write("koord.txt", list);
    TForm1& f = open();
    QApplication::processEvents(); // the first paint's box comes after the paint
    ASSERT_EQ(presenter.texts, QStringList{QStringLiteral("'x' is not a valid floating point value.")});
    EXPECT_EQ(f.Memo1->markedLine(), 249u);
    EXPECT_TRUE(markedAt(*f.Memo1, 249));
    EXPECT_FALSE(markedAt(*f.Memo1, 248));
    EXPECT_FALSE(markedAt(*f.Memo1, 250));
    EXPECT_TRUE(inView(*f.Memo1, 249));
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("Строка 250"));
    EXPECT_EQ(std::string(f.Memo1->memoBytes()), list);

    // A line added above moves the mark with its line; an edit of that line takes it away.
    f.Memo1->SendScintilla(Sci::SCI_DOCUMENTSTART);
    QTest::keyClicks(f.Memo1, "0;0");
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    EXPECT_EQ(f.Memo1->markedLine(), 250u);
    EXPECT_TRUE(markedAt(*f.Memo1, 250));
    f.Memo1->SendScintilla(Sci::SCI_GOTOLINE, 250UL);
    f.Memo1->SendScintilla(Sci::SCI_LINEEND);
    QTest::keyClick(f.Memo1, Qt::Key_Backspace);
    QTest::keyClicks(f.Memo1, "2");
    EXPECT_EQ(f.Memo1->markedLine(), std::nullopt);
    EXPECT_FALSE(markedAt(*f.Memo1, 250));
    EXPECT_EQ(f.StatusBar1->currentMessage(), QString());
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_EQ(presenter.texts.size(), 1);
}

TEST_F(WindowTest, AValueTooLargeToScaleMarksItsLineAndAFailingFieldMarksNone) {
    folder.write("koord.txt", "1;1\r\n\r\n1e300;2\r\n");
    TForm1& f = open();
    QApplication::processEvents();
    ASSERT_EQ(presenter.texts, QStringList{QStringLiteral("Invalid floating point operation.")});
    EXPECT_EQ(f.Memo1->markedLine(), 2u);
    EXPECT_EQ(f.StatusBar1->currentMessage(), QStringLiteral("Строка 3"));

    f.Memo1->setMemoText(u"1;1\n2;x");
    EXPECT_EQ(f.Memo1->markedLine(), std::nullopt); // a new text takes the mark away
    f.leP1->setText(QStringLiteral("zz"));
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_EQ(presenter.texts.last(), QStringLiteral("''zz'' is not a valid integer value."));
    EXPECT_EQ(f.Memo1->markedLine(), std::nullopt);
}

} // namespace
} // namespace skribel
