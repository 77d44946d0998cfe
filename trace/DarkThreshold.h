#pragma once
// Which pixels of a grey picture are dark: those of the threshold's grey or darker.

#include "trace/GreyImage.h"

#include <cstdint>

namespace skribel {

// Otsu's threshold: the grey t that splits the picture's histogram into [0, t] and [t + 1, 255] with
// the largest variance between the two classes (the smallest such t when several tie). A picture of
// one grey, which has no split, gives 127, so that a black one is all dark and a white one all light.
std::uint8_t otsuThreshold(const GreyImage& image);

// Whether pixel grey g counts as dark at threshold t.
constexpr bool isDark(std::uint8_t g, std::uint8_t t) { return g <= t; }

} // namespace skribel
