#pragma once
// The header that a recovery copy and a recovery journal share after their first line: the program
// folder's bytes, what the list was loaded from, and when the copy was made; numbers as 8 bytes,
// little-endian.

#include "store/RecoveryCopy.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skribel {

// The records a journal holds before a snapshot is due, beside one as long as its snapshot; the
// bytes a record adds to what it inserts.
inline constexpr std::uint64_t kJournalRecordsBeforeSnapshot = 1 << 20;
inline constexpr std::uint64_t kJournalRecordOverhead = 1 + 4 * 8 + 8;

// The first line of a journal (RecoveryJournal.h).
inline constexpr std::string_view kJournalMagic = "Skribel recovery copy 3\n";

void putCopyNumber(std::string& bytes, std::uint64_t value);
// The number at the front of bytes, taken off; bytes hold at least 8.
std::uint64_t takeCopyNumber(std::string_view& bytes);

struct CopyHeader {
    std::optional<ListSource> source;
    std::int64_t madeAtMs = 0;
};
std::size_t copyHeaderBytes(std::string_view programFolder);
void putCopyHeader(std::string& bytes, std::string_view programFolder, const std::optional<ListSource>& source,
                   std::int64_t madeAtMs);
// The header at the front of bytes, taken off; nothing when it is cut short or another folder's.
std::optional<CopyHeader> takeCopyHeader(std::string_view& bytes, std::string_view programFolder);

std::int64_t copyClockMs();

} // namespace skribel
