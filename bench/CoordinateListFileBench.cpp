// The coordinate list's codec on a list of a million lines, the size the text box's capacity is made for.

#include "bench/RandomLists.h"
#include "plot/CoordinateList.h"
#include "plot/ListBytes.h"
#include "plot/ListBytesParse.h"
#include "plot/NumberText.h"
#include "store/CoordinateListFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace skribel {
namespace {

// A million lines of points and circles, CR LF between them, in windows-1251.
std::string millionLineFile() {
    std::string bytes;
    for (int i = 0; i < 1'000'000; ++i) {
        bytes += std::to_string(i % 997) + ";" + std::to_string(i % 89) + (i % 7 ? "" : ";5") + "\r\n";
    }
    return bytes;
}

void decodeMillionLines(benchmark::State& state) {
    const std::string bytes = millionLineFile();
    for (auto _ : state) benchmark::DoNotOptimize(decodeCoordinateList(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(decodeMillionLines)->Unit(benchmark::kMillisecond);

void encodeMillionLines(benchmark::State& state) {
    const std::u16string text = decodeCoordinateList(millionLineFile());
    for (auto _ : state) benchmark::DoNotOptimize(encodeCoordinateList(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(encodeMillionLines)->Unit(benchmark::kMillisecond);

// The start's parse: the bytes that the list box holds for a million-line walk with four decimals.
void parseMillionLineBox(benchmark::State& state) {
    DecimalSeparator = u'.';
    const std::string bytes = listBytesOf(makeList(kWalk, 1'000'000));
    for (auto _ : state) benchmark::DoNotOptimize(parseListBytes(bytes).lineCount());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(parseMillionLineBox)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
