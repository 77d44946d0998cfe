#pragma once
// The recovery copy of the list's unsaved text: kept in the user's state folder, one per run, so that
// a run which ends without its normal close (killed, crashed, its display gone, the power cut) loses
// nothing typed. It is never beside the list: "koord.txt" is still read and written only at the
// start and at the end of a run.
//
// A copy holds a header (the program folder's bytes, what the list was loaded from, when the copy
// was made) and the text as UTF-16 little-endian units, so every unit comes back exactly (a lone
// surrogate or a NUL as well), and a copy whose name a different folder shares is not taken for this
// folder's. Copies of the first format (the folder, a NUL, the units) are still read.

#include "store/CoordinateListFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skribel {

// What a list was loaded from: the file's identity, length and time of change, or nothing there.
// A save replaces or rewrites the file, so any save since the load shows in one of them.
struct ListSource {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const ListSource&) const = default;
};
ListSource listSourceOf(const std::string& path);

// The longest copy file that a list within the capacity can give; a longer one is refused unread.
std::uint64_t largestCopyBytes(std::string_view programFolder);

// What a copy file holds.
struct CopyContent {
    std::optional<ListSource> source; // nothing when not recorded, as in a copy of the first format
    std::int64_t madeAtMs = 0;        // milliseconds since 1970; a first-format copy's time of change
    std::u16string text;
};

std::string recoveryCopyBytes(std::string_view programFolder, const std::optional<ListSource>& source, std::int64_t madeAtMs,
                              std::u16string_view text);
// The content of a copy file's bytes, or nothing when they are no copy of programFolder's list.
// fileTimeMs stands for the time of a first-format copy, which does not record it.
std::optional<CopyContent> readRecoveryCopyBytes(std::string_view bytes, std::string_view programFolder,
                                                 std::int64_t fileTimeMs);

// A name for a run's files that no other run, here or gone, has had: the process id and the time.
std::string freshRunName();

// Whether a copy was kept, and why not when the operating system said.
struct KeepOutcome {
    bool kept = false;
    std::u16string reason; // empty when kept, and when there is no state folder
    explicit operator bool() const { return kept; }
};

// The reason that a copy cannot be kept for errno value errnum: the operating system's words, and
// for EPERM that the state folder is not the user's own (see isPrivateFolder()).
std::u16string stateFolderErrorText(int errnum);

class RecoveryCopy {
public:
    // programFolder ends with "/"; stateFolder (by default the user's, see StateFolder.h) ends with
    // "/" or is "" when the user has none, and then nothing is kept. run names this run's copy among
    // the folder's; source is what the list was loaded from.
    // Without a source the copy says nothing of it, and a start offers it whatever the list file is.
    RecoveryCopy(std::string programFolder, std::string stateFolder, std::string run = freshRunName(),
                 std::optional<ListSource> source = std::nullopt);
    explicit RecoveryCopy(std::string programFolder);

    // Writes the copy of text atomically, as a file private to the user; whether it is on the disk.
    KeepOutcome keep(std::u16string_view text) const;
    // The text of this copy, or nothing.
    std::optional<std::u16string> left() const;
    // Removes the copy; where its folder forbids that, empties it, so it is no copy any more.
    void remove() const { removeFile(path_); }
    static void removeFile(const std::string& path);

    // Where the copy lives ("" without a state folder).
    const std::string& path() const { return path_; }
    const std::string& programFolder() const { return programFolder_; }

private:
    std::string programFolder_;
    std::string path_;
    std::optional<ListSource> source_;
};

// The name that every copy of programFolder's list begins with.
std::string copyNamePrefix(std::string_view programFolder);

} // namespace skribel
