#include "trace/DarkThreshold.h"
#include "trace/GreyImage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace skribel {
namespace {

std::uint8_t otsuThreshold(const GreyImage& image) {
    std::array<std::uint64_t, 256> histogram{};
    for (const std::uint8_t g : image.pixels) ++histogram[g];
    return otsuSplit(histogram);
}

// A picture whose left `darkColumns` of 10 columns are grey `dark`, the rest `light`.
GreyImage twoGreys(std::uint8_t dark, std::uint8_t light, int darkColumns) {
    GreyImage image(10, 4, light);
    for (std::int32_t r = 0; r < 4; ++r)
        for (std::int32_t c = 0; c < darkColumns; ++c) image.at(c, r) = dark;
    return image;
}

TEST(DarkThreshold, OtsuSplitsTwoGreysBelowTheLighterWhateverTheirShares) {
    struct Case {
        std::uint8_t dark, light;
        int darkColumns;
    };
    const Case cases[] = {{0, 255, 5}, {0, 255, 1}, {0, 255, 9}, {90, 160, 3}, {200, 201, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dark) + " against " + std::to_string(c.light));
        const std::uint8_t t = otsuThreshold(twoGreys(c.dark, c.light, c.darkColumns));
        // Every split between the two greys separates them alike: the smallest is taken.
        EXPECT_EQ(t, c.dark);
        EXPECT_LE(c.dark, t);
        EXPECT_GT(c.light, t);
    }
}

TEST(DarkThreshold, OtsuPutsTheSplitBetweenTheTwoCrowdsOfANoisyScan) {
    // Dark pixels about 60 and paper about 210, each spread by up to 30.
    GreyImage image(64, 64);
    for (std::int32_t r = 0; r < 64; ++r)
        for (std::int32_t c = 0; c < 64; ++c)
            image.at(c, r) = static_cast<std::uint8_t>((c < 20 ? 60 : 210) + (c * 7 + r * 13) % 61 - 30);
    const std::uint8_t t = otsuThreshold(image);
    EXPECT_GE(t, 90);
    EXPECT_LT(t, 180);
}

TEST(DarkThreshold, APictureOfOneGreyIsAllDarkWhenBlackAndAllLightWhenWhite) {
    EXPECT_EQ(otsuThreshold(GreyImage(5, 5, 0)), 127);
    EXPECT_LE(0, otsuThreshold(GreyImage(5, 5, 0)));
    EXPECT_GT(255, otsuThreshold(GreyImage(5, 5, 255)));
    EXPECT_EQ(otsuThreshold(GreyImage(0, 0)), 127);
}

} // namespace
} // namespace skribel
