#pragma once
// The whole body of Button1Click: the plane, then the figures of the list over it.

#include "plot/Canvas.h"
#include "plot/CoordinateList.h"
#include "plot/CoordinatePlane.h"

namespace skribel {

// Draws the coordinate plane and then the list's figures with its centre and scale, throwing the
// first Failure after what came before it has been drawn. The list must have been parsed with the
// current DecimalSeparator, so that the picture and the failure
// are those of a fresh parse.
void drawPicture(const PlaneSettings& settings, const CoordinateList& list, Canvas& canvas);

} // namespace skribel
