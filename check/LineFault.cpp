#include "check/LineFault.h"

#include "plot/ListLine.h"

namespace skribel {

namespace {

// Whether `piece` converts to a double under `separator`, read as the x of a point.
bool converts(std::u16string_view piece, char16_t separator) {
    double values[3];
    return parseListLine(std::u16string(piece) + u";0", separator, values) == LineKind::Point;
}

std::u16string withSeparator(std::u16string_view piece, char16_t from, char16_t to) {
    std::u16string text(piece);
    for (char16_t& c : text)
        if (c == from) c = to;
    return text;
}

} // namespace

LineFaultFound lineFaultOf(std::u16string_view line, char16_t separator, bool unscalable) {
    const std::u16string_view text = trimmedListLine(line);
    if (unscalable) return {LineFault::TooLargeToDraw, std::u16string(text)};
    double values[3];
    if (text.size() > 1 && text.back() == u';' &&
        parseListLine(text.substr(0, text.size() - 1), separator, values) == LineKind::Point)
        return {LineFault::TrailingSemicolon, std::u16string(text)};
    // The pieces as the grammar cuts them: x, y, and for a circle the radius with the rest.
    const std::size_t first = text.find(u';');
    const std::size_t second = first == text.npos ? text.npos : text.find(u';', first + 1);
    const std::u16string_view pieces[] = {
        text.substr(0, first),
        second == text.npos ? text.substr(first + 1) : text.substr(first + 1, second - first - 1),
        second == text.npos ? std::u16string_view() : text.substr(second + 1),
    };
    for (std::size_t i = 0; i < (second == text.npos ? 2u : 3u); ++i) {
        const std::u16string_view piece = pieces[i];
        if (converts(piece, separator)) continue;
        if (trimmedListLine(piece).empty()) return {LineFault::MissingNumber, std::u16string(text)};
        const char16_t other = separator == u',' ? u'.' : u',';
        if (piece.find(other) != piece.npos && converts(withSeparator(piece, other, separator), separator))
            return {separator == u',' ? LineFault::FullStopForComma : LineFault::CommaForFullStop,
                    std::u16string(piece)};
        // A number that reads, but not into a double: its digits are fine, its size is not.
        if (failureOfListLine(std::u16string(piece) + u";0", separator) == u"Floating point overflow")
            return {LineFault::TooLarge, std::u16string(piece)};
        return {LineFault::NotANumber, std::u16string(piece)};
    }
    return {LineFault::NotANumber, std::u16string(text)};
}

} // namespace skribel
