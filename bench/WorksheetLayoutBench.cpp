// The worksheet's layout of a long list against one pass over the list's entries that only measures
// each entry's text: the layout should stay within twice that pass. 100,000 entries are far more
// than a page holds, so the layout ends in its failure; 1,000 are measured before they fail, 100 fit.

#include "bench/RandomLists.h"
#include "plot/CoordinateList.h"
#include "plot/NumberText.h"
#include "text/Failure.h"
#include "worksheet/WorksheetLayout.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace skribel {
namespace {

// Text as wide as a fixed share of its font's size per character, as the layout tests measure it.
double modelWidth(std::u16string_view text, WorksheetFont font) {
    const double perCharacter = font == WorksheetFont::AxisNumber ? 1.5 : font == WorksheetFont::Entry ? 2.3 : 3.5;
    return static_cast<double>(text.size()) * perCharacter;
}

// A random walk with as many entries as asked: its points and the lift after the last.
const CoordinateList& listOf(const benchmark::State& state) {
    static std::map<std::int64_t, std::unique_ptr<CoordinateList>> lists;
    std::unique_ptr<CoordinateList>& list = lists[state.range(0)];
    if (!list) {
        DecimalSeparator = u'.';
        list = std::make_unique<CoordinateList>(makeList(kWalk, static_cast<int>(state.range(0) - 1)));
    }
    return *list;
}

void BM_LayOutWorksheet(benchmark::State& state) {
    const CoordinateList& list = listOf(state);
    const WorksheetTextWidth width = modelWidth;
    const WorksheetRequest request{u"Кораблик", 5, u','};
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(layOutWorksheet(list, request, width));
        } catch (const Failure& failure) {
            benchmark::DoNotOptimize(failure.message().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MeasureEachEntry(benchmark::State& state) {
    const std::vector<WorksheetEntry> entries = worksheetEntries(listOf(state), u',');
    const WorksheetTextWidth width = modelWidth;
    for (auto _ : state) {
        double total = 0;
        for (const WorksheetEntry& entry : entries) total += width(entry.text, WorksheetFont::Entry);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LayOutWorksheet)->Arg(100)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureEachEntry)->Arg(100)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
