// Fuzzes the tracer with a small picture and a fit. The input is the picture's width in pixels (a
// byte, 1 to 64), the points (a byte, 4 to 259), the width in units (a byte, 2 to 65), a byte whose
// lowest bit asks for halves and whose next bits the lines (auto, outline, centre), then the
// picture's grey pixels row by row (as many whole rows as there are, at most 64). Properties: the list
// holds no more points than asked; each outline has three nodes at least, none equal to its neighbour
// or on the line between its neighbours, each stroke two, all on the step's nodes and within two
// steps and a traced cell of the figure's place on the plane (potrace's curves may round a shape a
// little past its cells' edge, and a cell may span several units); and the list's text parses
// without a failure into the same points.

#include "fuzz/FuzzCheck.h"
#include "plot/CoordinateList.h"
#include "trace/TracedList.h"

#include <algorithm>
#include <cmath>

namespace skribel::fuzz {
namespace {

constexpr std::size_t kHeader = 4;
constexpr std::int32_t kMostSide = 64;

std::u16string described(const GreyImage& image, const GridFit& fit) {
    const std::string text = std::to_string(image.width) + "x" + std::to_string(image.height) + " at " +
                             std::to_string(fit.points) + " points, " + std::to_string(fit.width) + " units" +
                             (fit.step == GridStep::Half ? ", halves" : "");
    return {text.begin(), text.end()};
}

void checkOutlines(const GreyImage& image, const GridFit& fit, const PictureTrace& trace, const GridOutlines& grid) {
    const std::u16string what = described(image, fit);
    check(grid.pointCount() <= fit.points, "no more points than asked", what);
    if (!trace.hasFigure) {
        check(grid.empty(), "no figure, no list", what);
        return;
    }
    const PicturePlacement place = placementOf(trace.box.width, trace.box.height, fit.width);
    const std::int64_t step = fit.step == GridStep::Half ? 5 : 1;
    const double margin = 2.0 * static_cast<double>(step) / grid.perUnit + trace.block * place.unitsPerPixel;
    const double right = static_cast<double>(place.left) + fit.width;
    const double top = static_cast<double>(place.bottom) + trace.box.height * place.unitsPerPixel;
    const auto nearThePicture = [&](GridNode node) {
        const double x = static_cast<double>(node.x) / grid.perUnit, y = static_cast<double>(node.y) / grid.perUnit;
        return x >= static_cast<double>(place.left) - margin && x <= right + margin &&
               y >= static_cast<double>(place.bottom) - margin && y <= top + margin;
    };
    for (const std::vector<GridNode>& outline : grid.outlines) {
        const std::size_t n = outline.size();
        check(n >= 3, "an outline has three nodes at least", what);
        for (std::size_t i = 0; i < n; ++i) {
            const GridNode a = outline[(i + n - 1) % n], b = outline[i], c = outline[(i + 1) % n];
            check(a != b, "no node equals its neighbour", what);
            check((b.x - a.x) * (c.y - a.y) != (c.x - a.x) * (b.y - a.y), "no node on its neighbours' line", what);
            check(b.x % step == 0 && b.y % step == 0, "every node on the step's grid", what);
            check(nearThePicture(b), "every node near the picture", what);
        }
    }
    for (const std::vector<GridNode>& stroke : grid.strokes) {
        check(stroke.size() >= 2, "a stroke has two nodes at least", what);
        for (std::size_t i = 0; i < stroke.size(); ++i) {
            check(i == 0 || stroke[i] != stroke[i - 1], "no stroke node equals the one before it", what);
            check(stroke[i].x % step == 0 && stroke[i].y % step == 0, "every stroke node on the step's grid", what);
            check(nearThePicture(stroke[i]), "every stroke node near the picture", what);
        }
    }
    CoordinateList list(u',');
    for (const std::u16string& line : listLinesOf(grid, u',')) list.appendLine(line);
    check(list.firstFailingLine() == list.lineCount(), "the list parses without a failure", what);
    check(list.figures().size() == grid.pointCount(), "the list holds the outlines' points", what);
}

} // namespace
} // namespace skribel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace skribel;
    using namespace skribel::fuzz;
    if (size < kHeader + 1) return 0;
    const std::int32_t width = data[0] % kMostSide + 1;
    const GridFit fit{static_cast<std::size_t>(data[1]) + 4, data[2] % 64 + 2,
                      (data[3] & 1) != 0 ? GridStep::Half : GridStep::Whole,
                      static_cast<LineChoice>((data[3] >> 1) % 3)};
    const std::int32_t height = std::min<std::int32_t>(
        kMostSide, static_cast<std::int32_t>((size - kHeader) / static_cast<std::size_t>(width)));
    if (height == 0) return 0;
    GreyImage image(width, height);
    std::copy_n(data + kHeader, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), image.pixels.begin());
    const PictureTrace trace = tracePicture(image, {}, fit);
    checkOutlines(image, fit, trace, fitTrace(trace, fit));
    return 0;
}
