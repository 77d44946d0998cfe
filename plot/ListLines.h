#pragma once
// The lines of the coordinate list's text as the drawing routine reads them, in one pass.

#include <cstddef>
#include <string_view>

namespace skribel {

// Walks a memo's text (lines separated by '\n', as the text box hands it out) from the first line to
// the last. A final empty line, after a break at the very end, is no line, and an empty text has
// none. Each line comes as at most its first kLineLimit UTF-16 units; the rest is not seen.
class ListLines {
public:
    static constexpr std::size_t kLineLimit = 4096;

    explicit ListLines(std::u16string_view text) : rest_(text) {}

    // Sets `line` to the next line and returns true, or returns false after the last line.
    bool next(std::u16string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find(u'\n');
        line = rest_.substr(0, end);
        rest_.remove_prefix(end == std::u16string_view::npos ? rest_.size() : end + 1);
        if (line.size() > kLineLimit) line = line.substr(0, kLineLimit);
        return true;
    }

private:
    std::u16string_view rest_;
};

} // namespace skribel
