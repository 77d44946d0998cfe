/*
 * The throwing form of S(v): an out-of-range value becomes the Failure that scaledValue's callers
 * catch.
 */
#include "plot/ScaledValue.h"

#include "text/Failure.h"

namespace skribel {

std::int32_t scaledValue(std::int32_t s, double v) {
    const std::optional<std::int32_t> scaled = scaledValueIfInRange(s, v);
    if (!scaled) throw Failure(u"Invalid floating point operation");
    return *scaled;
}

} // namespace skribel
