// Redraws of big coordinate lists at the designed size, split into reading the lines, parsing them
// and rasterising the picture (plane and figures), and a fresh redraw that parses and rasterises.

#include "bench/DesignedArea.h"
#include "plot/CoordinateList.h"
#include "plot/MemoLines.h"
#include "plot/NumberText.h"
#include "plot/Picture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace skribel {
namespace {

enum ListShape { kWalk = 0, kCircles = 1 };

// A random walk inside the visible part of the plane at the designed settings (x from -25 to 14.5,
// y from -18.25 to 20 units), one point a line, with the decimal separator "."; in the list with
// circles every fourth line is a circle of radius 0.1 to 1 unit around the walk's point instead.
std::u16string makeList(ListShape shape, int lines) {
    std::mt19937 random(static_cast<unsigned>(lines * 2 + shape));
    std::uniform_real_distribution<double> step(-0.5, 0.5);
    std::uniform_real_distribution<double> radius(0.1, 1.0);
    double x = -5.0;
    double y = 1.0;
    std::u16string text;
    text.reserve(static_cast<std::size_t>(lines) * 24);
    char line[80];
    for (int i = 0; i < lines; ++i) {
        x = std::clamp(x + step(random), -24.9, 14.4);
        y = std::clamp(y + step(random), -18.2, 19.9);
        const int length = shape == kCircles && i % 4 == 3
                               ? std::snprintf(line, sizeof line, "%.4f;%.4f;%.3f\n", x, y, radius(random))
                               : std::snprintf(line, sizeof line, "%.4f;%.4f\n", x, y);
        text.append(line, line + length);
    }
    return text;
}

const std::u16string& listText(const benchmark::State& state) {
    static std::map<std::pair<std::int64_t, std::int64_t>, std::u16string> lists;
    const auto key = std::make_pair(state.range(0), state.range(1));
    auto found = lists.find(key);
    if (found == lists.end())
        found = lists.emplace(key, makeList(static_cast<ListShape>(key.first), static_cast<int>(key.second))).first;
    DecimalSeparator = u'.';
    return found->second;
}

void BM_ReadLines(benchmark::State& state) {
    const std::u16string& text = listText(state);
    for (auto _ : state) {
        MemoLines lines(text);
        std::u16string_view line;
        std::size_t units = 0;
        while (lines.next(line)) units += line.size();
        benchmark::DoNotOptimize(units);
    }
}

void BM_Parse(benchmark::State& state) {
    const std::u16string& text = listText(state);
    for (auto _ : state) {
        const CoordinateList list(text);
        benchmark::DoNotOptimize(list.figures().data());
    }
}

void BM_DrawParsed(benchmark::State& state) {
    const CoordinateList list(listText(state));
    DesignedArea area;
    for (auto _ : state) {
        drawPicture(DesignedArea::defaults(), list, area.canvas);
        benchmark::ClobberMemory();
    }
}

void BM_DrawFresh(benchmark::State& state) {
    const std::u16string& text = listText(state);
    DesignedArea area;
    for (auto _ : state) {
        drawPicture(DesignedArea::defaults(), CoordinateList(text), area.canvas);
        benchmark::ClobberMemory();
    }
}

void listSizes(benchmark::internal::Benchmark* bench) {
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
