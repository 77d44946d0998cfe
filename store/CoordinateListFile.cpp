#include "store/CoordinateListFile.h"

#include "store/MemoBytes.h"
#include "store/TextCodec.h"
#include "text/Failure.h"

#include <algorithm>
#include <cerrno>

namespace skribel {

namespace {

std::u16string withCrLf(std::u16string_view memoText) {
    std::u16string text;
    text.reserve(memoText.size() + static_cast<size_t>(std::count(memoText.begin(), memoText.end(), u'\n')));
    for (const char16_t c : memoText) {
        if (c == u'\n') text += u'\r';
        text += c;
    }
    return text;
}

// Both statuses name the same file on the disk. A path whose stat failed (a dangling link) has no
// identity and matches nothing.
bool isSameFile(const FileStatus& a, const FileStatus& b) {
    const bool identified = a.device != 0 || a.inode != 0;
    return a.exists && b.exists && identified && a.device == b.device && a.inode == b.inode;
}

} // namespace

std::u16string decodeCoordinateList(std::string_view fileBytes) {
    const TextEncoding encoding = encodingByMark(fileBytes);
    std::u16string text = decodeText(withoutMark(fileBytes, encoding), encoding);
    turnLineBreaksIntoLineFeeds(text);
    return text;
}

std::string encodeCoordinateList(std::u16string_view memoText) {
    const std::u16string text = withCrLf(memoText);
    std::string bytes = encodeText(text, TextEncoding::Ansi);
    // Code-page bytes that begin like a byte-order mark ("яю" is FF FE, "юя" FE FF, "п»ї" EF BB BF)
    // would be read back in that encoding, and the whole list lost; UTF-8 with its mark reads back whole.
    if (encodingByMark(bytes) != TextEncoding::Ansi) {
        return std::string(markOf(TextEncoding::Utf8)) + encodeText(text, TextEncoding::Utf8);
    }
    return bytes;
}

// The text only shrinks, so it is done in place.
void turnLineBreaksIntoLineFeeds(std::u16string& text) {
    size_t out = 0;
    for (size_t in = 0; in < text.size(); ++in) {
        const char16_t c = text[in];
        if (c == u'\r') {
            text[out++] = u'\n';
            if (in + 1 < text.size() && text[in + 1] == u'\n') ++in;
        } else {
            text[out++] = c;
        }
    }
    text.resize(out);
}

std::string memoBytesWithin(std::string fileBytes, std::size_t capacity) {
    std::string memoBytes = memoBytesOfFile(std::move(fileBytes));
    // Every unit of the text takes a byte or more of the box's (CR LF two), so the bytes' count bounds
    // the text's length: only a text of more bytes than the capacity needs counting.
    if (memoBytes.size() > capacity && memoTextLength(memoBytes) > capacity)
        throw Failure(u"Text exceeds memo capacity");
    return memoBytes;
}

CoordinateListFile::CoordinateListFile(const FileSystem& disk, std::size_t capacity)
    : disk_(disk), capacity_(capacity) {}

std::u16string CoordinateListFile::load(const std::string& programFolder) {
    return loadFrom(programFolder + kCoordinateListFileName);
}

std::u16string CoordinateListFile::loadFrom(const std::string& path, WhenMissing whenMissing) {
    std::optional<std::string> bytes = readListFile(path, whenMissing);
    if (!bytes) return {};
    std::u16string text = decodeCoordinateList(*bytes);
    refuseBeyondCapacity(text.size());
    return text;
}

std::string CoordinateListFile::loadMemoBytes(const std::string& programFolder) {
    return loadMemoBytesFrom(programFolder + kCoordinateListFileName);
}

std::string CoordinateListFile::loadMemoBytesFrom(const std::string& path, WhenMissing whenMissing) {
    std::optional<std::string> bytes = readListFile(path, whenMissing);
    if (!bytes) return {};
    std::string memoBytes = memoBytesWithin(std::move(*bytes), capacity_);
    unreadFile_.reset(); // it fits
    return memoBytes;
}

std::optional<std::string> CoordinateListFile::readListFile(const std::string& path, WhenMissing whenMissing) {
    unreadFile_.reset();
    FileRead read = readFile(disk_, path);
    if (!read.found()) {
        if (whenMissing == WhenMissing::Empty) return std::nullopt;
        throw Failure(fileFailureText(u"Cannot open file", path, osErrorText(read.status.exists ? EISDIR : ENOENT)));
    }
    // Kept until the text is known to fit, so that a refused file is kept too.
    unreadFile_ = read.status;
    if (read.failure) throw *read.failure;
    return std::move(read.bytes);
}

void CoordinateListFile::refuseBeyondCapacity(std::size_t textLength) {
    if (textLength > capacity_) throw Failure(u"Text exceeds memo capacity");
    unreadFile_.reset();
}

void CoordinateListFile::save(std::u16string_view memoText) {
    // Resolved now: the current folder at the moment of writing decides the place.
    const std::string path = absolutePath(kCoordinateListFileName);
    if (unreadFile_ && isSameFile(*unreadFile_, disk_.status(path))) {
        // Replacing it would lose a list that was never shown; with nothing typed, nothing is lost.
        if (memoText.empty()) return;
        throw Failure(fileFailureText(u"Cannot create file", path, u"It could not be read at start and is kept"));
    }
    write(path, memoText);
}

void CoordinateListFile::saveAs(const std::string& path, std::u16string_view memoText) {
    write(absolutePath(path), memoText);
}

void CoordinateListFile::write(const std::string& path, std::u16string_view memoText) {
    try {
        disk_.replaceAtomically(path, encodeCoordinateList(memoText));
    } catch (const FileError& e) {
        if (e.step() == FileError::Step::Write) throw Failure(u"Stream write error");
        throw Failure(fileFailureText(u"Cannot create file", path, e.reason()));
    }
}

} // namespace skribel
