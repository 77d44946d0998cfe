#pragma once
// The whole body of Button1Click: the plane, then the figures of the list over it.

#include "plot/Canvas.h"
#include "plot/CoordinateList.h"
#include "plot/CoordinatePlane.h"
#include "plot/ListScale.h"

#include <optional>

namespace skribel {

// Draws the coordinate plane and then the list's figures with its centre and scale, throwing the
// first Failure after what came before it has been drawn: one without a line is the plane's (a grid
// setting), one with a line the list's. The list must have been parsed with the current
// DecimalSeparator, so that the picture and the failure are those of a fresh parse. planeDrawn, when
// given, holds the plane's origin and scale once the plane is drawn, and nothing when its settings
// failed. The list's scaled values come from `scale` as drawCoordinateList takes them.
void drawPicture(const PlaneSettings& settings, const CoordinateList& list, Canvas& canvas,
                 std::optional<PlaneValues>* planeDrawn = nullptr, ListScale* scale = nullptr);

} // namespace skribel
