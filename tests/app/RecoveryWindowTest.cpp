// The recovery copy of the list through the window: kept after typing pauses, removed by the normal
// end of the run, offered by the next start when a run ended badly.

#include "app/CoordinateMemo.h"
#include "app/ListRecovery.h"
#include "store/RecoveryCopy.h"
#include "tests/app/WindowFixture.h"

namespace skribel {
namespace {

// recoveryQuestion(n) must pick the Russian word form from n itself: counts ending in 1 take
// "строки", except those ending in 11, which take "строк" like every other count here. The cases
// 1, 21 against 11, 111 pin down that exception.
TEST(RecoveryQuestion, SaysHowManyLinesInRussian) {
    const struct {
        std::size_t lines;
        const char* ending;
    } cases[] = {{1, "1 строки"},  {2, "2 строк"},    {5, "5 строк"},
                 {11, "11 строк"}, {21, "21 строки"}, {111, "111 строк"}};
    for (const auto& c : cases) {
        EXPECT_EQ(recoveryQuestion(c.lines),
                  QStringLiteral("Прошлый запуск программы завершился без сохранения. Восстановить его список из ") +
                      QString::fromUtf8(c.ending) + u'?');
    }
}

// One window run with a list file of "1;1": typing reaches only the recovery copy, and only after
// a pause; the list file is written only by the end of the run.
TEST_F(WindowTest, TypingIsCopiedWhenItPausesAndTheNormalEndRemovesTheCopy) {
    folder.write("koord.txt", "1;1");
    TForm1& f = open();
    const RecoveryCopy copy(folder.path());
    // Ctrl+End puts the cursor after the last line, so Return starts a new line below "1;1".
    QTest::keyClick(f.Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    QTest::keyClicks(f.Memo1, "2.5;2");
    // Read straight after the last key, well inside ListRecovery::kPauseMs, so no copy may exist
    // yet.
    EXPECT_EQ(copy.left(), std::nullopt) << "copied before the typing paused";
    QTest::qWait(ListRecovery::kPauseMs + 500);
    // The point typed as "2.5" is kept as "2,5", and lines are joined by a bare "\n".
    EXPECT_EQ(copy.left(), u"1;1\n2,5;2");
    EXPECT_EQ(folder.read("koord.txt"), "1;1") << "the list file is written only at the end";

    // Typing undone: nothing unsaved, no copy.
    for (int i = 0; i < 6; ++i) QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
    // Six undos take back the five typed characters and the Return, so the text is again exactly
    // what was loaded.
    ASSERT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1;1"));
    QTest::qWait(ListRecovery::kPauseMs + 500);
    // Once the text matches the list again, the pause removes the copy instead of writing one.
    EXPECT_EQ(copy.left(), std::nullopt);

    // The cursor is back after "1;1", so "7" extends that line to "1;17".
    QTest::keyClicks(f.Memo1, "7");
    QTest::qWait(ListRecovery::kPauseMs + 500);
    ASSERT_EQ(copy.left(), u"1;17");
    // Destroying the window is the normal end: it writes the list and removes the copy, leaving
    // the state folder empty.
    form.reset();
    EXPECT_EQ(folder.read("koord.txt"), "1;17");
    EXPECT_EQ(copy.left(), std::nullopt);
    EXPECT_EQ(state.entries(), std::vector<std::string>{});
}

// The same start is repeated for a yes, a no and no answer, each from a list of "1;1" and a copy
// of three lines.
TEST_F(WindowTest, ACopyThatAnEarlierRunLeftIsOfferedOnceAndRestoredAsOneUndoableStep) {
    // Unanswered: the session ended while the question was open; the next start asks again.
    for (const std::optional<bool> answer :
         {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        const bool yes = answer.value_or(false);
        SCOPED_TRACE(answer ? (yes ? "yes" : "no") : "unanswered");
        folder.write("koord.txt", "1;1");
        const RecoveryCopy copy(folder.path());
        ASSERT_TRUE(copy.keep(u"1;1\n2;2\n3;3"));
        // Each pass starts with an empty question list, so the expectation below sees only this
        // start's question.
        presenter.questions.clear();
        presenter.answer = answer;
        TForm1& f = open();
        EXPECT_EQ(presenter.questions, QStringList{recoveryQuestion(3)});
        EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()),
                  yes ? QStringLiteral("1;1\n2;2\n3;3") : QStringLiteral("1;1"));
        // After a yes the copy stays until the end of the run, and without an answer it stays for
        // the next start. Only a no removes it at once.
        EXPECT_EQ(copy.left().has_value(), yes || !answer) << "refused, the copy goes";
        if (yes) {
            // Ctrl+Z takes back the whole restore in one step, and Ctrl+Shift+Z redoes it.
            QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1;1"));
            QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1;1\n2;2\n3;3"));
        }
        form.reset();
        // The restored list is written with "\r\n" between its lines.
        EXPECT_EQ(folder.read("koord.txt"), yes ? "1;1\r\n2;2\r\n3;3" : "1;1");
        // An answer of either kind leaves no copy after the end, but an unanswered question keeps
        // the copy so the next start asks again.
        EXPECT_EQ(copy.left(), answer ? std::nullopt : std::optional<std::u16string>(u"1;1\n2;2\n3;3"));
    }
    EXPECT_TRUE(presenter.texts.isEmpty());
}

// The copy differs from the list file only by its line ends, so it counts as the same list:
// nothing is asked and the copy is removed.
TEST_F(WindowTest, ACopyThatMatchesTheListIsNotOffered) {
    folder.write("koord.txt", "1;1\r\n2;2");
    const RecoveryCopy copy(folder.path());
    ASSERT_TRUE(copy.keep(u"1;1\n2;2"));
    open();
    EXPECT_TRUE(presenter.questions.isEmpty());
    EXPECT_EQ(copy.left(), std::nullopt);
}

} // namespace
} // namespace skribel
