#pragma once
// A picture file for the tracer, read into its grey picture: PNG row by row, a byte a pixel however
// large the page; the other formats of Qt's image plugins (JPEG, BMP, GIF, ...) through Qt's reader,
// scaled down while they are decoded where the format can (JPEG) when they would pass Qt's allocation
// limit for an image (128 MB on Debian 12's Qt 6), and refused where it cannot.

#include "trace/GreyImage.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace skribel {

// The largest picture file that is read for tracing, in bytes.
inline constexpr std::uint64_t kLargestPictureFile = std::uint64_t{256} << 20;
// The most pixels of a picture that is traced: 2^27, a sheet of A4 scanned at 1100 dpi.
inline constexpr std::int64_t kMostPicturePixels = std::int64_t{1} << 27;

struct GreyPicture {
    std::optional<GreyImage> grey; // none when the bytes hold no picture that can be read
    bool tooLarge = false;         // more than kMostPicturePixels pixels, of width x height
    std::int64_t width = 0, height = 0;
};

// The picture a file's bytes hold (told by their content), its pixels by their grey (greyOfColour).
GreyPicture greyPictureOf(std::string_view fileBytes);

} // namespace skribel
