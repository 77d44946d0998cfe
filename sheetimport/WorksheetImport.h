#pragma once
// Worksheet import: the points that a copied text holds, as lines of the coordinate list.
//
// The text is read line by line (CR LF, CR, LF, U+2028 and U+2029 end a line), and each line from
// left to right:
// - A group in parentheses whose content is a pair gives the point "x;y"; whatever stands outside the
//   parentheses (labels such as "A", "B ", "т. C", commas between groups) is passed over. The content
//   is a pair when it splits into two numbers (see listNumberOf, which allows "," and "." as the
//   decimal mark) in exactly one way:
//   - with exactly one ";", only at the ";": "(2,5; 3)" is 2,5 and 3;
//   - without ";", at one comma or one run of blanks: "(2, 5)" and "(2,5)" are 2 and 5, "(2,5 3)" is
//     2,5 and 3, "(1,5, 2,5)" is 1,5 and 2,5, while "(2,5,3)" splits two ways and is no pair.
// - The word STOP or СТОП, in any case, standing alone or between punctuation ("Стоп!", "(stop)",
//   "- СТОП -") lifts the pen; inside a longer word ("stopped") it does not.
// - A line in which neither of these is found is a pair when the whole line, blanks at both ends
//   dropped, is two numbers separated by one ";" or by one run of tabs or blanks (two spreadsheet
//   columns: "2,5<tab>-3").
// - A line that holds only blanks lifts the pen. Other text is passed over.
// - Rows as strokes: a row in which two of its groups are joined by a dash or an arrow ("-", "–",
//   "—", "−", "->", "=>", "→", "⇒", "⟶" in the text between them: "(8,5) → (0,1) → (2,3)",
//   "(8; 5) - (0; 1) - (2; 3)") is a stroke of its own: the pen lifts before it and at its end. A row
//   whose last group is followed by a joiner goes on into the next row with points, which then
//   belongs to the same stroke. Sheets of one point a row, or of groups parted by commas, keep the
//   lifts of blank lines and STOP alone.
// The numbers keep their digits as written; a minus sign becomes "-", a plus sign is dropped, and the
// decimal mark becomes the given separator.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace skribel {

// The list lines for the points that text holds, in order, one "x;y" per line, with an empty line
// for each pen lift between two points; none at the start or the end, never two in a row. Empty
// when text holds no pair.
std::vector<std::u16string> worksheetListLines(std::u16string_view text, char16_t decimalSeparator);

// The same lines joined by '\n', the list's line break, without one after the last; empty when text
// holds no pair.
std::u16string worksheetListText(std::u16string_view text, char16_t decimalSeparator);

// How many points lines of the coordinate list hold: its lines that are not empty. For a text of
// worksheetListText, the points that the worksheet brought.
std::size_t pointCountOf(std::u16string_view listText);

} // namespace skribel
