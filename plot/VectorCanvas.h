#pragma once
// A Canvas for vector files: it turns the pixel operations into shapes in pixel units and hands them
// to a VectorSink (the SVG writer of plot/, the QPainter of paper/ for PDF and print).
//
// Where the shapes lie, so that a vector picture rasterised at 1:1 covers the pixels the raster one
// paints, to within a pixel:
// - A stroke from pixel a to pixel b is a line 1 wide between the centres of a and b (a + 0.5); a run of
//   strokes that continue one another in one colour is one polyline, so that its corners join.
// - A fill of [left, right) x [top, bottom) is that rectangle.
// - An ellipse is the one through the centres of its box's outermost pixels, outlined 1 wide and
//   filled, so that the outline stays inside the box as the raster one does.
// Everything is cut to the clip rectangle grown by a margin, so that no coordinate strays far from the
// picture (rasterisers work in fixed point): a stroke between -2^31 and 2^31 or a circle of radius
// 10^9 becomes the part of it that can be seen.

#include "plot/Canvas.h"

#include <cstdint>
#include <span>
#include <vector>

namespace skribel {

struct VectorPoint {
    double x, y;
    friend constexpr bool operator==(VectorPoint, VectorPoint) = default;
};

// What a vector format draws, in the order given, each shape over the earlier ones.
class VectorSink {
public:
    virtual ~VectorSink() = default;

    virtual void fillRect(double left, double top, double width, double height, Rgb color) = 0;
    // An open line 1 wide through at least two points, flat ends, round corners.
    virtual void strokePolyline(std::span<const VectorPoint> points, Rgb color) = 0;
    // A filled convex polygon of at least three points, no outline.
    virtual void fillPolygon(std::span<const VectorPoint> points, Rgb color) = 0;
    // An axis-parallel ellipse (rx, ry > 0) filled with `brush` and outlined 1 wide with `pen`.
    virtual void ellipse(double cx, double cy, double rx, double ry, Rgb pen, Rgb brush) = 0;
};

class VectorCanvas final : public Canvas {
public:
    // A picture of width x height pixels; the clip rectangle is all of it. Pen and brush start black,
    // the pen at (0, 0).
    VectorCanvas(VectorSink& sink, std::int32_t width, std::int32_t height);

    // Hands the sink the polyline still being gathered; call once drawing is over (also after a
    // failure ended it), before the sink's document is finished.
    void finish();

    void setPenColor(Rgb color) override;
    void setBrushColor(Rgb color) override;
    PixelRect clipRect() const override;
    void fillRect(PixelRect rect) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;
    void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

private:
    // The bounds that shapes are cut to: the clip rectangle grown by the margin.
    struct Bounds {
        double left, top, right, bottom;
    };

    void ellipseCutToBounds(double cx, double cy, double rx, double ry);

    VectorSink& sink_;
    PixelRect clip_;
    Bounds bounds_;
    Rgb pen_ = black;
    Rgb brush_ = black;
    std::int32_t penX_ = 0;
    std::int32_t penY_ = 0;
    // The polyline being gathered, in the pen colour; handed over when something else is drawn.
    std::vector<VectorPoint> polyline_;
};

} // namespace skribel
