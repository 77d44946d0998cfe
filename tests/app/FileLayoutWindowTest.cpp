// The two files in every kind of layout on a real disk, each through a real start and close of the
// window: what a run leaves on disk (bytes, owner, mode, links) and which failures it shows.

#include "app/listbox/CoordinateMemo.h"
#include "app/widgets/LabeledEdit.h"
#include "tests/StateHome.h"
#include "tests/app/WindowFixture.h"
#include "tests/app/WindowsCopy.h"
#include "text/Utf8.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <vector>

namespace skribel {
namespace {

// Two users that need not exist: root can give files to any number, and act as it.
constexpr uid_t kOtherUser = 12345;   // the owner of a file that the run's user did not make
constexpr uid_t kRunningUser = 65534; // nobody, for the runs without root's rights

const char* const kListBytes = "1;1";
const char* const kSettingsBytes = "[Form1]\r\nleCX_Text=300\r\n";
// After a run that loaded both files, added "2;2" as a line and set leCX to 321.
const char* const kListAfter = "1;1\r\n2;2";
const char* const kSettingsAfter = "[Form1]\r\nleCX_Text=321\r\nFormVersion=0\r\nleCY_Text=400\r\nleP1_Text=20\r\n"
                                   "CheckBoxCnt_Checked=FALSE\r\n\r\n";
// The same after a run that found neither file.
const char* const kListAfterNone = "2;2";
const char* const kSettingsAfterNone = "[Form1]\r\nFormVersion=0\r\nleCX_Text=321\r\nleCY_Text=400\r\nleP1_Text=20\r\n"
                                       "CheckBoxCnt_Checked=FALSE\r\n\r\n";

struct stat lstatOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Acts as another user for as long as it lives: effective user and group, no supplementary groups.
// Root's rights come back at the end (the saved user stays root).
class ActingAs {
public:
    explicit ActingAs(uid_t user) {
        groups_.resize(static_cast<std::size_t>(::getgroups(0, nullptr)));
        ::getgroups(static_cast<int>(groups_.size()), groups_.data());
        EXPECT_EQ(::setgroups(0, nullptr), 0);
        EXPECT_EQ(::setegid(user), 0);
        EXPECT_EQ(::seteuid(user), 0);
    }
    ~ActingAs() {
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
        EXPECT_EQ(::setgroups(groups_.size(), groups_.data()), 0);
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

private:
    std::vector<gid_t> groups_;
};

// What one file is expected to be after the run.
struct Outcome {
    std::string holder;         // where its bytes are, relative to the program folder
    bool loaded = true;         // whether the run found it at start
    std::optional<uid_t> owner; // none: the user of the run
    std::optional<mode_t> mode; // none: a new file's mode
    bool sameInode = false;     // overwritten in place, not replaced
    bool staysLink = false;     // the name is still a symbolic link
};

struct Layout {
    const char* id; // the test's name
    const char* name;
    bool needsRoot;
    std::optional<uid_t> runAs;
    const char* subfolder; // the program folder inside the test's folder ("" for the folder itself)
    mode_t folderMode;
    // Lays out one of the two files, named name with bytes, in the program folder (ends with "/").
    std::function<void(const std::string& folder, const std::string& name, const char* bytes)> lay;
    // The outcome for a file named name.
    std::function<Outcome(const std::string& name)> outcome;
    // The failure boxes of the run, with %1 for the program folder.
    std::vector<const char*> messages;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

void writeFile(const std::string& path, const char* bytes, mode_t mode) {
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

void makeLink(const std::string& target, const std::string& path) {
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

const Layout kLayouts[] = {
    {"PlainFile",
     "a plain file",
     false,
     std::nullopt,
     "",
     0700,
     [](const std::string& f, const std::string& n, const char* b) { writeFile(f + n, b, 0640); },
     [](const std::string& n) {
         return Outcome{n, true, std::nullopt, 0640};
     },
     {}},
    {"LinkToAFile",
     "a link to a file",
     false,
     std::nullopt,
     "",
     0700,
     [](const std::string& f, const std::string& n, const char* b) {
         ASSERT_EQ(::mkdir((f + "data").c_str(), 0755) == 0 || errno == EEXIST, true);
         writeFile(f + "data/" + n, b, 0640);
         makeLink("data/" + n, f + n);
     },
     [](const std::string& n) { return Outcome{"data/" + n, true, std::nullopt, 0640, false, true}; },
     {}},
    {"DanglingLink",
     "a dangling link",
     false,
     std::nullopt,
     "",
     0700,
     [](const std::string& f, const std::string& n, const char*) {
         ASSERT_EQ(::mkdir((f + "data").c_str(), 0755) == 0 || errno == EEXIST, true);
         makeLink("data/" + n, f + n);
     },
     [](const std::string& n) { return Outcome{"data/" + n, false, std::nullopt, std::nullopt, false, true}; },
     {}},
    {"LoopOfLinks",
     "a loop of links",
     false,
     std::nullopt,
     "",
     0700,
     [](const std::string& f, const std::string& n, const char*) {
         makeLink(n + ".b", f + n);
         makeLink(n, f + n + ".b");
     },
     [](const std::string&) { return Outcome{"", false, std::nullopt, std::nullopt, false, true}; },
     {"Cannot open file \"%1koord.txt\". Too many levels of symbolic links.",
      "Cannot open file \"%1settings.ini\". Too many levels of symbolic links.",
      "Cannot open file \"%1settings.ini\". Too many levels of symbolic links.",
      "Cannot open file \"%1settings.ini\". Too many levels of symbolic links.",
      "Cannot create file \"%1koord.txt\". Too many levels of symbolic links."}},
    {"HardLinkedFile",
     "a hard-linked file",
     false,
     std::nullopt,
     "",
     0700,
     [](const std::string& f, const std::string& n, const char* b) {
         writeFile(f + n, b, 0640);
         ASSERT_EQ(::link((f + n).c_str(), (f + n + ".also").c_str()), 0);
     },
     [](const std::string& n) {
         return Outcome{n, true, std::nullopt, 0640, true};
     },
     {}},
    {"UsersFileSavedByRoot",
     "a user's 0640 file saved by root",
     true,
     std::nullopt,
     "",
     0700,
     [](const std::string& f, const std::string& n, const char* b) {
         writeFile(f + n, b, 0640);
         ASSERT_EQ(::chown((f + n).c_str(), kOtherUser, kOtherUser), 0);
     },
     [](const std::string& n) {
         return Outcome{n, true, kOtherUser, 0640};
     },
     {}},
    {"RootsFolderWithUsersFile",
     "root's folder with the user's own writable file",
     true,
     kRunningUser,
     "",
     0755,
     [](const std::string& f, const std::string& n, const char* b) {
         writeFile(f + n, b, 0644);
         ASSERT_EQ(::chown((f + n).c_str(), kRunningUser, kRunningUser), 0);
     },
     [](const std::string& n) {
         return Outcome{n, true, kRunningUser, 0644, true};
     },
     {}},
    {"StickyFolder",
     "a sticky folder with another user's file that everyone may write",
     true,
     kRunningUser,
     "",
     01777,
     [](const std::string& f, const std::string& n, const char* b) {
         writeFile(f + n, b, 0666);
         ASSERT_EQ(::chown((f + n).c_str(), kOtherUser, kOtherUser), 0);
     },
     [](const std::string& n) {
         return Outcome{n, true, kOtherUser, 0666, true};
     },
     {}},
    {"NonUtf8FolderName",
     "a folder named in windows-1251",
     false,
     std::nullopt,
     "\xCF\xE0\xEF\xEA\xE0",
     0700,
     [](const std::string& f, const std::string& n, const char* b) { writeFile(f + n, b, 0640); },
     [](const std::string& n) {
         return Outcome{n, true, std::nullopt, 0640};
     },
     {}},
};

class FileLayoutTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        char* old = ::getcwd(nullptr, 0);
        oldFolder_ = old;
        std::free(old);
    }
    void TearDown() override { ASSERT_EQ(::chdir(oldFolder_.c_str()), 0); }

private:
    std::string oldFolder_;
};

TEST_P(FileLayoutTest, TheRunLeavesBothFilesWhereAndAsTheyBelong) {
    const Layout& layout = GetParam();
    SCOPED_TRACE(layout.name);
    if (layout.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to lay out other users' files";

    TempFolder root;
    StateHome state;
    const std::string folder = root.path() + (*layout.subfolder ? std::string(layout.subfolder) + "/" : "");
    ASSERT_TRUE(*layout.subfolder == '\0' || ::mkdir(folder.c_str(), 0700) == 0);
    ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), layout.folderMode), 0);
    if (layout.runAs) {
        ASSERT_EQ(::chown(state.folder.path().c_str(), *layout.runAs, *layout.runAs), 0);
    }
    layout.lay(folder, "koord.txt", kListBytes);
    layout.lay(folder, "settings.ini", kSettingsBytes);
    const auto inodeOf = [&](const std::string& name) { return lstatOf(folder + layout.outcome(name).holder).st_ino; };
    const ino_t listInode = inodeOf("koord.txt");
    const ino_t settingsInode = inodeOf("settings.ini");

    // The program folder is also the current one, so the list is read and written in the same place.
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    RecordingPresenter presenter;
    {
        std::optional<ActingAs> acting;
        if (layout.runAs) acting.emplace(*layout.runAs);
        TForm1 form(folder, presenter);
        form.showFirstTime();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(form.Memo1, Qt::Key_End, Qt::ControlModifier);
        if (layout.outcome("koord.txt").loaded) QTest::keyClick(form.Memo1, Qt::Key_Return);
        QTest::keyClicks(form.Memo1, "2;2");
        form.leCX->setText(QStringLiteral("321"));
        form.close();
    }

    QStringList expectedMessages;
    for (const char* message : layout.messages) {
        expectedMessages.push_back(
            QString::fromUtf8(message).arg(QString::fromStdU16String(decodeUtf8Lenient(folder))));
    }
    EXPECT_EQ(presenter.texts.join(u'\n').toStdString(), expectedMessages.join(u'\n').toStdString());

    const struct {
        const char* name;
        const char* before;
        const char* after;
        const char* afterNone;
        ino_t inode;
    } files[] = {{"koord.txt", kListBytes, kListAfter, kListAfterNone, listInode},
                 {"settings.ini", kSettingsBytes, kSettingsAfter, kSettingsAfterNone, settingsInode}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const Outcome outcome = layout.outcome(file.name);
        EXPECT_EQ(S_ISLNK(lstatOf(folder + file.name).st_mode), outcome.staysLink);
        if (outcome.holder.empty()) continue; // nothing to read or write: the links stay as they were
        const std::string holder = folder + outcome.holder;
        EXPECT_EQ(root.read(holder.substr(root.path().size())), outcome.loaded ? file.after : file.afterNone);
        const struct stat st = lstatOf(holder);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, outcome.owner.value_or(layout.runAs.value_or(::geteuid())));
        EXPECT_EQ(st.st_mode & 07777, outcome.mode.value_or(newFileMode()));
        if (outcome.sameInode) {
            EXPECT_EQ(st.st_ino, file.inode) << "replaced instead of overwritten in place";
        }
    }
    // No temporary file (a hidden one beside its file) is left, and no note of an overwrite outlives it.
    // The recovery copy of the list goes with a save, and stays, with what was typed, when it failed.
    for (const std::string& name : TempFolder::entriesOf(folder)) EXPECT_NE(name.front(), '.') << name;
    const WindowsCopy copy(folder, state);
    const bool listSaved = !layout.outcome("koord.txt").holder.empty();
    EXPECT_EQ(copy.left(), listSaved ? std::nullopt : std::optional<std::u16string>(u"2;2"));
    EXPECT_EQ(state.entries().size(), listSaved ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, FileLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.id); });

} // namespace
} // namespace skribel
