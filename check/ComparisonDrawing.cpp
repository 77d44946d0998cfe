#include "check/ComparisonDrawing.h"

#include "plot/PixelArithmetic.h"
#include "plot/Picture.h"
#include "plot/ScaledValue.h"
#include "text/Failure.h"

namespace skribel {

namespace {

struct Pixel {
    std::int32_t x, y;
};

Pixel pixelOf(const PlaneValues& plane, PlanePosition p) {
    return {wrapAdd(plane.cx, scaledValue(plane.s, p.x)), wrapSub(plane.cy, scaledValue(plane.s, p.y))};
}

void drawFigures(const ComparedFigures& figures, Rgb colour, const PlaneValues& plane, Canvas& canvas) {
    canvas.setPenColor(colour);
    for (const ComparedSegment& segment : figures.segments) {
        const Pixel a = pixelOf(plane, segment.a), b = pixelOf(plane, segment.b);
        canvas.moveTo(a.x, a.y);
        canvas.lineTo(b.x, b.y);
    }
    for (const ComparedCircle& circle : figures.circles) {
        const Pixel c = pixelOf(plane, circle.centre);
        const std::int32_t r = scaledValue(plane.s, circle.r);
        canvas.ellipse(wrapSub(c.x, r), wrapSub(c.y, r), wrapAdd(c.x, r), wrapAdd(c.y, r));
    }
}

} // namespace

void drawComparison(const ListComparison& comparison, const PlaneValues& plane, Canvas& canvas) {
    canvas.setBrushColor(white);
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
