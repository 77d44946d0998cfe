#pragma once
// The scaled value S(v) of a coordinate or a radius: how many pixels v units are at s pixels a unit.

#include <cstdint>
#include <optional>

namespace skribel {

// S(v): the product s * v formed in extended precision, rounded to the nearest integer (ties to
// even), then its low 32 bits; nothing when that integer lies outside the signed 64-bit range.
std::optional<std::int32_t> scaledValueIfInRange(std::int32_t s, double v);
// S(v), where an integer outside the signed 64-bit range throws Failure "Invalid floating point operation".
std::int32_t scaledValue(std::int32_t s, double v);

} // namespace skribel
