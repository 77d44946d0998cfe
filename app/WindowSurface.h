#pragma once
// The window's persistent drawing surface: a pixel buffer the size of the drawing area. The drawing
// routine paints into it through a RasterCanvas; paint events copy the damaged part to the screen.

#include "plot/RasterCanvas.h"

#include <QImage>
#include <QRect>

#include <functional>

namespace skribel {

// A canvas over the pixels of image, which must be of QImage::Format_RGB32; its clip is the whole
// image.
RasterCanvas canvasOnImage(QImage& image);

class WindowSurface {
public:
    // Keeps the pixels that the old and the new size share.
    void resize(QSize size);

    // A canvas over the buffer whose clip rectangle is clip, cut to the buffer.
    RasterCanvas canvas(const QRect& clip);

    const QImage& image() const { return image_; }

    // Runs repaint, a paint of what has just been drawn onto the buffer, with copying() set: such a
    // paint only copies the buffer to the screen, without drawing.
    void copyToScreen(const std::function<void()>& repaint);
    bool copying() const { return copying_; }

private:
    QImage image_;
    bool copying_ = false;
};

} // namespace skribel
