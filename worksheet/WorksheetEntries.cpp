#include "worksheet/WorksheetEntries.h"

#include <charconv>
#include <cmath>

namespace skribel {

std::u16string worksheetNumberText(double value, char16_t decimalSeparator) {
    if (value == 0) return u"0";
    char digits[64];
    const bool tiny = std::abs(value) < 1e-4;
    const auto end = std::to_chars(digits, digits + sizeof digits, value,
                                   tiny ? std::chars_format::scientific : std::chars_format::fixed)
                         .ptr;
    std::u16string text;
    for (const char* p = digits; p != end; ++p) {
        text += *p == '.' ? decimalSeparator : *p == '-' ? u'\u2212' : static_cast<char16_t>(*p);
    }
    return text;
}

std::vector<WorksheetEntry> worksheetEntries(const CoordinateList& list, char16_t decimalSeparator) {
    std::vector<WorksheetEntry> entries;
    int number = 0;
    bool penDown = false; // a polyline has begun and not yet been closed by a lift
    const auto pair = [&](const Figure& figure) {
        return u"(" + worksheetNumberText(figure.x, decimalSeparator) + u"; " +
               worksheetNumberText(figure.y, decimalSeparator) + u")";
    };
    for (const Figure& figure : list.figures()) {
        switch (figure.kind) {
        case Figure::Kind::MoveTo:
            if (penDown) entries.push_back({0, u"СТОП"});
            penDown = true;
            entries.push_back({++number, pair(figure)});
            break;
        case Figure::Kind::LineTo: entries.push_back({++number, pair(figure)}); break;
        case Figure::Kind::Circle:
            entries.push_back({++number, pair(figure) + u" r = " + worksheetNumberText(figure.r, decimalSeparator)});
            break;
        }
    }
    if (penDown) entries.push_back({0, u"СТОП"});
    return entries;
}

} // namespace skribel
