#include "trace/TracedList.h"

#include "plot/PlanePoint.h"
#include "trace/CentreLines.h"
#include "trace/PixelOutlines.h"

#include <algorithm>
#include <cmath>

namespace skribel {

namespace {

// Cells a step where the picture has them: enough for potrace's curves and for telling a part a
// square across from one half as wide.
constexpr double kCellsPerStep = 8;
// The most cells a trace works on (4 MiB of them), and the most edges between figure and ground
// cells: past them detail is finer than any list can draw, and potrace's time and memory grow with it.
constexpr std::int64_t kMostCells = std::int64_t{1} << 22;
constexpr std::int64_t kMostEdges = std::int64_t{1} << 20;

std::int64_t cellsAt(const PixelBox& box, std::int32_t block) {
    return std::int64_t{(box.width + block - 1) / block} * ((box.height + block - 1) / block);
}

// The edges between a figure cell and a ground cell beside it, the border counting as ground.
std::int64_t edgesOf(const FigureMask& mask) {
    std::int64_t edges = 0;
    for (std::int32_t r = 0; r < mask.height; ++r) {
        std::uint8_t left = 0;
        for (std::int32_t c = 0; c < mask.width; ++c) {
            const std::uint8_t cell = mask.at(c, r), above = r == 0 ? 0 : mask.at(c, r - 1);
            edges += (cell != left) + (cell != above);
            left = cell;
        }
        edges += left;
    }
    for (std::int32_t c = 0; c < mask.width; ++c) edges += mask.height == 0 ? 0 : mask.at(c, mask.height - 1);
    return edges;
}

// Points of cells (y up from the mask's bottom) in the box's pixels, y up from its bottom.
OutlinePoint boxPointOf(OutlinePoint cell, std::int32_t block, double rise) {
    return {cell.x * block, cell.y * block - rise};
}

} // namespace

std::int32_t traceBlockFor(const PixelBox& box, const GridFit& fit) {
    const double steps = fit.width * (fit.step == GridStep::Whole ? 1.0 : 2.0);
    auto block = static_cast<std::int32_t>(std::max(1.0, std::floor(box.width / steps / kCellsPerStep)));
    while (cellsAt(box, block) > kMostCells) ++block;
    return block;
}

PictureTrace tracePicture(const GreyImage& image, const FigureAsk& ask, const GridFit& fit) {
    PictureTrace trace;
    trace.rule = figureRuleOf(image, ask);
    trace.widthUnits = fit.width;
    trace.step = fit.step;
    trace.lines = fit.lines;
    const std::optional<PixelBox> box = figureBoxOf(image, trace.rule);
    if (!box) return trace;
    trace.hasFigure = true;
    trace.box = *box;
    trace.block = traceBlockFor(*box, fit);
    FigureMask mask = reducedMask(image, trace.rule, *box, trace.block);
    while (edgesOf(mask) > kMostEdges) {
        trace.block *= 2;
        mask = reducedMask(image, trace.rule, *box, trace.block);
    }

    const double cellsPerStep =
        box->width / (trace.block * fit.width * (fit.step == GridStep::Whole ? 1.0 : 2.0));
    CentreLines parts = splitThinParts(std::move(mask), cellsPerStep, fit.lines);
    // The mask's last row and column may reach past the box: its top is rise pixels above the box's.
    const double rise = static_cast<double>(parts.thick.height) * trace.block - box->height;
    for (PixelOutline& outline : maskOutlines(parts.thick)) {
        for (OutlinePoint& p : outline.points) p = boxPointOf(p, trace.block, rise);
        trace.outlines.push_back(std::move(outline));
    }
    for (PixelStroke& stroke : parts.strokes) {
        for (OutlinePoint& p : stroke.points) p = boxPointOf(p, trace.block, rise);
        trace.strokes.push_back(std::move(stroke));
    }
    return trace;
}

bool traceServes(const PictureTrace& trace, const GridFit& fit) {
    return trace.widthUnits == fit.width && trace.step == fit.step && trace.lines == fit.lines;
}

GridOutlines fitTrace(const PictureTrace& trace, const GridFit& fit) {
    if (!trace.hasFigure) return {};
    return gridOutlinesOf(trace.outlines, trace.strokes, trace.box.width, trace.box.height, fit);
}

std::vector<std::u16string> listLinesOf(const GridOutlines& grid, char16_t decimalSeparator) {
    std::vector<std::u16string> lines;
    lines.reserve(grid.pointCount() + grid.outlines.size() + grid.strokes.size());
    for (const std::vector<GridNode>& outline : grid.outlines) {
        if (!lines.empty()) lines.emplace_back();
        for (const GridNode node : outline)
            lines.push_back(listLineOf({node.x, node.y, grid.perUnit}, decimalSeparator));
        lines.push_back(lines[lines.size() - outline.size()]);
    }
    for (const std::vector<GridNode>& stroke : grid.strokes) {
        if (!lines.empty()) lines.emplace_back();
        for (const GridNode node : stroke) lines.push_back(listLineOf({node.x, node.y, grid.perUnit}, decimalSeparator));
    }
    return lines;
}

std::u16string listTextOf(const GridOutlines& grid, char16_t decimalSeparator) {
    std::u16string text;
    for (const std::u16string& line : listLinesOf(grid, decimalSeparator)) {
        text += line;
        text += u'\n';
    }
    return text;
}

} // namespace skribel
