#pragma once
// What one line of the coordinate list is, read from its text alone: the parse of a line, which
// depends on nothing but the line and the list's decimal separator.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace skribel {

// Each line is trimmed of characters of code 32 or less at both ends; empty lifts the pen, no ";" is
// ignored, one ";" is a point x;y, more is a circle x;y;r (r takes the rest, ";" included). Each
// piece goes through ParseDecimalText and is narrowed to a double before the next one; a line whose
// piece fails is a failing line. Only the first ListLines::kLineLimit units of a line are read.
enum class LineKind : std::uint8_t { PenLift, Ignored, Point, Circle, Failing };

// The number of values a line of `kind` has: x and y of a point, x, y and r of a circle.
constexpr std::size_t valuesOf(LineKind kind) { return kind == LineKind::Circle ? 3 : kind == LineKind::Point ? 2 : 0; }

// The line as the list reads it: without characters of code 32 or less at either end.
std::u16string_view trimmedListLine(std::u16string_view line);

// The kind of `line`, with its values in `values`. A line of bytes is a line of ASCII characters.
LineKind parseListLine(std::u16string_view line, char16_t separator, double (&values)[3]);
LineKind parseListLine(std::string_view asciiLine, char16_t separator, double (&values)[3]);

// The message of a failing line: the Failure of its first failing piece.
std::u16string failureOfListLine(std::u16string_view line, char16_t separator);

} // namespace skribel
