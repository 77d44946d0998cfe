/*
 * Removes polyline corners greedily, cheapest first, over all polylines at once through one
 * min-heap of Removal entries. Each polyline gets a Ring that links its kept corners as a doubly
 * linked list by index and stamps each corner. When a removal changes a neighbour's cost, the
 * neighbour's old heap entry stays in the heap and valid discards it later, so it is never
 * searched for. cost_ tracks how many points the kept corners take in a list. simplifyOutlines
 * calls the constructor, removeCornersBelow, removeBeyond and kept in that order.
 */
#include "trace/OutlineSimplify.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <queue>

namespace skribel {

namespace {

// Half the absolute cross product of a→b and a→c; e.g. (0,0), (4,0), (0,3) gives |4·3 − 0·0| / 2 =
// 6.
double triangleArea(OutlinePoint a, OutlinePoint b, OutlinePoint c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// A corner's or, with corner kWholeOutline, a whole triangle's removal; valid while its stamp is the
// corner's (or the outline's) stamp.
struct Removal {
    double cost;
    std::size_t outline;
    std::size_t corner;
    std::uint32_t stamp;
    // Reversed through std::greater, the priority queue becomes a min-heap that yields the
    // cheapest removal first.
    bool operator>(const Removal& other) const { return cost > other.cost; }
};
// The largest size_t, which no corner index reaches, marks the removal of a whole polyline.
constexpr std::size_t kWholeOutline = static_cast<std::size_t>(-1);
// A corner's deviation is measured in at most this many of the points it stands for.
constexpr std::size_t kDeviationSamples = 64;

class Simplification {
public:
    // Open polylines are linked in a circle too; their ends are never queued, so no corner removal
    // follows the wrap from last to first.
    explicit Simplification(const std::vector<Polyline>& polylines) : polylines_(polylines) {
        for (std::size_t o = 0; o < polylines.size(); ++o) {
            const std::size_t n = polylines[o].points.size();
            const bool closed = polylines[o].closed;
            assert(n >= (closed ? 3u : 2u));
            Ring& ring = rings_.emplace_back();
            ring.closed = closed;
            ring.previous.resize(n);
            ring.next.resize(n);
            ring.stamps.assign(n, 0);
            ring.kept.assign(n, true);
            ring.corners = n;
            for (std::size_t i = 0; i < n; ++i) {
                ring.previous[i] = (i + n - 1) % n;
                ring.next[i] = (i + 1) % n;
            }
            // A closed polyline's list repeats its first point, so n corners cost n + 1 points.
            cost_ += closed ? n + 1 : n;
            for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) queueCorner(o, i, 0);
            // A polyline that already has its fewest corners can only go whole.
            if (n == ring.fewest()) queueWhole(o);
        }
    }

    void removeCornersBelow(double keepDeviation) {
        std::vector<Removal> triangles; // whole ones wait for the budget
        // Whole removals are set aside and pushed back after the loop, so this phase never drops a
        // polyline entirely; only removeBeyond does. Stale entries popped here are dropped for
        // good.
        while (!queue_.empty() && queue_.top().cost < keepDeviation) {
            const Removal removal = queue_.top();
            queue_.pop();
            if (!valid(removal)) continue;
            if (removal.corner == kWholeOutline) {
                triangles.push_back(removal);
                continue;
            }
            removeCorner(removal);
        }
        for (const Removal& triangle : triangles) queue_.push(triangle);
    }

    void removeBeyond(std::size_t budget) {
        // If the queue empties first, cost_ can stay above budget.
        while (cost_ > budget && !queue_.empty()) {
            const Removal removal = queue_.top();
            queue_.pop();
            if (!valid(removal)) continue;
            if (removal.corner == kWholeOutline) {
                Ring& ring = rings_[removal.outline];
                // A whole removal takes all of the remaining points, e.g. a closed triangle's 3 +
                // 1 = 4.
                cost_ -= ring.closed ? ring.corners + 1 : ring.corners;
                ring.corners = 0;
                ++ring.wholeStamp;
            } else {
                removeCorner(removal);
            }
        }
    }

    std::vector<std::vector<std::size_t>> kept() const {
        std::vector<std::vector<std::size_t>> result(polylines_.size());
        for (std::size_t o = 0; o < polylines_.size(); ++o) {
            // A polyline removed whole yields an empty index list.
            if (rings_[o].corners == 0) continue;
            for (std::size_t i = 0; i < polylines_[o].points.size(); ++i)
                if (rings_[o].kept[i]) result[o].push_back(i);
        }
        return result;
    }

private:
    // previous and next link the kept corners by index; stamps and wholeStamp version the heap
    // entries; kept marks the surviving corners and corners counts them.
    struct Ring {
        std::vector<std::size_t> previous, next;
        std::vector<std::uint32_t> stamps;
        std::vector<bool> kept;
        std::size_t corners = 0;
        std::uint32_t wholeStamp = 0;
        bool closed = true;

        // The corners below which a corner no longer goes alone, only the polyline whole.
        std::size_t fewest() const { return closed ? 3 : 2; }
    };

    bool valid(const Removal& removal) const {
        const Ring& ring = rings_[removal.outline];
        // A whole removal counts only while the ring has exactly its fewest corners. A corner
        // removal counts only while more remain, the corner is still kept and it has not been
        // requeued since.
        if (removal.corner == kWholeOutline) return ring.corners == ring.fewest() && removal.stamp == ring.wholeStamp;
        return ring.corners > ring.fewest() && ring.kept[removal.corner] && removal.stamp == ring.stamps[removal.corner];
    }

    void queueCorner(std::size_t o, std::size_t i, double floor) {
        const Ring& ring = rings_[o];
        // The floor is the cost of the removal that caused this requeue. It keeps costs from
        // falling along a chain of removals, so a corner never goes cheaper than one removed
        // before it.
        queue_.push({std::max(deviation(o, ring.previous[i], ring.next[i]), floor), o, i, ring.stamps[i]});
    }

    // How far the points of polyline o from corner a to corner b lie from the line a b at most, looked
    // at in at most kDeviationSamples of them.
    double deviation(std::size_t o, std::size_t a, std::size_t b) const {
        const std::vector<OutlinePoint>& points = polylines_[o].points;
        // span counts the steps from a forward to b, wrapping for closed polylines; in an open one
        // a comes before b.
        const std::size_t n = points.size(), span = (b + n - a) % n;
        const OutlinePoint pa = points[a], pb = points[b];
        const double dx = pb.x - pa.x, dy = pb.y - pa.y, length = std::sqrt(dx * dx + dy * dy);
        // With a span of 200 the stride is 3, sampling k = 3, 6, …, 198; with a span of 40 every
        // point between a and b is checked.
        const std::size_t stride = std::max<std::size_t>(1, span / kDeviationSamples);
        double most = 0;
        for (std::size_t k = stride; k < span; k += stride) {
            const OutlinePoint p = points[(a + k) % n];
            // When a and b coincide the measure is the plain distance from a; otherwise the cross
            // product divided by the length is the perpendicular distance to the line.
            const double d = length == 0 ? std::hypot(p.x - pa.x, p.y - pa.y)
                                         : std::abs((p.x - pa.x) * dy - (p.y - pa.y) * dx) / length;
            most = std::max(most, d);
        }
        return most;
    }

    void queueWhole(std::size_t o) {
        const Ring& ring = rings_[o];
        const std::vector<OutlinePoint>& points = polylines_[o].points;
        if (!ring.closed) {
            const OutlinePoint a = points.front(), b = points.back();
            // The cost is half the line's length, the distance from its midpoint to either end.
            queue_.push({std::hypot(b.x - a.x, b.y - a.y) / 2, o, kWholeOutline, ring.wholeStamp});
            return;
        }
        // The first kept index is one of the three remaining corners, and its links give the other
        // two; the square root turns the area into a length comparable with the corner deviations.
        std::size_t i = 0;
        while (!ring.kept[i]) ++i;
        queue_.push({std::sqrt(triangleArea(points[ring.previous[i]], points[i], points[ring.next[i]])), o,
                     kWholeOutline, ring.wholeStamp});
    }

    void removeCorner(const Removal& removal) {
        Ring& ring = rings_[removal.outline];
        const std::size_t i = removal.corner;
        const std::size_t before = ring.previous[i], after = ring.next[i];
        ring.kept[i] = false;
        ring.next[before] = after;
        ring.previous[after] = before;
        --ring.corners;
        --cost_;
        // At the fewest corners, valid's corner count already voids the neighbours' entries, so
        // only the whole removal is queued.
        if (ring.corners == ring.fewest()) {
            queueWhole(removal.outline);
            return;
        }
        // New stamps void the neighbours' old entries, whose spans ran through the removed corner.
        ++ring.stamps[before];
        ++ring.stamps[after];
        const std::size_t last = polylines_[removal.outline].points.size() - 1;
        // An open polyline's ends, indices 0 and last, are never queued.
        if (ring.closed || before != 0) queueCorner(removal.outline, before, removal.cost);
        if (ring.closed || after != last) queueCorner(removal.outline, after, removal.cost);
    }

    const std::vector<Polyline>& polylines_;
    std::vector<Ring> rings_;
    std::priority_queue<Removal, std::vector<Removal>, std::greater<>> queue_;
    std::size_t cost_ = 0;
};

} // namespace

// The constructor queues every corner; then the cheap corners go, and then the budget is enforced.
std::vector<std::vector<std::size_t>> simplifyOutlines(const std::vector<Polyline>& polylines, double keepDeviation,
                                                        std::size_t pointBudget) {
    Simplification simplification(polylines);
    simplification.removeCornersBelow(keepDeviation);
    simplification.removeBeyond(pointBudget);
    return simplification.kept();
}

// Shoelace formula: e.g. (0,0), (1,0), (1,1), (0,1) sum to 0 + 1 + 1 + 0 = 2, an area of 1.
double signedArea(const std::vector<OutlinePoint>& polygon) {
    double twice = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const OutlinePoint a = polygon[i], b = polygon[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

} // namespace skribel
