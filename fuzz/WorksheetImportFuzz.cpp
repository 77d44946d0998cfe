// Fuzzes the worksheet import with random text as the pasted worksheet. The first byte picks the
// list's decimal separator ("," when even, "." when odd), the rest is the text. Properties: every
// line it gives is a pen lift (empty, never first, last or twice in a row) or a point "x;y" whose
// numbers are an optional "-", digits and at most one separator followed by digits, so that the list
// reads it as a point; the joined text is the lines joined by line feeds; and importing that text
// again gives it back unchanged.

#include "fuzz/FuzzCheck.h"
#include "sheetimport/WorksheetImport.h"

namespace skribel::fuzz {
namespace {

// Whether text is "-"?, digits, and optionally the separator and digits.
bool isListNumber(std::u16string_view text, char16_t separator) {
    if (text.starts_with(u'-')) text.remove_prefix(1);
    const auto digitsAt = [&](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
        return end - from;
    };
    const std::size_t whole = digitsAt(0);
    if (whole == 0) return false;
    if (whole == text.size()) return true;
    return text[whole] == separator && digitsAt(whole + 1) > 0 && whole + 1 + digitsAt(whole + 1) == text.size();
}

bool isPointLine(std::u16string_view line, char16_t separator) {
    const std::size_t semicolon = line.find(u';');
    return semicolon != std::u16string_view::npos && isListNumber(line.substr(0, semicolon), separator) &&
           isListNumber(line.substr(semicolon + 1), separator);
}

void checkImport(std::u16string_view text, char16_t separator) {
    const std::vector<std::u16string> lines = worksheetListLines(text, separator);
    std::u16string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            check(i != 0 && i + 1 != lines.size() && !lines[i - 1].empty(),
                  "a pen lift stands only between two points, once", text);
        } else {
            check(isPointLine(lines[i], separator), "every other line is a point of two list numbers", lines[i]);
        }
        if (i != 0) joined += u'\n';
        joined += lines[i];
    }
    const std::u16string listText = worksheetListText(text, separator);
    check(listText == joined, "the list text is the lines joined by line feeds", text);
    check(worksheetListText(listText, separator) == listText, "an imported list imports as itself", listText);
}

} // namespace
} // namespace skribel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char16_t separator = data[0] % 2 == 0 ? u',' : u'.';
    skribel::fuzz::checkImport(skribel::fuzz::textOf(data + 1, size - 1), separator);
    return 0;
}
