#include "trace/CentreLines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace skribel {

namespace {

// A part is thin when a disc this many steps across does not fit into it: a square across or a little
// more (a disc fits a band of cells a cell narrower than it), so that a line drawn up to about 1.3
// squares thick is a line, whose two outlines would zig-zag across each other on the grid, and a
// ring 2.4 squares thick an outline.
constexpr double kThinSteps = 1.5;
// A thin part is drawn by its centre line when its line is this many steps long at least and as many
// times longer than the part is wide on average; shorter ones are bits of a thicker shape.
constexpr double kShortestStrokeSteps = 1.5;
constexpr double kLengthOverWidth = 2.5;
// A thin part that touches a thicker one along more than this share of its length is a rim of the
// thicker shape (beside a hole, at a tip), not a line drawn from it.
constexpr double kMostTouchOfLength = 0.25;
// Branches of the centre line that end freely within this share of a step of a fork are the
// thinning's whiskers at a line's bends and ends.
constexpr double kWhiskerSteps = 0.6;

constexpr float kFar = std::numeric_limits<float>::max() / 4;

// The squared distance transform along one line of values (Felzenszwalb and Huttenlocher): each
// place's least (place - q)^2 + f(q).
void distanceAlong(std::vector<float>& f, std::vector<float>& out, std::vector<std::int32_t>& v,
                   std::vector<float>& z) {
    const auto n = static_cast<std::int32_t>(f.size());
    v.assign(static_cast<std::size_t>(n), 0);
    z.assign(static_cast<std::size_t>(n) + 1, 0);
    out.assign(static_cast<std::size_t>(n), 0);
    std::int32_t k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (std::int32_t q = 1; q < n; ++q) {
        float s = 0;
        while (true) {
            const std::int32_t p = v[static_cast<std::size_t>(k)];
            s = ((f[static_cast<std::size_t>(q)] + static_cast<float>(q) * static_cast<float>(q)) -
                 (f[static_cast<std::size_t>(p)] + static_cast<float>(p) * static_cast<float>(p))) /
                static_cast<float>(2 * (q - p));
            if (s > z[static_cast<std::size_t>(k)] || k == 0) break;
            --k;
        }
        if (s <= z[static_cast<std::size_t>(k)]) s = z[static_cast<std::size_t>(k)];
        ++k;
        v[static_cast<std::size_t>(k)] = q;
        z[static_cast<std::size_t>(k)] = s;
        z[static_cast<std::size_t>(k) + 1] = kFar;
    }
    k = 0;
    for (std::int32_t q = 0; q < n; ++q) {
        while (z[static_cast<std::size_t>(k) + 1] < static_cast<float>(q)) ++k;
        const std::int32_t p = v[static_cast<std::size_t>(k)];
        out[static_cast<std::size_t>(q)] = static_cast<float>((q - p) * (q - p)) + f[static_cast<std::size_t>(p)];
    }
}

// The squared distance from each cell to the nearest cell that `from` holds (cells outside the mask
// count as held when outsideHeld), in cells.
std::vector<float> squaredDistances(const FigureMask& mask, bool (*from)(std::uint8_t), bool outsideHeld) {
    // One cell of border round the mask, so that the outside can be held.
    const std::int32_t w = mask.width + 2, h = mask.height + 2;
    std::vector<float> d(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const bool inside = x > 0 && y > 0 && x <= mask.width && y <= mask.height;
            const bool held = inside ? from(mask.at(x - 1, y - 1)) : outsideHeld;
            d[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = held ? 0 : kFar;
        }
    }
    std::vector<float> line, out, z;
    std::vector<std::int32_t> v;
    for (std::int32_t y = 0; y < h; ++y) {
        line.assign(d.begin() + static_cast<std::ptrdiff_t>(y) * w, d.begin() + static_cast<std::ptrdiff_t>(y + 1) * w);
        distanceAlong(line, out, v, z);
        std::copy(out.begin(), out.end(), d.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    line.resize(static_cast<std::size_t>(h));
    for (std::int32_t x = 0; x < w; ++x) {
        for (std::int32_t y = 0; y < h; ++y) line[static_cast<std::size_t>(y)] = d[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
        distanceAlong(line, out, v, z);
        for (std::int32_t y = 0; y < h; ++y) d[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = out[static_cast<std::size_t>(y)];
    }
    std::vector<float> inner(mask.cells.size());
    for (std::int32_t y = 0; y < mask.height; ++y)
        for (std::int32_t x = 0; x < mask.width; ++x)
            inner[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x)] =
                d[static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x + 1)];
    return inner;
}

// The cells of mask that a disc of radius r inside the figure reaches (a morphological opening).
FigureMask openedBy(const FigureMask& mask, double r) {
    const float r2 = static_cast<float>(r * r);
    std::vector<float> toGround = squaredDistances(mask, [](std::uint8_t c) { return c == 0; }, true);
    FigureMask centres(mask.width, mask.height);
    for (std::size_t i = 0; i < mask.cells.size(); ++i) centres.cells[i] = mask.cells[i] != 0 && toGround[i] > r2;
    toGround = squaredDistances(centres, [](std::uint8_t c) { return c != 0; }, false);
    FigureMask opened(mask.width, mask.height);
    for (std::size_t i = 0; i < mask.cells.size(); ++i) opened.cells[i] = mask.cells[i] != 0 && toGround[i] <= r2;
    return opened;
}

// The eight neighbours clockwise from the one above: (dx, dy) with y downward.
constexpr std::array<std::array<int, 2>, 8> kAround{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Zhang and Suen's thinning of the cells that are 1, to lines one cell wide that keep their
// connections.
void thinToLines(FigureMask& mask) {
    const auto on = [&mask](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && x < mask.width && y < mask.height && mask.at(x, y) != 0;
    };
    std::vector<std::size_t> gone;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            gone.clear();
            for (std::int32_t y = 0; y < mask.height; ++y) {
                for (std::int32_t x = 0; x < mask.width; ++x) {
                    if (mask.at(x, y) == 0) continue;
                    std::array<bool, 8> p{};
                    int count = 0;
                    for (std::size_t k = 0; k < 8; ++k) {
                        p[k] = on(x + kAround[k][0], y + kAround[k][1]);
                        count += p[k];
                    }
                    if (count < 2 || count > 6) continue;
                    int rises = 0;
                    for (std::size_t k = 0; k < 8; ++k) rises += !p[k] && p[(k + 1) % 8];
                    if (rises != 1) continue;
                    // p[0] up, p[2] right, p[4] down, p[6] left.
                    if (pass == 0 ? (p[0] && p[2] && p[4]) || (p[2] && p[4] && p[6])
                                  : (p[0] && p[2] && p[6]) || (p[0] && p[4] && p[6]))
                        continue;
                    gone.push_back(static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x));
                }
            }
            for (const std::size_t i : gone) mask.cells[i] = 0;
            changed = changed || !gone.empty();
        }
    }
}

// The centre lines' cells as a graph: two cells are joined when they touch along a side, or at a
// corner that no cell of the line beside both of them already turns round.
class LineGraph {
public:
    explicit LineGraph(const FigureMask& lines) : lines_(lines) {}

    std::vector<std::size_t> neighbours(std::size_t i) const {
        const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(lines_.width));
        const auto y = static_cast<std::int32_t>(i / static_cast<std::size_t>(lines_.width));
        std::vector<std::size_t> result;
        for (std::size_t k = 0; k < 8; ++k) {
            const std::int32_t nx = x + kAround[k][0], ny = y + kAround[k][1];
            if (!on(nx, ny)) continue;
            if (k % 2 == 1 && (on(nx, y) || on(x, ny))) continue; // the corner is turned along the sides
            result.push_back(static_cast<std::size_t>(ny) * static_cast<std::size_t>(lines_.width) + static_cast<std::size_t>(nx));
        }
        return result;
    }

    bool on(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < lines_.width && y < lines_.height && lines_.at(x, y) != 0;
    }

private:
    const FigureMask& lines_;
};

// The runs of cells between forks and free ends, each from one such cell to the next; a ring without
// either comes as one run that starts and ends at the same cell.
std::vector<std::vector<std::size_t>> runsOf(const FigureMask& lines) {
    const LineGraph graph(lines);
    std::vector<std::vector<std::size_t>> runs;
    std::vector<std::uint8_t> walked(lines.cells.size(), 0); // cells of a run's inside already taken
    const auto degree = [&graph](std::size_t i) { return graph.neighbours(i).size(); };
    const auto walk = [&](std::size_t from, std::size_t next) {
        std::vector<std::size_t> run{from};
        std::size_t before = from, at = next;
        while (true) {
            run.push_back(at);
            if (degree(at) != 2 || at == from) break;
            walked[at] = 1;
            const std::vector<std::size_t> around = graph.neighbours(at);
            const std::size_t onward = around[0] == before ? around[1] : around[0];
            before = at;
            at = onward;
        }
        return run;
    };
    for (std::size_t i = 0; i < lines.cells.size(); ++i) {
        if (lines.cells[i] == 0 || degree(i) == 2) continue;
        for (const std::size_t next : graph.neighbours(i)) {
            if (walked[next] != 0) continue;
            std::vector<std::size_t> run = walk(i, next);
            // A run between two forks or ends is found from both; keep it once.
            if (degree(next) != 2 && next < i) continue;
            runs.push_back(std::move(run));
        }
    }
    for (std::size_t i = 0; i < lines.cells.size(); ++i) {
        if (lines.cells[i] == 0 || walked[i] != 0 || degree(i) != 2) continue;
        walked[i] = 1;
        runs.push_back(walk(i, graph.neighbours(i)[0]));
    }
    return runs;
}

// Takes away the whiskers: runs from a free end to a fork no longer than `longest` cells, leaving
// the fork. Whether any went.
bool trimWhiskers(FigureMask& lines, double longest) {
    const LineGraph graph(lines);
    std::vector<std::size_t> gone;
    for (const std::vector<std::size_t>& run : runsOf(lines)) {
        if (run.front() == run.back() || static_cast<double>(run.size()) > longest) continue;
        const std::size_t a = graph.neighbours(run.front()).size(), b = graph.neighbours(run.back()).size();
        if (a == 1 && b >= 3) gone.insert(gone.end(), run.begin(), run.end() - 1);
        else if (b == 1 && a >= 3) gone.insert(gone.end(), run.begin() + 1, run.end());
    }
    for (const std::size_t cell : gone) lines.cells[cell] = 0;
    return !gone.empty();
}

// Labels each group of touching cells (eight ways) that are 1 from 1 on; the labels, and the cells a
// group holds.
std::pair<std::vector<std::int32_t>, std::vector<std::int64_t>> groupsOf(const FigureMask& mask) {
    std::vector<std::int32_t> label(mask.cells.size(), 0);
    std::vector<std::int64_t> sizes{0};
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < mask.cells.size(); ++start) {
        if (mask.cells[start] == 0 || label[start] != 0) continue;
        const auto id = static_cast<std::int32_t>(sizes.size());
        sizes.push_back(0);
        label[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            ++sizes.back();
            const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(mask.width));
            const auto y = static_cast<std::int32_t>(i / static_cast<std::size_t>(mask.width));
            for (const auto& d : kAround) {
                const std::int32_t nx = x + d[0], ny = y + d[1];
                if (nx < 0 || ny < 0 || nx >= mask.width || ny >= mask.height) continue;
                const std::size_t n = static_cast<std::size_t>(ny) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(nx);
                if (mask.cells[n] == 0 || label[n] != 0) continue;
                label[n] = id;
                stack.push_back(n);
            }
        }
    }
    return {std::move(label), std::move(sizes)};
}

std::vector<PixelStroke> strokesOf(const FigureMask& lines) {
    std::vector<PixelStroke> strokes;
    for (const std::vector<std::size_t>& run : runsOf(lines)) {
        PixelStroke stroke;
        stroke.closed = run.size() > 2 && run.front() == run.back();
        for (std::size_t k = 0; k < run.size() - (stroke.closed ? 1 : 0); ++k) {
            const auto x = static_cast<std::int32_t>(run[k] % static_cast<std::size_t>(lines.width));
            const auto y = static_cast<std::int32_t>(run[k] / static_cast<std::size_t>(lines.width));
            stroke.points.push_back({x + 0.5, lines.height - y - 0.5});
        }
        if (stroke.points.size() >= (stroke.closed ? 3u : 2u)) strokes.push_back(std::move(stroke));
    }
    return strokes;
}

} // namespace

CentreLines splitThinParts(FigureMask mask, double cellsPerStep, LineChoice lines) {
    if (lines == LineChoice::Outline) return {std::move(mask), {}};
    // The cells that may be drawn by a centre line: all of them, or those no disc of the thin width
    // reaches.
    FigureMask part = mask;
    FigureMask opened(mask.width, mask.height);
    if (lines == LineChoice::Auto) {
        opened = openedBy(mask, kThinSteps * cellsPerStep / 2);
        for (std::size_t i = 0; i < part.cells.size(); ++i) part.cells[i] = mask.cells[i] != 0 && opened.cells[i] == 0;
    }
    FigureMask centre = part;
    thinToLines(centre);
    for (int round = 0; round < 3 && trimWhiskers(centre, kWhiskerSteps * cellsPerStep); ++round) {
    }

    // A group of the part's cells is a line when its centre line is long, long for its width (its
    // cells over its length) and touches the thicker parts along little of it; the other groups stay
    // with the outlines.
    const auto [label, sizes] = groupsOf(part);
    std::vector<std::int64_t> length(sizes.size(), 0), touch(sizes.size(), 0);
    for (std::int32_t y = 0; y < part.height; ++y) {
        for (std::int32_t x = 0; x < part.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(part.width) + static_cast<std::size_t>(x);
            if (part.cells[i] == 0) continue;
            const auto group = static_cast<std::size_t>(label[i]);
            length[group] += centre.cells[i] != 0;
            const bool touches = (x > 0 && opened.at(x - 1, y) != 0) || (x + 1 < part.width && opened.at(x + 1, y) != 0) ||
                                 (y > 0 && opened.at(x, y - 1) != 0) || (y + 1 < part.height && opened.at(x, y + 1) != 0);
            touch[group] += touches;
        }
    }
    std::vector<bool> isLine(sizes.size(), lines == LineChoice::Centre);
    for (std::size_t g = 1; g < sizes.size(); ++g) {
        const auto l = static_cast<double>(length[g]);
        isLine[g] = isLine[g] || (l >= kShortestStrokeSteps * cellsPerStep &&
                                  l * l >= kLengthOverWidth * static_cast<double>(sizes[g]) &&
                                  static_cast<double>(touch[g]) <= kMostTouchOfLength * l);
    }
    for (std::size_t i = 0; i < part.cells.size(); ++i) {
        if (part.cells[i] == 0) continue;
        if (isLine[static_cast<std::size_t>(label[i])]) mask.cells[i] = 0;
        else centre.cells[i] = 0;
    }
    return {std::move(mask), strokesOf(centre)};
}

} // namespace skribel
