// The recovery copy of a list of a million lines, written as the window writes it after a pause in
// the typing (on the GUI thread, synced to the disk), and read back as a start reads it.

#include "store/RecoveryCopy.h"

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

} // namespace
} // namespace skribel

BENCHMARK_MAIN();
