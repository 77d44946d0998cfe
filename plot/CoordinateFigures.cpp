#include "plot/CoordinateFigures.h"

#include "plot/PixelArithmetic.h"
#include "text/Failure.h"

namespace skribel {

void drawCoordinateList(const CoordinateList& list, const PlaneValues& plane, Canvas& canvas,
                        std::size_t* failingLine) {
    canvas.setPenColor(red);
    list.scaleFor(plane.s);
    bool penUp = true;
    std::int32_t scratch[3];
    const std::size_t end = list.firstFailingLine();
    for (std::size_t line = 0; line < end; ++line) {
        const LineKind kind = list.kind(line);
        if (kind == LineKind::PenLift) {
            penUp = true;
            continue;
        }
        if (kind == LineKind::Ignored) continue;
        const std::int32_t* v = list.scaledValues(line, scratch);
        if (v == nullptr) {
            if (failingLine != nullptr) *failingLine = line;
            throw Failure(u"Invalid floating point operation");
        }
        const std::int32_t px = wrapAdd(plane.cx, v[0]);
        const std::int32_t py = wrapSub(plane.cy, v[1]);
        if (kind == LineKind::Circle) {
            canvas.ellipse(wrapSub(px, v[2]), wrapSub(py, v[2]), wrapAdd(px, v[2]), wrapAdd(py, v[2]));
        } else if (penUp) {
            canvas.moveTo(px, py);
            penUp = false;
        } else {
            canvas.lineTo(px, py);
        }
    }
    if (failingLine != nullptr) *failingLine = end;
    if (list.failure()) throw Failure(*list.failure());
}

} // namespace skribel
