#pragma once
// The whole body of Button1Click: the plane, then the figures of the list over it.

#include "plot/Canvas.h"
#include "plot/CoordinateList.h"
#include "plot/CoordinatePlane.h"
#include "plot/ListScale.h"

#include <cstddef>

namespace skribel {

// How far a drawing got when it threw: the plane, with the origin and scale it was drawn with,
// then the list up to the line (from 0) that failed, so that a message can name it as line + 1.
struct DrawingProgress {
    bool planeDrawn = false;
    PlaneValues plane{};
    std::size_t line = 0;
};

// Draws the coordinate plane and then the list's figures with its centre and scale, throwing the
// first Failure after what came before it has been drawn. The list must have been parsed with the
// current DecimalSeparator, so that the picture and the failure are those of a fresh parse.
// progress, when given, must start as {} and records how far it got. The list's scaled values come
// from `scale` as drawCoordinateList takes them.
void drawPicture(const PlaneSettings& settings, const CoordinateList& list, Canvas& canvas,
                 DrawingProgress* progress = nullptr, ListScale* scale = nullptr);

} // namespace skribel
