#pragma once
// The picture's outlines on the coordinate plane: scaled to a width in units (the aspect kept), placed
// with the picture's centre near the origin, simplified within a number of points, every corner on a
// grid node.

#include "trace/PixelOutlines.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skribel {

// The nodes the corners go to: whole units, or halves.
enum class GridStep : std::uint8_t { Whole, Half };

// What the user asks of a trace, and the ranges the window and the renderer let them choose from.
struct GridFit {
    static constexpr std::size_t kFewestPoints = 4; // one triangle, closed
    static constexpr std::size_t kMostPoints = 100000;
    static constexpr std::int32_t kNarrowest = 2;
    static constexpr std::int32_t kWidest = 1000;

    std::size_t points = 60;  // in the whole list, each outline's closing point included
    std::int32_t width = 20;  // of the picture, in units
    GridStep step = GridStep::Whole;
};

// A node of the grid in steps: (x, y) stands for (x / perUnit, y / perUnit) units.
struct GridNode {
    std::int64_t x, y;
    friend bool operator==(const GridNode&, const GridNode&) = default;
};

struct GridOutlines {
    // Each closed, its first node not repeated, at least three nodes, no two neighbours equal and no
    // node on the straight line between its neighbours; it starts at its top node (the leftmost of
    // several).
    std::vector<std::vector<GridNode>> outlines;
    int perUnit = 1; // 1 for whole units, 10 for halves (a half is five steps)

    // The points of the list they make: each outline's nodes and its closing point.
    std::size_t pointCount() const;
};

// Where the picture stands on the plane: its bottom-left corner at (left, bottom) units, a whole node,
// and `unitsPerPixel` units for each pixel's side. The corner is (-(width div 2), -(height div 2)),
// height the picture's height in units rounded down, so that the picture's centre is the origin
// within half a unit and every coordinate a pupil reads off a small picture stays small.
struct PicturePlacement {
    std::int64_t left, bottom;
    double unitsPerPixel;
};
PicturePlacement placementOf(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t widthUnits);

// The outlines of a picture of imageWidth x imageHeight pixels (both above 0) as fit asks for them.
// Outlines whose area is smaller than one square of the nodes (a unit's, or a half's) are dropped, and
// so are those that snapping flattens; outlines are dropped whole, the smallest first, only where the
// point budget leaves no room for them.
GridOutlines gridOutlinesOf(const std::vector<PixelOutline>& outlines, std::int32_t imageWidth,
                            std::int32_t imageHeight, const GridFit& fit);

} // namespace skribel
