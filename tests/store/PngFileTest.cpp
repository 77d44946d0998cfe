/*
 * Checks that encodePng turns 32-bit pixels laid out in rows of a given stride into an RGB PNG
 * that libpng's simplified read API decodes to the same colours. It also checks that an image
 * libpng refuses becomes a failure carrying libpng's own message.
 */
#include "store/PngFile.h"

#include "tests/FailureTesting.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

namespace skribel {
namespace {

TEST(PngFile, EncodesRgbPixelsThatDecodeToTheSameColours) {
    // 3 x 2 pixels in rows of 4 (the fourth pixel of each row is no part of the picture).
    const std::vector<std::uint32_t> pixels = {0xFFFF0000u, 0xFFC0C0C0u, 0xFF000000u, 0xFF123456u,
                                               0xFFFFFFFFu, 0xFF0A0B0Cu, 0xFF00FF00u, 0xFF654321u};
    // Width 3, height 2, stride 4. Row two starts at index 4, so 0xFF123456 and 0xFF654321 are
    // skipped. 0xFF0A0B0C decodes as 10, 11, 12.
    const std::string bytes = encodePng(pixels.data(), 3, 2, 4);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.format, PNG_FORMAT_RGB); // no alpha channel, 8 bits per sample
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE for 3 by 2 RGB gives 18 bytes. A row stride of 0 in the next call lets libpng
    // use the packed stride.
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(rgb,
              (std::vector<unsigned char>{255, 0, 0, 192, 192, 192, 0, 0, 0, 255, 255, 255, 10, 11, 12, 0, 255, 0}));
}

TEST(PngFile, ReportsWhatLibpngRefuses) {
    const std::uint32_t pixel = 0xFFFFFFFFu;
    // A zero width is passed to libpng unchecked, and its IHDR complaint comes back inside the
    // failure text.
    EXPECT_FAILURE(encodePng(&pixel, 0, 1, 1), u"PNG encoding failed: Invalid IHDR data (Image width is zero in IHDR)");
}

} // namespace
} // namespace skribel
