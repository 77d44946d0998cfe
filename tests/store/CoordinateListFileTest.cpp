#include "store/CoordinateListFile.h"

#include "store/TextCodec.h"
#include "tests/FailureTesting.h"
#include "tests/TempFolder.h"
#include "tests/store/FileSizeLimit.h"
#include "tests/store/TestDisk.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {
namespace {

using namespace std::string_literals;

std::string utf16LittleEndianFile(std::u16string_view text) {
    return "\xFF\xFE"s + encodeText(text, TextEncoding::Utf16LittleEndian);
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode;
}

// --- the bytes of the file and the text of the box -------------------------------------------------

TEST(CoordinateListCodec, TheMarkChoosesTheEncodingAndIsNoPartOfTheText) {
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"12;10\xC6", u"12;10Ж"}, // no mark: windows-1251
        {"\xEF\xBB\xBF"
         "1;\xD0\x96",
         u"1;Ж"}, // UTF-8 mark
        {"\xFF\xFE"
         "1\0;\0\x16\x04"s,
         u"1;Ж"}, // UTF-16 little-endian mark
        {"\xFE\xFF\0"
         "1\0;\x04\x16"s,
         u"1;Ж"}, // UTF-16 big-endian mark
        {"\xFF\xFE"
         "1\0;\0"
         "2"s,
         u"1;"}, // odd last byte dropped
        {"\xFE\xFF\0"
         "1\x04"s,
         u"1"},
        {"1;\xD0\x96", u"1;Р–"}, // UTF-8 without a mark: one character per byte
        {"\xEF\xBB", u"п»"},     // shorter than the mark
        {"\xEF\xBB\xBF"
         "1;\xFF\xC0;2",
         u"1;яА;2"}, // invalid UTF-8 after the mark: byte by byte
        {"1;1\0"
         "2;2"s,
         u"1;1\0"
         "2;2"s}, // NUL kept, and what follows it
        {"\xFF\xFE"
         "1\0\0\0"
         "2\0"s,
         u"1\0"
         "2"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decodeCoordinateList(c.bytes), c.text);
    }
}

TEST(CoordinateListCodec, EachLineBreakIsOneLineFeed) {
    const struct {
        std::u16string fileText;
        std::u16string text;
    } cases[] = {
        {u"1;1\r\n2;2", u"1;1\n2;2"},
        {u"1;1\r2;2", u"1;1\n2;2"},
        {u"1;1\n2;2", u"1;1\n2;2"},
        {u"1;1\n\r2;2", u"1;1\n\n2;2"},   // LF CR: two breaks, an empty line between
        {u"1;1\r\r\n2;2", u"1;1\n\n2;2"}, // lone CR, then CR LF
        {u"1;1\r\n\r\n2;2", u"1;1\n\n2;2"},
        {u"1;1\r\n", u"1;1\n"}, // a break at the end stays
        {u"\r", u"\n"},
        {u"\n\n", u"\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.fileText));
        EXPECT_EQ(decodeCoordinateList(encodeText(c.fileText, TextEncoding::Ansi)), c.text);
        EXPECT_EQ(decodeCoordinateList(utf16LittleEndianFile(c.fileText)), c.text);
    }
}

TEST(CoordinateListCodec, TheFileHoldsCrLfInWindows1251AndNothingElse) {
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"12;10\n5;5", "12;10\r\n5;5"},       // no break added after the last line
        {u"12;10\n5;5\n", "12;10\r\n5;5\r\n"}, // the last line ended with Enter
        {u"\n\n", "\r\n\r\n"},
        {u"Ж;Я", "\xC6;\xDF"}, // no mark
        {u"\u2212"
         "5;3",
         "-5;3"},                          // minus sign: a look-alike
        {u"1;\u4E2D;\U0001F600", "1;?;?"}, // nothing alike: '?'
        {u"1;1\0"
         "2;2"s,
         "1;1\0"
         "2;2"s}, // NUL kept, and what follows it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(encodeCoordinateList(c.text), c.bytes);
    }
}

TEST(CoordinateListCodec, ATextWhoseBytesWouldLookLikeAMarkIsWrittenInUtf8AndReadBackWhole) {
    // In windows-1251 these would begin FF FE, FE FF and EF BB BF, and the next start would read the
    // list as UTF-16 or UTF-8; a list starting with one of them alone, or only partly, stays as it is.
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"яю1;1\n2;2", "\xEF\xBB\xBF\xD1\x8F\xD1\x8E"
                        "1;1\r\n2;2"},
        {u"юя", "\xEF\xBB\xBF\xD1\x8E\xD1\x8F"},
        {u"п»ї\u2212"
         "1;1",
         "\xEF\xBB\xBF\xD0\xBF\xC2\xBB\xD1\x97\xE2\x88\x92"
         "1;1"},
        {u"я1;1", "\xFF"
                  "1;1"},
        {u"пї1;1", "\xEF\xBF"
                   "1;1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(encodeCoordinateList(c.text), c.bytes);
        EXPECT_EQ(decodeCoordinateList(c.bytes), c.text);
    }
}

// --- the file on the disk ----------------------------------------------------------------------------

// The real disk, with reading or replacing made to fail on request, or the memory for a reading missing.
class FaultyDisk : public FileSystem {
public:
    std::optional<std::u16string> readFailure;
    std::optional<std::u16string> writeFailure;
    bool outOfMemory = false;

    std::string readAll(const std::string& path) const override {
        if (readFailure) throw FileError(FileError::Step::Open, *readFailure);
        if (outOfMemory) throw std::bad_alloc();
        return FileSystem::readAll(path);
    }
    void replaceAtomically(const std::string& path, std::string_view bytes) const override {
        if (writeFailure) throw FileError(FileError::Step::Write, *writeFailure);
        FileSystem::replaceAtomically(path, bytes);
    }
};

// A program folder and a current folder; the process's current folder is restored afterwards.
class CoordinateListFileTest : public testing::Test {
protected:
    CoordinateListFileTest() { enter(current); }

    // Makes folder the current one until the next enter or the end of the test.
    void enter(const TempFolder& folder) {
        inside_.reset();
        inside_.emplace(folder);
    }
    // The full path that a message names for a file in folder.
    static std::u16string fullPath(const TempFolder& folder) {
        return decodeUtf8Lenient((std::filesystem::canonical(folder.path()) / "koord.txt").string());
    }

    TempFolder program;
    TempFolder current;

private:
    std::optional<CurrentFolder> inside_;
};

TEST_F(CoordinateListFileTest, TheListIsReadFromTheProgramFolderAndWrittenToTheCurrentOne) {
    program.write("koord.txt", utf16LittleEndianFile(u"Ж;1\r\n2;2\r\n"));
    TempFolder started;
    enter(started);
    CoordinateListFile file;
    ASSERT_EQ(file.load(program.path()), u"Ж;1\n2;2\n");

    // The place is resolved when writing, not when the list was loaded.
    current.write("koord.txt", "old list");
    ::chmod(current.path("koord.txt").c_str(), 0640);
    enter(current);
    file.save(u"Ж;1\n2;2\n3;3");

    EXPECT_EQ(current.read("koord.txt"), "\xC6;1\r\n2;2\r\n3;3");
    EXPECT_EQ(modeOf(current.path("koord.txt")) & 07777, 0640u);
    EXPECT_EQ(current.entries(), std::vector<std::string>{"koord.txt"}); // no temporary left behind
    EXPECT_EQ(program.read("koord.txt"), utf16LittleEndianFile(u"Ж;1\r\n2;2\r\n"));
    EXPECT_TRUE(started.entries().empty());
}

TEST_F(CoordinateListFileTest, NoFileAFolderOrAnEmptyFileLoadsAnEmptyList) {
    const std::function<void(const TempFolder&)> places[] = {
        [](const TempFolder&) {},
        [](const TempFolder& f) { f.makeFolder("koord.txt"); },
        [](const TempFolder& f) { f.write("koord.txt", ""); },
    };
    for (size_t i = 0; i < std::size(places); ++i) {
        SCOPED_TRACE(i);
        TempFolder folder;
        places[i](folder);
        CoordinateListFile file;
        EXPECT_EQ(file.load(folder.path()), u"");
        // Nothing failed, so the end of the run writes its empty list: zero bytes.
        file.save(u"");
        EXPECT_EQ(current.read("koord.txt"), "");
        ASSERT_EQ(::unlink(current.path("koord.txt").c_str()), 0);
    }
}

TEST_F(CoordinateListFileTest, AFileThatCannotBeReadFailsToLoadWithItsPath) {
    ASSERT_EQ(::mkfifo(program.path("koord.txt").c_str(), 0644), 0); // opening it must not wait for a writer
    CoordinateListFile file;
    EXPECT_EQ(failureOf([&] { file.load(program.path()); }),
              u"Cannot open file \"" + fullPath(program) + u"\". Not a regular file");

    TempFolder other;
    other.write("koord.txt", "1;1");
    FaultyDisk disk;
    disk.readFailure = u"Permission denied";
    CoordinateListFile guarded(disk);
    EXPECT_EQ(failureOf([&] { guarded.load(other.path()); }),
              u"Cannot open file \"" + fullPath(other) + u"\". Permission denied");
}

TEST_F(CoordinateListFileTest, ATextLongerThanTheCapacityFailsToLoad) {
    const struct {
        std::string bytes;
        bool fits;
    } cases[] = {
        {"12345", true},
        {"1;2\r\n3", true}, // CR LF counts as the one line feed the box holds
        {"123456", false},
        {utf16LittleEndianFile(u"1;2;34"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        program.write("koord.txt", c.bytes);
        CoordinateListFile file(FileSystem::real(), 5);
        if (c.fits) {
            EXPECT_EQ(file.load(program.path()).size(), 5u);
        } else {
            EXPECT_EQ(failureOf([&] { file.load(program.path()); }), u"Text exceeds memo capacity");
        }
    }
}

TEST_F(CoordinateListFileTest, AFileLongerThanTheCapacityCanAllowIsRefusedUnread) {
    // A capacity of 2 allows 11 bytes: two CR LF in UTF-16 (8), its mark (2) and an odd byte it drops.
    const std::string longest = utf16LittleEndianFile(u"\r\n\r\n") + "x";
    ASSERT_EQ(longest.size(), listFileSizeBound(2));
    const struct {
        const char* name;
        std::size_t capacity;
        std::string bytes;
        std::int64_t sparseSize; // instead of the bytes, when not 0: a file of that size with nothing written
        std::u16string failure;  // empty: it loads
        int reads;
    } cases[] = {
        {"the longest that can fit", 2, longest, 0, u"", 1},
        {"a byte longer", 2, longest + "x", 0, u"Text exceeds memo capacity", 0},
        {"short, but over capacity", 2, "123", 0, u"Text exceeds memo capacity", 1},
        {"just beyond the box's own bound", kMemoCapacity, "",
         static_cast<std::int64_t>(listFileSizeBound(kMemoCapacity)) + 1, u"Text exceeds memo capacity", 0},
        {"64 GiB", kMemoCapacity, "", std::int64_t{1} << 36, u"Text exceeds memo capacity", 0},
    };
    // The window's start, a file opened or dropped by name, and a tool's list.
    const std::function<void(CoordinateListFile&, const std::string&)> loads[] = {
        [](CoordinateListFile& file, const std::string& path) { file.loadFrom(path); },
        [](CoordinateListFile& file, const std::string& path) {
            file.loadListBytesFrom(path, CoordinateListFile::WhenMissing::Fails);
        },
    };
    for (const auto& c : cases) {
        for (std::size_t load = 0; load < std::size(loads); ++load) {
            SCOPED_TRACE(c.name + std::string(load == 0 ? ", as text" : ", as the box's bytes"));
            const std::string path = program.path("koord.txt");
            program.write("koord.txt", c.bytes);
            if (c.sparseSize != 0) {
                ASSERT_EQ(::truncate(path.c_str(), c.sparseSize), 0);
            }
            TestDisk disk;
            CoordinateListFile file(disk, c.capacity);
            EXPECT_EQ(failureOf([&] { loads[load](file, path); }), c.failure.empty() ? kNoFailure : c.failure);
            EXPECT_EQ(disk.reads, c.reads);
        }
    }
}

TEST_F(CoordinateListFileTest, AFileThatCannotBeCreatedIsLeftAsItWas) {
    const struct {
        std::function<void()> place;
        std::u16string reason;
    } cases[] = {
        {[&] { current.makeFolder("koord.txt"); }, u"Is a directory"},
        {[&] {
             current.write("koord.txt", "old list");
             ::chmod(current.path("koord.txt").c_str(), 0444); // read-only, even for root
         },
         u"Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.reason));
        std::filesystem::remove_all(current.path("koord.txt"));
        c.place();
        CoordinateListFile file;
        EXPECT_EQ(failureOf([&] { file.save(u"1;1"); }),
                  u"Cannot create file \"" + fullPath(current) + u"\". " + c.reason);
        EXPECT_EQ(current.entries(), std::vector<std::string>{"koord.txt"});
    }
    EXPECT_EQ(current.read("koord.txt"), "old list");
    EXPECT_EQ(modeOf(current.path("koord.txt")) & 07777, 0444u);
}

TEST_F(CoordinateListFileTest, AFailedWriteLeavesTheOldBytesAndSaysStreamWriteError) {
    current.write("koord.txt", "1;1\r\n2;2");
    FaultyDisk disk;
    disk.writeFailure = u"No space left on device";
    CoordinateListFile injected(disk);
    EXPECT_EQ(failureOf([&] { injected.save(u"3;3"); }), u"Stream write error");
    EXPECT_EQ(current.read("koord.txt"), "1;1\r\n2;2");

    // A real write that stops after 4 of its bytes.
    CoordinateListFile file;
    std::u16string failure;
    {
        const FileSizeLimit limit(4);
        failure = failureOf([&] { file.save(u"3;3\n4;4\n5;5"); });
    }
    EXPECT_EQ(failure, u"Stream write error");
    EXPECT_EQ(current.read("koord.txt"), "1;1\r\n2;2");
    EXPECT_EQ(current.entries(), std::vector<std::string>{"koord.txt"});
}

TEST_F(CoordinateListFileTest, AfterAFailedLoadTheFileItCouldNotReadIsKept) {
    // Each case makes the load fail and gives the folder whose "koord.txt" the save would replace.
    const struct {
        const char* name;
        std::size_t capacity;
        bool readFails;
        bool throughHardLink;
        bool outOfMemory = false; // the load ends on std::bad_alloc rather than a Failure
    } cases[] = {
        {"unreadable", kMemoCapacity, true, false},
        {"over capacity", 3, false, false},
        {"beyond the size bound", 1, false, false}, // 8 bytes, 7 at most for one unit
        {"unreadable, written through another name", kMemoCapacity, true, true},
        {"out of memory", kMemoCapacity, false, false, true},
        {"out of memory, written through another name", kMemoCapacity, false, true, true},
    };
    // The window's start and a tool's read of a named file.
    const std::function<void(CoordinateListFile&, const std::string&)> loads[] = {
        [](CoordinateListFile& file, const std::string& folder) { file.load(folder); },
        [](CoordinateListFile& file, const std::string& folder) { file.loadListBytes(folder); },
    };
    for (const auto& c : cases) {
        for (std::size_t load = 0; load < std::size(loads); ++load) {
            SCOPED_TRACE(c.name + std::string(load == 0 ? ", as text" : ", as the box's bytes"));
            TempFolder folder;
            folder.write("koord.txt", "1;1\r\n2;2");
            TempFolder linked;
            if (c.throughHardLink) {
                ASSERT_EQ(::link(folder.path("koord.txt").c_str(), linked.path("koord.txt").c_str()), 0);
            }
            const TempFolder& writePlace = c.throughHardLink ? linked : folder;
            enter(writePlace);

            FaultyDisk disk;
            if (c.readFails) disk.readFailure = u"Permission denied";
            disk.outOfMemory = c.outOfMemory;
            CoordinateListFile file(disk, c.capacity);
            if (c.outOfMemory) {
                EXPECT_THROW(loads[load](file, folder.path()), std::bad_alloc);
            } else {
                EXPECT_NE(failureOf([&] { loads[load](file, folder.path()); }), kNoFailure);
            }

            file.save(u""); // nothing typed: nothing is lost by keeping the file, so no message
            EXPECT_EQ(failureOf([&] { file.save(u"3;3"); }), u"Cannot create file \"" + fullPath(writePlace) +
                                                                 u"\". It could not be read at start and is kept");
            EXPECT_EQ(folder.read("koord.txt"), "1;1\r\n2;2");
            EXPECT_EQ(writePlace.entries(), std::vector<std::string>{"koord.txt"});
        }
    }
}

TEST_F(CoordinateListFileTest, AfterAFailedLoadAnotherFileIsWrittenAsUsual) {
    program.write("koord.txt", "1;1\r\n2;2");
    current.write("koord.txt", "old list");
    CoordinateListFile file(FileSystem::real(), 3);
    EXPECT_EQ(failureOf([&] { file.load(program.path()); }), u"Text exceeds memo capacity");
    file.save(u"3;3\n");
    EXPECT_EQ(current.read("koord.txt"), "3;3\r\n");
    EXPECT_EQ(program.read("koord.txt"), "1;1\r\n2;2");
}

TEST_F(CoordinateListFileTest, ANulInTheMiddleSurvivesLoadAndSave) {
    const std::string bytes = "1;1\r\n\0"
                              "2;2\r\n3;3"s;
    program.write("koord.txt", bytes);
    CoordinateListFile file;
    const std::u16string text = file.load(program.path());
    EXPECT_EQ(text, u"1;1\n\0"
                    "2;2\n3;3"s);
    file.save(text);
    EXPECT_EQ(current.read("koord.txt"), bytes);
}

} // namespace
} // namespace skribel
