#pragma once
// The outlines of a figure's shapes, as libpotrace traces them, in cells: x to the right and y upward
// from the mask's bottom-left corner, so that a cell (column c, row r from the top) is the square
// [c, c + 1] x [h - r - 1, h - r].

#include "trace/FigureMask.h"

#include <cstdint>
#include <vector>

namespace skribel {

struct OutlinePoint {
    double x, y;
    friend bool operator==(const OutlinePoint&, const OutlinePoint&) = default;
};

// A closed outline: its corners in order, the last joined back to the first (and not repeated).
// A hole's outline (the inside of an "O") is an outline like any other.
struct PixelOutline {
    std::vector<OutlinePoint> points;
    bool hole = false;
};

// Every outline of the mask's figure cells, each shape's outline before the outlines of its holes.
// Curves come as polygons fine enough that the simplification decides which corners a curve keeps.
// Specks of a cell or two are left out. Throws std::bad_alloc when the tracer runs out of memory.
std::vector<PixelOutline> maskOutlines(const FigureMask& mask);

} // namespace skribel
