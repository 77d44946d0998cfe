#pragma once
// The fewest corners that keep the outlines' shapes, within a number of points for all of them
// together: Visvalingam's simplification, over every outline at once, so that the points go where the
// shapes need them.

#include "trace/PixelOutlines.h"

#include <cstddef>
#include <vector>

namespace skribel {

// Each outline (closed, at least three corners, its first corner not repeated) costs its corners and
// one more, the closing point, in a list. First every corner goes whose triangle with its two
// neighbours is smaller than keepArea (an outline keeps three corners at least); then, while the
// outlines cost more than pointBudget, the corner of the smallest such triangle goes, or a triangle
// smaller than every such corner's triangle goes whole. Triangles count the areas of corners removed
// before them (a corner never counts less than one removed before it). The outlines come back in their
// order, each with the indices of the corners it keeps in their order, empty when it went whole.
std::vector<std::vector<std::size_t>> simplifyOutlines(const std::vector<std::vector<OutlinePoint>>& outlines,
                                                        double keepArea, std::size_t pointBudget);

// The area inside a closed polygon, positive when its corners turn counter-clockwise.
double signedArea(const std::vector<OutlinePoint>& polygon);

} // namespace skribel
