#include "trace/TracedList.h"

#include "plot/PlanePoint.h"
#include "trace/DarkThreshold.h"

namespace skribel {

PictureTrace tracePicture(const GreyImage& image, std::optional<std::uint8_t> threshold) {
    PictureTrace trace;
    trace.width = image.width;
    trace.height = image.height;
    trace.threshold = threshold ? *threshold : otsuThreshold(image);
    trace.hasDark = hasDarkPixel(image, trace.threshold);
    if (trace.hasDark) trace.outlines = darkOutlines(image, trace.threshold);
    return trace;
}

GridOutlines fitTrace(const PictureTrace& trace, const GridFit& fit) {
    if (trace.width == 0 || trace.height == 0) return {};
    return gridOutlinesOf(trace.outlines, trace.width, trace.height, fit);
}

std::vector<std::u16string> listLinesOf(const GridOutlines& grid, char16_t decimalSeparator) {
    std::vector<std::u16string> lines;
    lines.reserve(grid.pointCount() + grid.outlines.size());
    for (const std::vector<GridNode>& outline : grid.outlines) {
        if (!lines.empty()) lines.emplace_back();
        for (const GridNode node : outline)
            lines.push_back(listLineOf({node.x, node.y, grid.perUnit}, decimalSeparator));
        lines.push_back(lines[lines.size() - outline.size()]);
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
