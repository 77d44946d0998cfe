/*
 * Finds the smallest box around the figure's pixels and reduces that box to a mask of block-sized
 * cells. Both functions first turn the rule into a table of all 256 greys, so each pixel is tested
 * by one lookup. figureBoxOf gives the kind of box that reducedMask asserts lies inside the
 * picture.
 */
#include "trace/FigureMask.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace skribel {

namespace {

std::array<bool, 256> figureGreys(const FigureRule& rule) {
    std::array<bool, 256> figure{};
    for (int g = 0; g < 256; ++g) figure[static_cast<std::size_t>(g)] = rule.isFigure(static_cast<std::uint8_t>(g));
    return figure;
}

} // namespace

std::optional<PixelBox> figureBoxOf(const GreyImage& image, const FigureRule& rule) {
    const std::array<bool, 256> figure = figureGreys(rule);
    // These start values lose to any figure row, so right still below 0 after the loop means no
    // figure pixel.
    std::int32_t left = image.width, right = -1, top = image.height, bottom = -1;
    for (std::int32_t r = 0; r < image.height; ++r) {
        const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(image.width);
        std::int32_t first = 0;
        while (first < image.width && !figure[row[first]]) ++first;
        if (first == image.width) continue;
        // Scanning from the right needs no bound check, because it stops at first at the latest,
        // which is a figure pixel.
        std::int32_t last = image.width - 1;
        while (!figure[row[last]]) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, r);
        // Rows run top down, so the last figure row seen is the bottom.
        bottom = r;
    }
    if (right < 0) return std::nullopt;
    return PixelBox{left, top, right - left + 1, bottom - top + 1};
}

FigureMask reducedMask(const GreyImage& image, const FigureRule& rule, const PixelBox& box, std::int32_t block) {
    assert(block >= 1 && box.left >= 0 && box.top >= 0 && box.left + box.width <= image.width &&
           box.top + box.height <= image.height);
    const std::array<bool, 256> figure = figureGreys(rule);
    // Rounding up gives the last cell a partial block: a box 10 pixels wide with block 4 gives 3
    // cells, the last covering 2 pixels.
    FigureMask mask((box.width + block - 1) / block, (box.height + block - 1) / block);
    for (std::int32_t r = 0; r < box.height; ++r) {
        const std::uint8_t* row = image.pixels.data() +
                                  static_cast<std::size_t>(box.top + r) * static_cast<std::size_t>(image.width) +
                                  static_cast<std::size_t>(box.left);
        // Pixel row r lands in cell row r / block. A figure pixel sets its cell to 1, and nothing
        // clears it.
        std::uint8_t* cells = mask.cells.data() + static_cast<std::size_t>(r / block) * static_cast<std::size_t>(mask.width);
        for (std::int32_t c = 0; c < box.width; ++c)
            if (figure[row[c]]) cells[c / block] = 1;
    }
    return mask;
}

} // namespace skribel
