/*
 * Draws a picture into an in-memory PDF of one page. The page is width x height points times
 * scale, and the painter is scaled by the same factor so that the VectorCanvas still draws in
 * pixels. The bytes are taken only once the painter and writer are gone.
 */
#include "paper/PdfPicture.h"

#include "paper/PainterSink.h"
#include "plot/VectorCanvas.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

namespace skribel {

QByteArray pdfDocumentOf(std::int32_t width, std::int32_t height, const std::function<void(Canvas&)>& draw,
                         double scale) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter ends before the writer, and the writer's end finishes the file, so only
        // after this scope does the buffer hold the whole PDF.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Skribel"));
        // At 72 dots per inch one device unit is one point, so scale 1 makes each pixel one point.
        writer.setResolution(72);
        writer.setPageSize(
            QPageSize(QSizeF(width * scale, height * scale), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.scale(scale, scale);
        PainterSink sink(painter);
        VectorCanvas canvas(sink, width, height);
        draw(canvas);
        canvas.finish();
    }
    return buffer.data();
}

} // namespace skribel
