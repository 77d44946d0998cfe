#include "plot/PlanePoint.h"

#include <cmath>
#include <cstdlib>

namespace skribel {

namespace {

// The nearest step of 1 / perUnit to offset / s, computed exactly: |offset * perUnit| < 2^36.
std::int64_t nearestStep(std::int64_t offset, std::int32_t s, int perUnit) {
    const std::int64_t numerator = offset * perUnit;
    const std::int64_t quotient = numerator / s;
    const std::int64_t remainder = numerator % s;
    // Twice the remainder against the divisor, both as magnitudes: a half or more rounds outwards.
    if (2 * std::llabs(remainder) >= std::llabs(static_cast<std::int64_t>(s)))
        return quotient + ((numerator < 0) != (s < 0) ? -1 : 1);
    return quotient;
}

std::u16string numberText(std::int64_t steps, int perUnit, char16_t decimalSeparator) {
    std::u16string text = steps < 0 ? u"-" : u"";
    const std::uint64_t magnitude = static_cast<std::uint64_t>(steps < 0 ? -steps : steps);
    for (const char c : std::to_string(magnitude / static_cast<std::uint64_t>(perUnit)))
        text += static_cast<char16_t>(c);
    const auto fraction = static_cast<char16_t>(magnitude % static_cast<std::uint64_t>(perUnit));
    if (fraction != 0) {
        text += decimalSeparator;
        text += static_cast<char16_t>(u'0' + fraction);
    }
    return text;
}

} // namespace

std::optional<PlanePoint> planePointAt(const PlaneValues& plane, std::int32_t px, std::int32_t py) {
    if (plane.s == 0) return std::nullopt;
    const int perUnit = std::abs(static_cast<std::int64_t>(plane.s)) >= kTenthsFromScale ? 10 : 1;
    // y grows upwards on the plane and downwards on the screen.
    return PlanePoint{nearestStep(std::int64_t{px} - plane.cx, plane.s, perUnit),
                      nearestStep(std::int64_t{plane.cy} - py, plane.s, perUnit), perUnit};
}

std::u16string pointerText(const PlanePoint& point, char16_t decimalSeparator) {
    return u"x = " + numberText(point.x, point.perUnit, decimalSeparator) + u"; y = " +
           numberText(point.y, point.perUnit, decimalSeparator);
}

std::u16string listLineOf(const PlanePoint& point, char16_t decimalSeparator) {
    return numberText(point.x, point.perUnit, decimalSeparator) + u";" +
           numberText(point.y, point.perUnit, decimalSeparator);
}

} // namespace skribel
