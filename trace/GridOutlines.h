#pragma once
// The figure's outlines and centre lines on the coordinate plane: scaled to a width in units (the
// aspect kept), placed with the figure's centre near the origin, simplified within a number of points,
// every corner on a grid node.

#include "trace/PixelOutlines.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skribel {

// The nodes the corners go to: whole units, or halves.
enum class GridStep : std::uint8_t { Whole, Half };

// How thin parts are traced: by the centre line where they are about a square across or less and by
// the outline elsewhere, every part by its outline, or every part by its centre line.
enum class LineChoice : std::uint8_t { Auto, Outline, Centre };

// What the user asks of a trace, and the ranges the window and the renderer let them choose from.
struct GridFit {
    static constexpr std::size_t kFewestPoints = 4; // one triangle, closed
    static constexpr std::size_t kMostPoints = 100000;
    static constexpr std::int32_t kNarrowest = 2;
    static constexpr std::int32_t kWidest = 1000;
    static constexpr std::int32_t kTallest = 1000; // the height that a width may give, in units

    constexpr GridFit(std::size_t points = 60, std::int32_t width = 20, GridStep step = GridStep::Whole,
                      LineChoice lines = LineChoice::Auto)
        : points(points), width(width), step(step), lines(lines) {}

    std::size_t points = 60;  // in the whole list, each figure's closing point and pen lift included
    std::int32_t width = 20;  // of the figure, in units
    GridStep step = GridStep::Whole;
    LineChoice lines = LineChoice::Auto;
};

// The widest width (up to kWidest) at which a figure of boxWidth x boxHeight pixels is kTallest units
// high at most; below kNarrowest when even the narrowest is taller.
std::int32_t widestWidthFor(std::int32_t boxWidth, std::int32_t boxHeight);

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
    // The centre lines of thin parts, each an open polyline of two nodes at least, no two neighbours
    // equal and no node on the straight line between its neighbours; a closed one (a ring drawn with
    // a pen) ends at its first node.
    std::vector<std::vector<GridNode>> strokes;
    int perUnit = 1; // 1 for whole units, 10 for halves (a half is five steps)

    bool empty() const { return outlines.empty() && strokes.empty(); }
    // The points of the list they make: each outline's nodes and its closing point, each stroke's nodes.
    std::size_t pointCount() const;
};

// Where the figure's box of pixels stands on the plane: its bottom-left corner at (left, bottom) units,
// a whole node, and `unitsPerPixel` units for each pixel's side. The corner is (-(width div 2),
// -(height div 2)), height the box's height in units rounded down, so that the figure's centre is the
// origin within half a unit and every coordinate a pupil reads off a small picture stays small.
struct PicturePlacement {
    std::int64_t left, bottom;
    double unitsPerPixel;
};
PicturePlacement placementOf(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t widthUnits);

// A thin part's centre line, in the same pixels as the outlines: an open polyline, or a closed one
// (its first point not repeated) where the part is a ring.
struct PixelStroke {
    std::vector<OutlinePoint> points;
    bool closed = false;
};

// The outlines and strokes of a figure's box of imageWidth x imageHeight pixels (both above 0) as fit
// asks for them. An outline whose area is smaller than one square of the nodes (a unit's, or a half's)
// or that is narrower than a square is dropped, as is one that snapping flattens or that repeats
// another; a line that runs straight along an axis in the picture runs so in the list. Corners are
// kept as the point budget allows, those that change their outline most first; outlines are dropped
// whole, the smallest first, only where the budget leaves no room for them. Strokes shorter than a
// step are dropped.
GridOutlines gridOutlinesOf(const std::vector<PixelOutline>& outlines, const std::vector<PixelStroke>& strokes,
                            std::int32_t imageWidth, std::int32_t imageHeight, const GridFit& fit);

} // namespace skribel
