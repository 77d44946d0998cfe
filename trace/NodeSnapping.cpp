#include "trace/NodeSnapping.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace skribel {

namespace {

constexpr int kRounds = 3;
// The places along a line whose distance to its points is weighed, each for its share of the points.
constexpr std::size_t kPlacesAlongALine = 8;

// The side to which the line a b c turns at b: 1 left, -1 right, 0 straight on.
template <typename P>
int turnOf(P a, P b, P c) {
    const double cross = static_cast<double>(b.x - a.x) * static_cast<double>(c.y - a.y) -
                         static_cast<double>(c.x - a.x) * static_cast<double>(b.y - a.y);
    return (cross > 0) - (cross < 0);
}

// Whether the line a b heads the way of the traced line p q, within a right angle.
bool headsAlong(StepNode a, StepNode b, OutlinePoint p, OutlinePoint q) {
    return static_cast<double>(b.x - a.x) * (q.x - p.x) + static_cast<double>(b.y - a.y) * (q.y - p.y) > 0;
}

class CornerFit {
public:
    CornerFit(const std::vector<OutlinePoint>& dense, const std::vector<std::size_t>& corners, double stepUnits)
        : dense_(dense), corners_(corners), step_(stepUnits) {}

    // How far apart the line a b and the points of dense from corner j's index to corner j + 1's
    // lie: each point's distance to the line, and the distance of places evenly along the line to the
    // nearest of the points (each counting for its share of them), so that a line that reaches past
    // its points costs too.
    double lineCost(std::size_t j, StepNode a, StepNode b) const {
        const double ax = a.x * step_, ay = a.y * step_, dx = b.x * step_ - ax, dy = b.y * step_ - ay;
        const double length2 = dx * dx + dy * dy;
        const std::size_t from = corners_[j], to = corners_[(j + 1) % corners_.size()];
        const std::size_t count = (to + dense_.size() - from) % dense_.size() + 1;
        double sum = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const OutlinePoint p = dense_[(from + k) % dense_.size()];
            const double t = length2 == 0 ? 0 : std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / length2, 0.0, 1.0);
            const double ex = p.x - (ax + t * dx), ey = p.y - (ay + t * dy);
            sum += std::sqrt(ex * ex + ey * ey);
        }
        const std::size_t places = std::min(count, kPlacesAlongALine);
        const double weight = static_cast<double>(count) / static_cast<double>(places);
        for (std::size_t m = 0; m < places; ++m) {
            const double t = places == 1 ? 0 : static_cast<double>(m) / static_cast<double>(places - 1);
            const double x = ax + t * dx, y = ay + t * dy;
            double nearest = std::numeric_limits<double>::infinity();
            for (std::size_t k = 0; k < count; ++k) {
                const OutlinePoint p = dense_[(from + k) % dense_.size()];
                nearest = std::min(nearest, (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
            }
            sum += weight * std::sqrt(nearest);
        }
        return sum;
    }

private:
    const std::vector<OutlinePoint>& dense_;
    const std::vector<std::size_t>& corners_;
    double step_;
};

} // namespace

std::vector<StepNode> snappedCorners(const std::vector<OutlinePoint>& dense, const std::vector<std::size_t>& corners,
                                     double stepUnits) {
    assert(corners.size() >= 3);
    const std::size_t m = corners.size();
    std::vector<StepNode> nodes;
    nodes.reserve(m);
    for (const std::size_t k : corners)
        nodes.push_back({std::llround(dense[k].x / stepUnits), std::llround(dense[k].y / stepUnits)});

    const std::vector<StepNode> nearest = nodes;
    const CornerFit fit(dense, corners, stepUnits);
    for (int round = 0; round < kRounds; ++round) {
        bool moved = false;
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t before = (j + m - 1) % m, after = (j + 1) % m;
            const StepNode now = nodes[j];
            // A corner may not turn the other way than the traced outline does there, nor a line
            // beside it head back: the distances alone would let an outline fold over itself.
            const OutlinePoint p = dense[corners[before]], q = dense[corners[j]], r = dense[corners[after]];
            const int turn = turnOf(p, q, r);
            StepNode best = now;
            double bestCost = fit.lineCost(before, nodes[before], now) + fit.lineCost(j, now, nodes[after]);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const StepNode candidate{nearest[j].x + dx, nearest[j].y + dy};
                    if (candidate == now || turnOf(nodes[before], candidate, nodes[after]) == -turn ||
                        !headsAlong(nodes[before], candidate, p, q) || !headsAlong(candidate, nodes[after], q, r))
                        continue;
                    const double cost =
                        fit.lineCost(before, nodes[before], candidate) + fit.lineCost(j, candidate, nodes[after]);
                    if (cost < bestCost) {
                        bestCost = cost;
                        best = candidate;
                    }
                }
            }
            moved = moved || best != now;
            nodes[j] = best;
        }
        if (!moved) break;
    }
    return nodes;
}

std::vector<OutlinePoint> evenlySampled(const std::vector<OutlinePoint>& outline, double spacing) {
    std::vector<OutlinePoint> dense;
    dense.reserve(outline.size());
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        const OutlinePoint a = outline[i], b = outline[(i + 1) % n];
        const auto pieces = static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / spacing));
        dense.push_back(a);
        for (int k = 1; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            dense.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return dense;
}

} // namespace skribel
