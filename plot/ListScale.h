#pragma once
// The scaled values of a list for the redraws at one scale: S(x), S(y) of each point and S(x), S(y),
// S(r) of each circle. The first drawing of a list at a scale works them out as it goes and keeps
// nothing, so a single drawing (a batch's) costs no memory; from the second drawing of that list at
// that scale on they are kept, and a redraw at another origin scales nothing. Edits of the list keep
// them: the next drawing scales only the values the edits added. Each window keeps one for its redraws.

#include "plot/CoordinateList.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace skribel {

class ListScale {
public:
    // Makes scaledValues() those of `list` at scale s. Before the drawing reads them, on one thread;
    // the drawing's threads may then read them at once.
    void prepare(const CoordinateList& list, std::int32_t s);

    // After prepare(list, s): the scaled values of a point or a circle of `list`, the kept ones or
    // worked out into `scratch`; nullptr when one of them lies outside the signed 64-bit range.
    const std::int32_t* scaledValues(const CoordinateList& list, std::size_t line, std::int32_t (&scratch)[3]) const {
        const std::size_t count = valuesOf(list.kind(line));
        const std::uint32_t slot = list.slot(line);
        if (!kept_) return scaleInto(list, slot, count, scratch) ? scratch : nullptr;
        assert(slot + count <= scaled_.size());
        if (outOfRangeCount_ > 0) {
            for (std::size_t i = 0; i < count; ++i)
                if (outOfRange_[slot + i]) return nullptr;
        }
        return &scaled_[slot];
    }

private:
    // Scales the `count` values at `slot` by scale_ into `out`; false when one lies out of range.
    bool scaleInto(const CoordinateList& list, std::uint32_t slot, std::size_t count, std::int32_t* out) const;
    // Keeps the scaled values of the `count` values from `slot` on, marking those out of range.
    void keep(const CoordinateList& list, std::uint32_t slot, std::size_t count);

    // The list's layout and the scale of the latest drawing, and whether its scaled values are kept:
    // S of each slot of the list's values, and whether it lies out of range (a bit a slot: a million
    // points keep 8 MB of scaled values and 0.25 MB of these).
    std::optional<std::int32_t> scale_;
    std::uint64_t layout_ = 0;
    bool kept_ = false;
    std::vector<std::int32_t> scaled_;
    std::vector<bool> outOfRange_;
    std::size_t outOfRangeCount_ = 0; // slots marked in outOfRange_
};

} // namespace skribel
