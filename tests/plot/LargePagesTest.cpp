// The process's large blocks come from a heap that the kernel may back with huge pages: the range
// of a block the size of a long list's buffer carries the advice.

#include "plot/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace skribel {
namespace {

// The VmFlags of the mapping of this process that holds address, as /proc/self/smaps lists them.
std::string vmFlagsAt(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= at && at < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

TEST(LargePages, ABlockOfALongListsSizeLiesWhereHugePagesMayBackIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator takes no advice";
#elif !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library's heap takes the settings";
#endif
    const std::size_t size = std::size_t{20} << 20;
    const auto middleFlags = [](const std::unique_ptr<char[]>& block) { return vmFlagsAt(block.get() + size / 2); };
    EXPECT_EQ(middleFlags(std::unique_ptr<char[]>(new char[size])).find(" hg"), std::string::npos);
    takeLargeBlocksFromLargePages();
    const std::unique_ptr<char[]> block(new char[size]);
    EXPECT_NE(middleFlags(block).find(" hg"), std::string::npos) << middleFlags(block);
}

} // namespace
} // namespace skribel
