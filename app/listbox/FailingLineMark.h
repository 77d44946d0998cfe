#pragma once
// The mark of the list line that failed: a red box behind its text. An edit of that line, or a new
// text, takes it away; edits of other lines move it with its line.

#include <Qsci/qsciscintillabase.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace skribel {

class FailingLineMark {
public:
    // removed hears when the mark goes with an edit of its line or a new text.
    FailingLineMark(QsciScintillaBase& box, std::function<void()> removed);

    // Marks line `index` of the box, in place of the line marked before.
    void mark(std::size_t index);
    // Takes the mark away, if there is one.
    void remove();
    // Moves the mark along an edit of lines [first, first + removed) that are now `added` lines, or
    // takes it away when the edit touched its line.
    void follow(std::size_t first, std::size_t removed, std::size_t added);
    std::optional<std::size_t> line() const { return line_; }

private:
    QsciScintillaBase& box_;
    std::function<void()> removed_;
    std::optional<std::size_t> line_;
};

} // namespace skribel
