// The recovery copy of the list through the window: kept after typing pauses, removed by the normal
// end of the run, offered by the next start when a run ended badly.

#include "app/listbox/CoordinateMemo.h"
#include "app/lists/ListRecovery.h"
#include "plot/NumberText.h"
#include "store/ListLoad.h"
#include "store/RecoveryCopy.h"
#include "tests/app/WindowFixture.h"
#include "tests/app/WindowsCopy.h"

#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <functional>

namespace skribel {
namespace {

// The copy files of the state folder whose text, their last bytes, is text: a copy holds the list
// as UTF-16 little-endian units after a header.
std::size_t copiesHolding(const StateHome& state, std::u16string_view text) {
    std::string tail(2 * text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        tail[2 * i] = static_cast<char>(text[i] & 0xFF);
        tail[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    std::size_t count = 0;
    for (const std::string& name : state.entries()) {
        if (!name.starts_with("recovery-") || !name.ends_with(".list")) continue;
        if (state.folder.read("skribel/" + name).ends_with(tail)) ++count;
    }
    return count;
}

// When the copy at path was made.
QDateTime madeAt(const std::string& path, const std::string& programFolder) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return QDateTime::fromMSecsSinceEpoch(readRecoveryCopyBytes(bytes, programFolder, 0).value().madeAtMs);
}

// The disk of the list file, which calls atSave as a save of the list begins.
class SaveWatchingDisk final : public FileSystem {
public:
    void replaceAtomically(const std::string& path, std::string_view bytes) const override {
        if (atSave) atSave();
        FileSystem::replaceAtomically(path, bytes);
    }
    std::function<void()> atSave;
};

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

TEST_F(WindowTest, TypingIsCopiedWhenItPausesAndTheNormalEndRemovesTheCopy) {
    folder.write("koord.txt", "1;1");
    TForm1& f = open();
    const WindowsCopy copy(folder.path(), state);
    QTest::keyClick(f.Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    QTest::keyClicks(f.Memo1, "2.5;2");
    EXPECT_EQ(copy.left(), std::nullopt) << "copied before the typing paused";
    QTest::qWait(ListRecovery::kPauseMs + 500);
    EXPECT_EQ(copy.left(), u"1;1\n2,5;2");
    EXPECT_EQ(folder.read("koord.txt"), "1;1") << "the list file is written only at the end";

    // Typing undone: nothing unsaved, no copy.
    for (int i = 0; i < 6; ++i) QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1;1"));
    QTest::qWait(ListRecovery::kPauseMs + 500);
    EXPECT_EQ(copy.left(), std::nullopt);

    QTest::keyClicks(f.Memo1, "7");
    QTest::qWait(ListRecovery::kPauseMs + 500);
    ASSERT_EQ(copy.left(), u"1;17");
    form.reset();
    EXPECT_EQ(folder.read("koord.txt"), "1;17");
    EXPECT_EQ(copy.left(), std::nullopt);
    EXPECT_EQ(state.entries(), std::vector<std::string>{});
}

TEST_F(WindowTest, ACopyThatAnEarlierRunLeftIsOfferedOnceAndRestoredAsOneUndoableStep) {
    // Unanswered: the session ended while the question was open; the next start asks again.
    for (const std::optional<bool> answer :
         {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        const bool yes = answer.value_or(false);
        SCOPED_TRACE(answer ? (yes ? "yes" : "no") : "unanswered");
        folder.write("koord.txt", "1;1");
        const RecoveryCopy copy(folder.path());
        ASSERT_TRUE(copy.keep(u"1;1\n2;2\n3;3"));
        const QDateTime made = madeAt(copy.path(), folder.path());
        presenter.questions.clear();
        presenter.answer = answer;
        TForm1& f = open();
        EXPECT_EQ(presenter.questions, QStringList{recoveryQuestion(3, made)});
        EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()),
                  yes ? QStringLiteral("1;1\n2;2\n3;3") : QStringLiteral("1;1"));
        EXPECT_EQ(copy.left().has_value(), yes || !answer) << "refused, the copy goes";
        if (yes) {
            QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1;1"));
            QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1;1\n2;2\n3;3"));
        }
        form.reset();
        EXPECT_EQ(folder.read("koord.txt"), yes ? "1;1\r\n2;2\r\n3;3" : "1;1");
        EXPECT_EQ(copy.left(), answer ? std::nullopt : std::optional<std::u16string>(u"1;1\n2;2\n3;3"));
    }
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(WindowTest, ACopyThatMatchesTheListIsNotOffered) {
    // The box keeps a file's line breaks as they stand, and the copy holds the list's text: the same
    // list in every form of the file.
    const auto utf16le = [](std::u16string_view units) {
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : units) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        return bytes;
    };
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"CR LF", "1;1\r\n\xDF;2"}, {"LF", "1;1\n\xDF;2"}, {"UTF-16 with lone CRs", utf16le(u"1;1\r\u042F;2")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("koord.txt", c.file);
        const RecoveryCopy copy(folder.path());
        ASSERT_TRUE(copy.keep(u"1;1\n\u042F;2"));
        open();
        EXPECT_TRUE(presenter.questions.isEmpty());
        EXPECT_EQ(copy.left(), std::nullopt);
        form.reset();
    }
}

TEST_F(WindowTest, WithoutACopyTheBoxTakesItsTextOnlyAfterTheFirstPicture) {
    // The question of a copy needs the box's text; with no copy the first picture need not wait for it.
    folder.write("koord.txt", "1;1\r\n2;2");
    TForm1& f = open(false);
    f.showFirstTime();
    EXPECT_TRUE(f.Memo1->textArriving());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;2");
}

TEST_F(WindowTest, TheLastTypingIsCopiedBeforeTheEndOfRunSaveBegins) {
    // A kill while the close saves a long list must not lose what was typed since the last pause.
    folder.write("koord.txt", "1;1");
    SaveWatchingDisk disk;
    std::size_t copiesAtSave = 0;
    disk.atSave = [&] { copiesAtSave = copiesHolding(state, u"1;1\n9;9"); };
    form = std::make_unique<TForm1>(folder.path(), presenter,
                                    std::make_unique<ListLoad>(folder.path(), DecimalSeparator, CoordinateListFile(disk)));
    form->showFirstTime();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::keyClick(form->Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    QTest::keyClicks(form->Memo1, "9;9");
    form.reset(); // closed before the typing paused
    EXPECT_EQ(copiesAtSave, 1u);
    EXPECT_EQ(folder.read("koord.txt"), "1;1\r\n9;9");
    EXPECT_EQ(state.entries(), std::vector<std::string>{}) << "the complete save removes the copy";
}

TEST_F(WindowTest, TwoRunsOnOneFolderKeepACopyEachAndACloseRemovesOnlyItsOwn) {
    folder.write("koord.txt", "1;1");
    const auto openRun = [this] {
        auto run = std::make_unique<TForm1>(folder.path(), presenter);
        run->showFirstTime();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(run.get()));
        return run;
    };
    const auto typeLine = [](TForm1& run, const char* line) {
        QTest::keyClick(run.Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(run.Memo1, Qt::Key_Return);
        QTest::keyClicks(run.Memo1, line);
    };
    state.folder.makeFolder("skribel"); // as any copy ever kept leaves it
    std::unique_ptr<TForm1> a = openRun();
    std::unique_ptr<TForm1> b = openRun();
    EXPECT_FALSE(b->StatusBar1->currentMessage().isEmpty()) << "the second run says another has the folder open";
    typeLine(*a, "3;3");
    typeLine(*b, "4;4");
    QTest::qWait(ListRecovery::kPauseMs + 500);
    EXPECT_EQ(copiesHolding(state, u"1;1\n3;3"), 1u);
    EXPECT_EQ(copiesHolding(state, u"1;1\n4;4"), 1u);
    a.reset();
    EXPECT_EQ(copiesHolding(state, u"1;1\n3;3"), 0u);
    EXPECT_EQ(copiesHolding(state, u"1;1\n4;4"), 1u) << "the other run's copy stays";

    // A start while b still runs offers nothing of b's: b may yet save its list.
    presenter.questions.clear();
    std::unique_ptr<TForm1> c = openRun();
    EXPECT_TRUE(presenter.questions.isEmpty());
    c.reset();
    EXPECT_EQ(copiesHolding(state, u"1;1\n4;4"), 1u);
    // b saves over the list that a saved after b read it: what it replaces is kept for the next start.
    b.reset();
    EXPECT_EQ(folder.read("koord.txt"), "1;1\r\n4;4");
    EXPECT_EQ(copiesHolding(state, u"1;1\n4;4"), 0u);
    EXPECT_EQ(copiesHolding(state, u"1;1\n3;3"), 1u);
    EXPECT_EQ(state.entries().size(), 1u);
    presenter.questions.clear();
    presenter.answer = true;
    TForm1& next = open();
    EXPECT_EQ(presenter.questions.size(), 1);
    EXPECT_EQ(QString::fromStdU16String(next.Memo1->memoText()), QStringLiteral("1;1\n3;3"));
}

TEST_F(WindowTest, ACopyLargerThanTheListCanHoldIsSetAsideUnreadAndTheUserTold) {
    folder.write("koord.txt", "1;1");
    const std::string path = RecoveryCopy(folder.path()).path();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary);
        out << folder.path() << '\0';
    }
    // Sparse: it costs the disk nothing, and a start that read it would take gigabytes.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 32);
    TForm1& f = open();
    EXPECT_TRUE(presenter.questions.isEmpty());
    EXPECT_TRUE(f.StatusBar1->currentMessage().contains(QStringLiteral("отложена"))) << f.StatusBar1->currentMessage().toStdString();
    EXPECT_FALSE(std::filesystem::exists(path));
    bool setAside = false;
    for (const std::string& name : state.entries()) setAside = setAside || name.ends_with(".too-large");
    EXPECT_TRUE(setAside) << "kept, not deleted";
}

TEST_F(WindowTest, TheStatusBarSaysOnceWhenTypingIsUnprotectedAndWhenItIsAgain) {
    folder.write("koord.txt", "1;1");
    state.folder.write("skribel", "a file where the state folder should be");
    TForm1& f = open();
    QStringList words;
    QObject::connect(f.StatusBar1, &QStatusBar::messageChanged, [&words](const QString& text) {
        if (!text.isEmpty()) words << text;
    });
    const auto typeAndPause = [&f](const char* text) {
        QTest::keyClicks(f.Memo1, text);
        QTest::qWait(ListRecovery::kPauseMs + 300);
    };
    typeAndPause("1");
    typeAndPause("2");
    EXPECT_EQ(words, QStringList{QStringLiteral("Набранное не защищено: копию списка не сохранить в папке состояния "
                                                "(Not a directory).")});
    std::filesystem::remove(state.folder.path("skribel"));
    typeAndPause("3");
    typeAndPause("4");
    EXPECT_EQ(words.size(), 2);
    EXPECT_EQ(words.value(1), QStringLiteral("Копия набранного списка снова сохраняется."));
    EXPECT_EQ(copiesHolding(state, f.Memo1->memoText()), 1u);
}

} // namespace
} // namespace skribel
