#pragma once
// The point of the plane that a pixel of the picture stands for, as the window shows it under the
// mouse and as a click puts it into the list.

#include "plot/CoordinatePlane.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skribel {

// A point of the plane in steps of 1 / perUnit units: grid nodes (perUnit 1) or tenths (perUnit 10).
struct PlanePoint {
    std::int64_t x, y;
    int perUnit;
    friend bool operator==(const PlanePoint&, const PlanePoint&) = default;
};

// The scale from which the pointer reads tenths instead of whole grid nodes, in pixels a unit.
inline constexpr std::int32_t kTenthsFromScale = 50;

// The nearest grid node to pixel (px, py) of a drawing made with `plane`, or the nearest tenth when
// |s| is kTenthsFromScale or more; halves round away from zero. Nothing for a scale of 0.
std::optional<PlanePoint> planePointAt(const PlaneValues& plane, std::int32_t px, std::int32_t py);

// "x = 3; y = -2", "x = 0,5; y = 1" with decimalSeparator: what the status bar shows under the mouse.
std::u16string pointerText(const PlanePoint& point, char16_t decimalSeparator);
// "3;-2", "0,5;1": the point as a line of the list, which parses back to the same point.
std::u16string listLineOf(const PlanePoint& point, char16_t decimalSeparator);

} // namespace skribel
