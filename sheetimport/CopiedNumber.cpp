/*
 * Turns one copied cell or token into the list's spelling of a number, or none: trimming by
 * worksheet blanks comes first, then listNumberOf reads sign, digits and one decimal mark strictly
 * to the end.
 */
#include "sheetimport/CopiedNumber.h"

namespace skribel {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool isMinus(char16_t c) { return c == u'-' || c == u'\u2212' || c == u'\u2013'; }

// The length of the run of digits at the start of text.
std::size_t digitsAt(std::u16string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n])) ++n;
    return n;
}

} // namespace

bool isWorksheetBlank(char16_t c) {
    const bool lineBreak = c == u'\n' || c == u'\r';
    // Line breaks are kept out so that a blank run never joins two rows.
    return (c <= u' ' && !lineBreak) || c == u'\u00A0' || c == u'\u2007' || c == u'\u2009' || c == u'\u202F';
}

std::u16string_view trimWorksheetBlanks(std::u16string_view text) {
    while (!text.empty() && isWorksheetBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWorksheetBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::u16string> listNumberOf(std::u16string_view text, char16_t decimalSeparator) {
    std::u16string number;
    // A "+" is dropped and any minus form becomes "-": "−2.5" with ',' gives "-2,5".
    if (!text.empty() && (isMinus(text.front()) || text.front() == u'+')) {
        if (isMinus(text.front())) number += u'-';
        text.remove_prefix(1);
    }
    const std::size_t integerDigits = digitsAt(text);
    if (integerDigits == 0) return std::nullopt;
    number += text.substr(0, integerDigits);
    text.remove_prefix(integerDigits);
    if (text.empty()) return number;

    if (text.front() != u',' && text.front() != u'.') return std::nullopt;
    text.remove_prefix(1);
    const std::size_t fractionDigits = digitsAt(text);
    // The fraction must run to the end: "2.5e3" reads one digit of three and is none, as is "2.".
    if (fractionDigits == 0 || fractionDigits != text.size()) return std::nullopt;
    number += decimalSeparator;
    number += text;
    return number;
}

} // namespace skribel
