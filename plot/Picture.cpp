#include "plot/Picture.h"

#include "plot/CoordinateFigures.h"

namespace skribel {

void drawPicture(const PlaneSettings& settings, const CoordinateList& list, Canvas& canvas) {
    drawCoordinateList(list, drawCoordinatePlane(settings, canvas), canvas);
}

} // namespace skribel
