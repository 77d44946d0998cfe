#pragma once
// Text from outside (file names, list lines) on the renderer's standard output and error: a pupil's
// file may hold a line break that forges a line of the report, or an escape sequence that hides the
// rest of it on the terminal.

#include <string>
#include <string_view>

namespace skribel {

// utf8 with every control character written as \xHH: C0 (U+0000 to U+001F), DEL, and C1 (U+0080 to
// U+009F, two bytes in UTF-8); a backslash doubled so that no name can pose as an escaped one. All
// other bytes, invalid UTF-8 among them, stay as they are.
std::string escapedControls(std::string_view utf8);

// One field of a CSV row, with its controls escaped; quoted when it holds a comma or a quotation mark,
// and prefixed by "'" when it begins with "=", "+", "-" or "@", so that a spreadsheet shows it as text
// and never runs it as a formula.
std::string csvField(std::string_view text);

} // namespace skribel
