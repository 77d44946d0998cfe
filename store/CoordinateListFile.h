#pragma once
// The coordinate list's file "koord.txt": read once at start from the program's folder, written once
// at the end of the run to the current folder. The codec works on memory; CoordinateListFile wraps
// the disk around it.

#include "store/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skribel {

// The largest text, in UTF-16 units, that the list's text box takes: 2^26, which holds four million
// lines of up to 15 characters each, while the box still loads, scrolls and edits without stalling.
inline constexpr std::size_t kMemoCapacity = std::size_t{1} << 26;

// The longest list file whose text can fit in capacity units: no unit takes more than four of its
// bytes (CR LF in UTF-16, one '\n'), and the longest byte-order mark is three (UTF-8's). A longer
// file is refused by its size, unread.
constexpr std::uint64_t listFileSizeBound(std::size_t capacity) { return 4 * std::uint64_t{capacity} + 3; }

// The file's name, resolved against the program's folder when read and the current folder when written.
inline constexpr char kCoordinateListFileName[] = "koord.txt";

// Each CR LF, lone CR and lone LF of text becomes one '\n', as the list file's decoding and a paste
// into the list box read them.
void turnLineBreaksIntoLineFeeds(std::u16string& text);

// The text box's text for a file's bytes: the encoding chosen by the mark (the mark skipped), and each
// CR LF, lone CR and lone LF one '\n', so LF CR is two. Every byte gives text; NUL is kept.
std::u16string decodeCoordinateList(std::string_view fileBytes);
// The list box's bytes for a list file's bytes (see plot/ListBytes.h), decoded once: the encoding
// chosen by the mark as decodeCoordinateList chooses it, and its line breaks kept as they stand (the
// box reads CR LF, CR and LF alike). An ASCII file is its own box bytes (only a UTF-8 mark taken
// off), without a copy. Always listTextOf(listBytesOfFile(f)) == decodeCoordinateList(f).
std::string listBytesOfFile(std::string fileBytes);
// Throws Failure "Text exceeds memo capacity": a text longer than the list box takes.
[[noreturn]] void refuseBeyondCapacity();
// listBytesOfFile, throwing "Text exceeds memo capacity" when their text is longer than `capacity`
// units.
std::string listBytesWithin(std::string fileBytes, std::size_t capacity);

// The file's bytes for the text box's text: each '\n' as CR LF, in windows-1251 without a mark (look-alike
// or '?' for what it lacks), no line break added; an empty text gives no bytes. Only a text whose
// windows-1251 bytes would begin like a byte-order mark, and so be misread, goes out in UTF-8 with its mark.
std::string encodeCoordinateList(std::u16string_view listText);

class CoordinateListFile {
public:
    // capacity: the largest text that load accepts, in UTF-16 units.
    explicit CoordinateListFile(const FileSystem& disk = FileSystem::real(), std::size_t capacity = kMemoCapacity);

    // FormCreate: the text of programFolder + "koord.txt" (programFolder ends with "/"); empty when
    // nothing or a folder stands there. Throws Failure "Cannot open file "<path>". <reason>" when it
    // cannot be read, and "Text exceeds memo capacity" when its text is longer than the capacity
    // (at once, unread, when the file is longer than listFileSizeBound). Whatever way a load fails,
    // out of memory too, the file it could not load is kept from save().
    std::u16string load(const std::string& programFolder);
    // The same for the list file at path, for tools that name the file themselves. Unlike the
    // window's list, which starts empty without koord.txt, a file named on a command line must be
    // there: with WhenMissing::Fails nothing or a folder at path throws "Cannot open file "<path>".
    // <reason>".
    enum class WhenMissing { Empty, Fails };
    std::u16string loadFrom(const std::string& path, WhenMissing whenMissing = WhenMissing::Empty);
    // load() and loadFrom() as the list box's bytes (see plot/ListBytes.h), decoded once and without a
    // UTF-16 copy.
    std::string loadListBytes(const std::string& programFolder);
    std::string loadListBytesFrom(const std::string& path, WhenMissing whenMissing = WhenMissing::Empty);

    // FormDestroy: makes "koord.txt" in the current folder (through a link, its target) hold listText's
    // bytes by the disk layer's save, so the old file stays whole when it fails. Throws Failure "Cannot create file
    // "<path>". <reason>" or "Stream write error". After a failed load it leaves the file it could not load as it is:
    // silently when listText is empty (nothing is lost), otherwise with a "Cannot create file" failure.
    void save(std::u16string_view listText);
    // Writes listText to the list file at path as save() writes "koord.txt" (relative to the current
    // folder), with the same failures.
    void saveAs(const std::string& path, std::u16string_view listText);

private:
    // Runs load, the loading of the file at path. When it fails, in whatever way, what stands at path
    // is noted as the file that could not be loaded.
    template <typename Load>
    auto noteFailedLoad(const std::string& path, Load load) -> decltype(load());
    // The bytes of the file at path, or nothing when no file stands there (as whenMissing says);
    // throws the open failure, and "Text exceeds memo capacity" for a file beyond the size bound.
    std::optional<std::string> readListFile(const std::string& path, WhenMissing whenMissing);
    // Writes the list's bytes to the absolute path by the disk layer's save; throws its failures.
    void write(const std::string& path, std::u16string_view listText);

    const FileSystem& disk_;
    std::size_t capacity_;
    std::optional<FileStatus> unreadFile_; // what stood at the read place when its load failed
};

} // namespace skribel
