#include "plot/Picture.h"

#include "plot/CoordinateFigures.h"

namespace skribel {

void drawPicture(const PlaneSettings& settings, const CoordinateList& list, Canvas& canvas, DrawingProgress* progress,
                 ListScale* scale) {
    const PlaneValues plane = drawCoordinatePlane(settings, canvas);
    if (progress != nullptr) {
        progress->planeDrawn = true;
        progress->plane = plane;
    }
    drawCoordinateList(list, plane, canvas, progress != nullptr ? &progress->line : nullptr, scale);
}

} // namespace skribel
