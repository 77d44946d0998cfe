#pragma once
// The outlines of a picture's dark shapes, as libpotrace traces them, in pixels: x to the right and y
// upward from the picture's bottom-left corner, so that a pixel (column c, row r from the top) is the
// square [c, c + 1] x [h - r - 1, h - r].

#include "trace/GreyImage.h"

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

// Every outline of the pixels that are dark at `threshold` (see isDark), each shape's outline before
// the outlines of its holes. Curves come as polygons fine enough that the simplification decides
// which corners a curve keeps. Specks of a pixel or two are left out. Throws std::bad_alloc when the
// tracer runs out of memory.
std::vector<PixelOutline> darkOutlines(const GreyImage& image, std::uint8_t threshold);

// Whether any pixel is dark at `threshold`.
bool hasDarkPixel(const GreyImage& image, std::uint8_t threshold);

} // namespace skribel
