#include "paper/WorksheetPdf.h"

#include "paper/PainterSink.h"
#include "plot/CoordinateFigures.h"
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
    WorksheetPainter(QPdfWriter& writer, const WorksheetLayout& layout) : painter_(&writer), layout_(layout) {
        painter_.setRenderHint(QPainter::Antialiasing);
    }

    void paintTask() {
        paintHeading(layout_.title);
        paintPlane();
        painter_.setPen(Qt::black);
        painter_.setFont(fontOf(WorksheetFont::Entry));
        for (const PlacedEntry& entry : layout_.entries) {
            text(entry.label, entry.x + layout_.labelWidth - kEntryLabelSpace, entry.baseline, Anchor::Right);
            text(entry.text, entry.x + layout_.labelWidth, entry.baseline);
        }
    }

    void paintAnswer(const CoordinateList& list) {
        paintHeading(layout_.title + std::u16string(kAnswerSuffix));
        paintPlane();
        paintFigure(list);
    }

    void end() { painter_.end(); }

private:
    // Text with its left end (or its right end, or its centre) at x mm and its baseline at y mm.
    enum class Anchor { Left, Right, Centre };
    void text(const std::u16string& content, double x, double y, Anchor anchor = Anchor::Left) {
        const QString qtext = QString::fromStdU16String(content);
        const double width = QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(qtext);
        const double left = dots(x) - (anchor == Anchor::Right ? width : anchor == Anchor::Centre ? width / 2 : 0);
        painter_.drawText(QPointF(left, dots(y)), qtext);
    }

    // A number on the plane, on a white patch so that the grid does not run through its digits.
    void number(const std::u16string& content, double x, double y, Anchor anchor) {
        const QString qtext = QString::fromStdU16String(content);
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        const double width = metrics.horizontalAdvance(qtext);
        const double left = dots(x) - (anchor == Anchor::Right ? width : anchor == Anchor::Centre ? width / 2 : 0);
        const double pad = dots(0.3);
        painter_.fillRect(
            QRectF(left - pad, dots(y) - metrics.capHeight() - pad, width + 2 * pad, metrics.capHeight() + 2 * pad),
            Qt::white);
        painter_.drawText(QPointF(left, dots(y)), qtext);
    }

    void paintHeading(const std::u16string& title) {
        painter_.setPen(Qt::black);
        painter_.setFont(fontOf(WorksheetFont::Title));
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        const QString elided =
            metrics.elidedText(QString::fromStdU16String(title), Qt::ElideRight, dots(kA4WidthMm - 2 * layout_.left));
        if (!layout_.title.empty()) painter_.drawText(QPointF(dots(layout_.left), dots(layout_.titleBaseline)), elided);
        painter_.setFont(fontOf(WorksheetFont::Caption));
        text(layout_.caption, layout_.left, layout_.captionBaseline);
    }

    void line(double x1, double y1, double x2, double y2) {
        painter_.drawLine(QPointF(dots(x1), dots(y1)), QPointF(dots(x2), dots(y2)));
    }

    void arrowhead(double tipX, double tipY, double backX, double backY, double sideX, double sideY) {
        QPainterPath path;
        path.moveTo(dots(tipX), dots(tipY));
        path.lineTo(dots(backX + sideX), dots(backY + sideY));
        path.lineTo(dots(backX - sideX), dots(backY - sideY));
        path.closeSubpath();
        painter_.fillPath(path, Qt::black);
    }

    void paintPlane() {
        const WorksheetPlane& p = layout_.plane;
        const double top = p.y(p.yMax);
        const double bottom = p.y(p.yMin);
        const double left = p.x(p.xMin);
        const double right = p.x(p.xMax);
        painter_.setPen(QPen(kGridColour, dots(kGridLine), Qt::SolidLine, Qt::FlatCap));
        for (std::int64_t u = p.xMin; u <= p.xMax; u += p.gridStep) line(p.x(u), top, p.x(u), bottom);
        for (std::int64_t v = p.yMin; v <= p.yMax; v += p.gridStep) line(left, p.y(v), right, p.y(v));

        const double ox = p.x(0);
        const double oy = p.y(0);
        painter_.setPen(QPen(Qt::black, dots(kAxisLine), Qt::SolidLine, Qt::FlatCap));
        line(left, oy, right - kArrowLength / 2, oy);
        line(ox, bottom, ox, top + kArrowLength / 2);
        arrowhead(right, oy, right - kArrowLength, oy, 0, kArrowHalfWidth);
        arrowhead(ox, top, ox, top + kArrowLength, kArrowHalfWidth, 0);
        for (const AxisNumber& n : p.xNumbers) line(p.x(n.value), oy - kTick, p.x(n.value), oy + kTick);
        for (const AxisNumber& n : p.yNumbers) line(ox - kTick, p.y(n.value), ox + kTick, p.y(n.value));

        painter_.setFont(fontOf(WorksheetFont::AxisNumber));
        const double below = oy + kTick + 2.9;
        for (const AxisNumber& n : p.xNumbers) number(n.text, p.x(n.value), below, Anchor::Centre);
        for (const AxisNumber& n : p.yNumbers) number(n.text, ox - kTick - 0.6, p.y(n.value) + 1.3, Anchor::Right);
        number(u"0", ox - kTick - 0.6, below, Anchor::Right);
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
        const auto s = static_cast<std::int32_t>(std::clamp<std::int64_t>(1'000'000'000 / span, 1, 1000));
        const double pixelMm = p.unitMm / s;
        painter_.save();
        painter_.translate(dots(p.left), dots(p.top));
        painter_.scale(dots(pixelMm), dots(pixelMm));
        PainterSink sink(painter_, kFigureLine / pixelMm);
        VectorCanvas canvas(sink, static_cast<std::int32_t>((p.xMax - p.xMin) * s),
                            static_cast<std::int32_t>((p.yMax - p.yMin) * s));
        canvas.setBrushColor(white);
        const PlaneValues origin{static_cast<std::int32_t>(-p.xMin * s), static_cast<std::int32_t>(p.yMax * s), s};
        drawCoordinateList(list, origin, canvas);
        canvas.finish();
        painter_.restore();
    }

    QPainter painter_;
    const WorksheetLayout& layout_;
};

void setUpA4(QPdfWriter& writer) {
    writer.setResolution(kDotsPerInch);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

} // namespace

WorksheetLayout measuredWorksheetLayout(const CoordinateList& list, const WorksheetRequest& request) {
    QBuffer unused;
    QPdfWriter device(&unused);
    setUpA4(device);
    const auto width = [&device](std::u16string_view text, WorksheetFont font) {
        const QString qtext = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        return QFontMetricsF(fontOf(font), &device).horizontalAdvance(qtext) / kDotsPerMm;
    };
    return layOutWorksheet(list, request, width);
}

QByteArray worksheetPdf(const CoordinateList& list, const WorksheetRequest& request) {
    const WorksheetLayout layout = measuredWorksheetLayout(list, request);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Skribel"));
        writer.setTitle(QString::fromStdU16String(request.title));
        setUpA4(writer);
        WorksheetPainter painter(writer, layout);
        painter.paintTask();
        writer.newPage();
        painter.paintAnswer(list);
        painter.end();
    }
    return buffer.data();
}

} // namespace skribel
