#pragma once
// The window's designed sizes that the picture depends on: the drawing area is the client area less
// the side panel Panel1 on the right and the status bar at the bottom, and auto-centring works from
// the client size and the panel's width. The window lays itself out by them; the batch renderer and
// the benchmarks draw for them without a window.

#include <cstdint>

namespace skribel {

inline constexpr std::int32_t kDesignedClientWidth = 1073;
inline constexpr std::int32_t kDesignedClientHeight = 784;
inline constexpr std::int32_t kPanel1Width = 282;
inline constexpr std::int32_t kStatusBarHeight = 19;
inline constexpr std::int32_t kDesignedAreaWidth = kDesignedClientWidth - kPanel1Width;       // 791
inline constexpr std::int32_t kDesignedAreaHeight = kDesignedClientHeight - kStatusBarHeight; // 765

} // namespace skribel
