#include "trace/FigureGround.h"

#include "trace/DarkThreshold.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace skribel {

namespace {

// Half the band of greys that counts as one ground colour.
constexpr int kGroundBand = 8;

} // namespace

std::uint8_t borderGround(const GreyImage& image) {
    if (image.width == 0 || image.height == 0) return 255;
    std::array<std::uint64_t, 256> histogram{};
    for (std::int32_t c = 0; c < image.width; ++c) {
        ++histogram[image.at(c, 0)];
        if (image.height > 1) ++histogram[image.at(c, image.height - 1)];
    }
    for (std::int32_t r = 1; r + 1 < image.height; ++r) {
        ++histogram[image.at(0, r)];
        if (image.width > 1) ++histogram[image.at(image.width - 1, r)];
    }
    std::uint64_t best = 0;
    int ground = 255;
    for (int g = 255; g >= 0; --g) { // from white, so that the lighter of two ties wins
        std::uint64_t band = 0;
        for (int h = std::max(0, g - kGroundBand); h <= std::min(255, g + kGroundBand); ++h) band += histogram[h];
        if (band > best) {
            best = band;
            ground = g;
        }
    }
    // The band's middle by its pixels, so that a ground of 250 and 252 is 251 and not a band's edge.
    std::uint64_t count = 0, sum = 0;
    for (int h = std::max(0, ground - kGroundBand); h <= std::min(255, ground + kGroundBand); ++h) {
        count += histogram[h];
        sum += histogram[h] * static_cast<std::uint64_t>(h);
    }
    return static_cast<std::uint8_t>((sum + count / 2) / count);
}

FigureRule figureRuleOf(const GreyImage& image, const FigureAsk& ask) {
    FigureRule rule;
    switch (ask.choice) {
    case FigureChoice::Auto: rule.ground = borderGround(image); break;
    case FigureChoice::Dark: rule.ground = 255; break;
    case FigureChoice::Light: rule.ground = 0; break;
    }
    if (ask.threshold) {
        rule.distance = static_cast<std::uint8_t>(std::max(1, std::abs(*ask.threshold - rule.ground)));
        return rule;
    }
    // Otsu's split of how near each pixel is to the ground, 255 for the ground's own grey: the near
    // class is the ground, and of tied splits the smallest, which starts the figure farthest away.
    std::array<std::uint64_t, 256> greys{};
    for (const std::uint8_t g : image.pixels) ++greys[g];
    std::array<std::uint64_t, 256> nearness{};
    for (int g = 0; g < 256; ++g) nearness[255 - std::abs(g - rule.ground)] += greys[g];
    rule.distance = static_cast<std::uint8_t>(255 - otsuSplit(nearness));
    return rule;
}

} // namespace skribel
