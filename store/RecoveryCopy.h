#pragma once
// The recovery copy of the list's unsaved text: kept in the user's state folder, one per program
// folder, so that a run which ends without its normal close (killed, crashed, its display gone, the
// power cut) loses nothing typed. It is never beside the list: "koord.txt" is still read and written
// only at the start and at the end of a run.
//
// The copy holds the program folder's bytes, a NUL, and the text as UTF-16 little-endian units, so
// every unit comes back exactly (a lone surrogate or a NUL as well), and a copy whose name a
// different folder shares is not taken for this folder's.

#include <optional>
#include <string>
#include <string_view>

namespace skribel {

class RecoveryCopy {
public:
    // programFolder ends with "/"; stateFolder (by default the user's, see StateFolder.h) ends with
    // "/" or is "" when the user has none, and then nothing is kept.
    explicit RecoveryCopy(std::string programFolder, std::string stateFolder);
    explicit RecoveryCopy(std::string programFolder);

    // Writes the copy of text atomically, as a file private to the user; whether it is on the disk.
    bool keep(std::u16string_view text) const;
    // The text of the copy that stands for this program folder, or nothing.
    std::optional<std::u16string> left() const;
    void remove() const;

    // Where the copy lives ("" without a state folder).
    const std::string& path() const { return path_; }

private:
    std::string programFolder_;
    std::string path_;
};

} // namespace skribel
