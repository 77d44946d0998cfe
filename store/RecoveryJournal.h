#pragma once
// The recovery copy as a journal: a snapshot of the list box's bytes (plot/ListBytes.h) and after it
// the edits made since, each appended as it is made, so that a key costs a write of the key's size
// and a kill at any moment loses no edit that was appended. The snapshot is rewritten only when the
// edits have grown past it, by whatever thread the caller chooses; the edits made meanwhile go to the
// old file and to the new one, so the file at the copy's name is complete at every moment.
//
// The file: "Skribel recovery copy 3\n", the header of a copy (RecoveryCopy.h), the snapshot's length
// and bytes, then the records. A record: 'E', when it was made, the place, how many bytes it removed,
// how many it inserted and those bytes, then a checksum of the record. A record cut short by a kill,
// or one that does not fit the text, ends the replay: what came before it is the copy.

#include "store/RecoveryCopy.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace skribel {

// An edit of the box's bytes: `removed` bytes at `position` replaced by `inserted`.
struct JournalEdit {
    std::uint64_t position = 0;
    std::uint64_t removed = 0;
    std::string_view inserted;
};

// The bytes of a journal's start and of one record.
std::string journalSnapshotBytes(std::string_view programFolder, const std::optional<ListSource>& source,
                                 std::int64_t madeAtMs, std::string_view boxBytes);
std::string journalRecordBytes(const JournalEdit& edit, std::int64_t madeAtMs);
// The content of a journal's bytes replayed, or nothing when they are no journal of programFolder's
// list. Its time is that of the last edit replayed.
std::optional<CopyContent> readJournalBytes(std::string_view bytes, std::string_view programFolder);

class RecoveryJournal {
public:
    // The journal at path ("" keeps nothing), of programFolder's list loaded from source.
    RecoveryJournal(std::string path, std::string programFolder, std::optional<ListSource> source);
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;

    // A snapshot begun: the box's bytes after every edit appended so far.
    struct Snapshot {
        std::shared_ptr<const std::string> boxBytes;
        std::uint64_t generation = 0;
    };

    // Appends edit to the journal; made on the editing thread, after the edit. Without a file yet
    // (before the first snapshot is in place) it waits in memory for the snapshot being written;
    // nothing when there is neither.
    std::optional<KeepOutcome> append(const JournalEdit& edit);
    // Whether a new snapshot is due: none written yet, or the edits have outgrown it; false while one
    // is being written.
    bool wantsSnapshot() const;
    // Begins a snapshot of boxBytes, on the editing thread between two edits; nothing when one is
    // being written already.
    std::optional<Snapshot> beginSnapshot(std::shared_ptr<const std::string> boxBytes);
    // Writes the snapshot and the edits appended since it began beside the journal, synced, and renames
    // it over the journal. Any thread; a snapshot that remove() overtook is dropped.
    KeepOutcome writeSnapshot(const Snapshot& snapshot);
    // Whether a journal stands at path(), with every edit appended so far.
    bool standing() const;
    // Removes the journal; a snapshot being written is dropped.
    void remove();

    const std::string& path() const { return path_; }

private:
    void closeFile();

    const std::string path_;
    const std::string programFolder_;
    const std::optional<ListSource> source_;
    mutable std::mutex mutex_;
    int fd_ = -1;                    // the journal at path_, once a snapshot is in place
    std::uint64_t end_ = 0;          // its length
    std::uint64_t snapshotBytes_ = 0;
    std::uint64_t recordBytes_ = 0;  // appended since its snapshot
    bool writing_ = false;           // a snapshot is being written
    std::string sinceSnapshot_;      // the records appended since the snapshot being written began
    std::uint64_t generation_ = 0;   // counts removals, so that a snapshot that one overtook is dropped
};

} // namespace skribel
