// The recovery copy of a list of a million lines: as a whole copy (what a save leaves for the next
// start), and as the window's journal: a key appended, the snapshot written (on its own thread in the
// window), and either read back as a start reads it.

#include "plot/ListBytes.h"
#include "store/RecoveryCopy.h"
#include "store/RecoveryJournal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace skribel {
namespace {

std::u16string millionLines() {
    std::u16string text;
    for (int i = 0; i < 1'000'000; ++i) {
        const std::string line = std::to_string(i % 997) + ";" + std::to_string(i % 89) + "\n";
        text.append(line.begin(), line.end());
    }
    return text;
}

// A state folder of its own under the system's temporary folder, removed afterwards.
class ScratchState {
public:
    ScratchState() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skribel-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
    }
    ~ScratchState() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    ScratchState(const ScratchState&) = delete;
    ScratchState& operator=(const ScratchState&) = delete;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

void keepMillionLines(benchmark::State& state) {
    const ScratchState scratch;
    const RecoveryCopy copy("/opt/skribel/", scratch.folder());
    const std::u16string text = millionLines();
    for (auto _ : state) benchmark::DoNotOptimize(copy.keep(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(2 * text.size()));
}
BENCHMARK(keepMillionLines)->Unit(benchmark::kMillisecond);

void readMillionLines(benchmark::State& state) {
    const ScratchState scratch;
    const RecoveryCopy copy("/opt/skribel/", scratch.folder());
    const std::u16string text = millionLines();
    copy.keep(text);
    for (auto _ : state) benchmark::DoNotOptimize(copy.left());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(2 * text.size()));
}
BENCHMARK(readMillionLines)->Unit(benchmark::kMillisecond);

// A journal of the million lines with a snapshot in place.
struct MillionLineJournal {
    const ScratchState scratch;
    const std::shared_ptr<const std::string> boxBytes = std::make_shared<const std::string>(listBytesOf(millionLines()));
    const RecoveryCopy copy{"/opt/skribel/", scratch.folder(), "bench"};
    RecoveryJournal journal{copy.path(), "/opt/skribel/", std::nullopt};
    MillionLineJournal() { journal.writeSnapshot(*journal.beginSnapshot(boxBytes)); }
};

void appendAKeyToMillionLines(benchmark::State& state) {
    MillionLineJournal j;
    std::uint64_t at = j.boxBytes->size() / 2;
    for (auto _ : state) benchmark::DoNotOptimize(j.journal.append({at++, 0, "5"}));
}
BENCHMARK(appendAKeyToMillionLines)->Unit(benchmark::kMicrosecond);

void writeSnapshotOfMillionLines(benchmark::State& state) {
    MillionLineJournal j;
    for (auto _ : state) benchmark::DoNotOptimize(j.journal.writeSnapshot(*j.journal.beginSnapshot(j.boxBytes)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(j.boxBytes->size()));
}
BENCHMARK(writeSnapshotOfMillionLines)->Unit(benchmark::kMillisecond);

void readJournalOfMillionLinesAndTenThousandKeys(benchmark::State& state) {
    MillionLineJournal j;
    for (std::uint64_t i = 0; i < 10'000; ++i) j.journal.append({j.boxBytes->size() / 2 + i, 0, "5"});
    for (auto _ : state) benchmark::DoNotOptimize(j.copy.left());
}
BENCHMARK(readJournalOfMillionLinesAndTenThousandKeys)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
