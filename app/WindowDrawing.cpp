#include "app/WindowDrawing.h"

#include "plot/Picture.h"
#include "plot/WindowLayout.h"

#include <algorithm>

namespace skribel {

QRect drawingAreaOf(QSize clientSize) {
    return QRect(0, 0, std::max(0, clientSize.width() - kPanel1Width),
                 std::max(0, clientSize.height() - kStatusBarHeight));
}

void WindowDrawing::draw(Canvas& canvas, QSize clientSize) {
    hasDrawn_ = true;
    lastPlane_.reset(); // also when the list cannot be had
    const CoordinateList& drawn = list();
    // The client size, not the drawing area cut at 0: auto-centring works from the client size, also
    // in a window narrower than the panel.
    drawPicture(planeSettingsFor(grid, clientSize.width(), clientSize.height()), drawn, canvas, &lastPlane_,
                &scale_);
}

void PictureCopy::draw(Canvas& canvas) const {
    drawPicture(planeSettingsFor(grid, clientSize.width(), clientSize.height()), list, canvas);
}

} // namespace skribel
