/*
 * Scales a list's slot values by one scale for drawing, either as it goes into a caller's scratch
 * array or once into kept arrays that later drawings reuse. prepare chooses which: a new scale or
 * slot layout drops everything kept, and an unchanged pair first keeps the values, then only
 * extends them over slots that edits appended.
 */
#include "plot/ListScale.h"

#include "plot/ScaledValue.h"

namespace skribel {

bool ListScale::scaleInto(const CoordinateList& list, std::uint32_t slot, std::size_t count, std::int32_t* out) const {
    const std::span<const double> values = list.slotValues();
    bool inRange = true;
    for (std::size_t i = 0; i < count; ++i) {
        // An out-of-range value still writes 0 and the loop goes on, so all `count` entries of out
        // are always set.
        const std::optional<std::int32_t> value = scaledValueIfInRange(*scale_, values[slot + i]);
        out[i] = value.value_or(0);
        inRange = inRange && value;
    }
    return inRange;
}

void ListScale::keep(const CoordinateList& list, std::uint32_t slot, std::size_t count) {
    const std::span<const double> values = list.slotValues();
    for (std::size_t i = slot; i < slot + count; ++i) {
        const std::optional<std::int32_t> value = scaledValueIfInRange(*scale_, values[i]);
        scaled_[i] = value.value_or(0);
        if (!value) {
            outOfRange_[i] = true;
            ++outOfRangeCount_;
        }
    }
}

void ListScale::prepare(const CoordinateList& list, std::int32_t s) {
    // A changed pair leaves kept_ false, so this drawing scales as it goes; only a second prepare
    // with the same scale and layout keeps values.
    if (scale_ != s || layout_ != list.slotLayout()) {
        scale_ = s;
        layout_ = list.slotLayout();
        kept_ = false;
        scaled_ = {};
        outOfRange_ = {};
        outOfRangeCount_ = 0;
        return;
    }
    const std::size_t slots = list.slotValues().size();
    if (kept_) {
        // The same layout: the slots since the latest drawing hold the values that edits added.
        const std::size_t from = scaled_.size();
        scaled_.resize(slots);
        outOfRange_.resize(slots);
        keep(list, static_cast<std::uint32_t>(from), slots - from);
        return;
    }
    kept_ = true;
    // As much room as the values have, so that the edits that they make room for copy none.
    scaled_.reserve(list.slotRoom());
    outOfRange_.reserve(list.slotRoom());
    scaled_.assign(slots, 0);
    outOfRange_.assign(slots, false);
    // Only the slots of points and circles are scaled; the rest stay 0 and unmarked.
    for (std::size_t line = 0; line < list.lineCount(); ++line) {
        const std::size_t count = valuesOf(list.kind(line));
        if (count > 0) keep(list, list.slot(line), count);
    }
}

} // namespace skribel
