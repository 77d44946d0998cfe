#include "plot/Picture.h"

#include "plot/CoordinateFigures.h"

namespace skribel {

void drawPicture(const PlaneSettings& settings, const CoordinateList& list, Canvas& canvas,
                 std::optional<PlaneValues>* planeDrawn, ListScale* scale) {
    // Cleared first, so that a Failure from the plane's settings leaves planeDrawn empty rather
    // than holding an earlier plane.
    if (planeDrawn != nullptr) planeDrawn->reset();
    const PlaneValues plane = drawCoordinatePlane(settings, canvas);
    if (planeDrawn != nullptr) *planeDrawn = plane;
    drawCoordinateList(list, plane, canvas, scale);
}

} // namespace skribel
