/*
 * Turns each VectorSink call into QPainter calls in the painter's current coordinates. Each call
 * sets the pen and brush it needs, so the calls can come in any order. Each call also leaves that
 * pen and brush on the caller's painter.
 */
#include "paper/PainterSink.h"

#include <QPolygonF>

namespace skribel {

namespace {

QPolygonF polygonOf(std::span<const VectorPoint> points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const VectorPoint p : points) polygon.append(QPointF(p.x, p.y));
    return polygon;
}

} // namespace

QColor qColorOf(Rgb color) { return QColor(color.r, color.g, color.b); }

PainterSink::PainterSink(QPainter& painter, qreal penWidth) : painter_(painter), penWidth_(penWidth) {
    // The hint is set on the caller's painter, so it stays there after this sink is gone.
    painter_.setRenderHint(QPainter::Antialiasing);
}

QPen PainterSink::penOf(Rgb color) const {
    // FlatCap stops a polyline exactly at its end points, and RoundJoin keeps the corners of wide
    // lines from ending in long points.
    return QPen(qColorOf(color), penWidth_, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
}

void PainterSink::fillRect(double left, double top, double width, double height, Rgb color) {
    painter_.fillRect(QRectF(left, top, width, height), qColorOf(color));
}

void PainterSink::strokePolyline(std::span<const VectorPoint> points, Rgb color) {
    painter_.setPen(penOf(color));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolyline(polygonOf(points));
}

void PainterSink::fillPolygon(std::span<const VectorPoint> points, Rgb color) {
    // With no pen, the filled polygon gets no outline, which would otherwise spread penWidth
    // beyond its points.
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(qColorOf(color));
    painter_.drawPolygon(polygonOf(points));
}

void PainterSink::ellipse(double cx, double cy, double rx, double ry, Rgb pen, Rgb brush) {
    painter_.setPen(penOf(pen));
    painter_.setBrush(qColorOf(brush));
    painter_.drawEllipse(QPointF(cx, cy), rx, ry);
}

} // namespace skribel
