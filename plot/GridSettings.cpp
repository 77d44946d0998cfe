#include "plot/GridSettings.h"

#include "plot/WindowLayout.h"

namespace skribel {

PlaneSettings planeSettingsFor(const GridSettings& grid, std::int32_t areaWidth, std::int32_t areaHeight) {
    return {grid.centreX,
            grid.centreY,
            grid.scale,
            grid.autoCentre,
            areaWidth + kPanel1Width,
            areaHeight + kStatusBarHeight,
            kPanel1Width};
}

} // namespace skribel
