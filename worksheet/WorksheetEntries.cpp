/*
 * Turns plotted figures into the numbered entries a pupil reads off a worksheet, with a "СТОП"
 * entry wherever the pen lifts. walkEntries decides where the lifts fall, and both
 * worksheetEntries overloads and worksheetEntryCount follow it, so the count always matches the
 * entries written. The list overload rebuilds the figures from the list's lines up to its first
 * failing line, keeping each figure's line index. It then cuts that line's text at its semicolons,
 * so the pupil copies the digits as written.
 */
#include "worksheet/WorksheetEntries.h"

#include "plot/ShortestText.h"

#include <cmath>

namespace skribel {

std::u16string worksheetNumberText(double value, char16_t decimalSeparator) {
    // Catches both +0 and -0, so a negative zero never prints a minus sign.
    if (value == 0) return u"0";
    char digits[64];
    // Below 1e-4 in magnitude, fixed form would print a long run of zeros, so 0.00005 takes
    // exponent form instead.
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
            // A MoveTo after an open polyline emits the lift first, so "СТОП" precedes the new
            // polyline's first point. Circles never change penDown.
            if (penDown) onLift();
            penDown = true;
        }
        onFigure(figure);
    }
    // Closes the last polyline. A list of circles alone gets no "СТОП" at all.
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
            // Pre-increment numbers points and circles from 1. Lifts carry 0 and do not advance
            // the count.
            entries.push_back({++number, std::move(text)});
        },
        [&] {
            entries.push_back({0, u"СТОП"});
        });
    return entries;
}

std::u16string worksheetPieceText(std::u16string_view piece, char16_t listSeparator, char16_t decimalSeparator) {
    std::u16string text;
    for (const char16_t c : piece) {
        // Drops spaces and every control character, everything up to U+0020.
        if (c <= u' ') continue;
        text += c == listSeparator ? decimalSeparator : c == u'-' ? u'\u2212' : c;
    }
    return text;
}

std::vector<WorksheetEntry> worksheetEntries(const CoordinateList& list, char16_t decimalSeparator,
                                             const CoordinateList::LineText& lineText) {
    if (!lineText) return worksheetEntries(list.figures(), decimalSeparator);
    // The figures with the lines that write them, walked as the figures alone are.
    std::vector<Figure> figures;
    std::vector<std::size_t> lines;
    // Starts raised so the first point becomes a MoveTo. A PenLift line raises it again and only a
    // point lowers it, so a circle between two points leaves their polyline unbroken.
    bool penUp = true;
    for (std::size_t line = 0; line < list.firstFailingLine(); ++line) {
        const LineKind kind = list.kind(line);
        if (kind == LineKind::PenLift) penUp = true;
        if (kind != LineKind::Point && kind != LineKind::Circle) continue;
        const double* v = list.values(line);
        const Figure::Kind figure = kind == LineKind::Circle ? Figure::Kind::Circle
                                    : penUp                  ? Figure::Kind::MoveTo
                                                             : Figure::Kind::LineTo;
        figures.push_back({figure, v[0], v[1], kind == LineKind::Circle ? v[2] : 0.0});
        lines.push_back(line);
        if (kind == LineKind::Point) penUp = false;
    }
    std::vector<WorksheetEntry> entries;
    int number = 0;
    // Advances once per figure, in the order the figures were pushed, so lines[at] stays the line
    // of the figure being written.
    std::size_t at = 0;
    walkEntries(
        figures,
        [&](const Figure& figure) {
            // The pieces as the line's grammar cuts them: x; y, and for a circle y; r.
            const std::u16string line = lineText(lines[at++]);
            const std::size_t first = line.find(u';');
            // For a point, whose line has one semicolon, second is npos and substr clamps, so the
            // y piece runs to the line's end.
            const std::size_t second = line.find(u';', first + 1);
            const auto piece = [&](std::size_t from, std::size_t to) {
                return worksheetPieceText(std::u16string_view(line).substr(from, to - from), list.decimalSeparator(),
                                          decimalSeparator);
            };
            std::u16string text = u"(" + piece(0, first) + u"; " + piece(first + 1, second) + u")";
            if (figure.kind == Figure::Kind::Circle) text += u" r = " + piece(second + 1, line.size());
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
