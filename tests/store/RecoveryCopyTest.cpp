/*
 * Checks RecoveryCopy, which keeps a list's text in a file of its own per program folder under the
 * state folder, and RecoveryCopyRun, which at the start of a run sorts the files earlier runs left
 * there. The copy format is tested through recoveryCopyBytes and readRecoveryCopyBytes, including
 * a reading of the older first format. The start tests build a state folder with copies, locks and
 * temporary files, and then check what lookAtStart offers, renames, reports, leaves or removes.
 * Each test works under its own StateHome or TempFolder.
 */
#include "store/RecoveryCopy.h"

#include "store/RecoveryCopyRun.h"

#include "tests/StateHome.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace skribel {
namespace {

using namespace std::string_literals;

// The texts include a NUL, lone surrogates and 100000 units. Each keep replaces the previous copy,
// and left must return exactly the last text kept. The copy must be readable only by its owner
// (mode 0600), and remove must leave the state folder empty.
TEST(RecoveryCopy, KeepsEveryUnitOfTheTextPrivatelyInTheUsersStateFolder) {
    const StateHome state;
    // The program folder path has bytes outside ASCII, so the copy's naming and its header must
    // take any bytes.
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
    // A name match is not enough: the folder recorded inside the file must be this copy's folder.
    EXPECT_EQ(first.left(), std::nullopt);
}

TEST(RecoveryCopy, WithoutAStateFolderNothingIsKept) {
    // An empty state folder means no copy is kept anywhere, and remove must still return quietly.
    const RecoveryCopy copy("/a/", "");
    EXPECT_FALSE(copy.keep(u"1;1"));
    EXPECT_EQ(copy.left(), std::nullopt);
    copy.remove();

    // Nor where the state folder cannot be made: a file stands in its place.
    TempFolder folder;
    folder.write("state", "a file");
    // The state folder lies under a regular file, so creating it fails and keep reports false.
    const RecoveryCopy blocked("/a/", folder.path("state") + "/skribel/");
    EXPECT_FALSE(blocked.keep(u"1;1"));
}

TEST(RecoveryCopy, SaysWhyNoCopyCanBeKept) {
    TempFolder folder;
    folder.write("file", "a file");
    const struct {
        std::string stateFolder;
        std::u16string reason;
    } cases[] = {{"", u""}, {folder.path("file") + "/skribel/", u"Not a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stateFolder);
        const KeepOutcome outcome = RecoveryCopy("/a/", c.stateFolder).keep(u"1;1");
        EXPECT_FALSE(outcome.kept);
        EXPECT_EQ(outcome.reason, c.reason);
    }
}

TEST(RecoveryCopy, RecordsWhatTheListWasLoadedFromAndWhen) {
    // The record round-trips a full ListSource, a default one and none at all, together with the
    // time the copy was made.
    const ListSource source{true, 7, 8, 9, 1'700'000'000'123'456'789};
    const struct {
        std::optional<ListSource> source;
    } cases[] = {{source}, {ListSource{}}, {std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source ? c.source->exists : -1);
        const std::string bytes = recoveryCopyBytes("/a/", c.source, 1234, u"1;1\n\xD800");
        const std::optional<CopyContent> content = readRecoveryCopyBytes(bytes, "/a/", 0);
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(content->source, c.source);
        EXPECT_EQ(content->madeAtMs, 1234);
        EXPECT_EQ(content->text, u"1;1\n\xD800");
        // The same bytes are refused for another program folder, and so are bytes cut inside the
        // header.
        EXPECT_EQ(readRecoveryCopyBytes(bytes, "/b/", 0), std::nullopt) << "another folder's copy";
        EXPECT_EQ(readRecoveryCopyBytes(bytes.substr(0, 30), "/a/", 0), std::nullopt) << "a cut header";
    }
    // A copy of the first format: the folder, a NUL, the units; its time is the file's.
    const std::optional<CopyContent> first = readRecoveryCopyBytes("/a/\0\x31\0"s, "/a/", 99);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->source, std::nullopt);
    EXPECT_EQ(first->madeAtMs, 99);
    EXPECT_EQ(first->text, u"1");
}

// A state folder as runs that are gone and runs that live leave it, for the program folder "/p/".
class StartOfARun : public ::testing::Test {
protected:
    std::string stateFolder() const { return state.folder.path("skribel/"); }
    // A copy that a gone run left, made at madeAtMs (by the file's own clock for a first-format one).
    std::string leaveCopy(const std::string& run, std::optional<ListSource> source, std::u16string_view text,
                          std::int64_t madeAtMs) const {
        // The copy file name is the folder's prefix, "-", the run's name and ".list". lookAtStart
        // matches this shape.
        const std::string path = stateFolder() + copyNamePrefix("/p/") + "-" + run + ".list";
        std::filesystem::create_directories(stateFolder());
        std::ofstream(path, std::ios::binary) << recoveryCopyBytes("/p/", source, madeAtMs, text);
        return path;
    }
    const StateHome state;
    const ListSource list{true, 1, 2, 3, 4};
};

TEST_F(StartOfARun, OffersTheCopiesOfGoneRunsNewestFirstSayingWhichWereMadeFromAnEarlierList) {
    // Copies are made out of time order so that the expected offers show that the sorting is by
    // madeAtMs.
    leaveCopy("1.a.0", list, u"older", 1000);
    leaveCopy("2.a.0", std::nullopt, u"newest", 3000);
    leaveCopy("3.a.0", list, u"newer", 2000);
    // This copy's source differs from the run's list only in its last field, and that is enough to
    // mark it fromEarlierList.
    const std::string otherList = leaveCopy("4.a.0", ListSource{true, 1, 2, 3, 5}, u"from another file", 4000);
    // Longer than any list: sparse, so it costs the disk nothing and would cost gigabytes to read.
    const std::string huge = leaveCopy("5.a.0", list, u"", 5000);
    std::filesystem::resize_file(huge, largestCopyBytes("/p/") + 1);
    const std::string unreadable = stateFolder() + copyNamePrefix("/p/") + "-6.a.0.list";
    std::filesystem::create_directories(unreadable); // no file: reading it fails
    // Another folder's copy is not this one's business.
    const std::string foreign = stateFolder() + copyNamePrefix("/q/") + "-7.a.0.list";
    std::ofstream(foreign, std::ios::binary) << recoveryCopyBytes("/q/", list, 6000, u"q");

    RecoveryCopyRun run("/p/", stateFolder(), list);
    StartFindings found = run.lookAtStart(list);
    std::vector<std::pair<std::u16string, bool>> offered;
    for (const LeftCopy& left : found.offers) offered.emplace_back(left.content.text, left.fromEarlierList);
    // Offers run newest first: 4000, 3000, 2000, 1000. The copy with no source (3000) is not
    // counted as from another list.
    EXPECT_EQ(offered, (std::vector<std::pair<std::u16string, bool>>{
                           {u"from another file", true}, {u"newest", false}, {u"newer", false}, {u"older", false}}));
    // The oversized copy is not read. It is renamed with ".too-large" and reported by its new
    // path.
    EXPECT_EQ(found.tooLarge, std::vector<std::string>{huge + ".too-large"});
    ASSERT_EQ(found.unreadable.size(), 1u);
    EXPECT_EQ(found.unreadable[0].first, unreadable);
    EXPECT_EQ(found.unreadable[0].second, u"Not a regular file");
    EXPECT_TRUE(std::filesystem::exists(huge + ".too-large")) << "kept, only renamed";
    EXPECT_TRUE(std::filesystem::exists(otherList)) << "offered where it is";
    EXPECT_TRUE(std::filesystem::exists(unreadable));
    EXPECT_TRUE(std::filesystem::exists(foreign));
    // No lock is held by another run, so otherRuns stays 0. The foreign "/q/" copy neither counts
    // nor is touched.
    EXPECT_EQ(found.otherRuns, 0u);

    // Claimed: a second start at the same moment does not offer them again.
    RecoveryCopyRun second("/p/", stateFolder(), list);
    // The first lookAtStart claimed the offered copies, so a second run started at once finds
    // none.
    EXPECT_TRUE(second.lookAtStart(list).offers.empty());
}

TEST_F(StartOfARun, OffersTheCopiesThatEarlierVersionsSetAsideAsMadeFromAnotherList) {
    const std::string setAside = leaveCopy("1.a.0", list, u"set aside", 1000) + ".other-list";
    // 11 is the length of ".other-list". The copy is renamed from its plain name to the set-aside
    // name.
    std::filesystem::rename(setAside.substr(0, setAside.size() - 11), setAside);
    RecoveryCopyRun run("/p/", stateFolder(), list);
    const StartFindings found = run.lookAtStart(list);
    ASSERT_EQ(found.offers.size(), 1u);
    EXPECT_EQ(found.offers[0].path, setAside);
    EXPECT_EQ(found.offers[0].content.text, u"set aside");
    EXPECT_TRUE(found.offers[0].fromEarlierList);
    // An offer can delete its own file.
    found.offers[0].remove();
    EXPECT_FALSE(std::filesystem::exists(setAside));
}

TEST_F(StartOfARun, ReadsNothingOfAStateFolderThatIsNotTheUsersOwnNorACopyThatIsNotTheUsersFile) {
    const std::string planted = leaveCopy("1.a.0", list, u"planted", 1000);
    ::chmod(stateFolder().c_str(), 0777);
    {
        RecoveryCopyRun run("/p/", stateFolder(), list);
        const StartFindings found = run.lookAtStart(list);
        EXPECT_TRUE(found.notPrivate);
        EXPECT_TRUE(found.offers.empty());
        EXPECT_FALSE(run.keep(u"typed")) << "nor is anything kept there";
        EXPECT_EQ(run.keep(u"typed").reason, u"the folder belongs to another user, or others may write to it");
    }
    ::chmod(stateFolder().c_str(), 0700);

    // A link that someone put in place of a copy is not followed: its target may be anything.
    const std::string elsewhere = state.folder.path("elsewhere.list");
    std::filesystem::rename(planted, elsewhere);
    // The copy's name now holds a symbolic link to the real file. The link is reported in foreign,
    // unread and not offered.
    std::filesystem::create_symlink(elsewhere, planted);
    RecoveryCopyRun run("/p/", stateFolder(), list);
    const StartFindings found = run.lookAtStart(list);
    EXPECT_FALSE(found.notPrivate);
    EXPECT_TRUE(found.offers.empty());
    EXPECT_EQ(found.foreign, std::vector<std::string>{planted});
}

TEST_F(StartOfARun, ALockThatCannotBeTakenIsReportedAndItsCopyOfferedAllTheSame) {
    const std::string danglingLinkCopy = leaveCopy("1.a.0", list, u"dangling lock", 1000);
    const std::string folderCopy = leaveCopy("2.a.0", list, u"folder lock", 2000);
    const std::string prefix = stateFolder() + copyNamePrefix("/p/");
    // The dangling link makes taking the lock fail with the loop error, and a directory fails as
    // one. Both copies are still offered newest first.
    std::filesystem::create_symlink(state.folder.path("nowhere"), prefix + "-1.a.0.lock");
    std::filesystem::create_directory(prefix + "-2.a.0.lock");
    RecoveryCopyRun run("/p/", stateFolder(), list);
    const StartFindings found = run.lookAtStart(list);
    std::vector<std::u16string> offered;
    for (const LeftCopy& left : found.offers) offered.push_back(left.content.text);
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"folder lock", u"dangling lock"}));
    std::vector<std::pair<std::string, std::u16string>> lockless = found.lockless;
    // lockless is sorted before comparing, because its order is not part of what is checked.
    std::sort(lockless.begin(), lockless.end());
    EXPECT_EQ(lockless, (std::vector<std::pair<std::string, std::u16string>>{
                                  {prefix + "-1.a.0.lock", u"Too many levels of symbolic links"},
                                  {prefix + "-2.a.0.lock", u"Is a directory"}}));
}

TEST_F(StartOfARun, LeavesTheCopiesAndTemporariesOfLiveRunsAndRemovesThoseOfGoneOnes) {
    std::optional<RecoveryCopyRun> live(std::in_place, "/p/", stateFolder(), list);
    // Keeping the first copy creates the state folder and takes this live run's lock, which is
    // held until the run is destroyed.
    ASSERT_TRUE(live->keep(u"typed in the live run")); // its lock taken with the state folder made
    const std::string liveTemporary = stateFolder() + "." + live->copy().path().substr(stateFolder().size()) + ".Ab12Cd";
    std::ofstream(liveTemporary) << "half a copy";
    const std::string goneCopy = leaveCopy("1.a.0", list, u"gone", 1000);
    const std::string goneTemporary = stateFolder() + "." + copyNamePrefix("/p/") + "-2.b.0.list.Xy34Zw";
    std::ofstream(goneTemporary) << "half a copy";
    const std::string goneLock = stateFolder() + copyNamePrefix("/p/") + "-3.c.0.lock";
    // A lock file that no process holds counts as a gone run's, so the start removes it.
    std::ofstream(goneLock) << "3\n"; // a killed run's lock, which no one holds

    RecoveryCopyRun run("/p/", stateFolder(), list);
    const StartFindings found = run.lookAtStart(list);
    // Only the live run counts as another run. Its copy and its temporary file stay, while the
    // gone run's temporary file and lock are removed.
    EXPECT_EQ(found.otherRuns, 1u);
    ASSERT_EQ(found.offers.size(), 1u);
    EXPECT_EQ(found.offers[0].path, goneCopy);
    EXPECT_TRUE(std::filesystem::exists(liveTemporary));
    EXPECT_FALSE(std::filesystem::exists(goneTemporary));
    EXPECT_FALSE(std::filesystem::exists(goneLock));
    EXPECT_EQ(live->copy().left(), u"typed in the live run");

    // Once the live run is killed (its lock let go, its copy left), the next start offers its copy.
    const std::string killedCopy = live->copy().path();
    // Destroying the run lets go of its lock but leaves its copy on disk, so the next start offers
    // that copy as a gone run's.
    live.reset();
    RecoveryCopyRun next("/p/", stateFolder(), list);
    const StartFindings later = next.lookAtStart(list);
    EXPECT_TRUE(std::any_of(later.offers.begin(), later.offers.end(),
                            [&](const LeftCopy& left) { return left.path == killedCopy; }));
}

} // namespace
} // namespace skribel
