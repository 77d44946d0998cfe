#pragma once
// The scaled value S(v) of a coordinate or a radius: how many pixels v units are at s pixels a unit.

#include "plot/Extended.h"
#include "plot/PixelArithmetic.h"

#include <climits>
#include <cstdint>
#include <optional>

namespace skribel {

// S(v): the product s * v formed in extended precision, rounded to the nearest integer (ties to
// even), then its low 32 bits; nothing when that integer lies outside the signed 64-bit range.
// Inline, as a redraw scales two or three values a line: returned from a call of its own, the
// optional's two parts would go through memory.
inline std::optional<std::int32_t> scaledValueIfInRange(std::int32_t s, double v) {
    const Extended product = Extended(s) * v;
    // On the x87 one instruction where errno is not kept (plot/CMakeLists.txt), rounding as the default mode
    // does: nearest, ties to even. Beyond the signed 64-bit range, and for NaN, it gives -2^63, the
    // "integer indefinite"; of all products only those in [-2^63, -2^63 + 1/2] have that as their
    // nearest integer (the upper end is a tie that goes to the even -2^63). One compare here is
    // cheaper than a range test of the extended product before it.
    const std::int64_t integer = nearestInteger64(product);
    if (integer == INT64_MIN && !(product >= Extended(-0x1p63) && product <= Extended(-0x1p63) + 0.5))
        return std::nullopt;
    return wrapped(integer);
}

// S(v), where an integer outside the signed 64-bit range throws Failure "Invalid floating point operation".
std::int32_t scaledValue(std::int32_t s, double v);

} // namespace skribel
