#include "store/ListLoad.h"

#include "tests/FailureTesting.h"
#include "tests/TempFolder.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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

} // namespace
} // namespace skribel
