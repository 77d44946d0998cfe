#pragma once
// The window's persistent drawing surface: a pixel buffer of the drawing area at the screen's device
// pixels. The drawing routine paints into it through a RasterCanvas in the window's own (logical)
// pixels; paint events copy the damaged part to the screen, device pixel for device pixel.

#include "plot/RasterCanvas.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <functional>

namespace skribel {

// A canvas over the pixels of image, which must be of QImage::Format_RGB32, drawing for the image's
// device pixel ratio; its clip is the whole image.
RasterCanvas canvasOnImage(QImage& image);
// An image of `size` logical pixels at device pixel ratio `ratio` (below 1 taken as 1), white.
QImage deviceImage(QSize size, qreal ratio);
// The device pixel ratio a window's picture is drawn for: the widget's, at least 1.
qreal pictureRatioOf(qreal deviceRatio);

// The window pixel of the picture drawn at `ratio` whose device pixels hold position (in window
// pixels, as Qt gives the mouse's, a device pixel's corner divided by the ratio): the device pixel
// there belongs to it, where the rounded position may name the next pixel.
QPoint pictureLogicalPixel(QPointF position, qreal ratio);

class WindowSurface {
public:
    // Keeps the pixels that the old and the new size share when the ratio stays; a new ratio starts
    // the buffer white, to be drawn anew.
    void resize(QSize size, qreal ratio);
    qreal ratio() const { return image_.isNull() ? 1 : image_.devicePixelRatio(); }

    // A canvas over the buffer whose clip rectangle is clip (logical), cut to the buffer.
    RasterCanvas canvas(const QRect& clip);

    const QImage& image() const { return image_; }
    // Paints the buffer's part under the logical rectangle `area` with painter, at device pixels.
    void paint(QPainter& painter, const QRect& area) const;

    // Runs repaint, a paint of what has just been drawn onto the buffer, with copying() set: such a
    // paint only copies the buffer to the screen, without drawing.
    void copyToScreen(const std::function<void()>& repaint);
    bool copying() const { return copying_; }

private:
    QImage image_;
    bool copying_ = false;
};

} // namespace skribel
