#include "trace/NodeSnapping.h"

#include <cassert>
#include <cmath>

namespace skribel {

namespace {

constexpr int kRounds = 3;

struct Point {
    double x, y;
};

double distanceToSegment(OutlinePoint p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

class CornerFit {
public:
    CornerFit(const std::vector<OutlinePoint>& dense, const std::vector<std::size_t>& corners, double stepUnits)
        : dense_(dense), corners_(corners), step_(stepUnits) {}

    // The distances of dense's points from corner j's index to corner j + 1's to the line a b.
    double lineCost(std::size_t j, StepNode a, StepNode b) const {
        const Point pa{a.x * step_, a.y * step_}, pb{b.x * step_, b.y * step_};
        const std::size_t from = corners_[j], to = corners_[(j + 1) % corners_.size()];
        double sum = 0;
        for (std::size_t i = from;; i = (i + 1) % dense_.size()) {
            sum += distanceToSegment(dense_[i], pa, pb);
            if (i == to) break;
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

    const CornerFit fit(dense, corners, stepUnits);
    for (int round = 0; round < kRounds; ++round) {
        bool moved = false;
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t before = (j + m - 1) % m, after = (j + 1) % m;
            const StepNode now = nodes[j];
            StepNode best = now;
            double bestCost = fit.lineCost(before, nodes[before], now) + fit.lineCost(j, now, nodes[after]);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const StepNode candidate{now.x + dx, now.y + dy};
                    if (candidate == now) continue;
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
