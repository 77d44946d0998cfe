#include "plot/CoordinateFigures.h"

#include "plot/PixelArithmetic.h"
#include "plot/Platform.h"
#include "plot/RasterCanvas.h"
#include "text/Failure.h"

#include <exception>
#include <system_error>
#include <thread>

namespace skribel {

namespace {

// From this many lines on, a raster surface is drawn on two cores: the later half of the lines into
// a layer on another thread, while this one draws the first half. Below it, starting the thread
// costs about what it saves.
constexpr std::size_t kLinesForTwoCores = std::size_t{1} << 16;

struct PixelPoint {
    std::int32_t x, y;
};

// Where the scaled values v of a point or a circle's centre lie on the surface.
PixelPoint pixelOf(const PlaneValues& plane, const std::int32_t* v) {
    return {wrapAdd(plane.cx, v[0]), wrapSub(plane.cy, v[1])};
}

// Leaves the pen where the lines before `line` leave it: false when they leave it lifted (none
// drew, or the last point is followed by an empty line), true when it stands at the last point.
// A point whose values cannot be scaled fails the drawing before `line`, so what follows it does not
// matter.
bool placePenBefore(const CoordinateList& list, const ListScale& scale, const PlaneValues& plane, std::size_t line,
                    Canvas& canvas) {
    std::int32_t scratch[3];
    while (line-- > 0) {
        const LineKind kind = list.kind(line);
        if (kind == LineKind::PenLift) return false;
        if (kind != LineKind::Point) continue;
        const std::int32_t* v = scale.scaledValues(list, line, scratch);
        if (v == nullptr) return false;
        const PixelPoint p = pixelOf(plane, v);
        canvas.moveTo(p.x, p.y);
        return true;
    }
    return false;
}

// Draws the lines [begin, end), none of them failing in the list, with the pen as the lines before
// begin leave it. A value that cannot be scaled throws "Invalid floating point operation" of its line.
void drawLines(const CoordinateList& list, const ListScale& scale, const PlaneValues& plane, Canvas& canvas,
               std::size_t begin, std::size_t end) {
    bool penUp = !placePenBefore(list, scale, plane, begin, canvas);
    std::int32_t scratch[3];
    for (std::size_t line = begin; line < end; ++line) {
        const LineKind kind = list.kind(line);
        if (kind == LineKind::PenLift) {
            penUp = true;
            continue;
        }
        if (kind == LineKind::Ignored) continue;
        const std::int32_t* v = scale.scaledValues(list, line, scratch);
        if (v == nullptr) throw Failure(u"Invalid floating point operation", line);
        const PixelPoint p = pixelOf(plane, v);
        if (kind == LineKind::Circle) {
            canvas.ellipse(wrapSub(p.x, v[2]), wrapSub(p.y, v[2]), wrapAdd(p.x, v[2]), wrapAdd(p.y, v[2]));
        } else if (penUp) {
            canvas.moveTo(p.x, p.y);
            penUp = false;
        } else {
            canvas.lineTo(p.x, p.y);
        }
    }
}

// drawLines for [0, end) with the later half on another thread, into a layer that is laid over the
// canvas once both halves are done. A failure in the first half drops the layer, as a drawing in
// order would have stopped before it.
void drawOnTwoCores(const CoordinateList& list, const ListScale& scale, const PlaneValues& plane,
                    RasterCanvas& canvas, std::size_t end) {
    const std::size_t middle = end / 2;
    RasterLayer layer(canvas);
    std::exception_ptr laterFailure;
    std::thread later;
    try {
        later = std::thread([&] {
            try {
                drawLines(list, scale, plane, layer.canvas(), middle, end);
            } catch (...) {
                laterFailure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        drawLines(list, scale, plane, canvas, 0, end); // no thread to be had: one core then
        return;
    }
    try {
        drawLines(list, scale, plane, canvas, 0, middle);
    } catch (...) {
        later.join();
        throw;
    }
    later.join();
    layer.overlayOnto(canvas);
    if (laterFailure) std::rethrow_exception(laterFailure);
}

} // namespace

void drawCoordinateList(const CoordinateList& list, const PlaneValues& plane, Canvas& canvas,
                        ListScale* keptScale) {
    canvas.setPenColor(red);
    ListScale freshScale;
    ListScale& scale = keptScale != nullptr ? *keptScale : freshScale;
    scale.prepare(list, plane.s);
    const std::size_t end = list.firstFailingLine();
    const PixelRect clip = canvas.clipRect();
    auto* raster = dynamic_cast<RasterCanvas*>(&canvas);
    if (kSecondThreadRuns && raster != nullptr && end >= kLinesForTwoCores && clip.left < clip.right &&
        clip.top < clip.bottom) {
        drawOnTwoCores(list, scale, plane, *raster, end);
    } else {
        drawLines(list, scale, plane, canvas, 0, end);
    }
    throwFirstFailure(list);
}

} // namespace skribel
