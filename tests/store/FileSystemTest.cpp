/*
 * These tests drive the real file system wrapper against files in a fresh temporary folder and
 * check the results with plain POSIX calls. They cover how status reports files, folders and the
 * owner-write bit, and how readAll and replaceAtomically refuse things that are not regular files.
 * They also show how a replace goes through symbolic links, follows links in sticky shared folders
 * only for trusted owners, overwrites hard-linked files in place, and keeps owner, group and mode.
 * Two small helpers, the OS error text and the folder of a path, are checked at the end.
 */
#include "store/FileSystem.h"

#include "tests/StateHome.h"
#include "tests/TempFolder.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace skribel {
namespace {

TEST(FileSystem, StatusTellsFilesFoldersAndTheReadOnlyBit) {
    TempFolder folder;
    folder.write("a.txt", "x");
    folder.makeFolder("sub");
    const auto& disk = FileSystem::real();

    // A missing path reports exists as false rather than raising a failure.
    EXPECT_FALSE(disk.status(folder.path("none")).exists);
    EXPECT_TRUE(disk.status(folder.path("a.txt")).regular);
    EXPECT_TRUE(disk.status(folder.path("a.txt")).ownerWritable);
    EXPECT_TRUE(disk.status(folder.path("sub")).directory);
    ::chmod(folder.path("a.txt").c_str(), 0444);
    EXPECT_FALSE(disk.status(folder.path("a.txt")).ownerWritable);
}

TEST(FileSystem, ReadAllRefusesWhatIsNoRegularFileWithoutBlocking) {
    TempFolder folder;
    // A FIFO with no writer would block an ordinary open for reading, so readAll must refuse it at
    // the Open step or the test would hang.
    ASSERT_EQ(::mkfifo(folder.path("fifo").c_str(), 0644), 0);
    try {
        FileSystem::real().readAll(folder.path("fifo"));
        FAIL() << "a FIFO was read";
    } catch (const FileError& e) {
        EXPECT_EQ(e.step(), FileError::Step::Open);
        EXPECT_EQ(e.reason(), u"Not a regular file");
    }
    try {
        FileSystem::real().readAll(folder.path("none"));
        FAIL() << "a missing file was read";
    } catch (const FileError& e) {
        // The reason is the OS error text for the missing file, with no trailing full stop.
        EXPECT_EQ(e.reason(), u"No such file or directory");
    }
}

TEST(FileSystem, ReplaceKeepsPermissionsAndLeavesNoTemporaryBehind) {
    TempFolder folder;
    folder.write("k.txt", "old");
    ::chmod(folder.path("k.txt").c_str(), 0640);
    FileSystem::real().replaceAtomically(folder.path("k.txt"), "new bytes");

    EXPECT_EQ(folder.read("k.txt"), "new bytes");
    struct stat st {};
    ::stat(folder.path("k.txt").c_str(), &st);
    // The replaced file keeps the 0640 it had, not the mode a newly created file would get.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only k.txt remains, so the temporary used for the replace was renamed or removed.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"k.txt"});
}

TEST(FileSystem, ReplaceRefusesFoldersReadOnlyFilesAndWhatIsNoRegularFile) {
    TempFolder folder;
    folder.makeFolder("k.txt");
    folder.write("ro.txt", "keep");
    ::chmod(folder.path("ro.txt").c_str(), 0444);
    ASSERT_EQ(::mkfifo(folder.path("fifo").c_str(), 0644), 0);
    const struct {
        const char* name;
        const char16_t* reason;
    } cases[] = {{"k.txt", u"Is a directory"}, {"ro.txt", u"Permission denied"}, {"fifo", u"Not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            FileSystem::real().replaceAtomically(folder.path(c.name), "new");
            FAIL() << "replaced";
        } catch (const FileError& e) {
            EXPECT_EQ(e.step(), FileError::Step::Create);
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
    // The refused read-only file keeps its old bytes.
    EXPECT_EQ(folder.read("ro.txt"), "keep");
}

// Returns the UTF-8 reason of a FileError, or an empty string when the replace succeeds; a failure
// at a step other than Create also fails the expectation inside.
std::string failureReasonOfReplace(const std::string& path, std::string_view bytes) {
    try {
        FileSystem::real().replaceAtomically(path, bytes);
    } catch (const FileError& e) {
        EXPECT_EQ(e.step(), FileError::Step::Create);
        return encodeUtf8(e.reason());
    }
    return "";
}

// lstat does not follow a link, so the result describes the link itself; if the call fails, the
// zeroed struct has no link type.
struct stat statusOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// A save through a link writes the link's target, resolved at that moment; the links stay links.
TEST(FileSystem, ReplaceWritesThroughLinksToTheirTarget) {
    const struct {
        const char* layout;
        std::vector<std::pair<const char*, const char*>> links; // name, target
        const char* target;                                     // the file that gets the bytes
        bool targetExists;
        const char* reason; // the Create failure, or "" for a save
    } cases[] = {
        {"a link into a subfolder", {{"k.txt", "data/list.txt"}}, "data/list.txt", true, ""},
        {"an absolute link", {{"k.txt", "@data/list.txt"}}, "data/list.txt", true, ""},
        {"a chain of two links", {{"k.txt", "mid"}, {"mid", "data/list.txt"}}, "data/list.txt", true, ""},
        {"a relative link from a linked folder",
         {{"k.txt", "data/up"}, {"data/up", "list.txt"}},
         "data/list.txt",
         true,
         ""},
        {"a dangling link", {{"k.txt", "data/new.txt"}}, "data/new.txt", false, ""},
        {"a dangling link into a missing folder",
         {{"k.txt", "none/new.txt"}},
         nullptr,
         false,
         "No such file or directory"},
        {"a link to itself", {{"k.txt", "k.txt"}}, nullptr, false, "Too many levels of symbolic links"},
        {"a loop of two", {{"k.txt", "b"}, {"b", "k.txt"}}, nullptr, false, "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        TempFolder folder;
        folder.makeFolder("data");
        folder.write("data/list.txt", "old");
        for (const auto& [name, target] : c.links) {
            // A leading '@' means the link gets the absolute path inside the folder; other targets
            // stay relative and resolve from the link's own folder, so "data/up" pointing to
            // "list.txt" reaches data/list.txt.
            const std::string to = target[0] == '@' ? folder.path(target + 1) : std::string(target);
            ASSERT_EQ(::symlink(to.c_str(), folder.path(name).c_str()), 0);
        }
        const FileStatus before = FileSystem::real().status(folder.path("k.txt"));
        // A dangling link has no file behind it, while a loop still counts as existing; only the
        // loop reasons begin with 'T'.
        EXPECT_EQ(before.exists, c.targetExists || *c.reason == 'T') << "a dangling link is no file, a loop is one";
        EXPECT_EQ(before.regular, c.targetExists);

        EXPECT_EQ(failureReasonOfReplace(folder.path("k.txt"), "new"), c.reason);
        // No link is ever swapped for a regular file, whether the save succeeded or failed.
        for (const auto& [name, target] : c.links) EXPECT_TRUE(S_ISLNK(statusOf(folder.path(name)).st_mode)) << name;
        const std::string written = c.target != nullptr ? c.target : "";
        if (!written.empty()) {
            EXPECT_EQ(folder.read(written), "new");
        }
        // A failed save, or one that wrote a new dangling target, must leave the real file's "old"
        // untouched.
        if (written != "data/list.txt") {
            EXPECT_EQ(folder.read("data/list.txt"), "old");
        }
        // After the save, k.txt resolves to a regular file exactly when a target was written.
        EXPECT_EQ(FileSystem::real().status(folder.path("k.txt")).regular, c.target != nullptr);
    }
}

// In a sticky folder that everybody may write (/tmp), another user may plant a link to the user's own
// files: such a link is followed only when it is the user's or the folder owner's, as the kernel does.
TEST(FileSystem, ReplaceFollowsALinkInASharedFolderOnlyWhenItIsTheUsersOrTheFolderOwners) {
    // lchown to another uid needs root, so other users skip this test.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link that belongs to another user";
    // Two arbitrary non-root uids: one owns the foreign link, the other owns the shared folder.
    const uid_t stranger = 12345, folderOwner = 12346;
    const struct {
        const char* layout;
        mode_t folderMode;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a shared folder", 01777, stranger, false},
        {"the user's own link in a shared folder", 01777, 0, true},
        {"the folder owner's link in a shared folder", 01777, folderOwner, true},
        {"another user's link in a sticky folder nobody else may write", 01775, stranger, true},
        {"another user's link in a folder everybody may write but not sticky", 0777, stranger, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        TempFolder folder;
        folder.makeFolder("shared");
        folder.write("bashrc", "the user's own file");
        const std::string link = folder.path("shared/out.txt");
        ASSERT_EQ(::symlink(folder.path("bashrc").c_str(), link.c_str()), 0);
        // lchown changes the owner of the link itself, not of the file it points to.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown(folder.path("shared").c_str(), folderOwner, folderOwner), 0);
        ASSERT_EQ(::chmod(folder.path("shared").c_str(), c.folderMode), 0);

        // Only the case of a sticky folder that everybody may write, holding another user's link,
        // is refused.
        EXPECT_EQ(failureReasonOfReplace(link, "new"),
                  c.followed ? "" : "Another user's symbolic link in a shared folder is not followed");
        // A refused save leaves the target's bytes as they were.
        EXPECT_EQ(folder.read("bashrc"), c.followed ? "new" : "the user's own file");
        EXPECT_TRUE(S_ISLNK(statusOf(link).st_mode)) << "the link itself is never replaced";
    }
}

// Every name of a hard-linked file keeps leading to it, with the new bytes, longer or shorter.
TEST(FileSystem, AHardLinkedFileIsOverwrittenInPlace) {
    const StateHome state;
    // The new contents are longer, shorter and empty compared with the old 20 bytes, so the
    // in-place overwrite must both grow and truncate.
    for (const std::string newBytes : {"a much longer list of bytes", "short", ""}) {
        SCOPED_TRACE(newBytes);
        TempFolder folder;
        folder.write("k.txt", "old bytes, seventeen");
        ASSERT_EQ(::link(folder.path("k.txt").c_str(), folder.path("other").c_str()), 0);
        ::chmod(folder.path("k.txt").c_str(), 0604);
        const ino_t inode = statusOf(folder.path("k.txt")).st_ino;

        FileSystem::real().replaceAtomically(folder.path("k.txt"), newBytes);
        EXPECT_EQ(folder.read("k.txt"), newBytes);
        EXPECT_EQ(folder.read("other"), newBytes);
        // Same inode and still two names: the file was written in place, not replaced by a new
        // one.
        EXPECT_EQ(statusOf(folder.path("k.txt")).st_ino, inode);
        EXPECT_EQ(statusOf(folder.path("k.txt")).st_nlink, 2u);
        EXPECT_EQ(statusOf(folder.path("k.txt")).st_mode & 07777, 0604u);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"k.txt", "other"}));
        // The state folder must be empty again after each overwrite.
        EXPECT_EQ(state.entries(), std::vector<std::string>{}) << "the note of the overwrite stays behind";
    }
}

// Root gives the new file the old one's owner and group: a user's file stays the user's.
TEST(FileSystem, ReplaceKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempFolder folder;
    folder.write("k.txt", "old");
    ASSERT_EQ(::chown(folder.path("k.txt").c_str(), 12345, 12346), 0);
    // 02640 includes the setgid bit, so the check below also covers the special bits, masked with
    // 07777.
    ASSERT_EQ(::chmod(folder.path("k.txt").c_str(), 02640), 0);
    FileSystem::real().replaceAtomically(folder.path("k.txt"), "new");
    const struct stat st = statusOf(folder.path("k.txt"));
    EXPECT_EQ(folder.read("k.txt"), "new");
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 12346u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
}

// The expected text ends without a full stop.
TEST(FileSystem, OsErrorTextDropsTrailingStops) { EXPECT_EQ(osErrorText(ENOSPC), u"No space left on device"); }

TEST(FileSystem, FolderOfKeepsTheLastSlash) {
    EXPECT_EQ(folderOf("/opt/skribel/skribel"), "/opt/skribel/");
    // A bare name with no slash has an empty folder.
    EXPECT_EQ(folderOf("skribel"), "");
}

} // namespace
} // namespace skribel
