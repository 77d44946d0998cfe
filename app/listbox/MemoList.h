#pragma once
// The coordinate list of Memo1's text, kept per line in step with the box's edits: an edit parses
// again only the lines it touched, and a new text or a new DecimalSeparator the whole list. So it is
// always what a fresh parse of the box's text gives, without reading the text back.

#include "plot/CoordinateList.h"

#include <future>

namespace skribel {

class CoordinateMemo;

class MemoList {
public:
    explicit MemoList(CoordinateMemo& memo);

    // The list of the box's text now, parsed with the current DecimalSeparator.
    const CoordinateList& parsed();
    // The box whose text it is.
    CoordinateMemo& memo() const { return memo_; }
    // Takes a parse of the box's text as it stands, made elsewhere (the start's, on another thread),
    // and waits for it when the list is first needed: drawn, or edited.
    void adoptWhenReady(std::future<CoordinateList> parse);

private:
    void adopt(CoordinateList list);
    // Waits for the parse given to adoptWhenReady(), if it has not been taken yet.
    void takeReadyParse();
    void onLinesChanged(std::size_t first, std::size_t removed, std::size_t added);

    CoordinateMemo& memo_;
    std::future<CoordinateList> pending_;
    CoordinateList list_;
    // Set when list_ no longer follows the box's text (the whole text was replaced, or an edit came
    // that it could not take line by line) and no parse of the text has been taken since.
    bool stale_ = true;
};

} // namespace skribel
