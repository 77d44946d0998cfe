#pragma once
// A PNG file's pixels, decoded with libpng, for the tests that check what the renderer wrote.

#include "plot/RasterCanvas.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace skribel {

struct DecodedPng {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0xFFRRGGBB, as a RasterCanvas holds them

    Rgb at(std::int32_t x, std::int32_t y) const {
        const std::uint32_t v = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
        return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    }
};

// The pixels of bytes as RGB; a test failure (and an empty result) when bytes are no PNG. The
// renderer writes 8-bit RGB, which is checked unless anyKind: then grey and alpha images (a
// rasteriser's) are converted, alpha over white.
// Red as a rasteriser's antialiased edges leave it: a quarter of red over white or silver still
// counts, silver and white never do; a red edge over black does not.
inline bool looksRed(Rgb c) { return c.r >= 160 && c.r - std::max(c.g, c.b) >= 64; }

inline DecodedPng decodePng(const std::string& bytes, bool anyKind = false) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        ADD_FAILURE() << "no PNG: " << image.message;
        return {};
    }
    if (!anyKind) {
        EXPECT_EQ(image.format, PNG_FORMAT_RGB);
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "unreadable PNG: " << image.message;
        return {};
    }
    DecodedPng decoded{static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height), {}};
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        decoded.pixels.push_back(pixelValue({rgb[i], rgb[i + 1], rgb[i + 2]}));
    }
    return decoded;
}

} // namespace skribel
