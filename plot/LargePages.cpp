#include "plot/LargePages.h"

#include <cstdlib> // and with it the C library's own macros, __GLIBC__ among them

// The heap's settings are the GNU C library's, and the advice Linux's: elsewhere both calls leave
// the memory as the allocator and the system keep it.
#if defined(__GLIBC__)

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace skribel {

namespace {

constexpr std::size_t kHugePage = std::size_t{1} << 21;
// The allocator's most for a block from the heap; larger blocks get a mapping of their own.
constexpr std::size_t kLargestHeapBlock = std::size_t{32} << 20;
// The heap's room, taken in blocks that each stay below the largest: enough for a million-line list
// with its box, its parse and its picture. The kernel backs it only where it is touched.
constexpr std::size_t kRoomBlocks = 24;

} // namespace

void takeLargeBlocksFromLargePages() {
    // Every block from the main heap, also a thread's: the list's parse runs on a thread of its own.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
    // Freed room stays with the heap, and with it the advice below.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kRoomBlocks * kLargestHeapBlock));
    std::array<void*, kRoomBlocks> room{};
    for (void*& block : room) block = std::malloc(kLargestHeapBlock - kHugePage);
    if (std::none_of(room.begin(), room.end(), [](void* block) { return block == nullptr; })) {
        // The heap grows upwards in one piece: the advice covers it from the first block to the last.
        const auto [lowest, highest] = std::minmax_element(room.begin(), room.end());
        // madvise takes whole pages; only the 2 MiB-aligned parts of the range can be huge ones.
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<std::uintptr_t>(*lowest) & ~(page - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(*highest) + kLargestHeapBlock - kHugePage;
        if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    for (void* block : room) std::free(block);
}

void releaseWholePages(const char* begin, const char* end) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

} // namespace skribel

#else

namespace skribel {

void takeLargeBlocksFromLargePages() {}
void releaseWholePages(const char*, const char*) {}

} // namespace skribel

#endif
