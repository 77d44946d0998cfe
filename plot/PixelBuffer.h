#pragma once
// A buffer of pixels that owns its memory, with a RasterCanvas over it: what the batch renderer, the
// benchmarks and the tests draw into. The window draws into its own image instead.

#include "plot/RasterCanvas.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skribel {

class PixelBuffer {
public:
    // width x height device pixels (both >= 0), rows one after the other, every pixel starting as
    // background; the canvas's clip is the whole buffer and it draws at the device ratio `ratio`.
    PixelBuffer(std::int32_t width, std::int32_t height, std::uint32_t background = pixelValue(white), double ratio = 1)
        : width(width), height(height),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background),
          canvas(pixels.data(), width, height, width, ratio) {}
    // The canvas points into the buffer.
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // The colour and the raw value of pixel (x, y), which must lie inside the buffer.
    Rgb at(std::int32_t x, std::int32_t y) const { return canvas.colorAt(x, y); }
    std::uint32_t value(std::int32_t x, std::int32_t y) const { return pixels[index(x, y)]; }

    const std::int32_t width;
    const std::int32_t height;
    std::vector<std::uint32_t> pixels;
    RasterCanvas canvas;

private:
    std::size_t index(std::int32_t x, std::int32_t y) const {
        assert(x >= 0 && x < width && y >= 0 && y < height);
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

} // namespace skribel
