#include "store/FileSystem.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace skribel {
namespace {

TEST(FileSystem, StatusTellsFilesFoldersAndTheReadOnlyBit) {
    TempFolder folder;
    folder.write("a.txt", "x");
    folder.makeFolder("sub");
    const auto& disk = FileSystem::real();

    EXPECT_FALSE(disk.status(folder.path("none")).exists);
    EXPECT_TRUE(disk.status(folder.path("a.txt")).regular);
    EXPECT_TRUE(disk.status(folder.path("a.txt")).ownerWritable);
    EXPECT_TRUE(disk.status(folder.path("sub")).directory);
    ::chmod(folder.path("a.txt").c_str(), 0444);
    EXPECT_FALSE(disk.status(folder.path("a.txt")).ownerWritable);
}

TEST(FileSystem, ReadAllRefusesWhatIsNoRegularFileWithoutBlocking) {
    TempFolder folder;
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
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"k.txt"});
}

TEST(FileSystem, ReplaceRefusesFoldersAndReadOnlyFiles) {
    TempFolder folder;
    folder.makeFolder("k.txt");
    folder.write("ro.txt", "keep");
    ::chmod(folder.path("ro.txt").c_str(), 0444);
    const struct {
        const char* name;
        const char16_t* reason;
    } cases[] = {{"k.txt", u"Is a directory"}, {"ro.txt", u"Permission denied"}};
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
    EXPECT_EQ(folder.read("ro.txt"), "keep");
}

TEST(FileSystem, OsErrorTextDropsTrailingStops) {
    EXPECT_EQ(osErrorText(ENOSPC), u"No space left on device");
}

TEST(FileSystem, FolderOfKeepsTheLastSlash) {
    EXPECT_EQ(folderOf("/opt/skribel/skribel"), "/opt/skribel/");
    EXPECT_EQ(folderOf("skribel"), "");
}

} // namespace
} // namespace skribel
