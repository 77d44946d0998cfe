/*
 * Builds the one-line status text of a drawing. It gives the plane's origin, its scale and the
 * count of drawn figures, or says that the grid failed, and then adds the failing list line.
 */
#include "app/PictureDescription.h"

#include <string>

namespace skribel {

namespace {

std::u16string numberText(long long value) {
    const std::string digits = std::to_string(value);
    // to_string gives ASCII digits and a minus sign, which widen unit for unit to UTF-16.
    return {digits.begin(), digits.end()};
}

} // namespace

std::size_t drawnFigureCount(const CoordinateList& list) {
    std::size_t count = 0;
    // Only a MoveTo ends a polyline, so a run of LineTo counts once. Example: MoveTo, LineTo,
    // LineTo, MoveTo, LineTo, Circle gives 3.
    bool segmentInPolyline = false;
    for (const Figure& figure : list.figures()) {
        switch (figure.kind) {
        case Figure::Kind::MoveTo: segmentInPolyline = false; break;
        case Figure::Kind::LineTo:
            if (!segmentInPolyline) ++count;
            segmentInPolyline = true;
            break;
        case Figure::Kind::Circle: ++count; break;
        }
    }
    return count;
}

std::u16string pictureDescription(const std::optional<PlaneValues>& plane, const CoordinateList& list,
                                  std::optional<std::size_t> failingLine) {
    std::u16string text;
    if (plane) {
        text = u"Начало координат: (" + numberText(plane->cx) + u"; " + numberText(plane->cy) +
               u"), пикселей на единицу: " + numberText(plane->s) + u", фигур: " +
               numberText(static_cast<long long>(drawnFigureCount(list)));
    } else {
        text = u"Сетка не нарисована: её настройки не числа";
    }
    if (failingLine) text += u". Не нарисована строка " + numberText(static_cast<long long>(*failingLine + 1));
    return text;
}

} // namespace skribel
