/*
 * Backs the drawing area with an RGB32 image: resize keeps the shared pixels on white, canvas
 * gives the drawing routine a clipped view of them, and copyToScreen flags a repaint as a plain
 * copy.
 */
#include "app/WindowSurface.h"

#include <QPainter>
#include <QScopedValueRollback>

#include <cassert>

namespace skribel {

RasterCanvas canvasOnImage(QImage& image) {
    assert(image.format() == QImage::Format_RGB32);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    // The stride is counted in pixels: each RGB32 pixel is one 4-byte word.
    return RasterCanvas(pixels, image.width(), image.height(), image.bytesPerLine() / 4);
}

void WindowSurface::resize(QSize size) {
    if (size == image_.size()) return;
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(Qt::white);
    if (!image_.isNull() && !size.isEmpty()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
}

RasterCanvas WindowSurface::canvas(const QRect& clip) {
    RasterCanvas canvas = canvasOnImage(image_);
    const QRect cut = clip & image_.rect();
    // The canvas clip is half-open: QRect 0,0 to 9,9 becomes 0,0,10,10; an empty cut clips out
    // everything.
    canvas.setClipRect(cut.isEmpty() ? PixelRect{0, 0, 0, 0}
                                     : PixelRect{cut.left(), cut.top(), cut.right() + 1, cut.bottom() + 1});
    return canvas;
}

void WindowSurface::copyToScreen(const std::function<void()>& repaint) {
    // The rollback restores copying_ even if repaint throws.
    const QScopedValueRollback copyOnly(copying_, true);
    repaint();
}

} // namespace skribel
