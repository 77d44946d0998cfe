#pragma once
// The picture as an SVG document: a VectorSink that writes each shape as one element, in pixel units,
// one SVG unit per pixel.

#include "plot/VectorCanvas.h"

#include <cstdint>
#include <functional>
#include <string>

namespace skribel {

class SvgPicture final : public VectorSink {
public:
    // A document width x height units large (both >= 1), showing [0, width) x [0, height), its size
    // `scale` times that (for a screen of that device pixel ratio).
    SvgPicture(std::int32_t width, std::int32_t height, double scale = 1);

    // The whole document, UTF-8, with the shapes given so far.
    std::string document() const;

    void fillRect(double left, double top, double width, double height, Rgb color) override;
    void strokePolyline(std::span<const VectorPoint> points, Rgb color) override;
    void fillPolygon(std::span<const VectorPoint> points, Rgb color) override;
    void ellipse(double cx, double cy, double rx, double ry, Rgb pen, Rgb brush) override;

private:
    void appendNumber(double value);
    void appendPoints(std::span<const VectorPoint> points);
    void appendColor(Rgb color);

    std::int32_t width_;
    std::int32_t height_;
    double scale_;
    std::string body_;
};

// The SVG document of a width x height picture that `draw` draws on a VectorCanvas, its size scaled by
// `scale`. A failure that draw throws goes on to the caller, and then there is no document.
std::string svgDocumentOf(std::int32_t width, std::int32_t height, const std::function<void(Canvas&)>& draw,
                          double scale = 1);

} // namespace skribel
