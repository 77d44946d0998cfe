#pragma once
// The designed drawing area (791 x 765: the 1073 x 784 client area less the 282 wide panel and the
// 19 high status bar) with the layout's grid settings, for the benchmarks.

#include "plot/CoordinatePlane.h"
#include "plot/GridSettings.h"
#include "plot/PixelBuffer.h"
#include "plot/WindowLayout.h"

#include <cstdint>

namespace skribel {

struct DesignedArea : PixelBuffer {
    static constexpr std::int32_t kWidth = kDesignedAreaWidth;
    static constexpr std::int32_t kHeight = kDesignedAreaHeight;

    DesignedArea() : PixelBuffer(kWidth, kHeight) {}

    // The layout's grid settings in the designed window.
    static PlaneSettings defaults() {
        static const GridSettings layout;
        return planeSettingsForArea(layout, kWidth, kHeight);
    }
};

} // namespace skribel
