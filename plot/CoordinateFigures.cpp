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

void drawCoordinateList(const CoordinateList& list, const PlaneValues& plane, Canvas& canvas,
                        std::size_t* failingLine) {
    canvas.setPenColor(red);
    bool penUp = true;
    const std::size_t end = list.firstFailingLine();
    std::size_t line = 0;
    try {
        for (; line < end; ++line) {
            const LineKind kind = list.kind(line);
            if (kind == LineKind::PenLift) {
                penUp = true;
                continue;
            }
            if (kind == LineKind::Ignored) continue;
            const double* v = list.values(line);
            const std::int32_t px = wrapAdd(plane.cx, scaledValue(plane.s, v[0]));
            const std::int32_t py = wrapSub(plane.cy, scaledValue(plane.s, v[1]));
            if (kind == LineKind::Circle) {
                const std::int32_t rr = scaledValue(plane.s, v[2]);
                canvas.ellipse(wrapSub(px, rr), wrapSub(py, rr), wrapAdd(px, rr), wrapAdd(py, rr));
            } else if (penUp) {
                canvas.moveTo(px, py);
                penUp = false;
            } else {
                canvas.lineTo(px, py);
            }
        }
    } catch (const Failure&) {
        if (failingLine != nullptr) *failingLine = line; // a scaled value of this line failed
        throw;
    }
    if (failingLine != nullptr) *failingLine = end;
    if (list.failure()) throw Failure(*list.failure());
}

} // namespace skribel
