/*
 * IniFileStorage is tested here against a settings.ini in a temporary folder, read and written
 * through a TestDisk that counts reads and writes and can make them fail. Each lookup rereads the
 * file and each write rereads it and replaces it whole, so these tests change the file between
 * calls and count disk traffic. They also cover how texts become integers and states, how
 * read-only, unreadable, oversized or non-regular files are refused while the file on disk is
 * kept, and how the encoding is fixed by the first reading.
 */
#include "store/IniFileStorage.h"

#include "tests/FailureTesting.h"
#include "tests/TempFolder.h"
#include "tests/store/TestDisk.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace skribel {
namespace {

class IniFileStorageTest : public ::testing::Test {
protected:
    TempFolder folder;
    TestDisk disk;
    // Declared after the folder and the disk, which it uses when it is built.
    IniFileStorage storage{folder.path(), disk};
};

TEST_F(IniFileStorageTest, ReadsIntegersAndStatesAsTheirTextsSay) {
    folder.write("settings.ini", "[S]\r\nempty=\r\nblanks= 12 \r\nhex=$10\r\nword=abc\r\nstate=on\r\nyes=yEs\r\n");
    // Section and key match without regard to case; a missing key gives the default, an empty
    // value 0, and a leading $ means hex.
    EXPECT_EQ(storage.ReadInteger(u"s", u"missing", 7), 7);
    EXPECT_EQ(storage.ReadInteger(u"S", u"EMPTY", 7), 0);
    EXPECT_EQ(storage.ReadInteger(u"S", u"blanks", 7), 12);
    EXPECT_EQ(storage.ReadInteger(u"S", u"hex", 7), 16);
    EXPECT_EQ(failureOf([&] { storage.ReadInteger(u"S", u"word", 7); }), u"''abc'' is not a valid integer value");

    EXPECT_TRUE(storage.ReadBoolean(u"S", u"missing", true));
    EXPECT_TRUE(storage.ReadBoolean(u"S", u"yes", false));
    EXPECT_FALSE(storage.ReadBoolean(u"S", u"empty", true));
    // A state that is neither a known word nor an integer fails with the integer parser's message.
    EXPECT_EQ(failureOf([&] { storage.ReadBoolean(u"S", u"state", false); }), u"''on'' is not a valid integer value");

    EXPECT_EQ(storage.ReadString(u"S", u"missing", u"dflt"), u"dflt");
    EXPECT_EQ(storage.ReadString(u"S", u"empty", u"dflt"), u"");
}

TEST_F(IniFileStorageTest, EveryLookupReadsTheFileAgain) {
    EXPECT_FALSE(storage.ValueStored(u"S", u"k"));
    folder.write("settings.ini", "[S]\r\nk=1\r\n");
    EXPECT_EQ(storage.ReadString(u"S", u"k", u""), u"1");
    folder.write("settings.ini", "[S]\r\nk=2\r\n");
    EXPECT_EQ(storage.ReadString(u"S", u"k", u""), u"2");
    // Each lookup rereads the file, so two lookups that found it mean two reads.
    EXPECT_EQ(disk.reads, 2); // the first lookup found no file and read nothing
}

TEST_F(IniFileStorageTest, WritesRereadTheFileAndRewriteItWhole) {
    storage.WriteInteger(u"S", u"min", INT32_MIN);
    // INT32_MIN is written in full, sign included.
    EXPECT_EQ(folder.read("settings.ini"), "[S]\r\nmin=-2147483648\r\n\r\n");
    folder.write("settings.ini", "[Other]\r\nx=1\r\n"); // another program's change meanwhile
    storage.WriteBoolean(u"s", u"on", true);
    storage.WriteBoolean(u"s", u"off", false);
    // The second write rereads the file, so the other program's section stays, and the new section
    // keeps the spelling "s".
    EXPECT_EQ(folder.read("settings.ini"), "[Other]\r\nx=1\r\n\r\n[s]\r\non=TRUE\r\noff=FALSE\r\n\r\n");
    // One whole-file write per change.
    EXPECT_EQ(disk.writes, 3);
}

TEST_F(IniFileStorageTest, AReadOnlyFileIsJudgedAtEveryReadingAndNeverWritten) {
    folder.write("settings.ini", "[S]\r\nk=1\r\n");
    ::chmod(storage.fullPath().c_str(), 0444);
    storage.Reload();
    EXPECT_TRUE(storage.readOnly());
    storage.WriteString(u"S", u"k", u"2");
    storage.dispose();
    EXPECT_EQ(disk.writes, 0);
    // The only read is the Reload; the write and the disposal touch nothing.
    EXPECT_EQ(disk.reads, 1); // a change of a read-only file does not even read it

    ::chmod(storage.fullPath().c_str(), 0644);
    storage.Reload();
    // The read-only state is judged again at every reading, so restoring the write bit lifts it.
    EXPECT_FALSE(storage.readOnly());
    storage.WriteString(u"S", u"k", u"2");
    EXPECT_EQ(folder.read("settings.ini"), "[S]\r\nk=2\r\n\r\n");
}

TEST_F(IniFileStorageTest, AFileThatCannotBeReadIsAFailureNamingItsFullPath) {
    folder.write("settings.ini", "[S]\r\nk=1\r\n");
    disk.failEveryRead = true;
    const std::u16string expected =
        u"Cannot open file \"" + decodeUtf8Lenient(folder.path("settings.ini")) + u"\". Permission denied";
    EXPECT_EQ(failureOf([&] { storage.Reload(); }), expected);
    EXPECT_EQ(failureOf([&] { storage.WriteString(u"S", u"k", u"2"); }), expected);
    // The disposal must not write the empty copy over a file that could not be read.
    storage.dispose(); // the empty copy must not replace the file it failed to read
    EXPECT_EQ(disk.writes, 0);
    EXPECT_EQ(folder.read("settings.ini"), "[S]\r\nk=1\r\n");
}

TEST_F(IniFileStorageTest, AFileLongerThanTheBoundIsRefusedUnreadAndKept) {
    // A section line, then one long key line: the file at the bound is read whole.
    const std::string atBound = "[S]\r\nk=" + std::string(IniFileStorage::SizeBound - 9, '7') + "\r\n";
    ASSERT_EQ(atBound.size(), IniFileStorage::SizeBound);
    folder.write("settings.ini", atBound);
    EXPECT_EQ(storage.ReadString(u"S", u"k", u"").size(), IniFileStorage::SizeBound - 9);
    EXPECT_EQ(disk.reads, 1);

    const std::u16string tooLarge =
        u"Cannot open file \"" + decodeUtf8Lenient(folder.path("settings.ini")) + u"\". File too large";
    // One byte over the bound, 100 MiB and 64 GiB; truncate makes them sparse, so they cost no
    // disk space.
    const std::int64_t sizes[] = {IniFileStorage::SizeBound + 1, std::int64_t{100} << 20, std::int64_t{1} << 36};
    for (const std::int64_t size : sizes) {
        SCOPED_TRACE(size);
        folder.write("settings.ini", "[S]\r\nk=1\r\n");
        ASSERT_EQ(::truncate(storage.fullPath().c_str(), size), 0); // the rest a hole of NULs
        disk.reads = 0;
        EXPECT_EQ(failureOf([&] { storage.ReadString(u"S", u"k", u""); }), tooLarge);
        EXPECT_EQ(failureOf([&] { storage.WriteString(u"S", u"k", u"2"); }), tooLarge);
        storage.dispose(); // the copy does not stand for the file it refused
        EXPECT_EQ(disk.reads, 0);
        EXPECT_EQ(disk.writes, 0);
        // The oversized file is never read or written and keeps its size.
        EXPECT_EQ(std::filesystem::file_size(storage.fullPath()), static_cast<std::uintmax_t>(size));
    }
}

TEST_F(IniFileStorageTest, SomethingThatIsNoFileFailsOrCountsAsNone) {
    ASSERT_EQ(::mkfifo(storage.fullPath().c_str(), 0644), 0);
    EXPECT_EQ(failureOf([&] { storage.Reload(); }),
              u"Cannot open file \"" + decodeUtf8Lenient(storage.fullPath()) + u"\". Not a regular file");

    TempFolder other;
    other.makeFolder("settings.ini");
    IniFileStorage besideAFolder(other.path());
    // A folder in the file's place counts as no file, not as a failure.
    EXPECT_FALSE(besideAFolder.ValueStored(u"S", u"k"));
    besideAFolder.WriteString(u"S", u"k", u"1"); // cannot replace a folder: dropped
    EXPECT_TRUE(std::filesystem::is_directory(other.path("settings.ini")));
}

TEST_F(IniFileStorageTest, AFailedWriteIsDroppedAndTheOldFileStays) {
    folder.write("settings.ini", "[S]\r\nk=1\r\n");
    disk.failWrites = true;
    storage.WriteString(u"S", u"k", u"2");
    EXPECT_EQ(disk.writes, 1);
    EXPECT_EQ(folder.read("settings.ini"), "[S]\r\nk=1\r\n");
    // The in-memory copy keeps the change, even though the file on disk does not.
    ASSERT_NE(storage.copy().find(u"S", u"k"), nullptr);
    EXPECT_EQ(*storage.copy().find(u"S", u"k"), u"2"); // the copy stays as the change left it
}

TEST_F(IniFileStorageTest, TheFirstReadingThatFindsTheFileFixesTheEncoding) {
    storage.Reload();
    // No file was found, so no encoding is fixed yet.
    EXPECT_EQ(storage.encoding(), std::nullopt);
    folder.write("settings.ini", "\xEF\xBB\xBF[S]\r\nk=\xD0\x96\r\n");
    EXPECT_EQ(storage.ReadString(u"S", u"k", u""), u"Ж");
    EXPECT_EQ(storage.encoding(), TextEncoding::Utf8);

    folder.write("settings.ini", "[S]\r\nk=1\r\n"); // another program drops the mark: still read as UTF-8
    storage.WriteString(u"S", u"j", u"Я");
    // The file is read and written back as UTF-8 with its mark, even though it has no mark now.
    EXPECT_EQ(folder.read("settings.ini"), "\xEF\xBB\xBF[S]\r\nk=1\r\nj=\xD0\xAF\r\n\r\n");
}

} // namespace
} // namespace skribel
