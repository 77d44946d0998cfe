// The recovery copy of the list through the window: kept after typing pauses, removed by the normal
// end of the run, offered by the next start when a run ended badly.

#include "app/listbox/CoordinateMemo.h"
#include "app/lists/ListRecovery.h"
#include "plot/NumberText.h"
#include "store/ListLoad.h"
#include "store/RecoveryCopy.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "tests/app/WindowsCopy.h"

#include <QClipboard>
#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <functional>

namespace skribel {
namespace {

class RecoveryTest : public WindowTest {};

// The copy files of the state folder that hold text, read as a start reads them.
std::size_t copiesHolding(const StateHome& state, const std::string& programFolder, std::u16string_view text) {
    std::size_t count = 0;
    for (const std::string& name : state.entries()) {
        if (!name.starts_with("recovery-") || !name.ends_with(".list")) continue;
        const std::optional<CopyContent> content =
            readRecoveryCopyBytes(state.folder.read("skribel/" + name), programFolder, 0);
        if (content && content->text == text) ++count;
    }
    return count;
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

TEST(RecoveryQuestion, SaysWhenEachCopyWasMadeHowManyLinesItHoldsInRussianAndWhetherFromAnEarlierList) {
    const QDateTime made(QDate(2026, 12, 17), QTime(20, 45, 12));
    const struct {
        std::size_t lines;
        bool fromEarlierList;
        const char* line;
    } cases[] = {{1, false, "17.12.2026 в 20:45:12: список из 1 строки"},
                 {2, false, "17.12.2026 в 20:45:12: список из 2 строк"},
                 {5, false, "17.12.2026 в 20:45:12: список из 5 строк"},
                 {11, false, "17.12.2026 в 20:45:12: список из 11 строк"},
                 {21, true, "17.12.2026 в 20:45:12: список из 21 строки, сделан с прежнего koord.txt"},
                 {111, false, "17.12.2026 в 20:45:12: список из 111 строк"}};
    for (const auto& c : cases) EXPECT_EQ(recoveryCopyLine(c.lines, made, c.fromEarlierList), QString::fromUtf8(c.line));
    EXPECT_EQ(recoveryOffer({"a"}).question, QStringLiteral("Прошлый запуск программы завершился без сохранения. Его "
                                                            "список остался в копии. Восстановить его?"));
    EXPECT_TRUE(recoveryOffer({"a", "b"}).question.endsWith(QStringLiteral("Остальные копии будут удалены.")));
}

TEST_F(RecoveryTest, TypingIsInTheCopyAtOnceAndTheNormalEndRemovesTheCopy) {
    const DecimalSeparatorScope comma(u','); // a typed full stop becomes the locale's comma
    folder.write("koord.txt", "1;1");
    TForm1& f = open();
    const WindowsCopy copy(folder.path(), state);
    QTest::keyClick(f.Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    QTest::keyClicks(f.Memo1, "2.5;2");
    f.recovery().finishWrites();
    EXPECT_EQ(copy.left(), u"1;1\n2,5;2");
    EXPECT_EQ(folder.read("koord.txt"), "1;1") << "the list file is written only at the end";
    // Pasted, deleted, undone and redone: each edit is in the copy once the box has made it.
    QTest::keyClick(f.Memo1, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("5;5\n6;6"));
    QTest::keyClick(f.Memo1, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_Backspace);
    QTest::keyClick(f.Memo1, Qt::Key_Home);
    f.Memo1->insertText(QStringLiteral("ж"));
    QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    f.recovery().finishWrites();
    ASSERT_EQ(copy.left(), f.Memo1->memoText());

    // Typing undone: nothing unsaved, no copy.
    while (f.Memo1->differsFromLoad()) QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
    f.recovery().finishWrites();
    ASSERT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1;1"));
    EXPECT_EQ(copy.left(), std::nullopt);

    QTest::keyClick(f.Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.Memo1, "7");
    f.recovery().finishWrites();
    ASSERT_EQ(copy.left(), u"1;17");
    form.reset();
    EXPECT_EQ(folder.read("koord.txt"), "1;17");
    EXPECT_EQ(copy.left(), std::nullopt);
    EXPECT_EQ(state.entries(), std::vector<std::string>{});
}

TEST_F(RecoveryTest, TheCopiesThatEarlierRunsLeftAreOfferedInOneQuestionAndTheChoiceHolds) {
    using Choice = RecoveryAnswer::Choice;
    const struct {
        const char* what;
        RecoveryAnswer answer;
        const char* list;           // in the box after the question
        std::size_t copiesAfterEnd; // left in the state folder once the run ended normally
    } cases[] = {
        {"the newest restored", {Choice::Restore, 0}, "1;1\n3;3", 0},
        {"an older one restored", {Choice::Restore, 2}, "1;1\n2;2", 0},
        {"all removed", {Choice::Remove, 0}, "1;1", 0},
        {"asked again next time", {Choice::Keep, 0}, "1;1", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("koord.txt", "1;1");
        const ListSource now = listSourceOf(folder.path("koord.txt"));
        const ListSource earlier{true, 1, 2, 3, 4};
        const auto leave = [&](const char* run, const ListSource& source, std::u16string_view text, std::int64_t at) {
            std::filesystem::create_directories(state.folder.path("skribel"));
            const std::string path = state.folder.path("skribel/") + copyNamePrefix(folder.path()) + "-" + run + ".list";
            std::ofstream(path, std::ios::binary) << recoveryCopyBytes(folder.path(), source, at, text);
        };
        const std::int64_t t = QDateTime(QDate(2026, 12, 17), QTime(20, 0)).toMSecsSinceEpoch();
        leave("1.a.0", now, u"1;1\n2;2", t);
        leave("2.a.0", earlier, u"1;1\n4;4\n5;5", t + 1000);
        leave("3.a.0", now, u"1;1\n3;3", t + 2000);
        leave("4.a.0", now, u"1;1", t + 3000); // what the list holds: nothing to offer
        presenter.offers.clear();
        presenter.answer = c.answer;
        TForm1& f = open();
        ASSERT_EQ(presenter.offers.size(), 1u) << "one question for all";
        EXPECT_EQ(presenter.offers[0].copies,
                  (QStringList{QStringLiteral("17.12.2026 в 20:00:02: список из 2 строк"),
                               QStringLiteral("17.12.2026 в 20:00:01: список из 3 строк, сделан с прежнего koord.txt"),
                               QStringLiteral("17.12.2026 в 20:00:00: список из 2 строк")}));
        EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QString::fromUtf8(c.list));
        if (c.answer.choice == Choice::Restore) {
            QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(QString::fromStdU16String(f.Memo1->memoText()), QStringLiteral("1;1")) << "one undo step";
            QTest::keyClick(f.Memo1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        form.reset();
        std::size_t copies = 0;
        for (const std::string& name : state.entries()) copies += name.ends_with(".list");
        EXPECT_EQ(copies, c.copiesAfterEnd);
        EXPECT_EQ(QString::fromStdString(folder.read("koord.txt")), QString::fromUtf8(c.list).replace(u'\n', QStringLiteral("\r\n")));
        std::filesystem::remove_all(state.folder.path("skribel"));
    }
    EXPECT_TRUE(presenter.texts.isEmpty());
}

TEST_F(RecoveryTest, ACopyThatMatchesTheListIsNotOffered) {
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
        EXPECT_TRUE(presenter.offers.empty());
        EXPECT_EQ(copy.left(), std::nullopt);
        form.reset();
    }
}

TEST_F(RecoveryTest, WithoutACopyTheBoxTakesItsTextOnlyAfterTheFirstPicture) {
    // The question of a copy needs the box's text; with no copy the first picture need not wait for it.
    folder.write("koord.txt", "1;1\r\n2;2");
    TForm1& f = open(false);
    f.showFirstTime();
    EXPECT_TRUE(f.Memo1->textArriving());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.Memo1->memoText(), u"1;1\n2;2");
}

TEST_F(RecoveryTest, TheLastTypingIsCopiedBeforeTheEndOfRunSaveBegins) {
    // A kill while the close saves a long list must not lose what was typed since the last pause.
    folder.write("koord.txt", "1;1");
    SaveWatchingDisk disk;
    std::size_t copiesAtSave = 0;
    disk.atSave = [&] { copiesAtSave = copiesHolding(state, folder.path(), u"1;1\n9;9"); };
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

TEST_F(RecoveryTest, TwoRunsOnOneFolderKeepACopyEachAndACloseRemovesOnlyItsOwn) {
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
    a->recovery().finishWrites();
    b->recovery().finishWrites();
    EXPECT_EQ(copiesHolding(state, folder.path(), u"1;1\n3;3"), 1u);
    EXPECT_EQ(copiesHolding(state, folder.path(), u"1;1\n4;4"), 1u);
    a.reset();
    EXPECT_EQ(copiesHolding(state, folder.path(), u"1;1\n3;3"), 0u);
    EXPECT_EQ(copiesHolding(state, folder.path(), u"1;1\n4;4"), 1u) << "the other run's copy stays";

    // A start while b still runs offers nothing of b's: b may yet save its list.
    presenter.offers.clear();
    std::unique_ptr<TForm1> c = openRun();
    EXPECT_TRUE(presenter.offers.empty());
    c.reset();
    EXPECT_EQ(copiesHolding(state, folder.path(), u"1;1\n4;4"), 1u);
    // b saves over the list that a saved after b read it: what it replaces is kept for the next start.
    b.reset();
    EXPECT_EQ(folder.read("koord.txt"), "1;1\r\n4;4");
    EXPECT_EQ(copiesHolding(state, folder.path(), u"1;1\n4;4"), 0u);
    EXPECT_EQ(copiesHolding(state, folder.path(), u"1;1\n3;3"), 1u);
    EXPECT_EQ(state.entries().size(), 1u);
    presenter.offers.clear();
    TForm1& next = open();
    ASSERT_EQ(presenter.offers.size(), 1u);
    EXPECT_EQ(presenter.offers[0].copies.size(), 1);
    EXPECT_EQ(QString::fromStdU16String(next.Memo1->memoText()), QStringLiteral("1;1\n3;3"));
}

TEST_F(RecoveryTest, ACopyLargerThanTheListCanHoldIsSetAsideUnreadAndTheUserTold) {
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
    EXPECT_TRUE(presenter.offers.empty());
    EXPECT_TRUE(f.StatusBar1->currentMessage().contains(QStringLiteral("отложена"))) << f.StatusBar1->currentMessage().toStdString();
    EXPECT_FALSE(std::filesystem::exists(path));
    bool setAside = false;
    for (const std::string& name : state.entries()) setAside = setAside || name.ends_with(".too-large");
    EXPECT_TRUE(setAside) << "kept, not deleted";
}

TEST_F(RecoveryTest, TheStatusBarSaysOnceWhenTypingIsUnprotectedAndWhenItIsAgain) {
    folder.write("koord.txt", "1;1");
    state.folder.write("skribel", "a file where the state folder should be");
    TForm1& f = open();
    QStringList words;
    QObject::connect(f.StatusBar1, &QStatusBar::messageChanged, [&words](const QString& text) {
        if (!text.isEmpty()) words << text;
    });
    const auto typeAndPause = [&f](const char* text) {
        QTest::keyClicks(f.Memo1, text);
        QTest::qWait(ListRecovery::kRetryMs + 300);
        f.recovery().finishWrites();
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
    EXPECT_EQ(copiesHolding(state, folder.path(), f.Memo1->memoText()), 1u);
}

} // namespace
} // namespace skribel
