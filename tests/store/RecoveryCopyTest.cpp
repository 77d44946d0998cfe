#include "store/RecoveryCopy.h"

#include "tests/StateHome.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace skribel {
namespace {

using namespace std::string_literals;

TEST(RecoveryCopy, KeepsEveryUnitOfTheTextPrivatelyInTheUsersStateFolder) {
    const StateHome state;
    const RecoveryCopy copy("/opt/\xCF\xE0\xEF\xEA\xE0/");
    EXPECT_EQ(copy.left(), std::nullopt);
    const std::u16string texts[] = {u"1;1\n2;2", u""s, u"\0x\n\xD800;\xDFFF\n"s, std::u16string(100000, u'Ж')};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(copy.keep(text));
        EXPECT_EQ(copy.left(), text);
    }
    EXPECT_TRUE(copy.path().starts_with(state.folder.path("skribel/"))) << copy.path();
    struct stat st {};
    ASSERT_EQ(::stat(copy.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(state.entries().size(), 1u) << "no temporary file left beside the copy";
    copy.remove();
    EXPECT_EQ(copy.left(), std::nullopt);
    EXPECT_EQ(state.entries(), std::vector<std::string>{});
}

TEST(RecoveryCopy, EachProgramFolderHasItsOwn) {
    const StateHome state;
    const RecoveryCopy first("/a/"), second("/b/");
    ASSERT_TRUE(first.keep(u"1;1"));
    ASSERT_TRUE(second.keep(u"2;2"));
    EXPECT_EQ(first.left(), u"1;1");
    EXPECT_EQ(second.left(), u"2;2");
    EXPECT_NE(first.path(), second.path());

    // A copy under this folder's name that another folder wrote is not taken for this one's.
    state.folder.write("skribel/" + first.path().substr(first.path().rfind('/') + 1), "/c/\0\x31\0"s);
    EXPECT_EQ(first.left(), std::nullopt);
}

TEST(RecoveryCopy, WithoutAStateFolderNothingIsKept) {
    const RecoveryCopy copy("/a/", "");
    EXPECT_FALSE(copy.keep(u"1;1"));
    EXPECT_EQ(copy.left(), std::nullopt);
    copy.remove();

    // Nor where the state folder cannot be made: a file stands in its place.
    TempFolder folder;
    folder.write("state", "a file");
    const RecoveryCopy blocked("/a/", folder.path("state") + "/skribel/");
    EXPECT_FALSE(blocked.keep(u"1;1"));
}

} // namespace
} // namespace skribel
