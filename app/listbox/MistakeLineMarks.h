#pragma once
// The marks of the list lines that a check found mistakes on: an orange background of the whole
// line, empty lines too. Edits move a mark with its line.

#include <Qsci/qsciscintillabase.h>

#include <cstddef>
#include <vector>

namespace skribel {

class MistakeLineMarks {
public:
    explicit MistakeLineMarks(QsciScintillaBase& box);

    // Marks the lines `lines` (from 0; those beyond the box's last line mark that one), in place of
    // the lines marked before.
    void mark(const std::vector<std::size_t>& lines);
    void remove();
    // Whether line `index` carries a mark.
    bool marked(std::size_t index) const;

private:
    QsciScintillaBase& box_;
};

} // namespace skribel
