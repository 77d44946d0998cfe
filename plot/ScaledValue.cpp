#include "plot/ScaledValue.h"

#include "plot/PixelArithmetic.h"
#include "text/Failure.h"

#include <climits>
#include <cmath>

namespace skribel {

std::optional<std::int32_t> scaledValueIfInRange(std::int32_t s, double v) {
    const long double product = static_cast<long double>(s) * v;
    // One instruction (see CMakeLists.txt), rounding as the default mode does: nearest, ties to even.
    // Beyond the signed 64-bit range, and for NaN, it gives -2^63, the "integer indefinite"; of all
    // products only those in [-2^63, -2^63 + 1/2] have that as their nearest integer (the upper
    // end is a tie that goes to the even -2^63). One compare here is cheaper than a range test of
    // the extended product before it.
    const std::int64_t integer = std::llrint(product);
    if (integer == INT64_MIN && !(product >= -0x1p63L && product <= -0x1p63L + 0.5L)) return std::nullopt;
    return wrapped(integer);
}

std::int32_t scaledValue(std::int32_t s, double v) {
    const std::optional<std::int32_t> scaled = scaledValueIfInRange(s, v);
    if (!scaled) throw Failure(u"Invalid floating point operation");
    return *scaled;
}

} // namespace skribel
