#pragma once
// A PNG file read into the tracer's grey picture row by row, so that a scanned page takes a byte a
// pixel and never the four of a decoded colour image (Qt would refuse it beyond its allocation limit).

#include "trace/GreyImage.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace skribel {

struct PngGreyRead {
    std::optional<GreyImage> grey; // none when the bytes are no PNG this reader takes, or damaged
    bool isPng = false;            // whether the bytes begin as a PNG does
    bool interlaced = false;       // an interlaced PNG, which comes whole and so is left to Qt
    bool tooLarge = false;         // more than mostPixels pixels: none read
    std::int64_t width = 0, height = 0;
};

// The PNG in bytes as grey pixels (greyOfColour, transparency over white), or why not.
PngGreyRead readPngGrey(std::string_view bytes, std::int64_t mostPixels);

} // namespace skribel
