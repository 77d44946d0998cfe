/*
 * Keeps a recovery copy as a journal: a snapshot of the box's bytes followed by edit records, so
 * each edit costs a short append rather than a rewrite. The file holds the journal magic, the
 * shared header, an 8-byte snapshot length and the snapshot. Records follow, each with the tag,
 * time, position, removed count, inserted length, the inserted bytes and a checksum.
 * readJournalBytes replays the records onto a GapText and stops at the first one that is cut
 * short, spoilt or does not fit. RecoveryJournal appends records; wantsSnapshot says when to call
 * beginSnapshot and then writeSnapshot with its Snapshot, which writes without holding mutex_
 * while append buffers records in sinceSnapshot_. remove bumps the generation, so a snapshot still
 * under way is thrown away.
 */
#include "store/RecoveryJournal.h"

#include "plot/ListBytes.h"
#include "store/FileError.h"
#include "store/FilePath.h"
#include "store/RecoveryCopyHeader.h"
#include "store/StateFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace skribel {

namespace {

// Replay stops at the first byte after a record that is not this tag, such as zeros left by a cut
// write.
constexpr char kRecordTag = 'E';

// FNV-1a: enough to tell a record that a kill cut short or a stray write spoilt.
std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The box's bytes under a run of edits that mostly fall near each other, as typing does: a gap kept
// at the last edit, so that an edit costs its size and its distance from the one before.
class GapText {
public:
    // The gap starts empty at the end of the text.
    explicit GapText(std::string_view text) : bytes_(text), gapStart_(text.size()), gapEnd_(text.size()) {}

    // false, changing nothing, when the edit does not fit the text.
    bool apply(std::uint64_t position, std::uint64_t removed, std::string_view inserted) {
        const std::size_t length = size();
        // Written as a subtraction so that a huge position plus removed from a spoilt file cannot
        // wrap around.
        if (position > length || removed > length - position) return false;
        // Example: "abc" with apply(1, 1, "xy") moves the gap to 1 and widens it over "b". The 2
        // inserted bytes outgrow that 1-byte gap, so 65 bytes are added. "xy" lands at 1, and
        // text() gives "axyc".
        moveGap(static_cast<std::size_t>(position));
        gapEnd_ += static_cast<std::size_t>(removed);
        if (inserted.size() > gapEnd_ - gapStart_) widenGap(inserted.size());
        std::memcpy(bytes_.data() + gapStart_, inserted.data(), inserted.size());
        gapStart_ += inserted.size();
        return true;
    }

    std::string text() const {
        // The bytes before the gap and the bytes after it; the gap's own content is stale.
        std::string text = bytes_.substr(0, gapStart_);
        text.append(bytes_, gapEnd_);
        return text;
    }

private:
    std::size_t size() const { return bytes_.size() - (gapEnd_ - gapStart_); }

    void moveGap(std::size_t position) {
        // Moving left shifts the bytes between position and gapStart to just before gapEnd. Moving
        // right shifts the bytes after the gap down to gapStart. Either way only the distance
        // moved is copied.
        if (position < gapStart_) {
            const std::size_t moved = gapStart_ - position;
            std::memmove(bytes_.data() + gapEnd_ - moved, bytes_.data() + position, moved);
            gapStart_ -= moved;
            gapEnd_ -= moved;
        } else if (position > gapStart_) {
            const std::size_t moved = position - gapStart_;
            std::memmove(bytes_.data() + gapStart_, bytes_.data() + gapEnd_, moved);
            gapStart_ += moved;
            gapEnd_ += moved;
        }
    }

    void widenGap(std::size_t needed) {
        // The gap grows by at least half the buffer plus 64 bytes, so a run of inserts rarely
        // needs to widen it.
        const std::size_t extra = std::max(needed, bytes_.size() / 2 + 64);
        bytes_.insert(gapEnd_, extra, '\0');
        gapEnd_ += extra;
    }

    std::string bytes_;
    std::size_t gapStart_, gapEnd_;
};

// Writes all of bytes at offset; false with errno set when a write fails.
bool writeAllAt(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        // pwrite may write fewer bytes than asked; the loop continues from where it stopped and
        // retries after a signal.
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

KeepOutcome failed(int errnum) { return {false, stateFolderErrorText(errnum)}; }

} // namespace

// The same layout that writeSnapshot writes to disk, built in memory.
std::string journalSnapshotBytes(std::string_view programFolder, const std::optional<ListSource>& source,
                                 std::int64_t madeAtMs, std::string_view boxBytes) {
    std::string bytes;
    bytes.reserve(kJournalMagic.size() + copyHeaderBytes(programFolder) + 8 + boxBytes.size());
    bytes += kJournalMagic;
    putCopyHeader(bytes, programFolder, source, madeAtMs);
    putCopyNumber(bytes, boxBytes.size());
    bytes += boxBytes;
    return bytes;
}

// Example: inserting "ab" makes 41 + 2 = 43 bytes. The checksum covers everything from the tag
// through the inserted bytes.
std::string journalRecordBytes(const JournalEdit& edit, std::int64_t madeAtMs) {
    std::string bytes;
    bytes.reserve(kJournalRecordOverhead + edit.inserted.size());
    bytes += kRecordTag;
    putCopyNumber(bytes, static_cast<std::uint64_t>(madeAtMs));
    putCopyNumber(bytes, edit.position);
    putCopyNumber(bytes, edit.removed);
    putCopyNumber(bytes, edit.inserted.size());
    bytes += edit.inserted;
    putCopyNumber(bytes, checksum(bytes));
    return bytes;
}

std::optional<CopyContent> readJournalBytes(std::string_view bytes, std::string_view programFolder) {
    if (!bytes.starts_with(kJournalMagic)) return std::nullopt;
    bytes.remove_prefix(kJournalMagic.size());
    const std::optional<CopyHeader> header = takeCopyHeader(bytes, programFolder);
    if (!header || bytes.size() < 8) return std::nullopt;
    const std::uint64_t snapshotLength = takeCopyNumber(bytes);
    // A snapshot length beyond the bytes present means no journal can be read from them.
    if (snapshotLength > bytes.size()) return std::nullopt;
    GapText text(bytes.substr(0, static_cast<std::size_t>(snapshotLength)));
    bytes.remove_prefix(static_cast<std::size_t>(snapshotLength));
    std::int64_t madeAtMs = header->madeAtMs;
    // kJournalRecordOverhead is the least a record with nothing inserted can take.
    while (bytes.size() >= kJournalRecordOverhead && bytes[0] == kRecordTag) {
        std::string_view rest = bytes.substr(1);
        const auto recordMadeAtMs = static_cast<std::int64_t>(takeCopyNumber(rest));
        const std::uint64_t position = takeCopyNumber(rest);
        const std::uint64_t removed = takeCopyNumber(rest);
        const std::uint64_t insertedLength = takeCopyNumber(rest);
        // rest holds at least 8 bytes here, so the subtraction cannot wrap. A length that leaves
        // no room for the checksum marks a record cut short.
        if (insertedLength > rest.size() - 8) break; // cut short
        const std::string_view inserted = rest.substr(0, static_cast<std::size_t>(insertedLength));
        rest.remove_prefix(inserted.size());
        const std::size_t recordLength = bytes.size() - rest.size();
        // recordLength spans from the tag to the inserted bytes, the same span that
        // journalRecordBytes checksummed.
        if (takeCopyNumber(rest) != checksum(bytes.substr(0, recordLength))) break;
        if (!text.apply(position, removed, inserted)) break;
        // The copy's time is that of the last record replayed, or the header's when no record is.
        madeAtMs = recordMadeAtMs;
        bytes = rest;
    }
    return CopyContent{header->source, madeAtMs, listTextOf(text.text())};
}

RecoveryJournal::RecoveryJournal(std::string path, std::string programFolder, std::optional<ListSource> source)
    : path_(std::move(path)), programFolder_(std::move(programFolder)), source_(source) {}

RecoveryJournal::~RecoveryJournal() { closeFile(); }

void RecoveryJournal::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<KeepOutcome> RecoveryJournal::append(const JournalEdit& edit) {
    // The record is built before the mutex is taken, so the lock is held only for the write.
    const std::string record = journalRecordBytes(edit, copyClockMs());
    const std::lock_guard lock(mutex_);
    // While a snapshot is under way, each record is buffered for the new file and also written to
    // the current one, so neither file lacks it.
    if (writing_) sinceSnapshot_ += record;
    // With no file yet, a buffered record counts as kept. With no snapshot pending, the result is
    // empty, telling the caller that no journal stands to take the edit.
    if (fd_ < 0) return writing_ ? std::optional<KeepOutcome>(KeepOutcome{true, {}}) : std::nullopt;
    if (!writeAllAt(fd_, record, end_)) {
        const int errnum = errno;
        // A record cut short would end every replay before the records after it.
        [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(end_));
        return failed(errnum);
    }
    // end_ advances only over records written in full, so the next append and any truncation start
    // at the last good end.
    end_ += record.size();
    recordBytes_ += record.size();
    return KeepOutcome{true, {}};
}

bool RecoveryJournal::wantsSnapshot() const {
    const std::lock_guard lock(mutex_);
    // A snapshot is due when no file stands yet, or when the records exceed the larger of 1 << 20
    // bytes and the snapshot's size; after a 3 MB snapshot, that is only past 3 MB of records.
    return !writing_ && !path_.empty() &&
           (fd_ < 0 || recordBytes_ > std::max(kJournalRecordsBeforeSnapshot, snapshotBytes_));
}

std::optional<RecoveryJournal::Snapshot> RecoveryJournal::beginSnapshot(std::shared_ptr<const std::string> boxBytes) {
    const std::lock_guard lock(mutex_);
    // Only one snapshot runs at a time, and an empty path means there is no state folder.
    if (writing_ || path_.empty()) return std::nullopt;
    writing_ = true;
    // Records buffered from here on belong after the new snapshot.
    sinceSnapshot_.clear();
    return Snapshot{std::move(boxBytes), generation_};
}

KeepOutcome RecoveryJournal::writeSnapshot(const Snapshot& snapshot) {
    // Resets only its own attempt: after a remove() the generation differs, and remove() has
    // already reset the state.
    const auto giveUp = [this, &snapshot](int errnum) {
        const std::lock_guard lock(mutex_);
        if (snapshot.generation == generation_) {
            writing_ = false;
            sinceSnapshot_.clear();
        }
        return failed(errnum);
    };
    if (!makeFolderPath(folderOf(path_))) return giveUp(errno);
    // ".<its name>.XXXXXX", as a start that finds it after a kill knows a temporary of a copy.
    const std::string folder = folderOf(path_);
    std::string temporary = folder + "." + path_.substr(folder.size()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return giveUp(errno);
    const auto discard = [&](int errnum) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return giveUp(errnum);
    };
    std::string head;
    head += kJournalMagic;
    putCopyHeader(head, programFolder_, source_, copyClockMs());
    putCopyNumber(head, snapshot.boxBytes->size());
    // The file's length so far, before the buffered records are added.
    std::uint64_t length = head.size() + snapshot.boxBytes->size();
    // Synced before the mutex is taken, so the snapshot is on disk before it can replace the old
    // journal, and appends are not held up by the disk.
    if (!writeAllAt(fd, head, 0) || !writeAllAt(fd, *snapshot.boxBytes, head.size()) || ::fdatasync(fd) != 0) {
        return discard(errno);
    }

    const std::lock_guard lock(mutex_);
    // A remove() between the two halves bumped generation_, so the file is dropped and the result
    // counts as kept; the removed journal does not reappear.
    if (snapshot.generation != generation_) { // removed meanwhile
        ::unlink(temporary.c_str());
        ::close(fd);
        return {true, {}};
    }
    // The buffered records are written after the snapshot while the lock is held, so no append
    // comes between them. giveUp is not used here because it locks mutex_, which is already held.
    if (!writeAllAt(fd, sinceSnapshot_, length) || ::rename(temporary.c_str(), path_.c_str()) != 0) {
        const int errnum = errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        writing_ = false;
        sinceSnapshot_.clear();
        return failed(errnum);
    }
    length += sinceSnapshot_.size();
    // The old file's descriptor is closed, and appends now go to the renamed file at its end.
    closeFile();
    fd_ = fd;
    end_ = length;
    snapshotBytes_ = snapshot.boxBytes->size();
    // Records buffered during the snapshot count toward the next threshold.
    recordBytes_ = sinceSnapshot_.size();
    sinceSnapshot_.clear();
    writing_ = false;
    return {true, {}};
}

bool RecoveryJournal::standing() const {
    const std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

void RecoveryJournal::remove() {
    const std::lock_guard lock(mutex_);
    // A later writeSnapshot of an earlier Snapshot sees the new generation and discards its file.
    ++generation_;
    writing_ = false;
    sinceSnapshot_.clear();
    closeFile();
    RecoveryCopy::removeFile(path_);
}

} // namespace skribel
