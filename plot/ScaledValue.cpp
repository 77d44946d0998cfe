#include "plot/ScaledValue.h"

#include "plot/PixelArithmetic.h"
#include "text/Failure.h"

#include <cmath>

namespace skribel {

std::optional<std::int32_t> scaledValueIfInRange(std::int32_t s, double v) {
    const long double product = static_cast<long double>(s) * v;
    const long double integer = std::rint(product); // the default rounding: nearest, ties to even
    if (!(integer >= -0x1p63L && integer < 0x1p63L)) return std::nullopt;
    return wrapped(static_cast<std::int64_t>(integer));
}

std::int32_t scaledValue(std::int32_t s, double v) {
    const std::optional<std::int32_t> scaled = scaledValueIfInRange(s, v);
    if (!scaled) throw Failure(u"Invalid floating point operation");
    return *scaled;
}

} // namespace skribel
