#pragma once
// A picture traced into a coordinate list: the dark shapes' outlines, each a closed polyline of grid
// nodes, the outlines separated by empty lines.

#include "trace/GridOutlines.h"
#include "trace/GreyImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skribel {

// The part of a trace that depends on the picture alone, kept while the fit changes.
struct PictureTrace {
    std::int32_t width = 0, height = 0; // of the picture, in pixels
    std::uint8_t threshold = 0;         // the grey at which pixels count as dark
    bool hasDark = false;               // whether any pixel is dark at it
    std::vector<PixelOutline> outlines;
};

// The outlines of image's dark pixels at `threshold`, or at otsuThreshold(image) without one.
PictureTrace tracePicture(const GreyImage& image, std::optional<std::uint8_t> threshold = std::nullopt);

// The trace's outlines as fit asks for them (see gridOutlinesOf); none for a picture without pixels.
GridOutlines fitTrace(const PictureTrace& trace, const GridFit& fit);

// The list's lines: each outline's nodes as "x;y" (decimalSeparator before a half's 5), its first node
// once more at its end, and an empty line between two outlines.
std::vector<std::u16string> listLinesOf(const GridOutlines& grid, char16_t decimalSeparator);
// The same lines as one text, each line ended by '\n'.
std::u16string listTextOf(const GridOutlines& grid, char16_t decimalSeparator);

} // namespace skribel
