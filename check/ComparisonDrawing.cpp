#include "check/ComparisonDrawing.h"

#include "plot/Picture.h"
#include "plot/PixelArithmetic.h"
#include "plot/ScaledValue.h"
#include "text/Failure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace skribel {

namespace {

struct Pixel {
    std::int32_t x, y;
};

Pixel pixelOf(const PlaneValues& plane, PlanePosition p) {
    return {wrapAdd(plane.cx, scaledValue(plane.s, p.x)), wrapSub(plane.cy, scaledValue(plane.s, p.y))};
}

// A circle's outline as a band of polygons some three pixels wide over the ellipse's outline, whose
// box [px - rr, px + rr) centres it half a pixel up and left of (px, py). Unlike an ellipse, which
// fills its inside with the brush, it hides nothing the list drew inside the circle, and it covers the
// red outline of the list's own circle beneath it. The vertices stand so close that a side strays
// less than a sixteenth of a pixel from the circle.
void drawCircleBand(Pixel centre, std::int32_t rr, Canvas& canvas) {
    const double radius = std::fabs(static_cast<double>(rr));
    // A band wholly outside what drawing reaches costs nothing: a long list's circles off the picture.
    const PixelRect clip = canvas.clipRect();
    const double reach = radius + 3;
    if (centre.x + reach < clip.left || centre.x - reach >= clip.right || centre.y + reach < clip.top ||
        centre.y - reach >= clip.bottom)
        return;
    const int sides = std::clamp(static_cast<int>(std::ceil(std::numbers::pi * std::sqrt(8 * radius))), 12, 4096);
    const auto pixel = [](double v) {
        return static_cast<std::int32_t>(std::clamp(std::round(v), double{INT32_MIN}, double{INT32_MAX}));
    };
    const double cx = centre.x - 0.5, cy = centre.y - 0.5;
    // A stroke a pixel wide joins its pixels at their corners; three strokes side by side leave no gap.
    for (const double r : {radius - 1.5, radius - 0.5, radius + 0.5}) {
        if (r <= 0) continue;
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
            for (int i = 0; i <= sides; ++i) {
                const double angle = 2 * std::numbers::pi * i / sides;
                const std::int32_t x = wrapAdd(pixel(cx + r * std::cos(angle)), dx);
                const std::int32_t y = wrapAdd(pixel(cy + r * std::sin(angle)), dy);
                if (i == 0) {
                    canvas.moveTo(x, y);
                } else {
                    canvas.lineTo(x, y);
                }
            }
        }
    }
}

void drawFigures(const ComparedFigures& figures, Rgb colour, const PlaneValues& plane, Canvas& canvas) {
    canvas.setPenColor(colour);
    // A segment is a band too, the stroke itself and one a pixel beside it on each side, so that a
    // thin missing or surplus segment stands out from the list's red.
    for (const ComparedSegment& segment : figures.segments) {
        const Pixel a = pixelOf(plane, segment.a), b = pixelOf(plane, segment.b);
        for (const auto& [dx, dy] :
             {std::pair{0, 0}, std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            canvas.moveTo(wrapAdd(a.x, dx), wrapAdd(a.y, dy));
            canvas.lineTo(wrapAdd(b.x, dx), wrapAdd(b.y, dy));
        }
    }
    for (const ComparedCircle& circle : figures.circles) {
        drawCircleBand(pixelOf(plane, circle.centre), scaledValue(plane.s, circle.r), canvas);
    }
}

} // namespace

void drawComparison(const ListComparison& comparison, const PlaneValues& plane, Canvas& canvas) {
    drawFigures(comparison.missing, missingFigureColour, plane, canvas);
    drawFigures(comparison.surplus, surplusFigureColour, plane, canvas);
}

void drawCheckedPicture(const PlaneSettings& settings, const CoordinateList& list, const ComparisonAt& comparison,
                        Canvas& canvas, std::optional<PlaneValues>* planeDrawn, ListScale* scale) {
    std::optional<PlaneValues> plane;
    try {
        drawPicture(settings, list, canvas, &plane, scale);
    } catch (const Failure&) {
        if (planeDrawn != nullptr) *planeDrawn = plane;
        if (plane && comparison) drawComparison(comparison(plane->s), *plane, canvas);
        throw;
    }
    if (planeDrawn != nullptr) *planeDrawn = plane;
    if (comparison) drawComparison(comparison(plane->s), *plane, canvas);
}

} // namespace skribel
