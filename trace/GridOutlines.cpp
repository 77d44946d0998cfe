#include "trace/GridOutlines.h"

#include "trace/NodeSnapping.h"
#include "trace/OutlineSimplify.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace skribel {

namespace {

// The traced outlines are sampled this many times a step, so that the snapping weighs their length
// evenly.
constexpr double kSamplesPerStep = 4;
// A corner goes when the outline without it strays less than this share of a step from the traced
// one: less than snapping to a node moves it anyway.
constexpr double kKeepDeviationOfStep = 0.3;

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

} // namespace

std::size_t GridOutlines::pointCount() const {
    std::size_t count = 0;
    for (const std::vector<GridNode>& outline : outlines) count += outline.size() + 1;
    return count;
}

PicturePlacement placementOf(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t widthUnits) {
    assert(imageWidth > 0 && imageHeight > 0 && widthUnits > 0);
    const double unitsPerPixel = static_cast<double>(widthUnits) / imageWidth;
    const auto heightUnits = static_cast<std::int64_t>(std::floor(imageHeight * unitsPerPixel));
    return {-(widthUnits / 2), -(heightUnits / 2), unitsPerPixel};
}

GridOutlines gridOutlinesOf(const std::vector<PixelOutline>& outlines, std::int32_t imageWidth,
                            std::int32_t imageHeight, const GridFit& fit) {
    const PicturePlacement placement = placementOf(imageWidth, imageHeight, fit.width);
    GridOutlines grid;
    grid.perUnit = fit.step == GridStep::Whole ? 1 : 10;
    const double stepUnits = fit.step == GridStep::Whole ? 1 : 0.5;
    const std::int64_t stepSteps = fit.step == GridStep::Whole ? 1 : 5;
    const double square = stepUnits * stepUnits;

    std::vector<std::vector<OutlinePoint>> placed;
    for (const PixelOutline& outline : outlines) {
        std::vector<OutlinePoint> points;
        points.reserve(outline.points.size());
        for (const OutlinePoint p : outline.points) {
            points.push_back({static_cast<double>(placement.left) + p.x * placement.unitsPerPixel,
                              static_cast<double>(placement.bottom) + p.y * placement.unitsPerPixel});
        }
        if (std::abs(signedArea(points)) >= square) placed.push_back(evenlySampled(points, stepUnits / kSamplesPerStep));
    }

    const std::vector<std::vector<std::size_t>> kept = simplifyOutlines(placed, kKeepDeviationOfStep * stepUnits, fit.points);
    for (std::size_t o = 0; o < placed.size(); ++o) {
        if (kept[o].empty()) continue;
        std::vector<GridNode> nodes;
        nodes.reserve(kept[o].size());
        for (const StepNode node : snappedCorners(placed[o], kept[o], stepUnits))
            nodes.push_back({node.x * stepSteps, node.y * stepSteps});
        dropNeedlessNodes(nodes);
        if (nodes.empty()) continue;
        startAtTopNode(nodes);
        grid.outlines.push_back(std::move(nodes));
    }
    return grid;
}

} // namespace skribel
