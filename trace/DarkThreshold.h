#pragma once
// Otsu's threshold: the split of a histogram of greys into two classes that lie farthest apart.

#include <array>
#include <cstdint>

namespace skribel {

// The grey t that splits the histogram into [0, t] and [t + 1, 255] with the largest variance between
// the two classes (the smallest such t when several tie). A histogram of one grey, which has no
// split, gives 127.
std::uint8_t otsuSplit(const std::array<std::uint64_t, 256>& histogram);

} // namespace skribel
