#include "trace/PixelOutlines.h"


#include <potracelib.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <new>

namespace skribel {

namespace {

constexpr int kWordBits = static_cast<int>(sizeof(potrace_word) * CHAR_BIT);
// Each Bézier segment of a traced curve becomes this many straight pieces: fine enough at any width,
// as the simplification then keeps only the corners that the shape needs.
constexpr int kPiecesPerCurve = 8;

// The figure's cells as potrace's bitmap: a bit a cell, the most significant bit of a word the
// leftmost cell, and its row 0 the mask's bottom row, so that the outlines' y grows upward.
struct FigureBitmap {
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};

    explicit FigureBitmap(const FigureMask& mask) {
        const int wordsPerRow = (mask.width + kWordBits - 1) / kWordBits;
        words.assign(static_cast<std::size_t>(wordsPerRow) * static_cast<std::size_t>(mask.height), 0);
        for (std::int32_t r = 0; r < mask.height; ++r) {
            potrace_word* row = words.data() + static_cast<std::size_t>(mask.height - 1 - r) * wordsPerRow;
            for (std::int32_t c = 0; c < mask.width; ++c) {
                if (mask.at(c, r) != 0) row[c / kWordBits] |= potrace_word{1} << (kWordBits - 1 - c % kWordBits);
            }
        }
        bitmap.w = mask.width;
        bitmap.h = mask.height;
        bitmap.dy = wordsPerRow;
        bitmap.map = words.data();
    }
};

OutlinePoint pointOf(const potrace_dpoint_t& p) { return {p.x, p.y}; }

// The point at t of the cubic Bézier curve p0 c1 c2 p3.
OutlinePoint bezierAt(OutlinePoint p0, OutlinePoint c1, OutlinePoint c2, OutlinePoint p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

// A closed curve of potrace (its segments each end at c[i][2], the last one where the first starts)
// as the corners of a polygon.
std::vector<OutlinePoint> polygonOf(const potrace_curve_t& curve) {
    std::vector<OutlinePoint> points;
    if (curve.n <= 0) return points;
    OutlinePoint from = pointOf(curve.c[curve.n - 1][2]);
    for (int i = 0; i < curve.n; ++i) {
        const OutlinePoint to = pointOf(curve.c[i][2]);
        if (curve.tag[i] == POTRACE_CORNER) {
            points.push_back(pointOf(curve.c[i][1]));
        } else {
            const OutlinePoint c1 = pointOf(curve.c[i][0]), c2 = pointOf(curve.c[i][1]);
            for (int k = 1; k < kPiecesPerCurve; ++k)
                points.push_back(bezierAt(from, c1, c2, to, static_cast<double>(k) / kPiecesPerCurve));
        }
        points.push_back(to);
        from = to;
    }
    return points;
}

struct ParamsFree {
    void operator()(potrace_param_t* params) const { potrace_param_free(params); }
};
struct StateFree {
    void operator()(potrace_state_t* state) const { potrace_state_free(state); }
};

} // namespace

std::vector<PixelOutline> maskOutlines(const FigureMask& mask) {
    if (mask.width == 0 || mask.height == 0) return {};
    const FigureBitmap dark(mask);
    const std::unique_ptr<potrace_param_t, ParamsFree> params(potrace_param_default());
    if (!params) throw std::bad_alloc();
    // A speck of up to two pixels is noise of the scan, not a shape.
    params->turdsize = 2;
    const std::unique_ptr<potrace_state_t, StateFree> state(potrace_trace(params.get(), &dark.bitmap));
    if (!state || state->status != POTRACE_STATUS_OK) throw std::bad_alloc();

    // potrace's list holds each path before the paths inside it.
    std::vector<PixelOutline> outlines;
    for (const potrace_path_t* path = state->plist; path; path = path->next) {
        PixelOutline outline{polygonOf(path->curve), path->sign == '-'};
        if (outline.points.size() >= 3) outlines.push_back(std::move(outline));
    }
    return outlines;
}

} // namespace skribel
