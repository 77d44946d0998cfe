#include "store/ListLoad.h"

#include "tests/FailureTesting.h"
#include "tests/TempFolder.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace skribel {
namespace {

TEST(ListLoad, GivesTheBoxBytesAndTheirParseWithTheSeparatorItWasGiven) {
    TempFolder program;
    program.write("koord.txt", "1,5;2\r\n\r\n3,25;-1\r\nx;1");
    // The window's separator differs and may change meanwhile; the load does not read it.
    const DecimalSeparatorScope window(u'.');
    ListLoad load(program.path(), u',');
    EXPECT_EQ(*load.listBytes(), "1,5;2\r\n\r\n3,25;-1\r\nx;1");
    const CoordinateList list = load.parse().get();
    EXPECT_EQ(list.decimalSeparator(), u',');
    ASSERT_EQ(list.lineCount(), 4u);
    EXPECT_EQ(list.kind(1), LineKind::PenLift);
    ASSERT_EQ(list.kind(2), LineKind::Point);
    EXPECT_EQ(list.values(2)[0], 3.25);
    EXPECT_EQ(list.values(2)[1], -1.0);
    EXPECT_EQ(list.firstFailingLine(), 3u);
    EXPECT_EQ(list.failure(), u"'x' is not a valid floating point value");
}

TEST(ListLoad, ALoadThatFailsGivesItsFailureForTheBytes) {
    TempFolder program;
    ASSERT_EQ(::mkfifo(program.path("koord.txt").c_str(), 0644), 0); // not a file: the read fails at once
    ListLoad unreadable(program.path(), u'.');
    EXPECT_NE(failureOf([&] { unreadable.listBytes(); }).find(u"Not a regular file"), std::u16string::npos);

    TempFolder other;
    other.write("koord.txt", "123456");
    ListLoad tooLong(other.path(), u'.', CoordinateListFile(FileSystem::real(), 5));
    EXPECT_FAILURE(tooLong.listBytes(), u"Text exceeds memo capacity");
}

// A disk that finds no memory for the list's bytes, as a reading of a list too big for memory does.
class MemorylessDisk : public FileSystem {
public:
    std::string readAll(const std::string&) const override { throw std::bad_alloc(); }
};

TEST(ListLoad, AListTooBigToLoadIsKeptFromTheEndOfRunSave) {
    TempFolder memoryless;
    memoryless.write("koord.txt", "1;1\r\n2;2");
    const MemorylessDisk disk;
    TempFolder huge;
    huge.write("koord.txt", "");
    ASSERT_EQ(::truncate(huge.path("koord.txt").c_str(), std::int64_t{1} << 36), 0); // 64 GiB, all a hole
    const struct {
        const char* name;
        const TempFolder& program;
        const FileSystem& disk;
        std::u16string failure; // empty: it ends on std::bad_alloc
    } cases[] = {
        {"out of memory", memoryless, disk, u""},
        {"longer than the capacity allows", huge, FileSystem::real(), u"Text exceeds memo capacity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uintmax_t size = std::filesystem::file_size(c.program.path("koord.txt"));
        const CurrentFolder inside(c.program);
        ListLoad load(c.program.path(), u'.', CoordinateListFile(c.disk));
        if (c.failure.empty()) {
            EXPECT_THROW(load.listBytes(), std::bad_alloc);
        } else {
            EXPECT_FAILURE(load.listBytes(), c.failure);
        }
        EXPECT_ANY_THROW(load.parse().get());
        load.file().save(u""); // the box stays empty after a failed load; saved, the file would be empty
        EXPECT_EQ(std::filesystem::file_size(c.program.path("koord.txt")), size);
    }
}

} // namespace
} // namespace skribel
