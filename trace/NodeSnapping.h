#pragma once
// The corners of a simplified outline moved onto grid nodes: each to a node near it, chosen so that
// the outline through the nodes keeps close to the traced one.

#include "trace/PixelOutlines.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skribel {

// A node of the grid in steps of `stepUnits`: (x, y) stands for (x stepUnits, y stepUnits) units.
struct StepNode {
    std::int64_t x, y;
    friend bool operator==(const StepNode&, const StepNode&) = default;
};

// The nodes for the corners corners[k] of the closed polyline `dense` (indices in increasing order,
// at least three; dense's points no further apart than a fraction of a step, so that they sample its
// length evenly). Each corner starts at its nearest node; then, in a few rounds, each moves to the one
// of the nine nodes around it that brings the two lines beside it closest to the points of dense they
// stand for (the least sum of distances, which weighs the area between them).
std::vector<StepNode> snappedCorners(const std::vector<OutlinePoint>& dense, const std::vector<std::size_t>& corners,
                                     double stepUnits);

// dense with points put into each of its lines (the closing one too) so that none is longer than
// `spacing`.
std::vector<OutlinePoint> evenlySampled(const std::vector<OutlinePoint>& outline, double spacing);

} // namespace skribel
