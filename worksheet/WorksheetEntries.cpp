#include "worksheet/WorksheetEntries.h"

#include "plot/ShortestText.h"

#include <cmath>

namespace skribel {

std::u16string worksheetNumberText(double value, char16_t decimalSeparator) {
    if (value == 0) return u"0";
    char digits[64];
    const bool tiny = std::abs(value) < 1e-4;
    const char* const end =
        shortestText(digits, digits + sizeof digits, value, tiny ? DecimalForm::scientific : DecimalForm::fixed);
    std::u16string text;
    for (const char* p = digits; p != end; ++p) {
        text += *p == '.' ? decimalSeparator : *p == '-' ? u'\u2212' : static_cast<char16_t>(*p);
    }
    return text;
}

namespace {

// The walk that both the entries and their count follow: onFigure for each point and circle, onLift
// for each "СТОП".
template <typename OnFigure, typename OnLift>
void walkEntries(std::span<const Figure> figures, OnFigure onFigure, OnLift onLift) {
    bool penDown = false; // a polyline has begun and not yet been closed by a lift
    for (const Figure& figure : figures) {
        if (figure.kind == Figure::Kind::MoveTo) {
            if (penDown) onLift();
            penDown = true;
        }
        onFigure(figure);
    }
    if (penDown) onLift();
}

} // namespace

std::vector<WorksheetEntry> worksheetEntries(std::span<const Figure> figures, char16_t decimalSeparator) {
    std::vector<WorksheetEntry> entries;
    int number = 0;
    const auto numberText = [&](double value) { return worksheetNumberText(value, decimalSeparator); };
    walkEntries(
        figures,
        [&](const Figure& figure) {
            std::u16string text = u"(" + numberText(figure.x) + u"; " + numberText(figure.y) + u")";
            if (figure.kind == Figure::Kind::Circle) text += u" r = " + numberText(figure.r);
            entries.push_back({++number, std::move(text)});
        },
        [&] {
            entries.push_back({0, u"СТОП"});
        });
    return entries;
}

std::size_t worksheetEntryCount(std::span<const Figure> figures) {
    std::size_t count = 0;
    walkEntries(
        figures, [&](const Figure&) { ++count; }, [&] { ++count; });
    return count;
}

} // namespace skribel
