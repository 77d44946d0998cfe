// Decimal text against strtold on the same 1,000,000 numbers: ParseDecimalText reads them as the
// coordinate list holds them (DecimalSeparator ","), strtold reads the same numbers with "." in the C
// locale (this program never calls setlocale). Compare the items/s of each pair.

#include "plot/NumberText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace skribel {
namespace {

constexpr size_t kCount = 1'000'000;

struct NumberSet {
    std::vector<std::u16string> listTexts; // with ","
    std::vector<std::string> cTexts;       // with "."
};

// Numbers like "-12,345" (short) or "4821,07731946602385510479" (long: 21 to 30 digits).
NumberSet makeNumbers(bool longMantissas) {
    // A fixed seed gives the same numbers on every run.
    std::mt19937_64 random(20240601);
    // A digit from `lowest` to '9' inclusive; digit('1') gives a leading digit that is never zero.
    auto digit = [&](char lowest) {
        return static_cast<char>(lowest + random() % static_cast<unsigned>('9' - lowest + 1));
    };
    NumberSet set;
    set.listTexts.reserve(kCount);
    set.cTexts.reserve(kCount);
    for (size_t k = 0; k < kCount; ++k) {
        std::string text = random() % 2 == 0 ? "-" : "";
        // Short: 1 to 5 integer digits and 3 fraction digits. Long: 1 to 10 and 20, so 21 to 30
        // digits.
        const unsigned integerDigits = 1 + static_cast<unsigned>(random() % (longMantissas ? 10 : 5));
        const unsigned fractionDigits = longMantissas ? 20 : 3;
        text += digit('1');
        for (unsigned i = 1; i < integerDigits; ++i) text += digit('0');
        text += '.';
        for (unsigned i = 0; i < fractionDigits; ++i) text += digit('0');
        set.cTexts.push_back(text);
        // Only the separator changes, so both parsers see the same digits; the u16string widens
        // each char.
        text[text.find('.')] = ',';
        set.listTexts.emplace_back(text.begin(), text.end());
    }
    return set;
}

const NumberSet& numbers(bool longMantissas) {
    // Both sets are built on the first call, before any timed loop runs.
    static const NumberSet shortSet = makeNumbers(false);
    static const NumberSet longSet = makeNumbers(true);
    return longMantissas ? longSet : shortSet;
}

void parseDecimalText(benchmark::State& state, bool longMantissas) {
    const NumberSet& set = numbers(longMantissas);
    // Set here, so ParseDecimalText reads ',' as in the coordinate list.
    DecimalSeparator = u',';
    for (auto _ : state) {
        Extended sum = 0;
        // Summing keeps each parse's result in use.
        for (const auto& text : set.listTexts) sum = sum + ParseDecimalText(text);
        benchmark::DoNotOptimize(sum);
    }
    // One item per number: iterations times a million.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void cStrtold(benchmark::State& state, bool longMantissas) {
    const NumberSet& set = numbers(longMantissas);
    for (auto _ : state) {
        long double sum = 0.0L;
        for (const auto& text : set.cTexts) sum += std::strtold(text.c_str(), nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

// "short" and "long" name the two sets; each parser runs on both.
BENCHMARK_CAPTURE(parseDecimalText, short, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cStrtold, short, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseDecimalText, long, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cStrtold, long, true)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
