#pragma once
// A picture for the tracer's tests: a black disc on white, as a PNG file's bytes.

#include "plot/PixelBuffer.h"
#include "store/PngFile.h"

#include <cstdint>
#include <string>

namespace skribel {

// A white square of side pixels with a black disc in it, its diameter two thirds of the side.
inline std::string discPng(std::int32_t side) {
    PixelBuffer picture(side, side);
    picture.canvas.setPenColor(black);
    picture.canvas.setBrushColor(black);
    picture.canvas.ellipse(side / 6, side / 6, side - side / 6, side - side / 6);
    return encodePng(picture.pixels.data(), side, side, side);
}

} // namespace skribel
