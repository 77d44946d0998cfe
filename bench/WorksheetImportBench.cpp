// Worksheet import of large copied texts: the time per character should stay flat as the text grows,
// also for a pathological line of parentheses and commas. Compare the bytes/s across the sizes.

#include "sheetimport/WorksheetImport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace skribel {
namespace {

// A worksheet: lines of labelled groups, "A1(-12,5; 7), B1(3; -4,25), ...", with a STOP every tenth line.
std::u16string worksheetText(std::int64_t lines) {
    std::u16string text;
    for (std::int64_t i = 0; i < lines; ++i) {
        text += i % 10 == 9 ? u"СТОП\r\n" : u"A(-12,5; 7), B (3; -4,25), C(1.5, 2)\r\n";
    }
    return text;
}

// One line of n opening parentheses, then a group of n commas: every "(" and "," is a place to try.
std::u16string parenthesesText(std::int64_t n) {
    const auto count = static_cast<std::size_t>(n);
    return std::u16string(count, u'(') + u"1;2)(" + std::u16string(count, u',') + u")";
}

template <std::u16string (*makeText)(std::int64_t)>
void importText(benchmark::State& state) {
    const std::u16string text = makeText(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(worksheetListText(text, u','));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}

BENCHMARK(importText<worksheetText>)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(importText<parenthesesText>)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
