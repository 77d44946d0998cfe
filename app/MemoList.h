#pragma once
// The coordinate list of Memo1's text, kept per line in step with the box's edits: an edit parses
// again only the lines it touched, and a new text or a new DecimalSeparator the whole list. So it is
// always what a fresh parse of the box's text gives, without reading the text back.

#include "plot/CoordinateList.h"

namespace skribel {

class CoordinateMemo;

class MemoList {
public:
    explicit MemoList(CoordinateMemo& memo);

    // The list of the box's text now, parsed with the current DecimalSeparator.
    const CoordinateList& parsed();
    // Takes a parse of the box's text as it stands, made elsewhere (the start's, on another thread).
    void adopt(CoordinateList list);

private:
    void onLinesChanged(std::size_t first, std::size_t removed, std::size_t added);

    CoordinateMemo& memo_;
    CoordinateList list_;
    // Set when the box's whole text was replaced and no parse of it has been taken yet.
    bool stale_ = true;
};

} // namespace skribel
