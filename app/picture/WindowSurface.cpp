#include "app/picture/WindowSurface.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace skribel {

RasterCanvas canvasOnImage(QImage& image) {
    assert(image.format() == QImage::Format_RGB32);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    return RasterCanvas(pixels, image.width(), image.height(), image.bytesPerLine() / 4,
                        pictureRatioOf(image.devicePixelRatio()));
}

qreal pictureRatioOf(qreal deviceRatio) { return std::max<qreal>(1, deviceRatio); }

QImage deviceImage(QSize size, qreal ratio) {
    const qreal r = pictureRatioOf(ratio);
    QImage image(static_cast<int>(deviceLength(size.width(), r)), static_cast<int>(deviceLength(size.height(), r)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(r);
    image.fill(Qt::white);
    return image;
}

QPoint pictureLogicalPixel(QPointF position, qreal ratio) {
    const double r = pictureRatioOf(ratio);
    // The position is a device pixel's corner divided by the ratio: multiplied back and rounded as
    // deviceLength rounds, which also takes a whole window pixel to its own first device pixel.
    const auto logical = [r](double at) {
        return static_cast<int>(pixelOfDevice(static_cast<std::int64_t>(std::floor(at * r + 0.5)), r));
    };
    return {logical(position.x()), logical(position.y())};
}

void WindowSurface::resize(QSize size, qreal ratio) {
    const bool sameRatio = !image_.isNull() && image_.devicePixelRatio() == pictureRatioOf(ratio);
    if (sameRatio && deviceImage(size, ratio).size() == image_.size()) return;
    QImage resized = deviceImage(size, ratio);
    if (sameRatio && !size.isEmpty()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
}

RasterCanvas WindowSurface::canvas(const QRect& clip) {
    RasterCanvas canvas = canvasOnImage(image_);
    if (clip.isEmpty()) {
        canvas.setClipRect({0, 0, 0, 0});
    } else {
        canvas.setClipRect({clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
    }
    return canvas;
}

void WindowSurface::paint(QPainter& painter, const QRect& area) const {
    // The whole image at the origin under a clip: an image of the painter's own ratio is copied
    // pixel for pixel, where a source rectangle at a fractional ratio would be resampled.
    painter.save();
    painter.setClipRect(area);
    painter.drawImage(QPoint(0, 0), image_);
    painter.restore();
}

void WindowSurface::copyToScreen(const std::function<void()>& repaint) {
    const QScopedValueRollback copyOnly(copying_, true);
    repaint();
}

} // namespace skribel
