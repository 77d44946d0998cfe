#include "store/CoordinateListFile.h"

#include "plot/ListBytes.h"
#include "plot/Platform.h"
#include "store/TextCodec.h"
#include "text/Failure.h"
#include "text/Utf8.h"
#include "text/Windows1251.h"

#include <algorithm>
#include <cerrno>

#if SKRIBEL_SSE2
#include <emmintrin.h>
#endif

namespace skribel {

namespace {

std::u16string withCrLf(std::u16string_view listText) {
    std::u16string text;
    text.reserve(listText.size() + static_cast<size_t>(std::count(listText.begin(), listText.end(), u'\n')));
    for (const char16_t c : listText) {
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

// The file's bytes after the mark, when they are all ASCII, are the box's bytes as they stand.
bool isAscii(std::string_view bytes) {
    std::size_t i = 0;
#if SKRIBEL_SSE2
    // Sixteen bytes a step: a list file is read whole at the start, megabytes of it.
    __m128i any = _mm_setzero_si128();
    for (; i + 16 <= bytes.size(); i += 16)
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i)));
    const bool blocksAscii = _mm_movemask_epi8(any) == 0;
#else
    const bool blocksAscii = true;
#endif
    unsigned char rest = 0;
    for (; i < bytes.size(); ++i) rest |= static_cast<unsigned char>(bytes[i]);
    return blocksAscii && rest < 0x80;
}

std::string boxBytesOfAnsi(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes) appendUtf8(out, windows1251ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

std::string boxBytesOfUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c;
        if (const std::size_t length = utf8SequenceLength(bytes.substr(i), c)) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            appendUtf8(out, windows1251ToUnicode(static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return out;
}

} // namespace

std::u16string decodeCoordinateList(std::string_view fileBytes) {
    const TextEncoding encoding = encodingByMark(fileBytes);
    std::u16string text = decodeText(withoutMark(fileBytes, encoding), encoding);
    turnLineBreaksIntoLineFeeds(text);
    return text;
}

std::string encodeCoordinateList(std::u16string_view listText) {
    const std::u16string text = withCrLf(listText);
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

std::string listBytesOfFile(std::string fileBytes) {
    const TextEncoding encoding = encodingByMark(fileBytes);
    const std::size_t mark = markOf(encoding).size();
    const std::string_view content = withoutMark(fileBytes, encoding);
    if ((encoding == TextEncoding::Ansi || encoding == TextEncoding::Utf8) && isAscii(content)) {
        fileBytes.erase(0, mark);
        return fileBytes;
    }
    if (encoding == TextEncoding::Ansi) return boxBytesOfAnsi(content);
    if (encoding == TextEncoding::Utf8) return boxBytesOfUtf8(content);
    // UTF-16 is rare for a list; its units go the one way that keeps lone surrogates.
    std::u16string text = decodeText(content, encoding);
    std::string().swap(fileBytes);
    return generalisedUtf8Of(text);
}

void refuseBeyondCapacity() { throw Failure(u"Text exceeds memo capacity"); }

std::string listBytesWithin(std::string fileBytes, std::size_t capacity) {
    std::string listBytes = listBytesOfFile(std::move(fileBytes));
    // Every unit of the text takes a byte or more of the box's (CR LF two), so the bytes' count bounds
    // the text's length: only a text of more bytes than the capacity needs counting.
    if (listBytes.size() > capacity && listTextLength(listBytes) > capacity) refuseBeyondCapacity();
    return listBytes;
}

CoordinateListFile::CoordinateListFile(const FileSystem& disk, std::size_t capacity)
    : disk_(disk), capacity_(capacity) {}

template <typename Load>
auto CoordinateListFile::noteFailedLoad(const std::string& path, Load load) -> decltype(load()) {
    unreadFile_.reset();
    try {
        return load();
    } catch (...) {
        // Not only the file's own failures: a list too long for memory is as unseen as an unreadable one.
        const FileStatus status = disk_.status(path);
        if (status.exists && !status.directory) unreadFile_ = status;
        throw;
    }
}

std::u16string CoordinateListFile::load(const std::string& programFolder) {
    return loadFrom(programFolder + kCoordinateListFileName);
}

std::u16string CoordinateListFile::loadFrom(const std::string& path, WhenMissing whenMissing) {
    return noteFailedLoad(path, [&] {
        std::optional<std::string> bytes = readListFile(path, whenMissing);
        if (!bytes) return std::u16string();
        std::u16string text = decodeCoordinateList(*bytes);
        if (text.size() > capacity_) refuseBeyondCapacity();
        return text;
    });
}

std::string CoordinateListFile::loadListBytes(const std::string& programFolder) {
    return loadListBytesFrom(programFolder + kCoordinateListFileName);
}

std::string CoordinateListFile::loadListBytesFrom(const std::string& path, WhenMissing whenMissing) {
    return noteFailedLoad(path, [&] {
        std::optional<std::string> bytes = readListFile(path, whenMissing);
        return bytes ? listBytesWithin(std::move(*bytes), capacity_) : std::string();
    });
}

std::optional<std::string> CoordinateListFile::readListFile(const std::string& path, WhenMissing whenMissing) {
    FileRead read = readFile(disk_, path, listFileSizeBound(capacity_));
    if (!read.found()) {
        if (whenMissing == WhenMissing::Empty) return std::nullopt;
        throw Failure(fileFailureText(u"Cannot open file", path, osErrorText(read.status.exists ? EISDIR : ENOENT)));
    }
    if (read.failure) throw *read.failure;
    if (read.beyondBound) refuseBeyondCapacity();
    return std::move(read.bytes);
}

void CoordinateListFile::save(std::u16string_view listText) {
    // Resolved now: the current folder at the moment of writing decides the place.
    const std::string path = absolutePath(kCoordinateListFileName);
    if (unreadFile_ && isSameFile(*unreadFile_, disk_.status(path))) {
        // Replacing it would lose a list that was never shown; with nothing typed, nothing is lost.
        if (listText.empty()) return;
        throw Failure(fileFailureText(u"Cannot create file", path, u"It could not be read at start and is kept"));
    }
    write(path, listText);
}

void CoordinateListFile::saveAs(const std::string& path, std::u16string_view listText) {
    write(absolutePath(path), listText);
}

void CoordinateListFile::write(const std::string& path, std::u16string_view listText) {
    try {
        disk_.replaceAtomically(path, encodeCoordinateList(listText));
    } catch (const FileError& e) {
        if (e.step() == FileError::Step::Write) throw Failure(u"Stream write error");
        throw Failure(fileFailureText(u"Cannot create file", path, e.reason()));
    }
}

} // namespace skribel
