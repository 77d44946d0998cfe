#pragma once
// The second half of Button1Click: the figures of the coordinate list in red over the plane.

#include "plot/Canvas.h"
#include "plot/CoordinateList.h"
#include "plot/CoordinatePlane.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace skribel {

// S(v): the product s * v formed in extended precision, rounded to the nearest integer (ties to
// even), then its low 32 bits; nothing when that integer lies outside the signed 64-bit range.
std::optional<std::int32_t> scaledValueIfInRange(std::int32_t s, double v);
// S(v), where an integer outside the signed 64-bit range throws Failure "Invalid floating point operation".
std::int32_t scaledValue(std::int32_t s, double v);

// Sets the pen red and draws the lines' figures in list order, up to the first failing line, at
// px = cx + S(x), py = cy - S(y): a point moves the pen or draws a segment to it, a circle is ellipse(px - rr, py - rr,
// px + rr, py + rr) with rr = S(r), which leaves the pen where it was. The first failure, of a scaled value or the
// list's own, throws after everything before it has been drawn; failingLine, when given, then holds
// the index (from 0) of the line that failed. The scaled values come from the list's
// scaledFigures(s), so a redraw that changes only the origin scales nothing again.
void drawCoordinateList(const CoordinateList& list, const PlaneValues& plane, Canvas& canvas,
                        std::size_t* failingLine = nullptr);

} // namespace skribel
