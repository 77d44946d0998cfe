#pragma once
// A picture traced into a coordinate list: the figure's outlines, each a closed polyline of grid
// nodes, and the centre lines of its thin parts, open polylines, separated by empty lines.

#include "trace/FigureGround.h"
#include "trace/FigureMask.h"
#include "trace/GreyImage.h"
#include "trace/GridOutlines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skribel {

// The trace of a picture at the resolution of one width and step, kept while only the points change.
struct PictureTrace {
    FigureRule rule;        // which greys are the figure's
    bool hasFigure = false; // whether any pixel is
    PixelBox box;           // the figure's pixels' box in the picture; its width is the list's width
    std::int32_t block = 1; // the picture's pixels a traced cell is wide and high
    std::int32_t widthUnits = 0;
    GridStep step = GridStep::Whole;
    LineChoice lines = LineChoice::Auto;
    // In the box's pixels: x to the right and y upward from its bottom-left corner.
    std::vector<PixelOutline> outlines;
    std::vector<PixelStroke> strokes;
};

// The picture's pixels a traced cell is wide and high for a figure's box at fit's width and step: a
// few cells a step where the picture has them, and cells enough but never more than the grid can
// hold, so that a scanned page, noise or a checkerboard trace in bounded time and memory.
std::int32_t traceBlockFor(const PixelBox& box, const GridFit& fit);

// The figure of `image` as ask decides it, traced as fit's width, step and lines ask. A picture
// whose figure would be taller than GridFit::kTallest units at fit's width is traced all the same;
// the caller refuses it (see widestWidthFor). Throws std::bad_alloc when memory runs out.
PictureTrace tracePicture(const GreyImage& image, const FigureAsk& ask = {}, const GridFit& fit = {});

// Whether trace serves fit as a new trace would: the same width, step and lines.
bool traceServes(const PictureTrace& trace, const GridFit& fit);

// The trace's outlines and strokes as fit asks for them (see gridOutlinesOf); none without a figure.
GridOutlines fitTrace(const PictureTrace& trace, const GridFit& fit);

// The list's lines: each outline's nodes as "x;y" (decimalSeparator before a half's 5) and its first
// node once more at its end, then each stroke's nodes, and an empty line between two figures.
std::vector<std::u16string> listLinesOf(const GridOutlines& grid, char16_t decimalSeparator);
// The same lines as one text, each line ended by '\n'.
std::u16string listTextOf(const GridOutlines& grid, char16_t decimalSeparator);

} // namespace skribel
