#include "app/picture/WindowDrawing.h"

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
    drawCheckedPicture(planeSettingsFor(grid, clientSize.width(), clientSize.height()), drawn, comparison, canvas,
                       &lastPlane_, &scale_);
}

PictureCopy WindowDrawing::copyFor(QSize clientSize) {
    PictureCopy copy{grid, list(), clientSize, nullptr};
    if (comparison && lastPlane_) copy.comparison = std::make_shared<const ListComparison>(comparison(lastPlane_->s));
    return copy;
}

void PictureCopy::draw(Canvas& canvas) const {
    ComparisonAt shown;
    if (comparison) shown = [this](std::int32_t) -> const ListComparison& { return *comparison; };
    drawCheckedPicture(planeSettingsFor(grid, clientSize.width(), clientSize.height()), list, shown, canvas);
}

} // namespace skribel
