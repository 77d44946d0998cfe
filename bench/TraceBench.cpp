// Tracing a picture into a list: a 2000 x 2000 picture whole (threshold, outlines, fit), and the
// preview's redraw after a change of the number of points for a 1000 x 1000 picture (the fit again
// and the drawing of a 480 x 480 preview; the outlines are kept). Both pictures hold a large figure
// with a hole, a star and a hundred rings of different sizes, like a busy drawing. Then the pictures
// that have no bound but the grid's: an A4 page scanned at 600 dpi, a checkerboard of single pixels,
// noise, and a line of 2 x 100,000 pixels, each traced at the default fit and at the widest.

#include "plot/PixelBuffer.h"
#include "trace/TracePreview.h"
#include "trace/TracedList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace skribel {
namespace {

GreyImage busyPicture(std::int32_t side) {
    GreyImage image(side, side);
    const double unit = side / 100.0;
    for (std::int32_t r = 0; r < side; ++r) {
        for (std::int32_t c = 0; c < side; ++c) {
            const double x = c / unit, y = r / unit; // 0..100 each way
            bool dark = false;
            // A large ring in the upper half, and a five-pointed star beside it.
            const double d = std::hypot(x - 30, y - 28);
            dark = dark || (d < 24 && d > 12);
            const double angle = std::atan2(y - 28, x - 75), radius = std::hypot(x - 75, y - 28);
            const double star = 9 + 12 * std::pow(std::abs(std::cos(2.5 * (angle + std::numbers::pi / 2))), 3);
            dark = dark || radius < star;
            // Rings on a 10 x 10 lattice in the lower half, their sizes varying.
            if (y > 55) {
                const double cx = std::floor(x / 10) * 10 + 5, cy = std::floor((y - 55) / 4.5) * 4.5 + 57.25;
                const double size = 1.2 + std::fmod(cx * 7 + cy * 3, 10) / 10;
                const double e = std::hypot(x - cx, (y - cy) * 2);
                dark = dark || (e < 2 * size && e > size);
            }
            if (dark) image.at(c, r) = 0;
        }
    }
    return image;
}

void TraceWholePicture(benchmark::State& state) {
    const GreyImage picture = busyPicture(2000);
    std::size_t points = 0;
    for (auto _ : state) {
        const GridOutlines grid = fitTrace(tracePicture(picture), {60, 20, GridStep::Whole});
        points = grid.pointCount();
        benchmark::DoNotOptimize(grid.outlines.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(TraceWholePicture)->Unit(benchmark::kMillisecond);

void RedrawPreviewAfterAChangeOfPoints(benchmark::State& state) {
    const GreyImage picture = busyPicture(1000);
    const PictureTrace trace = tracePicture(picture);
    PixelBuffer preview(480, 480);
    std::size_t points = 60;
    for (auto _ : state) {
        points = points == 60 ? 61 : 60; // as a spin box steps
        const GridOutlines grid = fitTrace(trace, {points, 20, GridStep::Whole});
        drawTracePreview(picture, trace.box, 20, grid, preview.pixels.data(), 480, 480, 480);
        benchmark::DoNotOptimize(preview.pixels.data());
    }
    state.counters["outlines"] = static_cast<double>(trace.outlines.size());
}
BENCHMARK(RedrawPreviewAfterAChangeOfPoints)->Unit(benchmark::kMillisecond);

void RedrawPreviewAtAThousandPointsAndHalves(benchmark::State& state) {
    const GreyImage picture = busyPicture(1000);
    const PictureTrace trace = tracePicture(picture, {}, {1000, 100, GridStep::Half});
    PixelBuffer preview(480, 480);
    for (auto _ : state) {
        const GridOutlines grid = fitTrace(trace, {1000, 100, GridStep::Half});
        drawTracePreview(picture, trace.box, 100, grid, preview.pixels.data(), 480, 480, 480);
        benchmark::DoNotOptimize(preview.pixels.data());
    }
}
BENCHMARK(RedrawPreviewAtAThousandPointsAndHalves)->Unit(benchmark::kMillisecond);

// The hard pictures, made once: the busy drawing on an A4 page at 600 dpi with wide margins, a
// checkerboard of single pixels and noise of 2048 x 2048, and a thin line 2 x 100,000 pixels.
const GreyImage& hardPicture(int which) {
    static const GreyImage page = [] {
        GreyImage image(4961, 7016);
        const GreyImage drawing = busyPicture(3000);
        for (std::int32_t r = 0; r < 3000; ++r)
            for (std::int32_t c = 0; c < 3000; ++c) image.at(c + 980, r + 1200) = drawing.at(c, r);
        return image;
    }();
    static const GreyImage checkerboard = [] {
        GreyImage image(2048, 2048);
        for (std::int32_t r = 1; r < 2047; ++r)
            for (std::int32_t c = 1; c < 2047; ++c) image.at(c, r) = (r + c) % 2 == 0 ? 0 : 255;
        return image;
    }();
    static const GreyImage noise = [] {
        GreyImage image(2048, 2048);
        std::uint32_t state = 1;
        for (std::uint8_t& g : image.pixels) {
            state = state * 1664525u + 1013904223u;
            g = static_cast<std::uint8_t>(state >> 24);
        }
        return image;
    }();
    static const GreyImage line = GreyImage(2, 100000, 0);
    const GreyImage* pictures[] = {&page, &checkerboard, &noise, &line};
    return *pictures[which];
}

void TraceHardPicture(benchmark::State& state) {
    const GreyImage& picture = hardPicture(static_cast<int>(state.range(0)));
    const bool widest = state.range(1) != 0;
    const GridFit fit = widest ? GridFit{GridFit::kMostPoints, picture.width == 2 ? 2 : GridFit::kWidest, GridStep::Half}
                               : GridFit{};
    std::size_t points = 0, cells = 0;
    for (auto _ : state) {
        const PictureTrace trace = tracePicture(picture, {}, fit);
        const GridOutlines grid = fitTrace(trace, fit);
        points = grid.pointCount();
        cells = static_cast<std::size_t>((trace.box.width + trace.block - 1) / trace.block) *
                static_cast<std::size_t>((trace.box.height + trace.block - 1) / trace.block);
        benchmark::DoNotOptimize(grid.outlines.data());
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["cells"] = static_cast<double>(cells);
}
// 0 the page, 1 the checkerboard, 2 noise, 3 the line; at the default fit (0) and the widest (1).
BENCHMARK(TraceHardPicture)
    ->ArgNames({"picture", "widest"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
