#pragma once
// The thin parts of a figure traced by their centre lines: where a part is about a square across or
// less (a pen line of a colouring book, a ring drawn with a felt-tip), its outline would be two lines
// a fraction of a square apart that zig-zag across each other once put on the grid, so the part is
// drawn as the line along its middle instead. What is thicker keeps its outline.

#include "trace/FigureMask.h"
#include "trace/GridOutlines.h"

#include <vector>

namespace skribel {

struct CentreLines {
    FigureMask thick; // the parts that keep their outlines
    // The centre lines of the others, in cells: x to the right and y upward from the mask's
    // bottom-left corner, through the cells' middles.
    std::vector<PixelStroke> strokes;
};

// Splits mask as `lines` asks: Outline keeps it whole, Centre takes every part by its centre line, and
// Auto takes by its centre line each part that a disc a little more than a step across (cellsPerStep
// cells a step) does not fit into and that is long for its width; the rest of a figure (the corners
// that such a disc cannot reach, the tips of a star) stays with the outlines.
CentreLines splitThinParts(FigureMask mask, double cellsPerStep, LineChoice lines);

} // namespace skribel
