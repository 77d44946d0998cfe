/*
 * Writes the shapes a VectorCanvas hands over as SVG elements, each appended to one body string in
 * drawing order, and wraps that body in a document when asked. Every shape method writes its
 * numbers through appendNumber and its colours through appendColor. svgDocumentOf links the parts:
 * it draws on a canvas over this picture, has the canvas finish, and then reads the document. The
 * viewBox keeps one unit per pixel, and only the outer width and height follow the scale.
 */
#include "plot/SvgPicture.h"

#include "plot/ShortestText.h"

#include <cmath>

namespace skribel {

SvgPicture::SvgPicture(std::int32_t width, std::int32_t height, double scale)
    : width_(width), height_(height), scale_(scale) {}

std::string SvgPicture::document() const {
    const std::string w = std::to_string(width_);
    const std::string h = std::to_string(height_);
    // The outer size is the side times the scale: a width of 791 at scale 2 gives width="1582",
    // while the viewBox still reads 0 0 791.
    auto scaled = [this](std::int32_t side) {
        char text[32];
        return std::string(text, shortestText(text, text + sizeof text, side * scale_));
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           scaled(width_) + "\" height=\"" + scaled(height_) + "\" viewBox=\"0 0 " + w + " " + h + "\">\n" + body_ +
           "</svg>\n";
}

void SvgPicture::appendNumber(double value) {
    // Shortest round-trip form, independent of the C locale; -0 as 0.
    char text[32];
    char* const end = shortestText(text, text + sizeof text, value == 0 ? 0.0 : value);
    body_.append(text, end);
}

void SvgPicture::appendPoints(std::span<const VectorPoint> points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Pairs are split by a space and the coordinates by a comma, so (1, 2) and (3.5, 4) become
        // "1,2 3.5,4".
        if (i > 0) body_ += ' ';
        appendNumber(points[i].x);
        body_ += ',';
        appendNumber(points[i].y);
    }
}

void SvgPicture::appendColor(Rgb color) {
    static constexpr char kDigits[] = "0123456789abcdef";
    body_ += '#';
    for (const std::uint8_t channel : {color.r, color.g, color.b}) {
        // Each channel is written as two lowercase hex digits, high nibble first: 200 gives 200 >>
        // 4 = 12, written "c", and 200 & 15 = 8, so "c8".
        body_ += kDigits[channel >> 4];
        body_ += kDigits[channel & 15];
    }
}

void SvgPicture::fillRect(double left, double top, double width, double height, Rgb color) {
    body_ += "<rect x=\"";
    appendNumber(left);
    body_ += "\" y=\"";
    appendNumber(top);
    body_ += "\" width=\"";
    appendNumber(width);
    body_ += "\" height=\"";
    appendNumber(height);
    body_ += "\" fill=\"";
    appendColor(color);
    body_ += "\"/>\n";
}

void SvgPicture::strokePolyline(std::span<const VectorPoint> points, Rgb color) {
    body_ += "<polyline points=\"";
    appendPoints(points);
    body_ += "\" fill=\"none\" stroke=\"";
    appendColor(color);
    body_ += "\" stroke-width=\"1\" stroke-linejoin=\"round\"/>\n";
}

void SvgPicture::fillPolygon(std::span<const VectorPoint> points, Rgb color) {
    body_ += "<polygon points=\"";
    appendPoints(points);
    body_ += "\" fill=\"";
    appendColor(color);
    body_ += "\"/>\n";
}

void SvgPicture::ellipse(double cx, double cy, double rx, double ry, Rgb pen, Rgb brush) {
    body_ += "<ellipse cx=\"";
    appendNumber(cx);
    body_ += "\" cy=\"";
    appendNumber(cy);
    body_ += "\" rx=\"";
    appendNumber(rx);
    body_ += "\" ry=\"";
    appendNumber(ry);
    body_ += "\" fill=\"";
    appendColor(brush);
    body_ += "\" stroke=\"";
    appendColor(pen);
    body_ += "\" stroke-width=\"1\"/>\n";
}

std::string svgDocumentOf(std::int32_t width, std::int32_t height, const std::function<void(Canvas&)>& draw,
                          double scale) {
    SvgPicture svg(width, height, scale);
    VectorCanvas canvas(svg, width, height);
    draw(canvas);
    // A polyline still being gathered reaches the body only here, so it must run before document()
    // is read.
    canvas.finish();
    return svg.document();
}

} // namespace skribel
