/*
 * Moves a coordinate list by whole units, so that its smallest x and y land in [0, 1), and
 * rewrites only the number texts. movedToFirstQuadrant parses the list, takes the least x and y
 * over its points and circles (each circle reaching out by |r|), and shifts by minus their floors.
 * Each point or circle line then gets its first two numbers rewritten by movedNumberText, and all
 * other lines are copied unchanged. movedNumberText adds the shift exactly to plain decimals and
 * goes through a double otherwise. A list with a failing line, no values or a zero shift comes
 * back unchanged.
 */
#include "plot/FirstQuadrant.h"

#include "plot/CoordinateList.h"
#include "plot/ListLine.h"
#include "plot/ListLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace skribel {

namespace {

// The value of plain decimal digits as an integer of its fraction's units, with their number; none
// for any other text (an exponent, more than 18 digits).
struct Fixed {
    // For example, "-1,25" with ',' as the separator gives units -125 and fractionDigits 2.
    std::int64_t units;
    std::size_t fractionDigits;
};
std::optional<Fixed> fixedOf(std::u16string_view text, char16_t separator) {
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    std::int64_t units = 0;
    std::size_t digits = 0, fraction = 0;
    bool afterSeparator = false;
    for (const char16_t c : text) {
        // Only the first separator is taken; a second one counts as a non-digit and gives none.
        if (c == separator && !afterSeparator) {
            afterSeparator = true;
            continue;
        }
        // With at most 18 digits, units stays below 10^18, within int64.
        if (c < u'0' || c > u'9' || ++digits > 18) return std::nullopt;
        units = units * 10 + (c - u'0');
        fraction += afterSeparator ? 1 : 0;
    }
    // An empty text, a lone sign or a lone separator gives none.
    if (digits == 0) return std::nullopt;
    return Fixed{negative ? -units : units, fraction};
}

// For example, units -5 with 2 fraction digits gives "5", padded to "005", then "0,05", then
// "-0,05".
std::u16string digitsOf(Fixed fixed, char16_t separator) {
    const bool negative = fixed.units < 0;
    std::int64_t rest = negative ? -fixed.units : fixed.units;
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + static_cast<int>(rest % 10)));
        rest /= 10;
    } while (rest != 0);
    if (fixed.fractionDigits > 0) {
        // Pads with zeros so that at least one digit comes before the separator.
        if (text.size() <= fixed.fractionDigits) text.insert(0, fixed.fractionDigits - text.size() + 1, u'0');
        text.insert(text.end() - static_cast<std::ptrdiff_t>(fixed.fractionDigits), separator);
    }
    return negative ? u"-" + text : text;
}

} // namespace

std::u16string movedNumberText(std::u16string_view digits, std::int64_t by, char16_t separator) {
    const std::u16string_view text = trimmedListLine(digits);
    if (const std::optional<Fixed> fixed = fixedOf(text, separator)) {
        std::int64_t scale = 1, units = 0;
        for (std::size_t i = 0; i < fixed->fractionDigits; ++i) scale *= 10;
        // For example, "1.25" moved by 3 gives 125 + 300 = 425, which prints as "4.25"; if either
        // step overflows, the double path below is used instead.
        if (!__builtin_mul_overflow(by, scale, &units) && !__builtin_add_overflow(units, fixed->units, &units))
            return digitsOf({units, fixed->fractionDigits}, separator);
    }
    // An exponent, or more digits than 64 bits hold: the moved value in its shortest digits.
    CoordinateList list(separator);
    // The appended ";0" turns the number into a point's x, so the list's own parser reads it; any
    // other result gives 0.
    list.appendLine(std::u16string(text) + u";0");
    const double moved = list.kind(0) == LineKind::Point ? list.values(0)[0] + static_cast<double>(by) : 0.0;
    char out[32];
    // Adding 0.0 turns -0.0 into +0.0, so no "-0" is written; to_chars gives the shortest digits
    // that read back to the same double.
    const auto end = std::to_chars(out, out + sizeof out, moved + 0.0).ptr;
    std::u16string result;
    for (const char* c = out; c != end; ++c) result += *c == '.' ? separator : static_cast<char16_t>(*c);
    return result;
}

std::u16string movedToFirstQuadrant(std::u16string_view listText, char16_t separator, WholeShift* applied) {
    CoordinateList list(separator);
    ListLines lines(listText);
    std::u16string_view line;
    while (lines.next(line)) list.appendLine(line);
    // Cleared first, so every early return reports no shift.
    if (applied) *applied = {};
    if (list.failure()) return std::u16string(listText);
    double xMin = INFINITY, yMin = INFINITY;
    for (std::size_t i = 0; i < list.lineCount(); ++i) {
        const LineKind kind = list.kind(i);
        if (kind != LineKind::Point && kind != LineKind::Circle) continue;
        const double* v = list.values(i);
        const double r = kind == LineKind::Circle ? std::fabs(v[2]) : 0;
        xMin = std::min(xMin, v[0] - r);
        yMin = std::min(yMin, v[1] - r);
    }
    // A list without points or circles leaves INFINITY here.
    if (!std::isfinite(xMin) || !std::isfinite(yMin)) return std::u16string(listText);
    // For example, xMin = -2.5 has floor -3, so x moves by 3 and its least value becomes 0.5.
    const WholeShift shift{static_cast<std::int64_t>(-std::floor(xMin)), static_cast<std::int64_t>(-std::floor(yMin))};
    if (applied) *applied = shift;
    if (shift == WholeShift{}) return std::u16string(listText);
    std::u16string moved;
    // Each line whole, as the text has it: a long ignored line is copied past the part a parse reads.
    std::u16string_view rest = listText;
    // Splits the text at '\n', one piece for each parsed line.
    for (std::size_t i = 0; i < list.lineCount(); ++i) {
        const std::size_t end = rest.find(u'\n');
        line = rest.substr(0, end);
        rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
        const LineKind kind = list.kind(i);
        if (kind == LineKind::Point || kind == LineKind::Circle) {
            const std::u16string_view text = trimmedListLine(line.substr(0, ListLines::kLineLimit));
            const std::size_t first = text.find(u';');
            const std::size_t second = text.find(u';', first + 1);
            // Only x and y are moved; a circle's radius and anything after the second ';' are
            // copied from the trimmed text.
            moved += movedNumberText(text.substr(0, first), shift.x, separator) + u";" +
                     movedNumberText(text.substr(first + 1, second - first - 1), shift.y, separator);
            if (second != text.npos) moved += text.substr(second);
        } else {
            moved += line;
        }
        // Every line gets a break here, and the last one is then dropped when the text had none.
        moved += u'\n';
    }
    // The text's own last line break, or its lack of one.
    if (!listText.empty() && listText.back() != u'\n') moved.pop_back();
    return moved;
}

} // namespace skribel
