#pragma once
// A Canvas on a plain buffer of 32-bit pixels, 0xFFRRGGBB (the layout of QImage::Format_RGB32). It
// owns nothing: the window hands it the image it blits, a batch tool its own buffer.
//
// Every operation clips first and then loops without checks, so a stroke between far-off points or a
// circle of radius 10^9 costs what its visible pixels cost. A clipped stroke paints exactly the
// pixels inside the clip rectangle that the same stroke paints without clipping.
//
// Strokes: for a stroke with |dx| >= |dy| the pixel of step i (0 <= i < |dx|) is column x0 + i * sign(dx)
// and row y0 + sign(dy) * floor((2 i |dy| + |dx|) / (2 |dx|)), the row nearest the ideal line, ties
// toward the end; steeper strokes swap the roles of x and y.
// Ellipses: a pixel of the box lies inside when its centre lies in the inscribed ellipse (boundary
// included); inside pixels with a 4-neighbour outside form the outline, the others the filling.
//
// Device ratio: the buffer may hold `ratio` device pixels for each pixel of the coordinates that the
// Canvas operations take (a screen scaled by 1.5 has ratio 1.5), and the picture is drawn for the
// device pixels. An edge at coordinate x lies at device edge deviceLength(x, ratio), so rectangles,
// the clip and the buffer's size scale alike. At a whole ratio n every pixel that ratio 1 paints is
// an n x n block. At any other ratio a stroke covers along its major axis the device pixels of the
// pixels it paints at ratio 1, and in each of those device columns (rows) penThickness(ratio) device
// pixels centred, to the nearest device pixel, on its ideal line scaled (the line through the centres
// of its two ends); an ellipse is drawn in the device box, its outline the inside pixels that the
// ellipse inset by the pen's thickness leaves out.

#include "plot/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace skribel {

constexpr std::uint32_t pixelValue(Rgb color) {
    return 0xFF000000u | std::uint32_t{color.r} << 16 | std::uint32_t{color.g} << 8 | color.b;
}

// What a layer's mask holds where the pen or the brush painted; 0 where nothing did.
inline constexpr std::uint8_t kMaskPen = 1;
inline constexpr std::uint8_t kMaskBrush = 2;

// One row of an ellipse's box, in columns from the box's left edge: the inside pixels [lo, hi]
// (none when lo > hi), of which [fillLo, fillHi] take the brush (none when fillLo > fillHi) and the
// rest the pen.
struct EllipseSpan {
    std::int64_t lo, hi, fillLo, fillHi;
};

// The device edge of coordinate x at `ratio` (>= 1): x * ratio rounded half up.
std::int64_t deviceLength(std::int64_t x, double ratio);
// The pixel of the operations' coordinates whose device pixels, at `ratio`, include device pixel
// `device`: the inverse of deviceLength, which rounds halves up, so not always device / ratio floored.
std::int64_t pixelOfDevice(std::int64_t device, double ratio);
// The thickness of a stroke at `ratio`: the ratio rounded, at least one device pixel.
std::int32_t penThickness(double ratio);
// The first device pixel across of the pen of a straight stroke along pixel row (or column) x at
// `ratio`: penThickness(ratio) device pixels from it are the stroke's.
std::int64_t penStart(std::int64_t x, double ratio);

// Pixel is std::uint32_t for a picture (RasterCanvas). A layer's mask (see RasterLayer) has a byte
// a pixel instead, which records only what painted it: kMaskPen or kMaskBrush, whatever the colours.
template <typename Pixel>
class RasterCanvasOf final : public Canvas {
public:
    // The buffer has `height` rows of `width` pixels (both >= 0); row y starts at pixels + y * stride
    // (stride >= width, counted in pixels), all in device pixels. The clip rectangle starts as the whole
    // buffer, the pen at (0, 0), both colours black. ratio >= 1 is the device ratio (see above).
    RasterCanvasOf(Pixel* pixels, std::int32_t width, std::int32_t height, std::ptrdiff_t stride, double ratio = 1);

    // Limits drawing to `rect` (in the operations' coordinates, scaled to device edges) intersected
    // with the buffer; the result may be empty.
    void setClipRect(PixelRect rect);
    // The colour of device pixel (x, y), which must lie inside the buffer.
    Rgb colorAt(std::int32_t x, std::int32_t y) const
        requires std::is_same_v<Pixel, std::uint32_t>;

    void setPenColor(Rgb color) override;
    void setBrushColor(Rgb color) override;
    PixelRect clipRect() const override;
    void fillRect(PixelRect rect) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;
    void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

private:
    // Boxes up to this side keep their rows in a table, made once per box size, so that circles of a
    // repeated radius only copy spans; the tables together keep at most kSpanTableRowLimit rows.
    static constexpr std::int64_t kSpanTableSide = 1024;
    static constexpr std::size_t kSpanTableRowLimit = std::size_t{1} << 16;

    const std::vector<EllipseSpan>& spanTable(std::int64_t width, std::int64_t height);
    // Calls paintRow(y, span) for the rows [firstRow, endRow) of the ellipse in the box.
    template <typename PaintRow>
    void forEllipseRows(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                        std::int64_t firstRow, std::int64_t endRow, PaintRow paintRow);
    template <bool kCut>
    void paintEllipseRow(std::int64_t y, std::int64_t left, const EllipseSpan& span);
    void blockEllipse(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    void deviceEllipse(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    void paintStroke(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void blockStroke(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void deviceStroke(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    // The device column or row of coordinate x's edge.
    std::int64_t edge(std::int64_t x) const { return deviceLength(x, ratio_); }
    // Paints device pixels [left, right) x [top, bottom) cut to the clip.
    void paintBlock(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, Pixel value);
    // Paints the columns [left, right] of row y, which lies inside the clip, cut to the clip; kCut
    // false when the caller knows that they lie inside it.
    template <bool kCut = true>
    void paintRun(std::int64_t y, std::int64_t left, std::int64_t right, Pixel value);
    static Pixel pixelOf(Rgb color, Pixel maskValue);

    Pixel* pixels_;
    std::int32_t width_;
    std::int32_t height_;
    std::ptrdiff_t stride_;
    PixelRect clip_; // in device pixels
    double ratio_;
    std::int32_t whole_;     // the ratio when it is a whole number, else 0
    std::int32_t thickness_; // penThickness(ratio_)
    Pixel pen_ = pixelOf(black, kMaskPen);
    Pixel brush_ = pixelOf(black, kMaskBrush);
    std::int32_t penX_ = 0;
    std::int32_t penY_ = 0;
    std::unordered_map<std::uint64_t, std::vector<EllipseSpan>> spanTables_; // by width << 32 | height
    std::size_t spanTableRows_ = 0;

    friend class RasterLayer;
};

using RasterCanvas = RasterCanvasOf<std::uint32_t>;

// A clear surface of a canvas's size and clip, for drawing a later part of a picture on another
// thread; overlayOnto() then lays what the layer painted over the canvas, which is what drawing that
// part onto the canvas itself would have left, as every operation only paints pixels.
class RasterLayer {
public:
    explicit RasterLayer(const RasterCanvas& base);

    Canvas& canvas() { return mask_; }
    // Paints every pixel that the layer painted into `base`, the canvas it was made for, with the
    // pen or the brush that painted it.
    void overlayOnto(RasterCanvas& base) const;

private:
    // The clip's pixels start as 0; the rest are never touched.
    std::unique_ptr<std::uint8_t[]> pixels_;
    RasterCanvasOf<std::uint8_t> mask_;
};

} // namespace skribel
