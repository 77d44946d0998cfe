#include "plot/CoordinateFigures.h"

#include "plot/PixelArithmetic.h"
#include "plot/ScaledFigures.h"
#include "text/Failure.h"

#include <cmath>

namespace skribel {

std::optional<std::int32_t> scaledValueIfInRange(std::int32_t s, double v) {
    const long double product = static_cast<long double>(s) * v;
    const long double integer = std::rint(product); // the default rounding: nearest, ties to even
    if (!(integer >= -0x1p63L && integer < 0x1p63L)) return std::nullopt;
    return wrapped(static_cast<std::int64_t>(integer));
}

std::int32_t scaledValue(std::int32_t s, double v) {
    const std::optional<std::int32_t> scaled = scaledValueIfInRange(s, v);
    if (!scaled) throw Failure(u"Invalid floating point operation");
    return *scaled;
}

void drawCoordinateList(const CoordinateList& list, const PlaneValues& plane, Canvas& canvas,
                        std::size_t* failingLine) {
    canvas.setPenColor(red);
    const ScaledFigures& figures = list.scaledFigures(plane.s);
    const std::int32_t* v = figures.values().data();
    for (const Figure::Kind kind : figures.kinds()) {
        const std::int32_t px = wrapAdd(plane.cx, v[0]);
        const std::int32_t py = wrapSub(plane.cy, v[1]);
        switch (kind) {
        case Figure::Kind::MoveTo: canvas.moveTo(px, py); break;
        case Figure::Kind::LineTo: canvas.lineTo(px, py); break;
        case Figure::Kind::Circle:
            canvas.ellipse(wrapSub(px, v[2]), wrapSub(py, v[2]), wrapAdd(px, v[2]), wrapAdd(py, v[2]));
            ++v;
            break;
        }
        v += 2;
    }
    if (failingLine != nullptr) *failingLine = figures.endLine();
    if (figures.scalingFailed()) throw Failure(u"Invalid floating point operation");
    if (list.failure()) throw Failure(*list.failure());
}

} // namespace skribel
