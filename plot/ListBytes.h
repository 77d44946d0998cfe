#pragma once
// The bytes in which the list box keeps the list's text. The box's component stores bytes, not
// UTF-16, and the text must come back unit for unit, whatever it holds: NUL, U+00A0, U+2028, lone
// surrogates from a UTF-16 file. So the box holds generalised UTF-8 ("WTF-8"): every code point as
// UTF-8, a surrogate pair as the 4-byte form of its character, and a lone surrogate as the 3-byte
// form of its own code (ED A0 80 to ED BF BF), which UTF-8 leaves unused. That is one-to-one on UTF-16
// unit sequences, and the component shows valid characters as characters and each other byte as a
// byte. A line break in the list is CR LF in the box, as Enter inserts it; a lone CR or LF in the
// box is a line break too, as the component shows it.

#include "plot/Platform.h"

#include <bit>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#if SKRIBEL_SSE2
#include <emmintrin.h>
#endif

namespace skribel {

// The box's bytes for a list's text (lines separated by '\n'): each '\n' as CR LF, every other unit
// in generalised UTF-8. The text holds no CR (a list's text never does: its breaks are '\n').
std::string listBytesOf(std::u16string_view listText);

// The list's text for the box's bytes: each CR LF, lone CR and lone LF one '\n', generalised UTF-8
// decoded, and each byte that starts no sequence of it (a byte the user split off a lone surrogate's
// three) taken alone through windows-1251, as the list file reads such bytes. So
// listTextOf(listBytesOf(t)) == t for every text t without CR.
std::u16string listTextOf(std::string_view listBytes);

// Whether listTextOf(listBytes) == listText, without making that text: line by line.
bool holdsListText(std::string_view listBytes, std::u16string_view listText);

// listTextOf(listBytes).size(), without making the text.
std::size_t listTextLength(std::string_view listBytes);

// How listTextLength changes when the bytes [position, position + removed) of listBytes become
// `inserted`. It reads only the edit and the bytes up to the nearest ASCII byte on each side, so a
// box can keep its text's length up to date on every edit.
std::ptrdiff_t listTextLengthChange(std::string_view listBytes, std::size_t position, std::size_t removed,
                                    std::string_view inserted);

// Every unit of `units` in generalised UTF-8, line breaks as they stand: the box's bytes for a text
// that keeps its own breaks (a UTF-16 list file's).
std::string generalisedUtf8Of(std::u16string_view units);

// Appends to `out` the text of bytes that hold no line break (one line of the box), as listTextOf
// does, stopping once `out` holds at least `limit` units more than before.
void appendListLineText(std::string_view lineBytes, std::u16string& out, std::size_t limit);

// The text of a line of the box's bytes by its number (as forEachListLine counts them), each at most
// `limit` units: for the few lines that a message quotes. The lines' starts are found at the first
// call; the bytes must outlive the function.
std::function<std::u16string(std::size_t line)> listLineTextOf(std::string_view listBytes, std::size_t limit);

// The lines of the box's bytes in order, as the component counts them: one more than there are
// breaks (CR LF, lone CR, lone LF), so an empty text is one empty line and a final break is followed
// by an empty last line. Each line goes to `visit` as at most its first `limit` UTF-16 units: a line
// of ASCII bytes as those bytes (a std::string_view, a unit a byte), any other as its units (a
// std::u16string_view, valid during the call).
namespace list_lines {

// The end of the line that starts at `at`: its CR or LF, or `end`. `ascii` tells whether every byte
// before it is ASCII. Sixteen bytes a step with SSE2, as a line of a list is about that long.
inline const char* lineEnd(const char* at, const char* end, bool& ascii) {
    unsigned high = 0; // the bytes' top bits, a bit a lane
#if SKRIBEL_SSE2
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const auto breaks = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')))));
        const auto top = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (breaks != 0) {
            const unsigned lanesBefore = (breaks & (0u - breaks)) - 1;
            ascii = (high | (top & lanesBefore)) == 0;
            return at + std::countr_zero(breaks);
        }
        high |= top;
    }
#endif
    unsigned bits = 0;
    for (; at != end && *at != '\n' && *at != '\r'; ++at) bits |= static_cast<unsigned char>(*at);
    ascii = high == 0 && bits < 0x80;
    return at;
}

} // namespace list_lines

template <typename Visit>
void forEachListLine(std::string_view listBytes, std::size_t limit, Visit&& visit) {
    std::u16string units;
    const char* at = listBytes.data();
    const char* const end = at + listBytes.size();
    for (;;) {
        bool ascii;
        const char* const lineEnd = list_lines::lineEnd(at, end, ascii);
        const std::string_view line(at, static_cast<std::size_t>(lineEnd - at));
        if (ascii) {
            visit(line.substr(0, limit));
        } else {
            units.clear();
            appendListLineText(line, units, limit);
            if (units.size() > limit) units.resize(limit);
            visit(std::u16string_view(units));
        }
        if (lineEnd == end) return;
        at = lineEnd + (*lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n' ? 2 : 1);
    }
}

} // namespace skribel
