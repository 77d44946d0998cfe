#pragma once
// The picture of a trace before it goes into the list: the plane with the traced list drawn as Draw
// draws it, over a faint copy of the picture it was traced from, at a scale at which both fit.

#include "plot/CoordinatePlane.h"
#include "trace/FigureMask.h"
#include "trace/GreyImage.h"
#include "trace/GridOutlines.h"

#include <cstddef>
#include <cstdint>

namespace skribel {

// The plane for a preview of width x height pixels: the largest whole scale (1 at least) at which the
// figure's box, placed as placementOf places it, fits with a margin of a unit or so, and the origin
// where the box's centre then lies in the middle.
PlaneValues previewPlane(const PicturePlacement& placement, std::int32_t widthUnits, double heightUnits,
                         std::int32_t width, std::int32_t height);

// Draws the preview into a buffer of RGB32 pixels (as RasterCanvas takes them): the plane and grid's
// list by drawPicture, then the box of `picture` (the figure's, traced widthUnits wide) laid over it
// faintly by multiplying, so that white leaves the drawing as it is and black dims it to a light grey.
void drawTracePreview(const GreyImage& picture, const PixelBox& box, std::int32_t widthUnits, const GridOutlines& grid,
                      std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::ptrdiff_t stride);

} // namespace skribel
