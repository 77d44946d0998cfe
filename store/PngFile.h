#pragma once
// PNG encoding of a drawn picture, for tools that write the picture to a file instead of a window.

#include <cstddef>
#include <cstdint>
#include <string>

namespace skribel {

// The PNG file (8-bit RGB, no alpha) of width x height pixels in the 0xFFRRGGBB layout of a
// RasterCanvas, row y at pixels + y * stride. Throws Failure "PNG encoding failed: <reason>" when
// libpng refuses, for instance for a width or height of zero; the reason ends with libpng's last
// warning in parentheses, which often says what was wrong.
std::string encodePng(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride);

} // namespace skribel
