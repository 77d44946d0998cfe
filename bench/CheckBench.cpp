// A pupil's list checked against the answer: two lists of a million lines compared, beside parsing
// the two, and a class of 30 lists of 300 lines checked as skribel-render --check checks them, from
// their files to the report.

#include "bench/RandomLists.h"
#include "check/ListComparison.h"
#include "plot/ListBytesParse.h"
#include "plot/NumberText.h"
#include "render/ClassCheck.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace skribel {
namespace {

// The benchmark argument: DenseRange(kSame, kSwappedEvery1000) runs each of the three shapes.
enum PupilShape { kSame = 0, kReversed = 1, kSwappedEvery1000 = 2 };

// Splits on '\n' only and narrows each UTF-16 unit to one char; a text without a final newline
// loses its last line, but makeList ends every line with one.
std::vector<std::string> linesOf(const std::u16string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char16_t c : text) {
        if (c == u'\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    return lines;
}

// The list's lines, each "x;y" of every `every`-th line (from `first` on) turned into "y;x".
std::string withSwaps(std::vector<std::string> lines, std::size_t first, std::size_t every) {
    // every == 0 skips the loop, so withSwaps(lines, 0, 0) only joins the lines back. Only lines
    // with exactly one semicolon swap, which leaves circle lines as they are.
    for (std::size_t i = first; every > 0 && i < lines.size(); i += every) {
        const std::size_t semicolon = lines[i].find(';');
        if (semicolon != std::string::npos && lines[i].find(';', semicolon + 1) == std::string::npos)
            lines[i] = lines[i].substr(semicolon + 1) + ";" + lines[i].substr(0, semicolon);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string pupilOf(const std::u16string& answer, PupilShape shape) {
    std::vector<std::string> lines = linesOf(answer);
    if (shape == kReversed) std::reverse(lines.begin(), lines.end());
    return withSwaps(std::move(lines), 500, shape == kSwappedEvery1000 ? 1000 : 0);
}

struct Pair {
    std::string answer, pupil;
};

const Pair& pairFor(const benchmark::State& state) {
    // Kept across runs and keyed by shape, so each million-line pair is built once, outside any
    // timed loop.
    static std::map<std::int64_t, Pair> pairs;
    // Set before any parse, because the lists are written with '.'.
    DecimalSeparator = u'.';
    auto found = pairs.find(state.range(0));
    if (found == pairs.end()) {
        const std::u16string answer = makeList(kWalk, 1000000);
        found = pairs
                    .emplace(state.range(0), Pair{withSwaps(linesOf(answer), 0, 0),
                                                  pupilOf(answer, static_cast<PupilShape>(state.range(0)))})
                    .first;
    }
    return found->second;
}

void BM_ParseBoth(benchmark::State& state) {
    const Pair& pair = pairFor(state);
    for (auto _ : state) {
        const CoordinateList answer = parseListBytes(pair.answer);
        const CoordinateList pupil = parseListBytes(pair.pupil);
        benchmark::DoNotOptimize(answer.lineCount() + pupil.lineCount());
    }
}

void BM_Compare(benchmark::State& state) {
    const Pair& pair = pairFor(state);
    // Parsed once outside the loop, so only compareLists is timed; the counter reports the last
    // iteration's mistake count.
    const CoordinateList answer = parseListBytes(pair.answer);
    const CoordinateList pupil = parseListBytes(pair.pupil);
    std::size_t mistakes = 0;
    for (auto _ : state) {
        const ListComparison comparison = compareLists(answer, pupil, 20);
        mistakes = comparison.mistakes.size();
        benchmark::DoNotOptimize(mistakes);
    }
    state.counters["mistakes"] = static_cast<double>(mistakes);
}

// A class in a folder of its own: the answer, a walk of 300 lines with circles, and 30 pupils' lists,
// each with a few points swapped.
struct ClassFolder {
    std::filesystem::path root;
    RenderOptions options;

    ClassFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skribel-bench-XXXXXX").string();
        // Without a folder of its own the benchmark cannot run, so it stops.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        const std::u16string answer = makeList(kCircles, 300);
        write("answer.txt", withSwaps(linesOf(answer), 0, 0));
        options.checkAnswerPath = (root / "answer.txt").string();
        for (int pupil = 0; pupil < 30; ++pupil) {
            const std::string name = (root / ("pupil" + std::to_string(pupil) + ".txt")).string();
            write(name, withSwaps(linesOf(answer), static_cast<std::size_t>(pupil), 100 + pupil));
            if (pupil == 0) {
                options.listPath = name;
            } else {
                options.classSetPaths.push_back(name);
            }
        }
    }
    // Removes the folder and every list written into it.
    ~ClassFolder() { std::filesystem::remove_all(root); }
    void write(const std::filesystem::path& name, const std::string& bytes) const {
        // The names passed in the loop are already absolute, and operator/ with an absolute right
        // side yields that path. The temporary stream is flushed and closed at the end of the
        // statement.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

void BM_CheckClass(benchmark::State& state) {
    // Built once per run, outside the timed loop, so only checkClass is measured, from reading the
    // files to the report.
    const ClassFolder folder;
    std::size_t reported = 0;
    for (auto _ : state) {
        const ClassCheckReport report = checkClass(folder.options, u'.');
        reported = report.output.size();
        benchmark::DoNotOptimize(reported);
    }
    state.counters["report_bytes"] = static_cast<double>(reported);
}

// Each benchmark over the three pupil shapes, shown as "pupil" 0 to 2.
BENCHMARK(BM_ParseBoth)->ArgName("pupil")->DenseRange(kSame, kSwappedEvery1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compare)->ArgName("pupil")->DenseRange(kSame, kSwappedEvery1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckClass)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
