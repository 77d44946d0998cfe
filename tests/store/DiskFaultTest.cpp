// Faults of the disk and of the process while the two store files are saved or loaded. Whatever
// happens, each file afterwards holds its old bytes or its new ones, never less.

#include "store/CoordinateListFile.h"
#include "store/FileSystem.h"
#include "store/IniFileStorage.h"
#include "tests/FailureTesting.h"
#include "tests/StateHome.h"
#include "tests/TempFolder.h"
#include "tests/store/FileSizeLimit.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skribel {
namespace {

using namespace std::string_literals;

// One of the two files that the program saves: its bytes before a save and after one, and the save
// itself as the program makes it, into the current folder (which is also the program's folder here).
struct StoreFile {
    const char* name;
    std::string oldBytes;
    std::string newBytes;
    // Returns the failure that the save raises, or kNoFailure.
    std::function<std::u16string(const FileSystem&)> save;
};

const StoreFile kListFile{"koord.txt", "1;1\r\n2;2", "3;3\r\n4;4\r\n5;5", [](const FileSystem& disk) {
                              CoordinateListFile file(disk);
                              return failureOf([&] { file.save(u"3;3\n4;4\n5;5"); });
                          }};

// A failure to write the settings is dropped by design; only a failure to read them is raised.
const StoreFile kSettingsFile{"settings.ini", "[Form1]\r\nleCX_Text=5\r\n\r\n", "[Form1]\r\nleCX_Text=300\r\n\r\n",
                              [](const FileSystem& disk) {
                                  IniFileStorage storage(folderOf(absolutePath("settings.ini")), disk);
                                  return failureOf([&] { storage.WriteString(u"Form1", u"leCX_Text", u"300"); });
                              }};

const StoreFile* const kStoreFiles[] = {&kListFile, &kSettingsFile};

// The full path that a message names for a file in folder.
std::u16string fullPath(const TempFolder& folder, const char* name) {
    return decodeUtf8Lenient((std::filesystem::canonical(folder.path()) / name).string());
}

// The names in folder other than name: temporary files that a save left behind.
std::vector<std::string> strays(const TempFolder& folder, const std::string& name) {
    std::vector<std::string> names = folder.entries();
    std::erase(names, name);
    return names;
}

// --- a disk that fills up during the save --------------------------------------------------------

TEST(DiskFault, ADiskThatFillsDuringTheSaveLeavesTheOldFileAndNoTemporary) {
    for (const StoreFile* file : kStoreFiles) {
        // The disk takes none, one, half and all but one of the new bytes; with all of them it saves.
        const rlim_t size = file->newBytes.size();
        for (const rlim_t room : {rlim_t{0}, rlim_t{1}, size / 2, size - 1, size}) {
            SCOPED_TRACE(std::string(file->name) + ", room for " + std::to_string(room) + " bytes");
            TempFolder folder;
            folder.write(file->name, file->oldBytes);
            const CurrentFolder inside(folder);
            std::u16string failure;
            {
                const FileSizeLimit limit(room);
                failure = file->save(FileSystem::real());
            }
            const bool fits = room == size;
            EXPECT_EQ(folder.read(file->name), fits ? file->newBytes : file->oldBytes);
            EXPECT_EQ(failure, fits || file == &kSettingsFile ? kNoFailure : u"Stream write error");
            EXPECT_EQ(strays(folder, file->name), std::vector<std::string>{});
        }
    }
}

// --- the process killed at every step of the save ------------------------------------------------

// The real disk, whose process kills itself with SIGKILL when a save reaches the chosen step.
class KillingDisk : public FileSystem {
public:
    explicit KillingDisk(std::optional<SaveStep> killAt) : killAt_(killAt) {}

protected:
    void reachedSaveStep(SaveStep step) const override {
        if (step == killAt_) ::raise(SIGKILL);
    }

private:
    std::optional<SaveStep> killAt_;
};

// Runs body in a child process, which then exits with 0; returns the child's id.
pid_t startChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    return child;
}

int waitStatusOf(pid_t child) {
    int status = -1;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(DiskFault, AKillAtAnyStepOfTheSaveLeavesTheOldOrTheNewFile) {
    using Step = SaveStep;
    const struct {
        const char* moment;
        std::optional<Step> killAt;
        bool renamed; // the new file has taken the old one's place
    } cases[] = {
        {"after the temporary file was made", Step::TemporaryCreated, false},
        {"after the bytes were written", Step::BytesWritten, false},
        {"after they were synced", Step::BytesSynced, false},
        {"after the temporary file was closed", Step::TemporaryClosed, false},
        {"after the rename", Step::Renamed, true},
        {"never", std::nullopt, true},
    };
    for (const StoreFile* file : kStoreFiles) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(file->name) + ", killed " + c.moment);
            TempFolder folder;
            folder.write(file->name, file->oldBytes);
            const CurrentFolder inside(folder);
            const int status = waitStatusOf(startChild([&] { file->save(KillingDisk(c.killAt)); }));
            if (c.killAt) {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
            } else {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
            }
            EXPECT_EQ(folder.read(file->name), c.renamed ? file->newBytes : file->oldBytes);

            // Before the rename the temporary file stays behind, under a name of its own.
            const std::vector<std::string> left = strays(folder, file->name);
            ASSERT_EQ(left.size(), c.renamed ? 0u : 1u);
            if (!c.renamed) {
                EXPECT_TRUE(left.front().starts_with("."s + file->name + "."));
            }

            // The next save does not trip over it, and leaves it as it is.
            EXPECT_EQ(file->save(FileSystem::real()), kNoFailure);
            EXPECT_EQ(folder.read(file->name), file->newBytes);
            EXPECT_EQ(strays(folder, file->name), left);
        }
    }
}

// --- the same faults while a file is overwritten in place --------------------------------------

// A second name for the file: a new file would part the two, so every save overwrites it in place.
void linkASecondName(const TempFolder& folder, const char* name) {
    ASSERT_EQ(::link(folder.path(name).c_str(), folder.path("other").c_str()), 0);
}

// The space is reserved before the first old byte is overwritten, so a full disk fails there: the old
// file stays whole under both names, and the list names the failure.
TEST(DiskFault, ADiskThatFillsBeforeAnOverwriteInPlaceLeavesTheOldFile) {
    const StateHome state;
    for (const StoreFile* file : kStoreFiles) {
        ASSERT_GT(file->newBytes.size(), file->oldBytes.size()) << "the save must need more room";
        const rlim_t size = file->newBytes.size();
        for (const rlim_t room : {rlim_t{0}, rlim_t{1}, size / 2, size - 1, size}) {
            SCOPED_TRACE(std::string(file->name) + ", room for " + std::to_string(room) + " bytes");
            TempFolder folder;
            folder.write(file->name, file->oldBytes);
            linkASecondName(folder, file->name);
            const CurrentFolder inside(folder);
            std::u16string failure;
            {
                const FileSizeLimit limit(room);
                failure = file->save(FileSystem::real());
            }
            const bool fits = room == size;
            const std::u16string refusal =
                u"Cannot create file \"" + fullPath(folder, file->name) + u"\". File too large";
            EXPECT_EQ(folder.read(file->name), fits ? file->newBytes : file->oldBytes);
            EXPECT_EQ(folder.read("other"), folder.read(file->name));
            EXPECT_EQ(failure, fits || file == &kSettingsFile ? std::u16string(kNoFailure) : refusal);
            EXPECT_EQ(strays(folder, file->name), std::vector<std::string>{"other"});
            EXPECT_EQ(state.entries(), std::vector<std::string>{});
        }
    }
}

// An overwrite cannot be atomic by itself; its note in the user's state folder makes it so for the
// next reading, which completes what a kill cut short. Without a state folder (no HOME) there is no
// note, and a kill between the overwrite and the cut leaves the new bytes followed by old ones.
TEST(DiskFault, AKillAtAnyStepOfAnOverwriteInPlaceLeavesTheNewFileForTheNextReading) {
    const StateHome state;
    const struct {
        const StoreFile* file;
        std::string longerOldBytes; // so that a missing cut would show
    } files[] = {
        {&kListFile, "1;1\r\n2;2\r\n6;6\r\n7;7\r\n8;8"},
        {&kSettingsFile, "[Form1]\r\nleCX_Text=500000000\r\n\r\n"},
    };
    const struct {
        const char* moment;
        std::optional<SaveStep> killAt;
        bool withStateFolder;
    } cases[] = {
        {"after the overwrite was noted", SaveStep::OverwriteNoted, true},
        {"after the space was reserved", SaveStep::SpaceReserved, true},
        {"after the bytes were overwritten", SaveStep::BytesOverwritten, true},
        {"after the length was set", SaveStep::LengthSet, true},
        {"after the overwrite was synced", SaveStep::OverwriteSynced, true},
        {"never", std::nullopt, true},
        {"after the bytes were overwritten, without a state folder", SaveStep::BytesOverwritten, false},
    };
    for (const auto& [savedFile, oldBytes] : files) {
        const auto& file = savedFile; // a variable, which clang before 16 lets a lambda capture
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(file->name) + ", killed " + c.moment);
            TempFolder folder;
            folder.write(file->name, oldBytes);
            linkASecondName(folder, file->name);
            const CurrentFolder inside(folder);
            const int status = waitStatusOf(startChild([&] {
                if (!c.withStateFolder) {
                    ::unsetenv("XDG_STATE_HOME");
                    ::unsetenv("HOME");
                }
                file->save(KillingDisk(c.killAt));
            }));
            ASSERT_EQ(c.killAt.has_value(), WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

            const std::string torn = file->newBytes + oldBytes.substr(file->newBytes.size());
            const std::string expected = c.withStateFolder ? file->newBytes : torn;
            EXPECT_EQ(FileSystem::real().readAll(folder.path(file->name)), expected);
            EXPECT_EQ(folder.read(file->name), expected);
            EXPECT_EQ(folder.read("other"), expected);
            EXPECT_EQ(strays(folder, file->name), std::vector<std::string>{"other"});
            EXPECT_EQ(state.entries(), std::vector<std::string>{}) << "the note outlived its overwrite";
        }
    }
}

// --- a read-only folder --------------------------------------------------------------------------

// What body returns when run in a child process without root's privileges: as the user and group
// nobody (65534) when this process is root, else as this process's own user.
std::u16string unprivileged(const std::function<std::u16string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return u"(no pipe)";
    const pid_t child = startChild([&] {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(4);
        }
        const std::string answer = encodeUtf8(body());
        if (::write(pipeEnds[1], answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) ::_exit(5);
    });
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    const int status = waitStatusOf(child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return u"(the child ended with wait status " + decodeUtf8Lenient(std::to_string(status)) + u")";
    }
    return decodeUtf8Lenient(answer);
}

// The folder's write bit is the operating system's to enforce, and root passes it: root makes the
// temporary file and renames it in a 0555 folder, as every program of root's can. Only the file's
// own owner-write bit, the read-only attribute, stops root too (see the tests of either file). Any
// other user is refused, and the old file stays.
TEST(DiskFault, AReadOnlyFolderStopsEveryoneButRoot) {
    for (const StoreFile* file : kStoreFiles) {
        SCOPED_TRACE(file->name);
        TempFolder folder;
        folder.write(file->name, file->oldBytes);
        ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
        const CurrentFolder inside(folder);

        const std::u16string refusal =
            file == &kListFile ? u"Cannot create file \"" + fullPath(folder, file->name) + u"\". Permission denied"
                               : std::u16string(kNoFailure);
        EXPECT_EQ(unprivileged([&] { return file->save(FileSystem::real()); }), refusal);
        EXPECT_EQ(folder.read(file->name), file->oldBytes);
        EXPECT_EQ(strays(folder, file->name), std::vector<std::string>{});

        if (::geteuid() == 0) {
            EXPECT_EQ(file->save(FileSystem::real()), kNoFailure);
            EXPECT_EQ(folder.read(file->name), file->newBytes);
            EXPECT_EQ(strays(folder, file->name), std::vector<std::string>{});
        }
    }
}

// --- a list file of many megabytes of random bytes -----------------------------------------------

// size bytes (a multiple of 4) of a fixed pseudo-random sequence.
std::string randomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += 4) {
        const std::uint32_t word = random();
        std::memcpy(&bytes[i], &word, 4);
    }
    return bytes;
}

TEST(DiskFault, AListFileOfManyMegabytesOfRandomBytesLoadsWithinTheCapacity) {
    constexpr std::size_t MB = 1 << 20;
    // Random bytes hold a CR LF once in 65536 pairs, so nearly every byte is a character of its own:
    // 8 MB fit a capacity of 16 Mi units, 17 MB do not; after FF FE every two bytes are one unit.
    // (A quarter of the box's capacity keeps the files small.)
    constexpr std::size_t kCapacity = kMemoCapacity / 4;
    const struct {
        const char* name;
        std::string bytes;
        bool fits;
    } cases[] = {
        {"8 MB in windows-1251", "x" + randomBytes(8 * MB, 1), true},
        {"17 MB in windows-1251", "x" + randomBytes(17 * MB, 2), false},
        {"34 MB in UTF-16", "\xFF\xFE" + randomBytes(34 * MB, 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("koord.txt", c.bytes);
        const CurrentFolder inside(folder);
        CoordinateListFile file(FileSystem::real(), kCapacity);
        if (c.fits) {
            const std::u16string text = file.load(folder.path());
            EXPECT_LE(text.size(), kCapacity);
            EXPECT_GT(text.size(), 8 * MB - MB / 8);
            // Every byte of the code page has its character, so the list saved comes back the same.
            file.save(text);
            EXPECT_EQ(CoordinateListFile().load(folder.path()), text);
        } else {
            EXPECT_EQ(failureOf([&] { file.load(folder.path()); }), u"Text exceeds memo capacity");
            file.save(u""); // the end of a run that showed nothing of it
            EXPECT_EQ(folder.read("koord.txt"), c.bytes);
        }
    }
}

// --- a FIFO or a device where a file should be ---------------------------------------------------

// Ends the test binary if a step hangs, instead of leaving it to wait for ever.
class HangGuard {
public:
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// Something that is no regular file stands at the name: it is refused at once at start (a FIFO
// without a writer, or /dev/zero with its endless bytes, must not hold up the window) and then kept,
// since what stood there was never read. Where nothing was read from it, a save refuses it too:
// writing into it would block or harm a device, and replacing it would not save the list where the
// name leads.
TEST(DiskFault, AFifoOrADeviceAsTheFileIsRefusedAtOnceAndKept) {
    const struct {
        const char* what;
        std::function<void(const std::string& path)> place;
        mode_t type;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, S_IFIFO},
        {"a link to /dev/zero", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
         S_IFLNK},
    };
    const auto typeAt = [](const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    };
    const HangGuard guard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const CurrentFolder inside(folder);

        c.place(folder.path("koord.txt"));
        CoordinateListFile list;
        EXPECT_EQ(failureOf([&] { list.load(folder.path()); }),
                  u"Cannot open file \"" + fullPath(folder, "koord.txt") + u"\". Not a regular file");
        EXPECT_EQ(failureOf([&] { list.save(u""); }), kNoFailure);
        EXPECT_EQ(failureOf([&] { list.save(u"1;1"); }), u"Cannot create file \"" + fullPath(folder, "koord.txt") +
                                                             u"\". It could not be read at start and is kept");
        EXPECT_EQ(typeAt(folder.path("koord.txt")), c.type);

        c.place(folder.path("settings.ini"));
        IniFileStorage settings(folder.path());
        const std::u16string unreadable =
            u"Cannot open file \"" + decodeUtf8Lenient(folder.path("settings.ini")) + u"\". Not a regular file";
        EXPECT_EQ(failureOf([&] { settings.Reload(); }), unreadable);
        EXPECT_EQ(failureOf([&] { settings.WriteString(u"Form1", u"leCX_Text", u"300"); }), unreadable);
        settings.dispose();
        EXPECT_EQ(typeAt(folder.path("settings.ini")), c.type);

        TempFolder elsewhere;
        c.place(elsewhere.path("koord.txt"));
        const CurrentFolder writePlace(elsewhere);
        EXPECT_EQ(failureOf([&] { CoordinateListFile().save(u"1;1"); }),
                  u"Cannot create file \"" + fullPath(elsewhere, "koord.txt") + u"\". Not a regular file");
        EXPECT_EQ(typeAt(elsewhere.path("koord.txt")), c.type);
    }
}

} // namespace
} // namespace skribel
