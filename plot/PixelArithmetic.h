#pragma once
// Pixel values are signed 32-bit and their sums, differences and products wrap modulo 2^32. The
// arithmetic goes through 64 bits and is narrowed modulo 2^32, so no signed overflow happens.

#include <cstdint>

namespace skribel {

// The low 32 bits of v, read as a signed number.
constexpr std::int32_t wrapped(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b) { return wrapped(std::int64_t{a} + b); }
constexpr std::int32_t wrapSub(std::int32_t a, std::int32_t b) { return wrapped(std::int64_t{a} - b); }
constexpr std::int32_t wrapMul(std::int32_t a, std::int32_t b) { return wrapped(std::int64_t{a} * b); }

} // namespace skribel
