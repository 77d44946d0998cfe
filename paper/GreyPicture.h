#pragma once
// A picture file for the tracer: decoded by Qt in whatever format it reads, made grey as the tracer
// takes it.

#include "trace/GreyImage.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>

namespace skribel {

// The largest picture file that is read for tracing, in bytes.
inline constexpr std::uint64_t kLargestPictureFile = std::uint64_t{256} << 20;

// The image that a file's bytes hold (PNG, JPEG, BMP, GIF and the other formats of Qt's image
// plugins, told by their content), or nothing when they hold none that Qt reads.
std::optional<QImage> decodedImage(std::string_view fileBytes);

// The image's pixels by their grey (qGray's weights of red, green and blue), each laid over white
// as much as it is transparent.
GreyImage greyImageOf(const QImage& image);

} // namespace skribel
