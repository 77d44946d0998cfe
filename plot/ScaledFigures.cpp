/*
 * Scales each figure line before the list's first failing line and records its kind, skipping
 * ignored lines and using pen lifts only to mark the next point as a MoveTo. endLine_ doubles as
 * the loop counter, so an early return on a failed value leaves it at that line.
 */
#include "plot/ScaledFigures.h"

#include "plot/CoordinateFigures.h"

#include <optional>

namespace skribel {

ScaledFigures::ScaledFigures(const CoordinateList& list, std::int32_t s) : scale_(s) {
    // A figure has two or three values.
    kinds_.reserve(list.valueCount() / 2);
    values_.reserve(list.valueCount());
    bool penUp = true;
    // Lines from here on are never scaled, so endLine_ ends at this value when every value scales.
    const std::size_t end = list.firstFailingLine();
    for (endLine_ = 0; endLine_ < end; ++endLine_) {
        const LineKind kind = list.kind(endLine_);
        if (kind == LineKind::PenLift) {
            penUp = true;
            continue;
        }
        if (kind == LineKind::Ignored) continue;
        const double* v = list.values(endLine_);
        // x, y, then r: nothing of a line is kept unless all its values scale.
        const int count = kind == LineKind::Circle ? 3 : 2;
        std::int32_t scaled[3];
        for (int i = 0; i < count; ++i) {
            const std::optional<std::int32_t> value = scaledValueIfInRange(s, v[i]);
            if (!value) {
                scalingFailed_ = true;
                return;
            }
            scaled[i] = *value;
        }
        values_.insert(values_.end(), scaled, scaled + count);
        // A circle leaves penUp as it is: after a pen lift, a circle, then a point, that point is
        // still a MoveTo.
        if (kind == LineKind::Circle) {
            kinds_.push_back(Figure::Kind::Circle);
        } else {
            kinds_.push_back(penUp ? Figure::Kind::MoveTo : Figure::Kind::LineTo);
            penUp = false;
        }
    }
}

} // namespace skribel
