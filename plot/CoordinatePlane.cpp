#include "plot/CoordinatePlane.h"

#include "plot/NumberText.h"
#include "plot/PixelArithmetic.h"

namespace skribel {

namespace {

constexpr int kGridLines = 25;

void stroke(Canvas& canvas, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    canvas.moveTo(x0, y0);
    canvas.lineTo(x1, y1);
}

// Grid line k on each side of both axes, reaching 26 units out, and the ticks of k on both axes; the
// ticks come after the grid lines so that they are black over them.
void drawGridLine(const PlaneValues& plane, std::int32_t k, Canvas& canvas) {
    const std::int32_t tickLength = k % 10 == 0 ? 15 : k % 5 == 0 ? 10 : 6;
    const std::int32_t h = tickLength / 2;
    const std::int32_t ks = wrapMul(k, plane.s);
    const std::int32_t reach = wrapMul(kGridLines + 1, plane.s);
    const std::int32_t cx = plane.cx;
    const std::int32_t cy = plane.cy;

    canvas.setPenColor(silver);
    stroke(canvas, wrapSub(cx, reach), wrapAdd(cy, ks), wrapAdd(cx, reach), wrapAdd(cy, ks));
    stroke(canvas, wrapAdd(cx, ks), wrapSub(cy, reach), wrapAdd(cx, ks), wrapAdd(cy, reach));
    stroke(canvas, wrapSub(cx, reach), wrapSub(cy, ks), wrapAdd(cx, reach), wrapSub(cy, ks));
    stroke(canvas, wrapSub(cx, ks), wrapSub(cy, reach), wrapSub(cx, ks), wrapAdd(cy, reach));

    canvas.setPenColor(black);
    stroke(canvas, wrapSub(cx, ks), wrapSub(cy, h), wrapSub(cx, ks), wrapAdd(cy, h));
    stroke(canvas, wrapAdd(cx, ks), wrapSub(cy, h), wrapAdd(cx, ks), wrapAdd(cy, h));
    stroke(canvas, wrapSub(cx, h), wrapSub(cy, ks), wrapAdd(cx, h), wrapSub(cy, ks));
    stroke(canvas, wrapSub(cx, h), wrapAdd(cy, ks), wrapAdd(cx, h), wrapAdd(cy, ks));
}

// The axes run 26 units back and 27 forward to the tips; the barbs go from each tip one unit back
// and s div 2 aside.
void drawAxes(const PlaneValues& plane, Canvas& canvas) {
    const std::int32_t back = wrapMul(kGridLines + 1, plane.s);
    const std::int32_t tip = wrapMul(kGridLines + 2, plane.s);
    const std::int32_t w = plane.s / 2;
    const std::int32_t cx = plane.cx;
    const std::int32_t cy = plane.cy;

    canvas.setPenColor(black);
    stroke(canvas, wrapSub(cx, back), cy, wrapAdd(cx, tip), cy);
    stroke(canvas, cx, wrapSub(cy, tip), cx, wrapAdd(cy, back));
    stroke(canvas, wrapAdd(cx, tip), cy, wrapAdd(cx, back), wrapSub(cy, w));
    stroke(canvas, wrapAdd(cx, tip), cy, wrapAdd(cx, back), wrapAdd(cy, w));
    stroke(canvas, cx, wrapSub(cy, tip), wrapSub(cx, w), wrapSub(cy, back));
    stroke(canvas, cx, wrapSub(cy, tip), wrapAdd(cx, w), wrapSub(cy, back));
}

} // namespace

PlaneValues drawCoordinatePlane(const PlaneSettings& settings, Canvas& canvas) {
    canvas.setBrushColor(white);
    canvas.fillRect(canvas.clipRect());

    PlaneValues plane{};
    plane.cx = ParseIntegerText(settings.centreXText);
    plane.cy = ParseIntegerText(settings.centreYText);
    if (settings.autoCentre) {
        // Both texts have been converted all the same: a bad one fails even though it is dropped.
        plane.cx = wrapSub(settings.clientWidth, settings.panelWidth) / 2;
        plane.cy = settings.clientHeight / 2;
    }
    plane.s = ParseIntegerText(settings.scaleText);

    for (std::int32_t k = 1; k <= kGridLines; ++k) drawGridLine(plane, k, canvas);
    drawAxes(plane, canvas);
    return plane;
}

} // namespace skribel
