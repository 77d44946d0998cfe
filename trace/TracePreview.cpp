/*
 * Draws a trace's preview. previewPlane picks a whole scale and an origin that centre the placed
 * box with a unit of margin. drawTracePreview renders the traced list through drawPicture at those
 * values, then multiplies a faded copy of the picture's box over the preview pixels the box
 * covers.
 */
#include "trace/TracePreview.h"

#include "plot/CoordinateList.h"
#include "plot/Picture.h"
#include "plot/RasterCanvas.h"
#include "trace/TracedList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace skribel {

namespace {

// How dark the picture's black is laid over the drawing: 0 none, 255 black.
constexpr int kFaintness = 70;
// Units of room around the picture.
constexpr double kMarginUnits = 1;

// Digits and the minus sign are ASCII, so each char widens to one UTF-16 unit unchanged.
std::u16string integerText(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

} // namespace

PlaneValues previewPlane(const PicturePlacement& placement, std::int32_t widthUnits, double heightUnits,
                         std::int32_t width, std::int32_t height) {
    // fit is pixels per unit with one unit of margin on each side; e.g. 800 x 600 pixels for 38 x
    // 28 units gives min(800/40, 600/30) = 20.
    const double fit = std::min(width / (widthUnits + 2 * kMarginUnits), height / (heightUnits + 2 * kMarginUnits));
    // The scale is floored to a whole number and never goes below 1, so a very small preview can
    // clip the box.
    const auto s = static_cast<std::int32_t>(std::max(1.0, std::floor(fit)));
    const double middleX = static_cast<double>(placement.left) + widthUnits / 2.0;
    const double middleY = static_cast<double>(placement.bottom) + heightUnits / 2.0;
    // Screen y grows downward, so the box's middle y is added to bring it to the preview's centre.
    return {static_cast<std::int32_t>(width / 2 - std::lround(middleX * s)),
            static_cast<std::int32_t>(height / 2 + std::lround(middleY * s)), s};
}

void drawTracePreview(const GreyImage& picture, const PixelBox& box, std::int32_t widthUnits, const GridOutlines& grid,
                      std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::ptrdiff_t stride) {
    // An empty box draws nothing, not even the plane.
    if (box.width == 0 || box.height == 0) return;
    const PicturePlacement placement = placementOf(box.width, box.height, widthUnits);
    const double heightUnits = box.height * placement.unitsPerPixel;
    const PlaneValues plane = previewPlane(placement, widthUnits, heightUnits, width, height);

    // The list as the box would hold it, parsed as Draw parses it; the separator is the list's own.
    CoordinateList list(u'.');
    for (const std::u16string& line : listLinesOf(grid, u'.')) list.appendLine(line);
    const std::u16string cx = integerText(plane.cx), cy = integerText(plane.cy), s = integerText(plane.s);
    RasterCanvas canvas(pixels, width, height, stride);
    // The plane values go in as integer texts, as the grid's fields would hold them.
    drawPicture({cx, cy, s, false, width, height, 0}, list, canvas);

    // Each preview pixel inside the picture takes the grey of the picture's pixel under its centre.
    const double pixelsPerPreviewPixel = 1 / (placement.unitsPerPixel * plane.s);
    // left and top are the screen coordinates of the box's left and top edges; the top is found by
    // subtracting the box's top in units times the scale from cy.
    const double left = plane.cx + static_cast<double>(placement.left) * plane.s;
    const double top = plane.cy - (static_cast<double>(placement.bottom) + heightUnits) * plane.s;
    // ceil(edge − 0.5) is the first pixel whose centre lies at or past the edge; clamping keeps
    // the range on screen.
    const auto firstX = static_cast<std::int32_t>(std::clamp(std::ceil(left - 0.5), 0.0, double(width)));
    const auto endX = static_cast<std::int32_t>(
        std::clamp(std::ceil(left + widthUnits * plane.s - 0.5), 0.0, double(width)));
    const auto firstY = static_cast<std::int32_t>(std::clamp(std::ceil(top - 0.5), 0.0, double(height)));
    const auto endY = static_cast<std::int32_t>(
        std::clamp(std::ceil(top + heightUnits * plane.s - 0.5), 0.0, double(height)));
    for (std::int32_t y = firstY; y < endY; ++y) {
        // min keeps the last row inside the box where rounding would reach one row past it.
        const auto row = box.top + std::min(box.height - 1, static_cast<std::int32_t>((y + 0.5 - top) * pixelsPerPreviewPixel));
        std::uint32_t* out = pixels + y * stride;
        for (std::int32_t x = firstX; x < endX; ++x) {
            const auto column =
                box.left + std::min(box.width - 1, static_cast<std::int32_t>((x + 0.5 - left) * pixelsPerPreviewPixel));
            // keep runs from 255 for white down to 255 − 70 = 185 for black, so black dims a white
            // preview pixel to 185.
            const std::uint32_t keep = 255 - (255 - picture.at(column, row)) * kFaintness / 255;
            const std::uint32_t p = out[x];
            // Each channel is scaled by keep / 255, and alpha is set to opaque.
            out[x] = 0xFF000000u | ((p >> 16 & 0xFF) * keep / 255) << 16 | ((p >> 8 & 0xFF) * keep / 255) << 8 |
                     (p & 0xFF) * keep / 255;
        }
    }
}

} // namespace skribel
