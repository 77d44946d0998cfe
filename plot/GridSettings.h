#pragma once
// The grid settings of the window, with the layout's values, and the plane's settings that they give
// for a drawing area. The window, the batch renderer, the benchmarks and the tests all draw by them.

#include "plot/CoordinatePlane.h"

#include <cstdint>
#include <string>

namespace skribel {

// The texts of leCX, leCY and leP1 and the state of CheckBoxCnt, as the window's layout starts them.
struct GridSettings {
    std::u16string centreX = u"500";
    std::u16string centreY = u"400";
    std::u16string scale = u"20";
    bool autoCentre = false;
    friend bool operator==(const GridSettings&, const GridSettings&) = default;
};

// The plane's settings for grid in a window whose client area is clientWidth x clientHeight: the
// drawing area with the side panel Panel1 right of it and the status bar below it. The result refers
// to grid's texts.
PlaneSettings planeSettingsFor(const GridSettings& grid, std::int32_t clientWidth, std::int32_t clientHeight);
// The same for a window whose drawing area is areaWidth x areaHeight, as a picture drawn without a
// window is sized.
PlaneSettings planeSettingsForArea(const GridSettings& grid, std::int32_t areaWidth, std::int32_t areaHeight);

} // namespace skribel
