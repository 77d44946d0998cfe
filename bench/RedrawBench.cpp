// A redraw of an unchanged 1,000,000-line walk (the plane and the list, parsed once) against plain
// Bresenham strokes of the same segments into the same buffer: what the redraw costs beyond its
// pixels; and the same redraw at device pixel ratio 1.5 against the one at ratio 1. Prints both
// ratios.

#include "bench/DesignedArea.h"
#include "bench/RandomLists.h"
#include "plot/CoordinateFigures.h"
#include "plot/CoordinateList.h"
#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "plot/PixelArithmetic.h"
#include "plot/ScaledValue.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace skribel {
namespace {

constexpr int kLines = 1000000;

struct Walk {
    CoordinateList list;
    std::vector<std::int32_t> xs, ys; // the walk's pixels
};

const Walk& walk() {
    static const Walk parsed = [] {
        DecimalSeparator = u'.';
        Walk w{CoordinateList(makeList(kWalk, kLines)), {}, {}};
        DesignedArea area;
        const PlaneValues plane = drawCoordinatePlane(DesignedArea::defaults(), area.canvas);
        for (const Figure& figure : w.list.figures()) {
            w.xs.push_back(wrapAdd(plane.cx, scaledValue(plane.s, figure.x)));
            w.ys.push_back(wrapSub(plane.cy, scaledValue(plane.s, figure.y)));
        }
        return w;
    }();
    return parsed;
}

DesignedArea& buffer() {
    static DesignedArea area;
    return area;
}

// The textbook integer Bresenham over all octants, the end pixel left out, without clipping: the
// walk stays inside the buffer.
void stroke(std::uint32_t* pixels, std::ptrdiff_t stride, int x0, int y0, int x1, int y1, std::uint32_t value) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        pixels[y0 * stride + x0] = value;
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void BM_PlainStrokes(benchmark::State& state) {
    const Walk& w = walk();
    DesignedArea& area = buffer();
    for (auto _ : state) {
        for (std::size_t i = 1; i < w.xs.size(); ++i)
            stroke(area.pixels.data(), area.width, w.xs[i - 1], w.ys[i - 1], w.xs[i], w.ys[i], pixelValue(red));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainStrokes)->Unit(benchmark::kMillisecond);

void BM_Redraw(benchmark::State& state) {
    const Walk& w = walk();
    DesignedArea& area = buffer();
    ListScale scale; // kept between the redraws, as the window keeps it
    for (auto _ : state) {
        drawPicture(DesignedArea::defaults(), w.list, area.canvas, nullptr, &scale);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

// The same redraw for a screen scaled by 1.5: the designed area at the device's pixels, 2.25 times
// as many.
constexpr double kScaledRatio = 1.5;

void BM_RedrawScaled(benchmark::State& state) {
    const Walk& w = walk();
    static PixelBuffer device(static_cast<std::int32_t>(deviceLength(DesignedArea::kWidth, kScaledRatio)),
                              static_cast<std::int32_t>(deviceLength(DesignedArea::kHeight, kScaledRatio)),
                              pixelValue(white), kScaledRatio);
    ListScale scale;
    for (auto _ : state) {
        drawPicture(DesignedArea::defaults(), w.list, device.canvas, nullptr, &scale);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawScaled)->Unit(benchmark::kMillisecond);

// Shows the runs as usual and keeps each one's real time per iteration, in its unit.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace
} // namespace skribel

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    skribel::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto strokes = reporter.times.find("BM_PlainStrokes");
    const auto redraw = reporter.times.find("BM_Redraw");
    const auto scaled = reporter.times.find("BM_RedrawScaled");
    if (redraw == reporter.times.end() || redraw->second <= 0) return 0;
    if (strokes != reporter.times.end() && strokes->second > 0)
        std::printf("redraw of the unchanged %d-line walk: %.2f ms; plain strokes of its segments: %.2f ms; "
                    "redraw / strokes = %.2f (target <= 1.5)\n",
                    skribel::kLines, redraw->second, strokes->second, redraw->second / strokes->second);
    if (scaled != reporter.times.end())
        std::printf("redraw at device pixel ratio %.2f: %.2f ms; at ratio 1: %.2f ms; ratio %.2f / ratio 1 = %.2f "
                    "(target <= 2.5)\n",
                    skribel::kScaledRatio, scaled->second, redraw->second, skribel::kScaledRatio,
                    scaled->second / redraw->second);
    return 0;
}
