#pragma once
// Numbers and blanks as copied worksheets and spreadsheets write them, and their spelling in the list.
// This is the reading side; the printed worksheet writes its numbers with worksheetNumberText.

#include <optional>
#include <string>
#include <string_view>

namespace skribel {

// Blanks of copied text: the space, the tab and the other control characters other than line breaks,
// and the no-break, figure, thin and narrow no-break spaces (U+00A0, U+2007, U+2009, U+202F) that
// word processors put between a sign or a label and a number.
bool isWorksheetBlank(char16_t c);

// text without the worksheet blanks at both ends.
std::u16string_view trimWorksheetBlanks(std::u16string_view text);

// The list's spelling of a number that makes up the whole of text: an optional sign ("-", the minus
// sign U+2212 or the en dash U+2013 for minus, "+" for plus) directly before ASCII digits, optionally
// followed by one decimal mark, "," or ".", and more digits. The result is "-" for a minus, the digits
// exactly as written, and decimalSeparator in place of the mark; none when text is no such number
// (blanks, grouped digits, an exponent or a mark without digits on both sides included).
std::optional<std::u16string> listNumberOf(std::u16string_view text, char16_t decimalSeparator);

} // namespace skribel
