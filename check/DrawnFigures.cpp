#include "check/DrawnFigures.h"

#include "plot/ScaledValue.h"

#include <algorithm>
#include <cmath>

namespace skribel {

namespace {

// Whether the drawing can scale every value of the point or circle of `line` at s. A product below
// 2^62 needs no closer look, which keeps the common value from the rounding of ScaledValue.
bool scalesAt(const CoordinateList& list, std::size_t line, std::int32_t s) {
    const double* v = list.values(line);
    const double limit = 0x1p62 / std::max(1.0, std::fabs(static_cast<double>(s)));
    for (std::size_t i = 0; i < valuesOf(list.kind(line)); ++i)
        if (!(std::fabs(v[i]) < limit) && !scaledValueIfInRange(s, v[i])) return false;
    return true;
}

} // namespace

DrawnFigures drawnFigures(const CoordinateList& list, std::int32_t s) {
    DrawnFigures drawn;
    drawn.points.reserve(list.valueCount() / 2);
    drawn.segments.reserve(list.valueCount() / 2);
    bool penUp = true;
    std::uint32_t penLiftLine = kNoPenLift;
    for (std::size_t line = 0; line < list.lineCount(); ++line) {
        const LineKind kind = list.kind(line);
        const auto unread = [&](bool unscalable) {
            drawn.unread.push_back({static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(drawn.points.size()),
                                    unscalable, !penUp});
            if (!penUp) penLiftLine = kNoPenLift;
            penUp = true;
        };
        if (kind == LineKind::Failing) {
            unread(false);
            continue;
        }
        if (kind == LineKind::PenLift) {
            penUp = true;
            penLiftLine = static_cast<std::uint32_t>(line);
            continue;
        }
        if (kind != LineKind::Point && kind != LineKind::Circle) continue;
        if (!scalesAt(list, line, s)) {
            unread(true);
            continue;
        }
        // + 0.0 makes -0 the 0 it draws as, so that the two compare and hash alike.
        const double* v = list.values(line);
        const PlanePosition at{v[0] + 0.0, v[1] + 0.0};
        if (kind == LineKind::Circle) {
            if (v[2] != 0.0) drawn.circles.push_back({at, std::fabs(v[2]), static_cast<std::uint32_t>(line)});
            continue;
        }
        if (!penUp && !(drawn.points.back().at == at))
            drawn.segments.push_back({static_cast<std::uint32_t>(drawn.points.size() - 1)});
        drawn.points.push_back({at, static_cast<std::uint32_t>(line), penUp ? penLiftLine : kNoPenLift, penUp});
        penUp = false;
    }
    return drawn;
}

} // namespace skribel
