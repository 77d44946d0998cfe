#pragma once
// What is wrong in the text of a line that the drawing cannot read, in the terms a pupil understands:
// which piece is no number and why, read from the line's text by the list's grammar.

#include <cstdint>
#include <string>
#include <string_view>

namespace skribel {

enum class LineFault : std::uint8_t {
    NotANumber,        // a piece that is no number: "(−2"
    FullStopForComma,  // a number with "." where the list's separator is ","
    CommaForFullStop,  // and the other way round
    MissingNumber,     // an empty piece: ";5", "3;"
    TrailingSemicolon, // a point with a ";" after it: "3;5;"
    TooLarge,          // a number beyond the doubles
    TooLargeToDraw,    // numbers that convert, but too large to be drawn at the scale
};

struct LineFaultFound {
    LineFault fault;
    std::u16string piece; // the failing piece as the line has it, or the trimmed line
};

// The fault of `line`, a line that fails to convert with `separator` (unscalable: one that converts
// but cannot be scaled).
LineFaultFound lineFaultOf(std::u16string_view line, char16_t separator, bool unscalable);

} // namespace skribel
