#pragma once
// A list moved into the first quadrant, for pupils who know only x >= 0 and y >= 0: every point
// and circle moved by the same whole units, as near the origin as that goes, each number keeping
// its own digits. The worksheet and the tracer both move a list with this.

#include <cstdint>
#include <string>
#include <string_view>

namespace skribel {

struct WholeShift {
    std::int64_t x = 0, y = 0;
    friend bool operator==(const WholeShift&, const WholeShift&) = default;
};

// The list's text (lines separated by '\n', parsed with `separator`) moved by the least whole units
// that bring every point, and every circle whole, to x >= 0 and y >= 0; a list already there, or one
// with a failing line, stays as it is. Each point's and circle's line becomes "x;y" or "x;y;r" with
// its numbers' digits moved (2,5 and 3 give 5,5), the other lines stay. With `applied`, the move.
std::u16string movedToFirstQuadrant(std::u16string_view listText, char16_t separator, WholeShift* applied = nullptr);

// The decimal `digits` (an optional sign, digits with at most one `separator`, an optional exponent,
// blanks around) moved by a whole `by`, in the fewest digits that keep its own: "0,002877" and 3 give
// "3,002877". A text with an exponent gives the moved value's shortest digits.
std::u16string movedNumberText(std::u16string_view digits, std::int64_t by, char16_t separator);

} // namespace skribel
