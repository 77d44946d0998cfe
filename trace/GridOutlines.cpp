#include "trace/GridOutlines.h"

#include "trace/NodeSnapping.h"
#include "trace/OutlineSimplify.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <utility>

namespace skribel {

namespace {

// The traced outlines are sampled this many times a step, so that the snapping weighs their length
// evenly.
constexpr double kSamplesPerStep = 4;
// A corner goes, whatever the budget, when the outline without it strays less than this share of a
// step from the traced one: far less than snapping to a node moves it anyway. Above it the budget
// decides, so that more points give more detail where the picture has it.
constexpr double kKeepDeviationOfStep = 0.1;
// A traced line runs along an axis when the points it stands for keep within this share of a step of
// one row or column.
constexpr double kAxisToleranceOfStep = 0.15;

std::int64_t cross(GridNode a, GridNode b, GridNode c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Takes out each node equal to the one before it and each one that stands on the straight line through
// its neighbours (a spike back along the line among them), until none is left; the outline is
// closed, so the first node's neighbour is the last.
void dropNeedlessNodes(std::vector<GridNode>& nodes) {
    bool changed = true;
    while (changed && nodes.size() >= 3) {
        changed = false;
        std::vector<GridNode> kept;
        kept.reserve(nodes.size());
        for (std::size_t i = 0, n = nodes.size(); i < n; ++i) {
            const GridNode before = kept.empty() ? nodes[n - 1] : kept.back();
            const GridNode after = nodes[(i + 1) % n];
            if (cross(before, nodes[i], after) == 0) {
                changed = true;
                continue;
            }
            kept.push_back(nodes[i]);
        }
        nodes = std::move(kept);
    }
    if (nodes.size() < 3) nodes.clear();
}

void startAtTopNode(std::vector<GridNode>& nodes) {
    // The classic algorithms: clang's ranges stumble over libstdc++ 12's subrange here.
    const auto top = std::min_element(nodes.begin(), nodes.end(), [](GridNode a, GridNode b) {
        return a.y != b.y ? a.y > b.y : a.x < b.x;
    });
    std::rotate(nodes.begin(), top, nodes.end());
}

// Whether the traced points from..to (indices of a closed polyline, wrapping) keep to one row (axis 1)
// or column (axis 0) within tolerance and the line is a step long at least; their mean across it.
std::optional<double> axisLine(const std::vector<OutlinePoint>& dense, std::size_t from, std::size_t to, int axis,
                               double stepUnits) {
    const std::size_t n = dense.size(), count = (to + n - from) % n + 1;
    const auto across = [axis](OutlinePoint p) { return axis == 0 ? p.x : p.y; };
    const auto along = [axis](OutlinePoint p) { return axis == 0 ? p.y : p.x; };
    if (std::abs(along(dense[to]) - along(dense[from])) < stepUnits) return std::nullopt;
    double least = across(dense[from]), most = least, sum = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double a = across(dense[(from + k) % n]);
        least = std::min(least, a);
        most = std::max(most, a);
        sum += a;
    }
    if (most - least > kAxisToleranceOfStep * stepUnits) return std::nullopt;
    return sum / static_cast<double>(count);
}

// Puts the two nodes of every line that runs along an axis in the picture onto the one row or column
// nearest to it, so that a wall or a frame stays straight wherever its edge falls between the nodes.
void straightenAxisLines(const std::vector<OutlinePoint>& dense, const std::vector<std::size_t>& corners,
                         std::vector<StepNode>& nodes, double stepUnits) {
    const std::size_t m = corners.size();
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t k = (j + 1) % m;
        for (const int axis : {0, 1}) {
            const std::optional<double> line = axisLine(dense, corners[j], corners[k], axis, stepUnits);
            if (!line) continue;
            const std::int64_t node = std::llround(*line / stepUnits);
            (axis == 0 ? nodes[j].x : nodes[j].y) = node;
            (axis == 0 ? nodes[k].x : nodes[k].y) = node;
        }
    }
}

// Twice the area inside the closed nodes and their perimeter, in steps.
std::pair<double, double> areaAndPerimeter(const std::vector<GridNode>& nodes, std::int64_t stepSteps) {
    double twice = 0, perimeter = 0;
    for (std::size_t i = 0, n = nodes.size(); i < n; ++i) {
        const GridNode a = nodes[i], b = nodes[(i + 1) % n];
        twice += static_cast<double>(a.x * b.y - b.x * a.y);
        perimeter += std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    }
    const double step = static_cast<double>(stepSteps);
    return {std::abs(twice) / 2 / (step * step), perimeter / step};
}

// Whether the closed nodes enclose a square of the nodes at least and are as wide as one: four times
// the area over the perimeter, the width of a long strip and the side of a square, is a step or more.
bool holdsASquare(const std::vector<GridNode>& nodes, std::int64_t stepSteps) {
    const auto [area, perimeter] = areaAndPerimeter(nodes, stepSteps);
    return area >= 1 && 4 * area >= perimeter;
}

// The nodes in one order whatever node a closed outline starts at and whichever way it turns, so
// that two outlines along the same nodes compare equal.
std::vector<GridNode> canonicalCycle(std::vector<GridNode> nodes) {
    startAtTopNode(nodes);
    std::vector<GridNode> reversed(nodes.rbegin(), nodes.rend());
    startAtTopNode(reversed);
    const auto less = [](GridNode a, GridNode b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    return std::lexicographical_compare(reversed.begin(), reversed.end(), nodes.begin(), nodes.end(), less) ? reversed
                                                                                                              : nodes;
}

// Takes out each node of an open polyline equal to the one before it and each inner one on the
// straight line through its neighbours.
void dropNeedlessStrokeNodes(std::vector<GridNode>& nodes) {
    std::vector<GridNode> kept;
    kept.reserve(nodes.size());
    for (const GridNode node : nodes) {
        if (!kept.empty() && kept.back() == node) continue;
        if (kept.size() >= 2 && cross(kept[kept.size() - 2], kept.back(), node) == 0 &&
            (kept.back().x - kept[kept.size() - 2].x) * (node.x - kept.back().x) +
                    (kept.back().y - kept[kept.size() - 2].y) * (node.y - kept.back().y) >
                0)
            kept.pop_back();
        kept.push_back(node);
    }
    nodes = std::move(kept);
}

} // namespace

std::size_t GridOutlines::pointCount() const {
    std::size_t count = 0;
    for (const std::vector<GridNode>& outline : outlines) count += outline.size() + 1;
    for (const std::vector<GridNode>& stroke : strokes) count += stroke.size();
    return count;
}

std::int32_t widestWidthFor(std::int32_t boxWidth, std::int32_t boxHeight) {
    assert(boxWidth > 0 && boxHeight > 0);
    const std::int64_t widest = std::int64_t{GridFit::kTallest} * boxWidth / boxHeight;
    return static_cast<std::int32_t>(std::min<std::int64_t>(GridFit::kWidest, widest));
}

PicturePlacement placementOf(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t widthUnits) {
    assert(imageWidth > 0 && imageHeight > 0 && widthUnits > 0);
    const double unitsPerPixel = static_cast<double>(widthUnits) / imageWidth;
    const auto heightUnits = static_cast<std::int64_t>(std::floor(imageHeight * unitsPerPixel));
    return {-(widthUnits / 2), -(heightUnits / 2), unitsPerPixel};
}

GridOutlines gridOutlinesOf(const std::vector<PixelOutline>& outlines, const std::vector<PixelStroke>& strokes,
                            std::int32_t imageWidth, std::int32_t imageHeight, const GridFit& fit) {
    const PicturePlacement placement = placementOf(imageWidth, imageHeight, fit.width);
    GridOutlines grid;
    grid.perUnit = fit.step == GridStep::Whole ? 1 : 10;
    const double stepUnits = fit.step == GridStep::Whole ? 1 : 0.5;
    const std::int64_t stepSteps = fit.step == GridStep::Whole ? 1 : 5;
    const double square = stepUnits * stepUnits;
    const auto placed = [&placement](const std::vector<OutlinePoint>& pixels) {
        std::vector<OutlinePoint> points;
        points.reserve(pixels.size());
        for (const OutlinePoint p : pixels) {
            points.push_back({static_cast<double>(placement.left) + p.x * placement.unitsPerPixel,
                              static_cast<double>(placement.bottom) + p.y * placement.unitsPerPixel});
        }
        return points;
    };

    // The outlines first and the strokes after them, all simplified within one budget.
    std::vector<Polyline> polylines;
    std::size_t outlineCount = 0;
    for (const PixelOutline& outline : outlines) {
        std::vector<OutlinePoint> points = placed(outline.points);
        if (std::abs(signedArea(points)) < square) continue;
        polylines.push_back({evenlySampled(points, stepUnits / kSamplesPerStep), true});
        ++outlineCount;
    }
    for (const PixelStroke& stroke : strokes) {
        std::vector<OutlinePoint> points = placed(stroke.points);
        double length = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        if (points.size() < (stroke.closed ? 3u : 2u) || length < stepUnits) continue;
        polylines.push_back({std::move(points), stroke.closed});
    }

    const std::vector<std::vector<std::size_t>> kept = simplifyOutlines(polylines, kKeepDeviationOfStep * stepUnits, fit.points);
    std::vector<std::vector<GridNode>> seen;
    for (std::size_t o = 0; o < outlineCount; ++o) {
        if (kept[o].empty()) continue;
        const std::vector<OutlinePoint>& dense = polylines[o].points;
        std::vector<StepNode> snapped = snappedCorners(dense, kept[o], stepUnits);
        straightenAxisLines(dense, kept[o], snapped, stepUnits);
        std::vector<GridNode> nodes;
        nodes.reserve(snapped.size());
        for (const StepNode node : snapped) nodes.push_back({node.x * stepSteps, node.y * stepSteps});
        dropNeedlessNodes(nodes);
        if (nodes.empty() || !holdsASquare(nodes, stepSteps)) continue;
        std::vector<GridNode> canonical = canonicalCycle(nodes);
        if (std::find(seen.begin(), seen.end(), canonical) != seen.end()) continue;
        seen.push_back(std::move(canonical));
        startAtTopNode(nodes);
        grid.outlines.push_back(std::move(nodes));
    }
    for (std::size_t o = outlineCount; o < polylines.size(); ++o) {
        if (kept[o].empty()) continue;
        std::vector<GridNode> nodes;
        nodes.reserve(kept[o].size() + 1);
        for (const std::size_t k : kept[o]) {
            const OutlinePoint p = polylines[o].points[k];
            nodes.push_back({std::llround(p.x / stepUnits) * stepSteps, std::llround(p.y / stepUnits) * stepSteps});
        }
        if (polylines[o].closed) nodes.push_back(nodes.front());
        dropNeedlessStrokeNodes(nodes);
        if (nodes.size() < 2 || (polylines[o].closed && nodes.size() < 4)) continue;
        grid.strokes.push_back(std::move(nodes));
    }
    return grid;
}

} // namespace skribel
