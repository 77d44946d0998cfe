#include "plot/ListLine.h"

#include "plot/ListLines.h"
#include "plot/NumberText.h"
#include "text/Failure.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <type_traits>

namespace skribel {

namespace {

template <typename Char>
std::basic_string_view<Char> trimmed(std::basic_string_view<Char> line) {
    while (!line.empty() && line.front() <= Char(' ')) line.remove_prefix(1);
    while (!line.empty() && line.back() <= Char(' ')) line.remove_suffix(1);
    return line;
}

// A loop, not find(): for bytes that would be a call of memchr, which costs more than a short line.
template <typename Char>
std::size_t semicolonIn(std::basic_string_view<Char> text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == Char(';')) return i;
    return text.npos;
}

// A piece's value as a double; a value that converts but lies beyond the double range fails here.
template <typename Char>
double pieceValue(std::basic_string_view<Char> piece, char16_t separator) {
    const double value = static_cast<double>(ParseDecimalText(piece, separator));
    if (std::isinf(value)) throw Failure(u"Floating point overflow");
    return value;
}

// A point's or a circle's line of plain decimals and ";" alone, nothing around them: its kind, with
// x, y and r in values, as the full reading gives them; nullopt for any other line. Such a line is
// at most 59 bytes long, never one that the line limit cuts.
std::optional<LineKind> plainLine(std::string_view line, char16_t separator, double* values) {
    std::size_t at = 0;
    for (int piece = 0; piece < 3; ++piece) {
        const std::size_t read = readPlainDecimal(line.substr(at), separator, values[piece]);
        if (read == 0) return std::nullopt;
        at += read;
        if (at == line.size()) {
            if (piece == 0) return std::nullopt;
            return piece == 1 ? LineKind::Point : LineKind::Circle;
        }
        if (line[at] != ';') return std::nullopt;
        ++at;
    }
    return std::nullopt;
}

// The kind of a line, with x, y and r in values; throws the Failure of its first failing piece.
template <typename Char>
LineKind parseLine(std::basic_string_view<Char> line, char16_t separator, double* values) {
    if constexpr (std::is_same_v<Char, char>) {
        if (!line.empty() && isPlainSeparator(separator)) // empty lines are many in some lists
            if (const std::optional<LineKind> kind = plainLine(line, separator, values)) return *kind;
    }
    line = trimmed(line.substr(0, std::min(line.size(), ListLines::kLineLimit)));
    if (line.empty()) return LineKind::PenLift;
    const std::size_t firstSemicolon = semicolonIn(line);
    if (firstSemicolon == line.npos) return LineKind::Ignored;
    const std::basic_string_view<Char> a = line.substr(0, firstSemicolon);
    const std::basic_string_view<Char> rest = line.substr(firstSemicolon + 1);
    const std::size_t secondSemicolon = semicolonIn(rest);
    if (secondSemicolon == rest.npos) {
        values[0] = pieceValue(a, separator);
        values[1] = pieceValue(rest, separator);
        return LineKind::Point;
    }
    values[0] = pieceValue(a, separator);
    values[1] = pieceValue(rest.substr(0, secondSemicolon), separator);
    values[2] = pieceValue(rest.substr(secondSemicolon + 1), separator);
    return LineKind::Circle;
}


template <typename Char>
LineKind kindOf(std::basic_string_view<Char> line, char16_t separator, double* values) {
    try {
        return parseLine(line, separator, values);
    } catch (const Failure&) {
        return LineKind::Failing;
    }
}

} // namespace

std::u16string_view trimmedListLine(std::u16string_view line) { return trimmed(line); }

LineKind parseListLine(std::u16string_view line, char16_t separator, double (&values)[3]) {
    return kindOf(line, separator, values);
}

LineKind parseListLine(std::string_view asciiLine, char16_t separator, double (&values)[3]) {
    return kindOf(asciiLine, separator, values);
}

std::u16string failureOfListLine(std::u16string_view line, char16_t separator) {
    double values[3];
    try {
        parseLine(line, separator, values);
    } catch (const Failure& failure) {
        return failure.message();
    }
    assert(false && "the line is a failing one");
    return {};
}

} // namespace skribel
