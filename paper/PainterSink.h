#pragma once
// A VectorSink on a QPainter: the vector picture on a PDF page or a printer's page.

#include "plot/VectorCanvas.h"

#include <QPainter>

namespace skribel {

class PainterSink final : public VectorSink {
public:
    // Paints with painter in its current coordinates, lines penWidth wide in those coordinates.
    explicit PainterSink(QPainter& painter, qreal penWidth = 1);

    void fillRect(double left, double top, double width, double height, Rgb color) override;
    void strokePolyline(std::span<const VectorPoint> points, Rgb color) override;
    void fillPolygon(std::span<const VectorPoint> points, Rgb color) override;
    void ellipse(double cx, double cy, double rx, double ry, Rgb pen, Rgb brush) override;

private:
    QPen penOf(Rgb color) const;

    QPainter& painter_;
    qreal penWidth_;
};

QColor qColorOf(Rgb color);

} // namespace skribel
