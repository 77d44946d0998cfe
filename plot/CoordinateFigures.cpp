#include "plot/CoordinateFigures.h"

#include "plot/PixelArithmetic.h"
#include "text/Failure.h"

#include <cmath>

namespace skribel {

std::int32_t scaledValue(std::int32_t s, double v) {
    const long double product = static_cast<long double>(s) * v;
    const long double integer = std::rint(product); // the default rounding: nearest, ties to even
    if (!(integer >= -0x1p63L && integer < 0x1p63L)) throw Failure(u"Invalid floating point operation");
    return wrapped(static_cast<std::int64_t>(integer));
}

void drawCoordinateList(const CoordinateList& list, const PlaneValues& plane, Canvas& canvas) {
    canvas.setPenColor(red);
    for (const Figure& figure : list.figures()) {
        const std::int32_t px = wrapAdd(plane.cx, scaledValue(plane.s, figure.x));
        const std::int32_t py = wrapSub(plane.cy, scaledValue(plane.s, figure.y));
        switch (figure.kind) {
        case Figure::Kind::MoveTo:
            canvas.moveTo(px, py);
            break;
        case Figure::Kind::LineTo:
            canvas.lineTo(px, py);
            break;
        case Figure::Kind::Circle: {
            const std::int32_t rr = scaledValue(plane.s, figure.r);
            canvas.ellipse(wrapSub(px, rr), wrapSub(py, rr), wrapAdd(px, rr), wrapAdd(py, rr));
            break;
        }
        }
    }
    if (list.failure()) throw Failure(*list.failure());
}

} // namespace skribel
