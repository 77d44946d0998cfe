// The list checked against an answer in the window: the comparison over the picture, the marked
// lines, the status bar's count and the cursor's mistake, following the edits; closing gives back the
// plain picture; an answer that cannot be used changes nothing; a saved picture holds what is shown.

#include "app/listbox/CoordinateMemo.h"
#include "app/tools/AnswerCheck.h"
#include "tests/FailureTesting.h"
#include "tests/app/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>

namespace skribel {
namespace {

constexpr QRgb kBlue = 0x0072B2;   // the answer's figures that the list lacks
constexpr QRgb kOrange = 0xE69F00; // the list's figures that the answer lacks

class AnswerCheckTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The pupil swapped x and y of the middle point.
        folder.write("koord.txt", "0;0\r\n5;1\r\n2;0\r\n");
        folder.write("answer.txt", "0;0\r\n1;5\r\n2;0\r\n");
    }

    QImage shown() const { return form->surfaceImage().convertToFormat(QImage::Format_RGB32); }
    std::int64_t count(QRgb colour) const {
        std::int64_t n = 0;
        const QImage image = shown();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    }
    // The lines of the box that carry a mark of the check.
    std::vector<std::size_t> markedLines() const {
        std::vector<std::size_t> lines;
        for (std::size_t line = 0; line < form->Memo1->lineCount(); ++line)
            if (form->Memo1->SendScintilla(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(line)) != 0)
                lines.push_back(line);
        return lines;
    }
    // The status bar's word of the check, empty when it shows none.
    QString statusWord() const {
        for (const QLabel* label : form->StatusBar1->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(QStringLiteral("верно"))) return label->text();
        return {};
    }
    void redraw() { form->Button1->click(); }
};

TEST_F(AnswerCheckTest, TheComparisonShowsOverThePictureAndClosingGivesItBack) {
    TForm1& f = open();
    const QImage plain = shown();
    ASSERT_GT(count(kRed), 0);
    f.answerCheck().open(folder.path("answer.txt"));
    ASSERT_TRUE(f.answerCheck().isOpen());
    EXPECT_TRUE(f.answerCheck().action()->isChecked());
    // The answer's point 1;5 at (520, 300) starts its second segment in blue; the list's 5;1 at
    // (600, 380) its second in orange, over the red of both of the list's segments.
    EXPECT_EQ(pixel(520, 300), kBlue);
    EXPECT_EQ(pixel(600, 380), kOrange);
    EXPECT_EQ(count(kRed), 0);
    EXPECT_EQ(markedLines(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(statusWord(), QStringLiteral("верно 0 из 2, лишних 2"));
    // The cursor on the marked line shows its mistake.
    f.Memo1->setCursorPosition(5);
    QApplication::processEvents();
    EXPECT_EQ(statusWord(), QStringLiteral("верно 0 из 2, лишних 2 · строка 2: x и y переставлены: 5;1, а в "
                                           "ответе 1;5 (строка 2 ответа)"));
    // Escape in the box closes it: the picture is the plain one again, and nothing else is left.
    QTest::keyClick(f.Memo1, Qt::Key_Escape);
    EXPECT_FALSE(f.answerCheck().isOpen());
    EXPECT_FALSE(f.answerCheck().action()->isChecked());
    EXPECT_EQ(shown(), plain);
    EXPECT_TRUE(markedLines().empty());
    EXPECT_EQ(statusWord(), QString());
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(AnswerCheckTest, TheStatusBarShowsTheFirstFewMistakesOfALineAndHowManyMore) {
    folder.write("answer.txt", "0;0\r\n1;1\r\n2;2\r\n3;3\r\n4;4\r\n5;5\r\n6;6\r\n");
    const struct {
        const char* list;
        const char* word;
    } cases[] = {
        {"9;9;1\r\n", "верно 0 из 6, лишних 1 · строка 2: нет отрезка 0;0 – 1;1 (строка 2 ответа); нет отрезка 1;1 – "
                      "2;2 (строка 3 ответа); нет отрезка 2;2 – 3;3 (строка 4 ответа) и ещё 3"},
        // A list that stops short is one mistake at its last line, not one a missing segment.
        {"0;0\r\n1;1\r\n2;2\r\n3;3", "верно 3 из 6, лишних 0 · строка 4: список кончается на строке 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        folder.write("koord.txt", c.list);
        TForm1& f = open();
        f.answerCheck().open(folder.path("answer.txt"));
        f.Memo1->moveCursorToEnd();
        QApplication::processEvents();
        EXPECT_EQ(statusWord().toStdString(), c.word);
        form.reset();
    }
}

TEST_F(AnswerCheckTest, ItFollowsTheListAsItIsEditedAndDrawn) {
    TForm1& f = open();
    f.answerCheck().open(folder.path("answer.txt"));
    f.Memo1->setCursorPosition(0);
    // The list corrected: it agrees, nothing is marked and nothing of the comparison is drawn.
    f.Memo1->replaceTextUndoably(u"2;0\n1;5\n0;0\n");
    redraw();
    EXPECT_EQ(statusWord(), QStringLiteral("верно 2 из 2, лишних 0"));
    EXPECT_TRUE(markedLines().empty());
    EXPECT_EQ(count(kBlue) + count(kOrange), 0);
    // A typed line that fails is a mistake of its own, and what came before it is compared.
    f.Memo1->moveCursorToEnd();
    QTest::keyClicks(f.Memo1, "x;1");
    redraw();
    EXPECT_EQ(markedLines(), (std::vector<std::size_t>{3}));
    ASSERT_EQ(presenter.texts.size(), 1); // the failure box of the list, as without the check
    EXPECT_TRUE(f.answerCheck().comparison() != nullptr && !f.answerCheck().comparison()->agrees());
    // The menu item again closes it.
    f.answerCheck().action()->trigger();
    EXPECT_FALSE(f.answerCheck().isOpen());
    EXPECT_TRUE(markedLines().empty());
}

TEST_F(AnswerCheckTest, AnAnswerThatCannotBeUsedSaysWhyAndChangesNothing) {
    TForm1& f = open();
    const QImage plain = shown();
    folder.write("empty.txt", "");
    folder.write("failing.txt", "0;0\r\n1;5x\r\n");
    const std::string missing = folder.path("none.txt");
    struct Case {
        std::string path;
        std::u16string failure;
    };
    const Case cases[] = {
        {missing,
         u"Cannot open file \"" + std::u16string(missing.begin(), missing.end()) + u"\". No such file or directory"},
        {folder.path("empty.txt"), u"В ответе нет ни одной фигуры"},
        {folder.path("failing.txt"), u"Ответ не рисуется: строка 2: '5x' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FAILURE(f.answerCheck().open(c.path), c.failure);
        EXPECT_FALSE(f.answerCheck().isOpen());
        EXPECT_EQ(shown(), plain);
        EXPECT_EQ(statusWord(), QString());
    }
}

TEST_F(AnswerCheckTest, ASavedPictureHoldsWhatIsShownAndTheFilesHoldNoneOfIt) {
    TForm1& f = open();
    f.answerCheck().open(folder.path("answer.txt"));
    f.pictureExport().save(QString::fromStdString(folder.path("picture.png")));
    const QImage saved(QString::fromStdString(folder.path("picture.png")));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), shown());
    EXPECT_EQ(saved.pixel(520, 300) & 0xFFFFFF, kBlue);
    form.reset();
    EXPECT_EQ(folder.read("koord.txt"), "0;0\r\n5;1\r\n2;0\r\n");
    EXPECT_EQ(folder.read("settings.ini").find("answer"), std::string::npos);
}

} // namespace
} // namespace skribel
