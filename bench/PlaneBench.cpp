// The coordinate plane at the designed size, and the clipping of strokes and circles that reach far
// beyond the view: each must cost what its visible pixels cost.

#include "bench/DesignedArea.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace skribel {
namespace {

void BM_CoordinatePlane(benchmark::State& state) {
    DesignedArea area;
    for (auto _ : state) {
        drawCoordinatePlane(DesignedArea::defaults(), area.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CoordinatePlane)->Unit(benchmark::kMicrosecond);

// The diagonal and a shallow line, both from -2^31 to 2^31 - 1 across the view.
void BM_StrokeAcrossTheInt32Range(benchmark::State& state) {
    DesignedArea area;
    for (auto _ : state) {
        area.canvas.moveTo(INT32_MIN, INT32_MIN);
        area.canvas.lineTo(INT32_MAX, INT32_MAX);
        area.canvas.moveTo(INT32_MIN, 100);
        area.canvas.lineTo(INT32_MAX, 600);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StrokeAcrossTheInt32Range)->Unit(benchmark::kMicrosecond);

// Radius 10^9: with centre (400 - 10^9, 382) the outline crosses the view near column 400; with
// centre (395, 382) the white inside covers the whole view.
void BM_CircleOfRadius1e9(benchmark::State& state) {
    DesignedArea area;
    const std::int32_t radius = 1000000000;
    const std::int32_t cx = state.range(0) == 0 ? 400 - radius : 395;
    area.canvas.setBrushColor(white);
    for (auto _ : state) {
        area.canvas.ellipse(cx - radius, 382 - radius, cx + radius, 382 + radius);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CircleOfRadius1e9)->ArgName("covering")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
