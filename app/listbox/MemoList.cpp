#include "app/listbox/MemoList.h"

#include "app/listbox/CoordinateMemo.h"
#include "plot/ListBytesParse.h"
#include "plot/ListLines.h"
#include "plot/NumberText.h"

#include <cassert>
#include <utility>

namespace skribel {

namespace {

constexpr std::size_t kLinesReadOneByOne = 4096;

} // namespace

MemoList::MemoList(CoordinateMemo& memo) : memo_(memo) {
    QObject::connect(&memo, &CoordinateMemo::textReplaced, [this] {
        pending_ = {}; // a parse of the text that went; the thread that makes it drops it
        stale_ = true;
    });
    QObject::connect(
        &memo, &CoordinateMemo::linesChanged,
        [this](std::size_t first, std::size_t removed, std::size_t added) { onLinesChanged(first, removed, added); });
}

const CoordinateList& MemoList::parsed() {
    takeReadyParse();
    memo_.settleEdit();
    if (stale_ || list_.decimalSeparator() != DecimalSeparator) adopt(parseListBytes(memo_.memoBytes()));
    assert(memo_.textArriving() || list_.lineCount() == memo_.lineCount());
    return list_;
}

void MemoList::adoptWhenReady(std::future<CoordinateList> parse) {
    pending_ = std::move(parse);
    stale_ = false;
}

void MemoList::takeReadyParse() {
    // The parse is of the text before the edit being taken in, if any, which then applies to it. Its
    // failure (out of memory) comes out of the handler that needed the list; the box's text is then
    // parsed again at the next need.
    if (!pending_.valid()) return;
    stale_ = true;
    adopt(std::exchange(pending_, {}).get());
}

void MemoList::adopt(CoordinateList list) {
    list_ = std::move(list);
    stale_ = false;
}

void MemoList::onLinesChanged(std::size_t first, std::size_t removed, std::size_t added) {
    takeReadyParse();
    if (stale_) return; // parsed whole when drawn
    // A list of another separator cannot take an edit line by line: it is parsed whole when drawn,
    // whichever separator holds then. A paste of many lines is parsed whole as well, from the box's
    // bytes, without a copy of each line.
    if (list_.decimalSeparator() != DecimalSeparator || added > kLinesReadOneByOne) {
        stale_ = true;
        return;
    }
    std::vector<std::u16string> lines(added);
    for (std::size_t i = 0; i < added; ++i) lines[i] = memo_.lineText(first + i, ListLines::kLineLimit);
    list_.replaceLines(first, removed, lines,
                       [this](std::size_t index) { return memo_.lineText(index, ListLines::kLineLimit); });
}

} // namespace skribel
