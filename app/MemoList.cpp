#include "app/MemoList.h"

#include "app/CoordinateMemo.h"
#include "plot/MemoLines.h"
#include "plot/NumberText.h"
#include "store/MemoBytes.h"

#include <cassert>

namespace skribel {

namespace {

constexpr std::size_t kLinesReadOneByOne = 4096;

} // namespace

MemoList::MemoList(CoordinateMemo& memo) : memo_(memo) {
    QObject::connect(&memo, &CoordinateMemo::textReplaced, [this] { stale_ = true; });
    QObject::connect(
        &memo, &CoordinateMemo::linesChanged,
        [this](std::size_t first, std::size_t removed, std::size_t added) { onLinesChanged(first, removed, added); });
}

const CoordinateList& MemoList::parsed() {
    memo_.settleEdit();
    if (stale_ || list_.decimalSeparator() != DecimalSeparator) adopt(parseMemoBytes(memo_.memoBytes()));
    return list_;
}

void MemoList::adopt(CoordinateList list) {
    list_ = std::move(list);
    stale_ = false;
    assert(list_.lineCount() == memo_.lineCount());
}

void MemoList::onLinesChanged(std::size_t first, std::size_t removed, std::size_t added) {
    // A list that waits for a whole parse, or one of another separator, is parsed whole when drawn.
    if (stale_ || list_.decimalSeparator() != DecimalSeparator) return;
    // A paste of many lines is parsed whole as well, from the box's bytes, without a copy of each line.
    if (added > kLinesReadOneByOne) {
        stale_ = true;
        return;
    }
    std::vector<std::u16string> lines(added);
    for (std::size_t i = 0; i < added; ++i) lines[i] = memo_.lineText(first + i, MemoLines::kLineLimit);
    list_.replaceLines(first, removed, lines,
                       [this](std::size_t index) { return memo_.lineText(index, MemoLines::kLineLimit); });
}

} // namespace skribel
