/*
 * Tests a recovery journal, which is a snapshot of a text followed by edit records, and which
 * readJournalBytes replays into the text, its source and the time of its last edit. The format
 * tests build the bytes with journalSnapshotBytes and journalRecordBytes and check that a replay
 * keeps the edits before the first record that is cut, spoilt or does not fit the text. The disk
 * tests drive a RecoveryJournal in a fresh state folder through beginSnapshot, append,
 * writeSnapshot and remove, and read the file back after each step. An append is refused until a
 * snapshot is begun, and only one snapshot is written at a time; edits appended while it is
 * written follow it in the new file.
 */
#include "store/RecoveryJournal.h"

#include "store/RecoveryCopyHeader.h"
#include "store/FileSystem.h"
#include "tests/StateHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace skribel {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals; // an edit holds a view: its bytes must outlive the table

// One source for every journal here, so each replay can be checked to give it back unchanged.
const ListSource kList{true, 1, 2, 3, 4};

// Keeps only the replayed text of a journal for "/p/"; nullopt when the bytes are no such journal,
// so one comparison covers both outcomes.
std::optional<std::u16string> replayed(std::string_view bytes) {
    const std::optional<CopyContent> content = readJournalBytes(bytes, "/p/");
    if (!content) return std::nullopt;
    return content->text;
}

TEST(RecoveryJournalFormat, ReplaysTheEditsOnTheSnapshotAndStopsAtARecordThatACutOrAFaultSpoilt) {
    // The box's bytes: CR LF between lines, generalised UTF-8 ("ж" is D0 B6).
    const struct {
        const char* what;
        std::string snapshot;
        // Each edit is a position, a count of bytes it removes and the bytes it inserts, counted
        // in the text as the edits before it left it: in "a deletion", removing 5 bytes at 3 turns
        // "1;1\r\n2;2\r\n3;3" into "1;1\r\n3;3", and then the first byte is replaced.
        std::vector<JournalEdit> edits;
        // The expected replay, with each CR LF read as one LF.
        std::u16string text;
    } cases[] = {
        {"no edits", "1;1\r\n2;2", {}, u"1;1\n2;2"},
        {"typing at the end", "1;1", {{3, 0, "\r\n"}, {5, 0, "2"}, {6, 0, ";"}, {7, 0, "2"}}, u"1;1\n2;2"},
        {"typing at the start and in the middle", "1;1\r\n3;3", {{0, 0, "0;0\r\n"}, {8, 0, "\r\n2;2"}},
         u"0;0\n1;1\n2;2\n3;3"},
        {"a deletion and a replacement", "1;1\r\n2;2\r\n3;3", {{3, 5, ""}, {0, 1, "\xD0\xB6"}}, u"ж;1\n3;3"},
        {"everything deleted, then typed anew", "1;1", {{0, 3, ""}, {0, 0, "5;5"}}, u"5;5"},
        {"back and forth far apart", "aaaa\r\nbbbb", {{0, 0, "x"}, {11, 0, "y"}, {1, 0, "z"}, {13, 0, "w"}},
         u"xzaaaa\nbbbbyw"},
        {"a NUL and a lone surrogate, unit for unit", "",
         {{0, 0, "\0"sv}, {1, 0, "\xED\xA0\x80"}}, u"\0\xD800"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The snapshot is stamped 1000 and edit i is stamped 2000 + i.
        std::string bytes = journalSnapshotBytes("/p/", kList, 1000, c.snapshot);
        for (std::size_t i = 0; i < c.edits.size(); ++i) {
            bytes += journalRecordBytes(c.edits[i], 2000 + static_cast<std::int64_t>(i));
        }
        const std::optional<CopyContent> content = readJournalBytes(bytes, "/p/");
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(content->text, c.text);
        EXPECT_EQ(content->source, kList);
        // With four edits the last is stamped 2003, which is 1999 + 4.
        EXPECT_EQ(content->madeAtMs, c.edits.empty() ? 1000 : 1999 + static_cast<std::int64_t>(c.edits.size()))
            << "the time of the last edit";
        EXPECT_EQ(readJournalBytes(bytes, "/q/"), std::nullopt) << "another folder's journal";
        if (c.edits.empty()) continue;

        // Cut at every byte of the last record, as a kill during its write leaves it: the edits
        // before it, whole.
        const std::size_t lastStart = bytes.size() - journalRecordBytes(c.edits.back(), 0).size();
        // The record's length is taken from a copy stamped 0, which holds only while a record's
        // size does not depend on its time.
        const std::optional<std::u16string> beforeLast = replayed(std::string_view(bytes).substr(0, lastStart));
        ASSERT_TRUE(beforeLast.has_value());
        // From the record wholly gone up to it lacking only its final byte.
        for (std::size_t cut = lastStart; cut < bytes.size(); ++cut) {
            ASSERT_EQ(replayed(std::string_view(bytes).substr(0, cut)), beforeLast) << "cut at " << cut;
        }
        // A spoilt byte in the last record's inserted bytes or checksum: the same.
        std::string spoilt = bytes;
        // Flips the lowest bit of the final byte.
        spoilt.back() = static_cast<char>(spoilt.back() ^ 1);
        EXPECT_EQ(replayed(spoilt), beforeLast);
    }
}

TEST(RecoveryJournalFormat, AnEditThatDoesNotFitTheTextEndsTheReplay) {
    // Against "abc": an insert at 4 lies past the end, and removing 2 at 2 or 4 at 0 runs past it.
    // The valid "z" record after it must be dropped too.
    for (const JournalEdit& edit : {JournalEdit{4, 0, "x"}, JournalEdit{2, 2, ""}, JournalEdit{0, 4, ""}}) {
        SCOPED_TRACE(edit.position);
        const std::string bytes = journalSnapshotBytes("/p/", kList, 1, "abc") + journalRecordBytes(edit, 2) +
                                  journalRecordBytes({0, 0, "z"}, 3);
        EXPECT_EQ(replayed(bytes), u"abc");
    }
    // Unlike a cut record, which only ends the replay, a cut snapshot yields no journal at all.
    EXPECT_EQ(replayed(journalSnapshotBytes("/p/", kList, 1, "abc").substr(0, 60)), std::nullopt)
        << "a snapshot cut short is no journal";
}

TEST(RecoveryJournalFormat, IsReadAsACopyIs) {
    const std::string bytes = journalSnapshotBytes("/p/", std::nullopt, 5, "1;1") + journalRecordBytes({3, 0, "7"}, 6);
    // The general reader of recovery copies takes journal bytes too and replays them the same way.
    const std::optional<CopyContent> content = readRecoveryCopyBytes(bytes, "/p/", 0);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->text, u"1;17");
    EXPECT_EQ(content->source, std::nullopt);
}

// A journal in a fresh state folder, and what a start would read from its file.
class JournalOnDisk : public ::testing::Test {
protected:
    std::string path() const { return state.folder.path("skribel/") + "recovery-x.list"; }
    // nullopt when there is no file yet, or when its bytes are no journal of "/p/".
    std::optional<std::u16string> onDisk() const {
        if (!std::filesystem::exists(path())) return std::nullopt;
        return replayed(FileSystem::real().readAll(path()));
    }
    // beginSnapshot takes the text as a shared, immutable string.
    static std::shared_ptr<const std::string> bytesOf(std::string text) {
        return std::make_shared<const std::string>(std::move(text));
    }
    const StateHome state;
    // Built from path(), which reads state, so state must stay declared before this member.
    RecoveryJournal journal{path(), "/p/", kList};
};

TEST_F(JournalOnDisk, EveryEditIsOnTheDiskOnceAppendedAlsoWhileASnapshotIsWritten) {
    EXPECT_TRUE(journal.wantsSnapshot()) << "none yet";
    // With no snapshot begun there is no file, so the edit is refused rather than lost silently.
    EXPECT_EQ(journal.append({0, 0, "x"}), std::nullopt) << "nowhere to go before a snapshot is begun";
    const std::optional<RecoveryJournal::Snapshot> first = journal.beginSnapshot(bytesOf("1;1"));
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(journal.beginSnapshot(bytesOf("1;1")).has_value()) << "one at a time";
    EXPECT_FALSE(journal.wantsSnapshot());
    // Typed while the first snapshot is written: it goes into the snapshot's file after it.
    ASSERT_TRUE(journal.append({3, 0, "\r\n"}).value());
    ASSERT_TRUE(journal.writeSnapshot(*first));
    EXPECT_EQ(onDisk(), u"1;1\n");
    ASSERT_TRUE(journal.append({5, 0, "2;2"}).value());
    EXPECT_EQ(onDisk(), u"1;1\n2;2") << "appended at once";

    // A second snapshot: the old file stays complete while it is written, the new one is complete
    // when it takes the name.
    const std::optional<RecoveryJournal::Snapshot> second = journal.beginSnapshot(bytesOf("1;1\r\n2;2"));
    ASSERT_TRUE(second.has_value());
    // This edit goes to the old file, which is still the journal, and must also reach the new one.
    ASSERT_TRUE(journal.append({8, 0, "\r\n3;3"}).value());
    EXPECT_EQ(onDisk(), u"1;1\n2;2\n3;3");
    ASSERT_TRUE(journal.writeSnapshot(*second));
    EXPECT_EQ(onDisk(), u"1;1\n2;2\n3;3");
    // Removing 4 bytes at 0 from "1;1\r\n2;2\r\n3;3" leaves "\n2;2\r\n3;3".
    ASSERT_TRUE(journal.append({0, 4, ""}).value());
    EXPECT_EQ(onDisk(), u"\n2;2\n3;3");
    const std::string bytes = FileSystem::real().readAll(path());
    // If "3;3" appeared twice, the edit would have been folded into the snapshot and then replayed
    // again.
    EXPECT_TRUE(bytes.find("1;1\r\n2;2") != std::string::npos && bytes.find("3;3") == bytes.rfind("3;3"))
        << "the second snapshot holds the text it was begun with";

    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    // Only the owner may read or write the journal.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(state.entries(), std::vector<std::string>{"recovery-x.list"}) << "no temporary left";
}

TEST_F(JournalOnDisk, AKeyCostsTheBytesOfTheEditAndTheSnapshotIsDueOnlyOnceTheEditsOutgrowIt) {
    // A snapshot 1000 bytes longer than kJournalRecordsBeforeSnapshot; a one-byte edit must not
    // make a new snapshot due, but an edit of the same size must.
    const std::string big(kJournalRecordsBeforeSnapshot + 1000, 'a');
    ASSERT_TRUE(journal.writeSnapshot(*journal.beginSnapshot(bytesOf(big))));
    const auto size = [&] { return std::filesystem::file_size(path()); };
    const std::uintmax_t before = size();
    ASSERT_TRUE(journal.append({10, 0, "5"}).value());
    EXPECT_EQ(size() - before, journalRecordBytes({10, 0, "5"}, 0).size()) << "one record of one byte";
    EXPECT_FALSE(journal.wantsSnapshot());
    const std::string paste(big.size(), 'b');
    ASSERT_TRUE(journal.append({0, 0, paste}).value());
    EXPECT_TRUE(journal.wantsSnapshot()) << "the edits outgrew the snapshot";
    // The snapshot, the paste of the same length, and the one "5".
    EXPECT_EQ(onDisk()->size(), 2 * big.size() + 1);
}

TEST_F(JournalOnDisk, RemovalDropsTheSnapshotBeingWrittenAndTheFile) {
    ASSERT_TRUE(journal.writeSnapshot(*journal.beginSnapshot(bytesOf("1;1"))));
    const std::optional<RecoveryJournal::Snapshot> late = journal.beginSnapshot(bytesOf("1;1"));
    ASSERT_TRUE(late.has_value());
    // Drops the snapshot that was begun but not yet written.
    journal.remove();
    EXPECT_TRUE(journal.writeSnapshot(*late)) << "dropped, which is no failure";
    EXPECT_EQ(state.entries(), std::vector<std::string>{}) << "neither the journal nor a temporary";
    EXPECT_EQ(journal.append({0, 0, "x"}), std::nullopt);
    // After removal the journal is as new: nothing to append to, and a snapshot wanted.
    EXPECT_TRUE(journal.wantsSnapshot());
}

TEST_F(JournalOnDisk, ASnapshotThatCannotBeWrittenSaysWhyAndKeepsTheOldJournal) {
    ASSERT_TRUE(journal.writeSnapshot(*journal.beginSnapshot(bytesOf("1;1"))));
    ASSERT_TRUE(journal.append({3, 0, "2"}).value());
    const std::string folder = state.folder.path("skribel");
    ::chmod(folder.c_str(), 0777); // others may write it: no longer the user's own
    const std::optional<RecoveryJournal::Snapshot> snapshot = journal.beginSnapshot(bytesOf("1;12"));
    // The write runs while others may write the folder; the mode is restored before any check can
    // stop the test.
    const KeepOutcome outcome = journal.writeSnapshot(*snapshot);
    ::chmod(folder.c_str(), 0700);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.reason, u"the folder belongs to another user, or others may write to it");
    // The old journal survives: "1;1" with "2" appended at 3.
    EXPECT_EQ(onDisk(), u"1;12");
    // A failed write ends that snapshot, so a new one can begin.
    EXPECT_FALSE(journal.beginSnapshot(bytesOf("")) == std::nullopt) << "the failed one is over";
}

} // namespace
} // namespace skribel
