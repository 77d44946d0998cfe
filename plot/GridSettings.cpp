/*
 * Gives plane settings for the grid by client size, or by drawing-area size after adding back
 * Panel1's width and the status bar's height.
 */
#include "plot/GridSettings.h"

#include "plot/WindowLayout.h"

namespace skribel {

PlaneSettings planeSettingsFor(const GridSettings& grid, std::int32_t clientWidth, std::int32_t clientHeight) {
    return {grid.centreX, grid.centreY, grid.scale, grid.autoCentre, clientWidth, clientHeight, kPanel1Width};
}

PlaneSettings planeSettingsForArea(const GridSettings& grid, std::int32_t areaWidth, std::int32_t areaHeight) {
    return planeSettingsFor(grid, areaWidth + kPanel1Width, areaHeight + kStatusBarHeight);
}

} // namespace skribel
