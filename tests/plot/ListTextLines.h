#pragma once
// The lines of a list's text as the list box counts them, for tests that compare line by line.

#include <string>
#include <string_view>
#include <vector>

namespace skribel {

// The lines of a list's text as the component counts them: one more than there are breaks.
inline std::vector<std::u16string> linesOfText(std::u16string_view text) {
    std::vector<std::u16string> lines{u""};
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            lines.emplace_back();
        } else {
            lines.back() += unit;
        }
    }
    return lines;
}

} // namespace skribel
