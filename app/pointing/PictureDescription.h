#pragma once
// What a screen reader says the picture shows: where the origin stands and the scale, how many
// figures are drawn and which line of the list stopped the drawing.

#include "plot/CoordinateList.h"
#include "plot/CoordinatePlane.h"

#include <cstddef>
#include <optional>
#include <string>

namespace skribel {

// The polylines with at least one segment and the circles that `list` draws (before its failing line).
std::size_t drawnFigureCount(const CoordinateList& list);

// "Начало координат: (500; 400), пикселей на единицу: 20, фигур: 3", and ". Не нарисована строка 5"
// when failingLine (from 0) stopped it; plane: that of the last drawing, nothing when the grid failed.
std::u16string pictureDescription(const std::optional<PlaneValues>& plane, const CoordinateList& list,
                                  std::optional<std::size_t> failingLine);

} // namespace skribel
