#pragma once
// The fewest corners that keep the outlines' shapes, within a number of points for all of them
// together: corners taken away one by one, the one that changes its outline least first (as in
// Visvalingam's simplification, measured by how far the outline strays), over every outline at once,
// so that the points go where the shapes need them.

#include "trace/PixelOutlines.h"

#include <cstddef>
#include <vector>

namespace skribel {

// Each outline (closed, at least three corners, its first corner not repeated) costs its corners and
// one more, the closing point, in a list. A corner's removal costs how far the outline's points
// between its two neighbours would then lie from the line between them, at most (never less than a
// removal before it cost). First every corner goes whose removal costs less than keepDeviation (an
// outline keeps three corners at least); then, while the outlines cost more than pointBudget, the
// cheapest corner goes, or a triangle goes whole when the square root of its area is less. The
// outlines come back in their order, each with the indices of the corners it keeps in their order,
// empty when it went whole.
std::vector<std::vector<std::size_t>> simplifyOutlines(const std::vector<std::vector<OutlinePoint>>& outlines,
                                                        double keepDeviation, std::size_t pointBudget);

// The area inside a closed polygon, positive when its corners turn counter-clockwise.
double signedArea(const std::vector<OutlinePoint>& polygon);

} // namespace skribel
