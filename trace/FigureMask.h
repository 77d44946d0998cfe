#pragma once
// The figure's pixels at the resolution the grid can use: the picture cut to the figure's bounding
// box and reduced by a whole block of pixels a cell, a cell the figure's when any pixel of its block
// is, so that a pen line one pixel wide stays a line however far the picture is reduced.

#include "trace/FigureGround.h"
#include "trace/GreyImage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace skribel {

// A rectangle of a picture's pixels, rows from the top.
struct PixelBox {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The smallest box that holds every figure pixel; none when the picture has none.
std::optional<PixelBox> figureBoxOf(const GreyImage& image, const FigureRule& rule);

// Cells of block x block pixels, rows from the top; a cell is 1 when it is the figure's.
struct FigureMask {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> cells;

    FigureMask(std::int32_t width, std::int32_t height)
        : width(width), height(height), cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}
    std::uint8_t& at(std::int32_t x, std::int32_t y) { return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    std::uint8_t at(std::int32_t x, std::int32_t y) const { return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// The box of image reduced by block (1 at least): ceil(width / block) x ceil(height / block) cells.
FigureMask reducedMask(const GreyImage& image, const FigureRule& rule, const PixelBox& box, std::int32_t block);

} // namespace skribel
