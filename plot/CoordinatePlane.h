#pragma once
// The first half of Button1Click: the white clear, the origin and the scale, the silver grid with its
// black ticks, and the black axes with their arrowheads.

#include "plot/Canvas.h"

#include <cstdint>
#include <string_view>

namespace skribel {

// What the plane is drawn from: the texts of leCX, leCY and leP1, the state of CheckBoxCnt, the
// window's ClientWidth and ClientHeight and the Width of Panel1.
struct PlaneSettings {
    std::u16string_view centreXText, centreYText, scaleText;
    bool autoCentre;
    std::int32_t clientWidth, clientHeight, panelWidth;
};

// The origin (cx, cy) and the scale s in pixels per unit, which the figures of the list use.
struct PlaneValues {
    std::int32_t cx, cy, s;
    friend constexpr bool operator==(const PlaneValues&, const PlaneValues&) = default;
};

// Fills the clip rectangle white, converts the three texts with ParseIntegerText (leCX, leCY, leP1),
// centres when asked, then draws 25 grid lines with ticks on each side of each axis and the axes with
// their arrowheads; all pixel arithmetic wraps. Leaves the pen black and the brush white. A text that
// does not convert throws its Failure with only the white fill done.
PlaneValues drawCoordinatePlane(const PlaneSettings& settings, Canvas& canvas);

} // namespace skribel
