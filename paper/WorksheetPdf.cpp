/*
 * Paints worksheet layouts onto A4 PDF pages through QPdfWriter at 1200 dots per inch. Layout
 * positions are millimetres from the paper's corner and go through dots() just before painting.
 * WorksheetPainter paints one sheet's task, answer, blank page or page number with the painter it
 * is lent. Layouts are measured on a throwaway writer set up the same way, so that text widths
 * match the print. worksheetPdf counts the pages, paints every sheet with one QPainter, then
 * passes the bytes through withoutPrintScaling.
 */
#include "paper/WorksheetPdf.h"

#include "paper/PainterSink.h"
#include "paper/PrintScaling.h"
#include "plot/CoordinateFigures.h"
#include "plot/NumberText.h"
#include "plot/VectorCanvas.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace skribel {

namespace {

constexpr int kDotsPerInch = 1200;
// 1200 / 25.4 ≈ 47.24 dots a millimetre, so the 0.15 mm grid line is about 7.1 dots wide.
constexpr double kDotsPerMm = kDotsPerInch / 25.4;

// Line widths in millimetres, and the colours of paper: a grey grid that prints light, black axes,
// the figure red as on the screen.
constexpr double kGridLine = 0.15;
constexpr double kAxisLine = 0.35;
constexpr double kFigureLine = 0.5;
constexpr double kArrowLength = 2.5;
constexpr double kArrowHalfWidth = 1;
constexpr double kTick = 0.8;
const QColor kGridColour(170, 170, 170);

double dots(double mm) { return mm * kDotsPerMm; }

QFont fontOf(WorksheetFont font) {
    // measuredTextWidth measures with this same function, so layout and print use the same font,
    // whatever Qt resolves the family to.
    QFont qfont(QStringLiteral("DejaVu Sans"));
    switch (font) {
    case WorksheetFont::Title:
        qfont.setPointSizeF(16);
        qfont.setBold(true);
        break;
    case WorksheetFont::Caption: qfont.setPointSizeF(10); break;
    case WorksheetFont::AxisNumber: qfont.setPointSizeF(7); break;
    case WorksheetFont::Entry: qfont.setPointSizeF(10); break;
    }
    return qfont;
}

class WorksheetPainter {
public:
    WorksheetPainter(QPainter& painter, const WorksheetLayout& layout) : painter_(painter), layout_(layout) {}

    void paintTask() {
        paintNameLine();
        paintHeading(layout_.title);
        painter_.setFont(fontOf(WorksheetFont::Caption));
        if (!layout_.directions.empty()) text(layout_.directions, layout_.left, layout_.directionsBaseline);
        paintPlane();
        paintControlLine();
        painter_.setPen(Qt::black);
        painter_.setFont(fontOf(WorksheetFont::Entry));
        for (const PlacedEntry& entry : layout_.entries) {
            // Labels end kEntryLabelSpace mm left of the column where the entry texts start,
            // whatever their widths.
            text(entry.label, entry.x + layout_.labelWidth - kEntryLabelSpace, entry.baseline, Anchor::Right);
            text(entry.text, entry.x + layout_.labelWidth, entry.baseline);
        }
    }

    void paintAnswer(const CoordinateList& list) {
        // An empty answer title stays empty rather than becoming the suffix alone, so paintHeading
        // then draws no title line.
        paintHeading(layout_.answerTitle.empty() ? std::u16string()
                                                 : layout_.answerTitle + std::u16string(kAnswerSuffix));
        paintPlane();
        paintFigure(list);
    }

    void paintBlank() {
        paintNameLine();
        paintHeading(layout_.title);
        paintPlane();
        paintControlLine();
    }

    // The page's number at the right end of the footer: "стр. 2 из 6".
    void paintPageNumber(int page, int pages) {
        painter_.setPen(Qt::black);
        painter_.setFont(fontOf(WorksheetFont::Caption));
        // The right end mirrors the left margin: kA4WidthMm minus layout_.left.
        text(u"стр. " + integerText(page) + u" из " + integerText(pages), kA4WidthMm - layout_.left, kFooterBaseline,
             Anchor::Right);
    }

private:
    // Text with its left end (or its right end, or its centre) at x mm and its baseline at y mm.
    enum class Anchor { Left, Right, Centre };
    void text(const std::u16string& content, double x, double y, Anchor anchor = Anchor::Left) {
        const QString qtext = QString::fromStdU16String(content);
        // Measured on the painter's device, so the width is in the same dots that drawText uses.
        const double width = QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(qtext);
        // For example, a 300-dot text centred at 105 mm starts at 105 × 47.24 − 150 ≈ 4810 dots.
        const double left = dots(x) - (anchor == Anchor::Right ? width : anchor == Anchor::Centre ? width / 2 : 0);
        painter_.drawText(QPointF(left, dots(y)), qtext);
    }

    // A number on the plane where the layout placed it, on a white patch so that the grid does not
    // run through its digits.
    void number(const AxisNumber& n) {
        const double pad = 0.3;
        // The patch reaches 0.3 mm beyond the text on each side and kAxisDigitHeight above the
        // baseline.
        painter_.fillRect(QRectF(dots(n.left - pad), dots(n.baseline - kAxisDigitHeight - pad), dots(n.width + 2 * pad),
                                 dots(kAxisDigitHeight + 2 * pad)),
                          Qt::white);
        // Draws with the pen already set, and paintPlane leaves its black axis pen for this.
        painter_.drawText(QPointF(dots(n.left), dots(n.baseline)), QString::fromStdU16String(n.text));
    }

    void paintHeading(const std::u16string& title) {
        painter_.setPen(Qt::black);
        painter_.setFont(fontOf(WorksheetFont::Title));
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        const QString elided =
            metrics.elidedText(QString::fromStdU16String(title), Qt::ElideRight, dots(kA4WidthMm - 2 * layout_.left));
        // An empty title draws nothing here, but the caption below is still drawn.
        if (!title.empty()) painter_.drawText(QPointF(dots(layout_.left), dots(layout_.titleBaseline)), elided);
        painter_.setFont(fontOf(WorksheetFont::Caption));
        text(layout_.caption, layout_.left, layout_.captionBaseline);
    }

    void paintNameLine() {
        painter_.setFont(fontOf(WorksheetFont::Caption));
        for (const NameField& field : layout_.nameFields) {
            painter_.setPen(Qt::black);
            text(field.label, field.x, layout_.nameBaseline);
            painter_.setPen(QPen(Qt::black, dots(kGridLine), Qt::SolidLine, Qt::FlatCap));
            // The writing line runs 0.6 mm below the label's baseline, from lineFrom to lineTo.
            line(field.lineFrom, layout_.nameBaseline + 0.6, field.lineTo, layout_.nameBaseline + 0.6);
        }
    }

    // The control line with end ticks on the footer's baseline, its length and the note centred above
    // it.
    void paintControlLine() {
        const double y = kFooterBaseline;
        const double left = layout_.left;
        const double right = left + kControlLineMm;
        // Twice the grid line: 0.3 mm.
        painter_.setPen(QPen(Qt::black, dots(kGridLine * 2), Qt::SolidLine, Qt::FlatCap));
        line(left, y, right, y);
        // Each end tick reaches 1.5 × 0.8 = 1.2 mm above and below the line.
        line(left, y - kTick * 1.5, left, y + kTick * 1.5);
        line(right, y - kTick * 1.5, right, y + kTick * 1.5);
        painter_.setPen(Qt::black);
        painter_.setFont(fontOf(WorksheetFont::AxisNumber));
        // The note is centred on the line's middle, 1.5 mm above it.
        text(std::u16string(kControlLineLabel) + u" — " + std::u16string(kScaleNote), (left + right) / 2, y - 1.5,
             Anchor::Centre);
    }

    void line(double x1, double y1, double x2, double y2) {
        painter_.drawLine(QPointF(dots(x1), dots(y1)), QPointF(dots(x2), dots(y2)));
    }

    void arrowhead(double tipX, double tipY, double backX, double backY, double sideX, double sideY) {
        // A triangle from the tip to two corners set ±(sideX, sideY) off the back point.
        QPainterPath path;
        path.moveTo(dots(tipX), dots(tipY));
        path.lineTo(dots(backX + sideX), dots(backY + sideY));
        path.lineTo(dots(backX - sideX), dots(backY - sideY));
        path.closeSubpath();
        painter_.fillPath(path, Qt::black);
    }

    void paintPlane() {
        const WorksheetPlane& p = layout_.plane;
        // yMax gives the top and yMin the bottom, because the page's y runs downward.
        const double top = p.y(p.yMax);
        const double bottom = p.y(p.yMin);
        const double left = p.x(p.xMin);
        const double right = p.x(p.xMax);
        painter_.setPen(QPen(kGridColour, dots(kGridLine), Qt::SolidLine, Qt::FlatCap));
        // Lines fall every gridStep units from the minimum. When the range is not a multiple of
        // the step, the last line falls short of the maximum.
        for (std::int64_t u = p.xMin; u <= p.xMax; u += p.gridStep) line(p.x(u), top, p.x(u), bottom);
        for (std::int64_t v = p.yMin; v <= p.yMax; v += p.gridStep) line(left, p.y(v), right, p.y(v));

        const double ox = p.x(0);
        const double oy = p.y(0);
        painter_.setPen(QPen(Qt::black, dots(kAxisLine), Qt::SolidLine, Qt::FlatCap));
        // The axes stop half an arrow short of the end, so the line ends inside the filled
        // arrowhead rather than at its tip.
        line(left, oy, right - kArrowLength / 2, oy);
        line(ox, bottom, ox, top + kArrowLength / 2);
        arrowhead(right, oy, right - kArrowLength, oy, 0, kArrowHalfWidth);
        arrowhead(ox, top, ox, top + kArrowLength, kArrowHalfWidth, 0);
        // A tick of kTick mm on each side of the axis at every numbered position.
        for (const AxisNumber& n : p.xNumbers) line(p.x(n.at()), oy - kTick, p.x(n.at()), oy + kTick);
        for (const AxisNumber& n : p.yNumbers) line(ox - kTick, p.y(n.at()), ox + kTick, p.y(n.at()));

        painter_.setFont(fontOf(WorksheetFont::AxisNumber));
        for (const AxisNumber& n : p.xNumbers) number(n);
        for (const AxisNumber& n : p.yNumbers) number(n);
        // The origin's number is separate from both axis lists and is drawn on its own patch.
        number(p.origin);
        QFont names = fontOf(WorksheetFont::Caption);
        names.setItalic(true);
        painter_.setFont(names);
        text(u"x", right - 0.5, oy - kArrowHalfWidth - 1.2, Anchor::Right);
        text(u"y", ox + kArrowHalfWidth + 1.2, top + 3.2);
    }

    // The figure as the window draws it, on a fine grid of pixels laid over the plane: 1000 to the
    // unit where that fits 32 bits, so that rounding to pixels moves nothing visibly.
    void paintFigure(const CoordinateList& list) {
        const WorksheetPlane& p = layout_.plane;
        const std::int64_t span = std::max(p.xMax - p.xMin, p.yMax - p.yMin);
        // s keeps (range × s) within 32 bits. For example, a span of 20 gives 1e9 / 20, clamped to
        // 1000, while a span of 5000000 gives 200.
        const auto s = static_cast<std::int32_t>(std::clamp<std::int64_t>(1'000'000'000 / span, 1, 1000));
        // For example, a 5 mm unit at s = 1000 makes each canvas pixel 0.005 mm.
        const double pixelMm = p.unitMm / s;
        // Save and restore keep the plane's transform from reaching anything painted afterwards.
        painter_.save();
        painter_.translate(dots(p.left), dots(p.top));
        painter_.scale(dots(pixelMm), dots(pixelMm));
        // The pen width is in canvas pixels, which the scale turns back into kFigureLine: 0.5 /
        // 0.005 = 100 pixels.
        PainterSink sink(painter_, kFigureLine / pixelMm);
        VectorCanvas canvas(sink, static_cast<std::int32_t>((p.xMax - p.xMin) * s),
                            static_cast<std::int32_t>((p.yMax - p.yMin) * s));
        // Circles in the figure take this brush, so they are filled white over the grid.
        canvas.setBrushColor(white);
        // The plane's origin in canvas pixels: −xMin·s from the left and yMax·s down from the top.
        // For example, xMin −10, yMax 8 and s 1000 give (10000, 8000).
        const PlaneValues origin{static_cast<std::int32_t>(-p.xMin * s), static_cast<std::int32_t>(p.yMax * s), s};
        drawCoordinateList(list, origin, canvas);
        // finish comes before restore, so anything it paints still uses the plane's transform.
        canvas.finish();
        painter_.restore();
    }

    QPainter& painter_;
    const WorksheetLayout& layout_;
};

void setUpA4(QPdfWriter& writer) {
    writer.setResolution(kDotsPerInch);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Zero margins put the painter's origin at the paper's corner, the corner that layout
    // millimetres count from.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

WorksheetTextWidth measuredTextWidth(QPdfWriter& device) {
    // The returned function holds a reference to the writer, so it is used only while that writer
    // lives, within the measuring calls below.
    return [&device](std::u16string_view text, WorksheetFont font) {
        const QString qtext = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        // Dots divided by dots per millimetre give the width in millimetres, the layout's unit.
        return QFontMetricsF(fontOf(font), &device).horizontalAdvance(qtext) / kDotsPerMm;
    };
}

// Paints the pages that paint() asks for on an A4 PDF, one painter a sheet on one writer.
template <typename Paint>
QByteArray pdfOf(std::u16string_view title, Paint paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer finishes the PDF when this scope ends, before the buffer's bytes are read.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Skribel"));
        writer.setTitle(QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size())));
        setUpA4(writer);
        paint(writer);
    }
    // qpdf's rewrite may throw its Failure here, after all painting is done.
    return withoutPrintScaling(buffer.data());
}

} // namespace

WorksheetLayout measuredWorksheetLayout(const CoordinateList& list, const WorksheetRequest& request) {
    // The writer serves only as a device for measuring text; nothing is painted and the buffer is
    // never read.
    QBuffer unused;
    QPdfWriter device(&unused);
    setUpA4(device);
    return layOutWorksheet(list, request, measuredTextWidth(device));
}

WorksheetLayout measuredBlankLayout(const BlankRange& range, const WorksheetRequest& request) {
    QBuffer unused;
    QPdfWriter device(&unused);
    setUpA4(device);
    return layOutBlankWorksheet(range, request, measuredTextWidth(device));
}

QByteArray worksheetPdf(std::span<const PrintedSheet> sheets, WorksheetPages pages, std::u16string_view title) {
    int pageCount = 0;
    for (const PrintedSheet& sheet : sheets) {
        // For example, a list sheet, a blank sheet and another list sheet with Both give 2 + 1 + 2
        // = 5 pages.
        pageCount += !sheet.list ? 1 : pages == WorksheetPages::Both ? 2 : 1;
    }
    return pdfOf(title, [&](QPdfWriter& writer) {
        // One painter for the whole document: a second one on the writer would begin a new file.
        QPainter qpainter(&writer);
        qpainter.setRenderHint(QPainter::Antialiasing);
        int page = 0;
        for (const PrintedSheet& sheet : sheets) {
            WorksheetPainter painter(qpainter, sheet.layout);
            const auto nextPage = [&] {
                if (page > 0) writer.newPage();
                ++page;
                // The number is painted before the page's own content, and only when there are
                // several sheets.
                if (sheets.size() > 1) painter.paintPageNumber(page, pageCount);
            };
            if (!sheet.list) {
                nextPage();
                painter.paintBlank();
                continue;
            }
            if (printsTask(pages)) {
                nextPage();
                painter.paintTask();
            }
            if (printsAnswer(pages)) {
                nextPage();
                painter.paintAnswer(*sheet.list);
            }
        }
        // Ends the painter while the writer is still alive, before pdfOf's scope finishes the
        // file.
        qpainter.end();
    });
}

QByteArray worksheetPdf(const CoordinateList& list, const WorksheetRequest& request) {
    // The one-sheet span points at this local, which lives until the PDF is made.
    const PrintedSheet sheet{measuredWorksheetLayout(list, request), &list};
    return worksheetPdf(std::span(&sheet, 1), WorksheetPages::Both, request.title);
}

} // namespace skribel
