/*
 * Builds and reads the bytes of recovery copy files, and names, writes, reads back and removes one
 * run's copy. A second-format copy is the magic line, the header from putCopyHeader (folder length
 * and bytes, a kind byte and four source numbers, the time made) and the text's raw UTF-16 units.
 * readRecoveryCopyBytes also accepts a journal, which it hands to readJournalBytes, and the first
 * format. RecoveryCopy holds one path built from the state folder, a hash of the program folder
 * and the run name. It writes that path whole through replaceBeside and reads it back with the
 * same program folder, so the header check refuses another folder's copy.
 */
#include "store/RecoveryCopy.h"

#include "store/FileError.h"
#include "store/RecoveryCopyHeader.h"
#include "store/RecoveryJournal.h"
#include "store/FileSystem.h"
#include "store/FileWriting.h"
#include "store/FilePath.h"
#include "store/StateFolder.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {

namespace {

// The second format begins so; a first-format copy begins with an absolute folder path, "/".
constexpr std::string_view kMagic = "Skribel recovery copy 2\n";
// The kind byte, then device, inode, size and modifiedNs as 8-byte numbers.
constexpr std::size_t kSourceBytes = 1 + 4 * 8;
// Kind byte for a copy that records no source; 1 marks a file that existed, 0 one that did not.
constexpr char kNotRecorded = 2;
// Everything in a second-format copy except the folder's bytes and the text: magic, folder length,
// source and time made.
constexpr std::size_t kFixedBytes = kMagic.size() + 8 + kSourceBytes + 8;

std::u16string unitsOf(std::string_view bytes) {
    // Two bytes make a unit, so an odd last byte is dropped: 5 bytes give 2 units.
    std::u16string text(bytes.size() / 2, u'\0');
    // The units on disk are little-endian, as in memory.
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(text.data(), bytes.data(), 2 * text.size());
    return text;
}

// FNV-1a: a short stable name for a folder path of any length and bytes.
std::string folderHash(std::string_view programFolder) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : programFolder) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    // Sixteen hex digits and the terminating NUL; "%016llx" pads with zeros, so every prefix has
    // the same length, which namesARun counts on when it looks for the "-" after the hash.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

void putCopyNumber(std::string& bytes, std::uint64_t value) {
    // Least significant byte first: 0x0102 gives 02 01 followed by six zero bytes.
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

std::uint64_t takeCopyNumber(std::string_view& bytes) {
    std::uint64_t value = 0;
    // Reads 8 bytes unchecked, so every caller checks the length first.
    for (int i = 0; i < 8; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    bytes.remove_prefix(8);
    return value;
}

std::int64_t copyClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Example: a folder "/a/" of 3 bytes gives 8 + 3 + 33 + 8 = 52.
std::size_t copyHeaderBytes(std::string_view programFolder) { return 8 + programFolder.size() + kSourceBytes + 8; }

void putCopyHeader(std::string& bytes, std::string_view programFolder, const std::optional<ListSource>& recorded,
                   std::int64_t madeAtMs) {
    // Without a source, the zero fields of a default ListSource follow the kind byte 2, so the
    // header has the same length either way.
    const ListSource source = recorded.value_or(ListSource{});
    putCopyNumber(bytes, programFolder.size());
    bytes += programFolder;
    bytes += static_cast<char>(!recorded ? kNotRecorded : source.exists ? 1 : 0);
    putCopyNumber(bytes, source.device);
    putCopyNumber(bytes, source.inode);
    putCopyNumber(bytes, source.size);
    putCopyNumber(bytes, static_cast<std::uint64_t>(source.modifiedNs));
    putCopyNumber(bytes, static_cast<std::uint64_t>(madeAtMs));
}

std::optional<CopyHeader> takeCopyHeader(std::string_view& bytes, std::string_view programFolder) {
    // Every length is checked before takeCopyNumber reads. The folder must match byte for byte, so
    // a copy under a name whose hash another folder shares is refused here.
    if (bytes.size() < 8) return std::nullopt;
    const std::uint64_t folderLength = takeCopyNumber(bytes);
    if (folderLength != programFolder.size() || bytes.size() < folderLength + kSourceBytes + 8 ||
        bytes.substr(0, folderLength) != programFolder) {
        return std::nullopt;
    }
    bytes.remove_prefix(folderLength);
    CopyHeader header;
    ListSource source;
    // Any kind byte other than 1 reads as a missing file, and only kNotRecorded leaves
    // header.source empty.
    const char kind = bytes[0];
    source.exists = kind == 1;
    bytes.remove_prefix(1);
    source.device = takeCopyNumber(bytes);
    source.inode = takeCopyNumber(bytes);
    source.size = takeCopyNumber(bytes);
    source.modifiedNs = static_cast<std::int64_t>(takeCopyNumber(bytes));
    if (kind != kNotRecorded) header.source = source;
    header.madeAtMs = static_cast<std::int64_t>(takeCopyNumber(bytes));
    return header;
}

ListSource listSourceOf(const std::string& path) {
    struct stat st {};
    // A path that cannot be stat'ed reads as no file: exists is false and all numbers are zero.
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::uint64_t largestCopyBytes(std::string_view programFolder) {
    // A journal's snapshot holds the box's bytes, at most 3 a unit, and its edits outgrow it by at most
    // one edit (RecoveryJournal.cpp) before it is rewritten: the larger of the two formats.
    const std::uint64_t boxBytes = 3 * std::uint64_t{kMemoCapacity};
    return kFixedBytes + programFolder.size() + 8 + boxBytes + std::max(kJournalRecordsBeforeSnapshot, boxBytes) +
           boxBytes + kJournalRecordOverhead;
}

std::string recoveryCopyBytes(std::string_view programFolder, const std::optional<ListSource>& recorded,
                              std::int64_t madeAtMs, std::u16string_view text) {
    std::string bytes;
    bytes.reserve(kFixedBytes + programFolder.size() + 2 * text.size());
    bytes += kMagic;
    putCopyHeader(bytes, programFolder, recorded, madeAtMs);
    const std::size_t header = bytes.size();
    // The units are copied as they lie in memory, so a lone surrogate or a NUL comes back
    // unchanged.
    bytes.resize(header + 2 * text.size());
    std::memcpy(bytes.data() + header, text.data(), 2 * text.size());
    return bytes;
}

std::optional<CopyContent> readRecoveryCopyBytes(std::string_view bytes, std::string_view programFolder,
                                                 std::int64_t fileTimeMs) {
    // Journal magic is tested first, then the second-format magic. Anything else must be a
    // first-format copy: the folder path and a NUL before the units, with no source and fileTimeMs
    // as its time.
    if (bytes.starts_with(kJournalMagic)) return readJournalBytes(bytes, programFolder);
    if (!bytes.starts_with(kMagic)) {
        const std::string header = std::string(programFolder) + '\0';
        if (!bytes.starts_with(header)) return std::nullopt;
        return CopyContent{std::nullopt, fileTimeMs, unitsOf(bytes.substr(header.size()))};
    }
    bytes.remove_prefix(kMagic.size());
    const std::optional<CopyHeader> header = takeCopyHeader(bytes, programFolder);
    if (!header) return std::nullopt;
    CopyContent content{header->source, header->madeAtMs, {}};
    content.text = unitsOf(bytes);
    return content;
}

std::string freshRunName() {
    // The counter keeps apart two names that one process makes within the same microsecond; pid
    // 1234 making its third name gives "1234.<microseconds in hex>.2".
    static std::atomic<unsigned> made{0};
    char name[64];
    std::snprintf(name, sizeof name, "%d.%llx.%u", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(
                      std::chrono::system_clock::now().time_since_epoch() / std::chrono::microseconds(1)),
                  made++);
    return name;
}

std::u16string stateFolderErrorText(int errnum) {
    if (errnum == EPERM) return u"the folder belongs to another user, or others may write to it";
    return osErrorText(errnum);
}

std::string copyNamePrefix(std::string_view programFolder) { return "recovery-" + folderHash(programFolder); }

// path_ is built from programFolder_, not from the parameter that was moved from; this works
// because programFolder_ is declared first and so is initialised first. An empty state folder
// leaves path_ empty, which keep, left and remove take as "nothing to do".
RecoveryCopy::RecoveryCopy(std::string programFolder, std::string stateFolder, std::string run,
                           std::optional<ListSource> source)
    : programFolder_(std::move(programFolder)),
      path_(stateFolder.empty() ? std::string() : stateFolder + copyNamePrefix(programFolder_) + "-" + run + ".list"),
      source_(source) {}

// Uses the user's state folder, a fresh run name and no source.
RecoveryCopy::RecoveryCopy(std::string programFolder) : RecoveryCopy(std::move(programFolder), userStateFolder()) {}

KeepOutcome RecoveryCopy::keep(std::u16string_view text) const {
    // With no state folder the result is not kept and carries no reason to show.
    if (path_.empty()) return {};
    if (!makeFolderPath(folderOf(path_))) return {false, stateFolderErrorText(errno)};
    try {
        // The copy is written with mode 0600. A false return is reported with the EACCES text, and
        // a thrown FileError with its own reason.
        if (replaceBeside(path_, recoveryCopyBytes(programFolder_, source_, copyClockMs(), text), nullptr, 0600, {})) {
            return {true, {}};
        }
        return {false, osErrorText(EACCES)};
    } catch (const FileError& failure) {
        return {false, failure.reason()}; // a copy that cannot be kept must not stop the typing
    } catch (const std::bad_alloc&) {
        return {false, osErrorText(ENOMEM)};
    }
}

std::optional<std::u16string> RecoveryCopy::left() const {
    // The existence check comes first, so a missing copy gives nothing without a read. fileTimeMs
    // is 0 because only the text is returned.
    if (path_.empty() || ::access(path_.c_str(), F_OK) != 0) return std::nullopt;
    try {
        const std::optional<CopyContent> content =
            readRecoveryCopyBytes(FileSystem::real().readAll(path_), programFolder_, 0);
        if (content) return content->text;
    } catch (const FileError&) {
    }
    return std::nullopt;
}

void RecoveryCopy::removeFile(const std::string& path) {
    // A file that is already gone counts as removed.
    if (path.empty() || ::unlink(path.c_str()) == 0 || errno == ENOENT) return;
    // A folder made read-only still lets the file be emptied: the save it was kept for is done.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) ::close(fd);
}

} // namespace skribel
