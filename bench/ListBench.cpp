// Redraws of big coordinate lists at the designed size, split into reading the lines, parsing them
// and rasterising the picture (plane and figures), and a fresh redraw that parses and rasterises.

#include "bench/DesignedArea.h"
#include "bench/RandomLists.h"
#include "plot/CoordinateList.h"
#include "plot/ListLines.h"
#include "plot/NumberText.h"
#include "plot/Picture.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace skribel {
namespace {

// Keyed by (shape, line count); each list is generated once and reused by all four benchmarks.
const std::u16string& listText(const benchmark::State& state) {
    static std::map<std::pair<std::int64_t, std::int64_t>, std::u16string> lists;
    const auto key = std::make_pair(state.range(0), state.range(1));
    auto found = lists.find(key);
    if (found == lists.end())
        found = lists.emplace(key, makeList(static_cast<ListShape>(key.first), static_cast<int>(key.second))).first;
    // Set on every call, so the parse reads '.' whichever benchmark runs first.
    DecimalSeparator = u'.';
    return found->second;
}

void BM_ReadLines(benchmark::State& state) {
    const std::u16string& text = listText(state);
    for (auto _ : state) {
        ListLines lines(text);
        std::u16string_view line;
        // Summing the line lengths gives DoNotOptimize a value that depends on every line read.
        std::size_t units = 0;
        while (lines.next(line)) units += line.size();
        benchmark::DoNotOptimize(units);
    }
}

void BM_Parse(benchmark::State& state) {
    const std::u16string& text = listText(state);
    for (auto _ : state) {
        // Times construction only; the figures pointer keeps the parse from being dropped.
        const CoordinateList list(text);
        benchmark::DoNotOptimize(list.figures().data());
    }
}

void BM_DrawParsed(benchmark::State& state) {
    const CoordinateList list(listText(state));
    DesignedArea area;
    ListScale scale; // kept between the redraws, as the window keeps it
    for (auto _ : state) {
        // The list is parsed once before the loop, so this times the plane and figures; defaults()
        // recomputes the plane settings each iteration.
        drawPicture(DesignedArea::defaults(), list, area.canvas, nullptr, &scale);
        benchmark::ClobberMemory();
    }
}

void BM_DrawFresh(benchmark::State& state) {
    const std::u16string& text = listText(state);
    DesignedArea area;
    for (auto _ : state) {
        // A new list is parsed each iteration and no scale is kept, so this times a parse plus a
        // full draw.
        drawPicture(DesignedArea::defaults(), CoordinateList(text), area.canvas);
        benchmark::ClobberMemory();
    }
}

void listSizes(benchmark::internal::Benchmark* bench) {
    // Four runs: walk and circles (0, 1), each at 100,000 and 1,000,000 lines.
    bench->ArgNames({"circles", "lines"})->ArgsProduct({{kWalk, kCircles}, {100000, 1000000}});
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadLines)->Apply(listSizes);
BENCHMARK(BM_Parse)->Apply(listSizes);
BENCHMARK(BM_DrawParsed)->Apply(listSizes);
BENCHMARK(BM_DrawFresh)->Apply(listSizes);

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
