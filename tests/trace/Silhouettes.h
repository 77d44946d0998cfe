#pragma once
// Pictures that the trace tests draw themselves: shapes given by what lies inside them, in a square
// of side 1 with y upward, painted black on white; and the overlap of a traced list's filled outlines
// with them, measured on the plane.

#include "trace/GreyImage.h"
#include "trace/FigureMask.h"
#include "trace/GridOutlines.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace skribel::testing {

// Whether (u, v) of the unit square lies inside a shape.
using Shape = std::function<bool(double u, double v)>;

struct Silhouette {
    std::string name;
    Shape inside;
};

inline bool inDisc(double u, double v, double cu, double cv, double r) {
    return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}

// Even-odd rule: inside when a ray to the right crosses the polygon an odd number of times.
inline bool inPolygon(double u, double v, const std::vector<std::pair<double, double>>& corners) {
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const auto [ui, vi] = corners[i];
        const auto [uj, vj] = corners[j];
        if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) inside = !inside;
    }
    return inside;
}

inline std::vector<std::pair<double, double>> fivePointedStar() {
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 0.47 : 0.19;
        const double angle = std::numbers::pi / 2 + i * std::numbers::pi / 5;
        corners.emplace_back(0.5 + r * std::cos(angle), 0.5 + r * std::sin(angle));
    }
    return corners;
}

// The disc, the star, the house, the letter "О" and the thin crescent.
inline std::vector<Silhouette> testSilhouettes() {
    return {
        {"disc", [](double u, double v) { return inDisc(u, v, 0.5, 0.5, 0.45); }},
        {"star", [star = fivePointedStar()](double u, double v) { return inPolygon(u, v, star); }},
        {"house",
         [](double u, double v) {
             const bool walls = u >= 0.15 && u <= 0.85 && v >= 0.05 && v <= 0.55;
             const bool roof = inPolygon(u, v, {{0.08, 0.55}, {0.92, 0.55}, {0.5, 0.95}});
             const bool door = u >= 0.42 && u <= 0.58 && v >= 0.05 && v <= 0.35;
             return (walls || roof) && !door;
         }},
        {"letter O",
         [](double u, double v) {
             const auto inEllipse = [&](double a, double b) {
                 return (u - 0.5) * (u - 0.5) / (a * a) + (v - 0.5) * (v - 0.5) / (b * b) <= 1;
             };
             return inEllipse(0.36, 0.46) && !inEllipse(0.2, 0.3);
         }},
        {"crescent",
         [](double u, double v) { return inDisc(u, v, 0.5, 0.5, 0.45) && !inDisc(u, v, 0.58, 0.5, 0.42); }},
    };
}

// The shapes painted black on a white square picture of side pixels, each pixel by its centre.
inline GreyImage drawnPicture(const std::vector<Shape>& shapes, std::int32_t side) {
    GreyImage image(side, side);
    for (std::int32_t r = 0; r < side; ++r) {
        for (std::int32_t c = 0; c < side; ++c) {
            const double u = (c + 0.5) / side, v = 1 - (r + 0.5) / side;
            for (const Shape& shape : shapes)
                if (shape(u, v)) image.at(c, r) = 0;
        }
    }
    return image;
}

// Whether (x, y) units lies inside the traced outlines filled by the even-odd rule, so that a hole's
// outline takes its inside away.
inline bool inOutlines(double x, double y, const GridOutlines& grid) {
    bool inside = false;
    for (const std::vector<GridNode>& outline : grid.outlines) {
        std::vector<std::pair<double, double>> corners;
        for (const GridNode node : outline)
            corners.emplace_back(static_cast<double>(node.x) / grid.perUnit, static_cast<double>(node.y) / grid.perUnit);
        if (inPolygon(x, y, corners)) inside = !inside;
    }
    return inside;
}

// Where (u, v) of a square picture of side pixels whose figure is `box` lies on the plane, traced
// widthUnits wide.
inline std::pair<double, double> planePointOf(double u, double v, const PixelBox& box, std::int32_t side,
                                              std::int32_t widthUnits) {
    const PicturePlacement place = placementOf(box.width, box.height, widthUnits);
    return {static_cast<double>(place.left) + (u * side - box.left) * place.unitsPerPixel,
            static_cast<double>(place.bottom) + (box.top + box.height - (1 - v) * side) * place.unitsPerPixel};
}

// The intersection over the union of the shape, drawn on a square picture of side pixels whose figure
// is `box` and placed on the plane as a trace of widthUnits places it, and the traced outlines, sampled
// at the centres of a fine grid over the figure with a margin.
inline double overlapOfShape(const Shape& inside, const GridOutlines& grid, std::int32_t widthUnits,
                             const PixelBox& box, std::int32_t side) {
    const PicturePlacement place = placementOf(box.width, box.height, widthUnits);
    constexpr int kSamples = 400;
    const double margin = 2, width = widthUnits + 2 * margin, height = box.height * place.unitsPerPixel + 2 * margin;
    long both = 0, either = 0;
    for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
            const double x = static_cast<double>(place.left) - margin + (i + 0.5) * width / kSamples;
            const double y = static_cast<double>(place.bottom) - margin + (j + 0.5) * height / kSamples;
            // The point's place in the picture, in pixels from its left and from its top.
            const double px = box.left + (x - static_cast<double>(place.left)) / place.unitsPerPixel;
            const double py = box.top + box.height - (y - static_cast<double>(place.bottom)) / place.unitsPerPixel;
            const double u = px / side, v = 1 - py / side;
            const bool inShape = u >= 0 && u <= 1 && v >= 0 && v <= 1 && inside(u, v);
            const bool inTrace = inOutlines(x, y, grid);
            both += inShape && inTrace;
            either += inShape || inTrace;
        }
    }
    return either == 0 ? 0 : static_cast<double>(both) / static_cast<double>(either);
}

} // namespace skribel::testing
