/*
 * Builds the screen reader's text for the picture. pictureDescription joins the origin, the scale
 * and the figure count from drawnFigureCount, or says the grid failed, and then adds the failing
 * line counted from 1.
 */
#include "app/pointing/PictureDescription.h"

#include <string>

namespace skribel {

namespace {

// Widens to_string's ASCII digits and minus sign one char at a time into UTF-16.
std::u16string numberText(long long value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

} // namespace

std::size_t drawnFigureCount(const CoordinateList& list) {
    // From the lines' kinds as CoordinateList::figures() reads them, without making the figures: a
    // screen reader asks at every drawing, and a list may have a million lines.
    std::size_t count = 0;
    bool penUp = true;
    bool segmentInPolyline = false;
    for (std::size_t line = 0; line < list.firstFailingLine(); ++line) {
        switch (list.kind(line)) {
        case LineKind::PenLift: penUp = true; break;
        case LineKind::Point:
            // A polyline counts once, at its second point, because after a pen lift the first
            // point only starts it. For example, points A, B, C and then a lift count 1 (at B),
            // while a lone point between lifts counts 0.
            if (penUp) {
                segmentInPolyline = false;
            } else if (!segmentInPolyline) {
                ++count;
                segmentInPolyline = true;
            }
            penUp = false;
            break;
        case LineKind::Circle: ++count; break;
        case LineKind::Ignored:
        case LineKind::Failing: break;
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
