#pragma once
// The drawing surface: the operations, and only those, with which the picture is drawn. The window
// blits a RasterCanvas; tests record or read what was drawn.
//
// Pixel conventions, the same for every implementation:
// - Coordinates are signed 32-bit pixels, origin at the top left, x to the right, y downwards.
// - The pen is 1 pixel wide, solid, and copies its colour onto every pixel it touches; the brush is
//   solid. Whatever falls outside clipRect() is discarded.
// - lineTo paints from the pen position to (x, y), the start pixel included and the end pixel not,
//   then moves the pen there; a line whose two ends coincide paints nothing.
// - fillRect and the box of ellipse are half-open: [left, right) x [top, bottom). A rectangle with
//   right <= left or bottom <= top paints nothing.
// - ellipse orders its corners first, so (x1, x2) and (x2, x1) give the same box, and a box made as
//   centre minus r to centre plus r with r < 0 paints the circle of -r. An empty box paints nothing.
//   The outline takes the pen, the inside the brush; ellipse neither uses nor moves the pen position.

#include <cstdint>

namespace skribel {

struct Rgb {
    std::uint8_t r, g, b;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb silver{192, 192, 192};
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb red{255, 0, 0};

// The pixels with left <= x < right and top <= y < bottom.
struct PixelRect {
    std::int32_t left, top, right, bottom;
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setPenColor(Rgb color) = 0;
    virtual void setBrushColor(Rgb color) = 0;
    // The bounding rectangle of what drawing currently reaches.
    virtual PixelRect clipRect() const = 0;
    // Paints [left, right) x [top, bottom) with the brush.
    virtual void fillRect(PixelRect rect) = 0;
    // Sets the pen position; paints nothing.
    virtual void moveTo(std::int32_t x, std::int32_t y) = 0;
    // Paints from the pen position to (x, y), end pixel excluded, and leaves the pen at (x, y).
    virtual void lineTo(std::int32_t x, std::int32_t y) = 0;
    // The ellipse inscribed in the half-open box with corners (x1, y1) and (x2, y2), in either order.
    virtual void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
};

} // namespace skribel
