#include "store/MemoBytes.h"

#include "plot/MemoLines.h"
#include "plot/NumberText.h"
#include "store/TextCodec.h"
#include "text/Utf8.h"
#include "text/Windows1251.h"

#include <algorithm>
#include <cassert>
#include <future>

#include <emmintrin.h>

namespace skribel {

namespace {

// Decodes one sequence (or one stray byte) at the start of bytes onto out; returns the bytes used.
std::size_t appendOne(std::string_view bytes, std::u16string& out) {
    char32_t c;
    const std::size_t length = utf8SequenceLength(bytes, c, true);
    if (length == 0) {
        out += windows1251ToUnicode(static_cast<unsigned char>(bytes[0]));
        return 1;
    }
    appendUtf16(out, c);
    return length;
}

} // namespace

namespace {

// Every unit in generalised UTF-8; '\n' as CR LF when lineFeedAsCrLf, else as it stands.
std::string boxBytesOfUnits(std::u16string_view text, bool lineFeedAsCrLf) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == u'\n' && lineFeedAsCrLf) {
            out += "\r\n";
            continue;
        }
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        appendUtf8(out, c); // a lone surrogate as the 3-byte form of its code
    }
    return out;
}

} // namespace

std::string memoBytesOf(std::u16string_view memoText) {
    assert(memoText.find(u'\r') == std::u16string_view::npos);
    return boxBytesOfUnits(memoText, true);
}

void appendMemoLineText(std::string_view lineBytes, std::u16string& out, std::size_t limit) {
    const std::size_t end = out.size() + limit;
    std::size_t i = 0;
    while (i < lineBytes.size() && out.size() < end) {
        // A run of ASCII bytes, a unit each, is widened at once.
        const std::size_t runEnd = std::min(lineBytes.size(), i + (end - out.size()));
        std::size_t run = i;
        while (run < runEnd && static_cast<unsigned char>(lineBytes[run]) < 0x80) ++run;
        if (run > i) {
            out.append(lineBytes.begin() + static_cast<std::ptrdiff_t>(i),
                       lineBytes.begin() + static_cast<std::ptrdiff_t>(run));
            i = run;
        } else {
            i += appendOne(lineBytes.substr(i), out);
        }
    }
}

std::u16string memoTextOf(std::string_view memoBytes) {
    std::u16string out;
    out.reserve(memoBytes.size());
    for (std::size_t i = 0; i < memoBytes.size();) {
        const auto b = static_cast<unsigned char>(memoBytes[i]);
        if (b == '\r') {
            out += u'\n';
            i += i + 1 < memoBytes.size() && memoBytes[i + 1] == '\n' ? 2 : 1;
        } else if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
        } else {
            i += appendOne(memoBytes.substr(i), out);
        }
    }
    return out;
}

std::size_t memoTextLength(std::string_view memoBytes) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < memoBytes.size(); ++length) {
        const auto b = static_cast<unsigned char>(memoBytes[i]);
        if (b < 0x80) {
            i += b == '\r' && i + 1 < memoBytes.size() && memoBytes[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        char32_t c;
        const std::size_t sequence = utf8SequenceLength(memoBytes.substr(i), c, true);
        if (sequence == 4) ++length; // a pair of surrogates
        i += sequence == 0 ? 1 : sequence;
    }
    return length;
}

namespace {

// Whether the box's bytes are read alike before `position` and from it on, whatever stands around:
// at the start, and after an ASCII byte other than CR (which could join the LF after it).
bool readsApartAt(std::string_view memoBytes, std::size_t position) {
    if (position == 0) return true;
    const auto b = static_cast<unsigned char>(memoBytes[position - 1]);
    return b < 0x80 && b != '\r';
}

} // namespace

std::ptrdiff_t memoTextLengthChange(std::string_view memoBytes, std::size_t position, std::size_t removed,
                                    std::string_view inserted) {
    assert(position + removed <= memoBytes.size());
    // Only the bytes between the nearest such places around the edit can be read differently.
    std::size_t start = position;
    while (!readsApartAt(memoBytes, start)) --start;
    std::size_t end = position + removed;
    while (end < memoBytes.size() && (end == position + removed || !readsApartAt(memoBytes, end))) ++end;
    std::string after(memoBytes.substr(start, position - start));
    after += inserted;
    after += memoBytes.substr(position + removed, end - position - removed);
    return static_cast<std::ptrdiff_t>(memoTextLength(after)) -
           static_cast<std::ptrdiff_t>(memoTextLength(memoBytes.substr(start, end - start)));
}

namespace {

// The file's bytes after the mark, when they are all ASCII, are the box's bytes as they stand.
bool isAscii(std::string_view bytes) {
    // Sixteen bytes a step: a list file is read whole at the start, megabytes of it.
    __m128i any = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= bytes.size(); i += 16)
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i)));
    unsigned char rest = 0;
    for (; i < bytes.size(); ++i) rest |= static_cast<unsigned char>(bytes[i]);
    return _mm_movemask_epi8(any) == 0 && rest < 0x80;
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

std::string memoBytesOfFile(std::string fileBytes) {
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
    return boxBytesOfUnits(text, false);
}

CoordinateList parseMemoBytes(std::string_view memoBytes) { return parseMemoBytes(memoBytes, DecimalSeparator); }

namespace {

// From this many bytes on, a text is parsed in two halves at once, on two cores.
constexpr std::size_t kBytesForTwoCores = std::size_t{1} << 20;

void parseLines(std::string_view memoBytes, CoordinateList& list, LineBreaksAndSemicolons room) {
    list.reserve(room.breaks + 1, room.semicolons);
    forEachMemoLine(memoBytes, MemoLines::kLineLimit, [&list](auto line) { list.appendLine(line); });
}

CoordinateList parseOnOneCore(std::string_view memoBytes, char16_t decimalSeparator) {
    CoordinateList list(decimalSeparator);
    parseLines(memoBytes, list, countLineBreaksAndSemicolons(memoBytes));
    return list;
}

} // namespace

CoordinateList parseMemoBytes(std::string_view memoBytes, char16_t decimalSeparator) {
    // Cut at the first line feed from the middle on: the lines before its break and those after it
    // are the text's lines, and neither half has a line that the other has a part of.
    const std::size_t lineFeed =
        memoBytes.size() >= kBytesForTwoCores ? memoBytes.find('\n', memoBytes.size() / 2) : memoBytes.npos;
    if (lineFeed == memoBytes.npos) return parseOnOneCore(memoBytes, decimalSeparator);
    const std::size_t breakStart = lineFeed > 0 && memoBytes[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
    const std::string_view first = memoBytes.substr(0, breakStart);
    const std::string_view rest = memoBytes.substr(lineFeed + 1);
    // Both halves write their values straight into the whole list's: the first half's from slot 0 on,
    // the later half's after as many slots as the first half can fill, two a semicolon. Each half
    // counts its own breaks and semicolons, and the later one waits for its first slot.
    CoordinateList::Values values; // outlives the later half's thread, which `later` waits for
    std::promise<LineBreaksAndSemicolons> laterCount;
    std::future<LineBreaksAndSemicolons> laterCounted = laterCount.get_future();
    std::promise<std::size_t> laterSlot;
    std::future<CoordinateList> later =
        std::async(std::launch::async, [rest, decimalSeparator, &values, laterCount = std::move(laterCount),
                                        laterSlotKnown = laterSlot.get_future()]() mutable {
            const LineBreaksAndSemicolons count = countLineBreaksAndSemicolons(rest);
            laterCount.set_value(count);
            const std::size_t firstSlot = laterSlotKnown.get();
            CoordinateList part(decimalSeparator, values, firstSlot, firstSlot + 2 * count.semicolons);
            parseLines(rest, part, count);
            return part;
        });
    const LineBreaksAndSemicolons firstCount = countLineBreaksAndSemicolons(first);
    LineBreaksAndSemicolons restCount;
    const std::size_t firstRoom = 2 * firstCount.semicolons;
    try {
        restCount = laterCounted.get();
        values = CoordinateList::valuesForParts(firstRoom + 2 * restCount.semicolons);
    } catch (...) {
        laterSlot.set_exception(std::current_exception()); // else the later half would wait for ever
        throw;
    }
    laterSlot.set_value(firstRoom);
    // Room for the lines of the whole list (the cut's break is one of its breaks), so that the later
    // half's lines join them without a copy of the first half's.
    CoordinateList firstPart(decimalSeparator, values, 0, firstRoom);
    parseLines(first, firstPart,
               {firstCount.breaks + 1 + restCount.breaks, firstCount.semicolons + restCount.semicolons});
    CoordinateList laterPart = later.get();
    return CoordinateList::joinParts(std::move(firstPart), std::move(laterPart), std::move(values));
}

} // namespace skribel
