#pragma once
// A picture as the tracer takes it: one grey value a pixel, 0 black to 255 white, rows from the top.
// Reading image files stays with the programs that have Qt; they hand the tracer this.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skribel {

// The grey of a colour as the tracer sees it: red, green and blue weighed 11, 16 and 5 of 32, and laid
// over white as far as it is transparent (alpha 0 transparent, 255 opaque). Every front end that reads
// a picture turns it grey by this one formula, so that a picture gives one list wherever it is traced.
constexpr std::uint8_t greyOfColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255) {
    const int grey = (red * 11 + green * 16 + blue * 5) / 32;
    return static_cast<std::uint8_t>((grey * alpha + 255 * (255 - alpha) + 127) / 255);
}

struct GreyImage {
    // width x height pixels (both >= 0), all `grey`.
    GreyImage(std::int32_t width, std::int32_t height, std::uint8_t grey = 255)
        : width(width), height(height),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), grey) {
        assert(width >= 0 && height >= 0);
    }

    std::uint8_t& at(std::int32_t x, std::int32_t y) { return pixels[index(x, y)]; }
    std::uint8_t at(std::int32_t x, std::int32_t y) const { return pixels[index(x, y)]; }

    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint8_t> pixels; // row y starts at y * width

private:
    std::size_t index(std::int32_t x, std::int32_t y) const {
        assert(x >= 0 && x < width && y >= 0 && y < height);
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

} // namespace skribel
