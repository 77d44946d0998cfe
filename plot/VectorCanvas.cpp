#include "plot/VectorCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace skribel {

namespace {

// How far beyond the clip rectangle shapes reach before they are cut: more than half the pen, so that
// a cut end never shows.
constexpr double kMargin = 2;
// The longest chord of a cut ellipse's arc, in pixels; its bulge is then well below a pixel.
constexpr double kArcStep = 2;

VectorPoint centreOf(std::int32_t x, std::int32_t y) { return {x + 0.5, y + 0.5}; }

// The part of segment a-b within [left, right] x [top, bottom] (Liang-Barsky); none when it misses.
template <typename Bounds>
std::optional<std::pair<VectorPoint, VectorPoint>> cutSegment(VectorPoint a, VectorPoint b, const Bounds& bounds) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0;
    double t1 = 1;
    // Keeps the t with p t <= q.
    const auto keep = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!keep(-dx, a.x - bounds.left) || !keep(dx, bounds.right - a.x) || !keep(-dy, a.y - bounds.top) ||
        !keep(dy, bounds.bottom - a.y)) {
        return std::nullopt;
    }
    // The uncut ends exactly, so that the next stroke of a polyline is seen to continue this one.
    const VectorPoint start = t0 == 0 ? a : VectorPoint{a.x + t0 * dx, a.y + t0 * dy};
    const VectorPoint end = t1 == 1 ? b : VectorPoint{a.x + t1 * dx, a.y + t1 * dy};
    return std::pair{start, end};
}

double cross(VectorPoint o, VectorPoint a, VectorPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of points, counter-clockwise (Andrew's monotone chain).
std::vector<VectorPoint> convexHull(std::vector<VectorPoint> points) {
    std::sort(points.begin(), points.end(),
              [](VectorPoint a, VectorPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    std::vector<VectorPoint> hull(2 * points.size());
    std::size_t k = 0;
    for (const VectorPoint p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

} // namespace

VectorCanvas::VectorCanvas(VectorSink& sink, std::int32_t width, std::int32_t height)
    : sink_(sink), clip_{0, 0, width, height}, bounds_{-kMargin, -kMargin, width + kMargin, height + kMargin} {}

void VectorCanvas::finish() {
    if (polyline_.size() >= 2) sink_.strokePolyline(polyline_, pen_);
    polyline_.clear();
}

void VectorCanvas::setPenColor(Rgb color) {
    if (color != pen_) finish();
    pen_ = color;
}

void VectorCanvas::setBrushColor(Rgb color) { brush_ = color; }

PixelRect VectorCanvas::clipRect() const { return clip_; }

void VectorCanvas::fillRect(PixelRect rect) {
    finish();
    const std::int32_t left = std::max(rect.left, clip_.left);
    const std::int32_t top = std::max(rect.top, clip_.top);
    const std::int32_t right = std::min(rect.right, clip_.right);
    const std::int32_t bottom = std::min(rect.bottom, clip_.bottom);
    if (left < right && top < bottom) sink_.fillRect(left, top, right - left, bottom - top, brush_);
}

void VectorCanvas::moveTo(std::int32_t x, std::int32_t y) {
    finish();
    penX_ = x;
    penY_ = y;
}

void VectorCanvas::lineTo(std::int32_t x, std::int32_t y) {
    const VectorPoint a = centreOf(penX_, penY_);
    const VectorPoint b = centreOf(x, y);
    penX_ = x;
    penY_ = y;
    if (a == b) return;
    const auto cut = cutSegment(a, b, bounds_);
    if (!cut) {
        finish();
        return;
    }
    if (polyline_.empty() || polyline_.back() != cut->first) {
        finish();
        polyline_.push_back(cut->first);
    }
    polyline_.push_back(cut->second);
}

void VectorCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    finish();
    const double left = std::min(x1, x2);
    const double right = std::max(x1, x2);
    const double top = std::min(y1, y2);
    const double bottom = std::max(y1, y2);
    if (left == right || top == bottom) return;
    if (right - left <= 2 || bottom - top <= 2) {
        // A box one or two pixels across is all outline in the raster too.
        const double cutLeft = std::max(left, bounds_.left);
        const double cutTop = std::max(top, bounds_.top);
        const double cutRight = std::min(right, bounds_.right);
        const double cutBottom = std::min(bottom, bounds_.bottom);
        if (cutLeft < cutRight && cutTop < cutBottom) {
            sink_.fillRect(cutLeft, cutTop, cutRight - cutLeft, cutBottom - cutTop, pen_);
        }
        return;
    }
    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    const double rx = (right - left - 1) / 2;
    const double ry = (bottom - top - 1) / 2;
    if (left >= bounds_.left && right <= bounds_.right && top >= bounds_.top && bottom <= bounds_.bottom) {
        sink_.ellipse(cx, cy, rx, ry, pen_, brush_);
    } else {
        ellipseCutToBounds(cx, cy, rx, ry);
    }
}

// The ellipse's part within the bounds: its inside as the convex polygon of the arcs that lie within
// and the corners of the bounds that lie inside it, then those arcs as the outline.
void VectorCanvas::ellipseCutToBounds(double cx, double cy, double rx, double ry) {
    constexpr double kTurn = 2 * std::numbers::pi;
    const auto at = [&](double t) { return VectorPoint{cx + rx * std::cos(t), cy + ry * std::sin(t)}; };
    const auto withinBounds = [&](VectorPoint p) {
        return p.x >= bounds_.left && p.x <= bounds_.right && p.y >= bounds_.top && p.y <= bounds_.bottom;
    };
    const auto insideEllipse = [&](double x, double y) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        return u * u + v * v <= 1;
    };

    // The angles at which the outline crosses an edge of the bounds.
    std::vector<double> crossings;
    for (const double x : {bounds_.left, bounds_.right}) {
        const double c = (x - cx) / rx;
        if (std::abs(c) > 1) continue;
        const double t = std::acos(c);
        crossings.insert(crossings.end(), {t, kTurn - t});
    }
    for (const double y : {bounds_.top, bounds_.bottom}) {
        const double s = (y - cy) / ry;
        if (std::abs(s) > 1) continue;
        const double t = std::asin(s);
        crossings.insert(crossings.end(), {t < 0 ? t + kTurn : t, std::numbers::pi - t});
    }
    std::sort(crossings.begin(), crossings.end());

    std::vector<VectorPoint> area;
    std::vector<std::vector<VectorPoint>> arcs;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        const double from = crossings[i];
        const double to = i + 1 < crossings.size() ? crossings[i + 1] : crossings.front() + kTurn;
        if (!(to > from) || !withinBounds(at((from + to) / 2))) continue;
        const double steps = std::max(1.0, std::ceil((to - from) * std::max(rx, ry) / kArcStep));
        std::vector<VectorPoint>& arc = arcs.emplace_back();
        for (double j = 0; j <= steps; ++j) arc.push_back(at(from + (to - from) * j / steps));
        area.insert(area.end(), arc.begin(), arc.end());
    }
    for (const double x : {bounds_.left, bounds_.right}) {
        for (const double y : {bounds_.top, bounds_.bottom}) {
            if (insideEllipse(x, y)) area.push_back({x, y});
        }
    }
    const std::vector<VectorPoint> inside = convexHull(std::move(area));
    if (inside.size() >= 3) sink_.fillPolygon(inside, brush_);
    for (const std::vector<VectorPoint>& arc : arcs) sink_.strokePolyline(arc, pen_);
}

} // namespace skribel
