#pragma once
// The fewest corners that keep the outlines' shapes, within a number of points for all of them
// together: corners taken away one by one, the one that changes its outline least first (as in
// Visvalingam's simplification, measured by how far the outline strays), over every outline at once,
// so that the points go where the shapes need them.

#include "trace/PixelOutlines.h"

#include <cstddef>
#include <vector>

namespace skribel {

// A polyline to simplify: closed (at least three corners, its first not repeated), or open (at least
// two, its two ends kept).
struct Polyline {
    std::vector<OutlinePoint> points;
    bool closed = true;
};

// A closed polyline costs its corners and one more, the closing point, in a list; an open one its
// corners. A corner's removal costs how far the polyline's points between its two neighbours would
// then lie from the line between them, at most (never less than a removal before it cost). First
// every corner goes whose removal costs less than keepDeviation (a closed polyline keeps three corners
// at least, an open one its ends); then, while the polylines cost more than pointBudget, the cheapest
// corner goes, or a triangle goes whole when the square root of its area is less, or a single line
// when half its length is. The polylines come back in their order, each with the indices of the
// corners it keeps in their order, empty when it went whole.
std::vector<std::vector<std::size_t>> simplifyOutlines(const std::vector<Polyline>& polylines, double keepDeviation,
                                                        std::size_t pointBudget);

// The area inside a closed polygon, positive when its corners turn counter-clockwise.
double signedArea(const std::vector<OutlinePoint>& polygon);

} // namespace skribel
