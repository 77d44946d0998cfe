/*
 * Turns a draw callback into an SVG or PDF document, or into one printed page, so both outputs
 * come from the same drawing code. printPicture wraps the printer in a QPainter, scales the
 * drawing area to fit the page, and draws through a PainterSink-backed VectorCanvas. withPdfSuffix
 * serves the worksheet saving.
 */
#include "app/export/PaperExport.h"

#include "app/export/PictureFile.h"
#include "paper/PainterSink.h"
#include "paper/PdfPicture.h"
#include "plot/SvgPicture.h"
#include "plot/VectorCanvas.h"
#include "text/Failure.h"

#include <QPainter>

#include <algorithm>

namespace skribel {

std::string vectorPictureOf(QSize size, const std::function<void(Canvas&)>& draw, PictureFormat format) {
    return format == PictureFormat::Svg ? svgDocumentOf(size.width(), size.height(), draw)
                                        : pdfDocumentOf(size.width(), size.height(), draw).toStdString();
}

void printPicture(QPrinter& printer, QSize size, const std::function<void(Canvas&)>& draw) {
    QPainter painter(&printer);
    // The painter's origin is the printable area's corner, where the page rectangle starts.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double width = size.width();
    const double height = size.height();
    // The same factor on both axes keeps the proportions. For example, a 4000×6000 page and an
    // 800×600 area give min(5, 10) = 5, so the picture is 4000×3000, shifted down (6000 − 3000) /
    // 2 = 1500.
    const double scale = std::min(page.width() / width, page.height() / height);
    painter.translate((page.width() - width * scale) / 2, (page.height() - height * scale) / 2);
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(0, 0, width, height));
    PainterSink sink(painter);
    VectorCanvas canvas(sink, size.width(), size.height());
    // On a Failure the canvas is still finished, so what was drawn before it reaches the page, and
    // then the Failure is rethrown.
    try {
        draw(canvas);
    } catch (const Failure&) {
        canvas.finish();
        throw;
    }
    canvas.finish();
}

QString withPdfSuffix(const QString& path) {
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
}

} // namespace skribel
