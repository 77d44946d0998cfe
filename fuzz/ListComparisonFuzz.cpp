// Fuzzes the check of a pupil's list against the answer. The input is the scale s (one signed byte),
// then the answer's text and the pupil's, separated by the first "|". Properties: the counts add up
// (right of total, the missing and surplus figures); the mistakes come by line, at lines the list has;
// the lists agree exactly when every figure of each is the other's and the list does not fail; a list
// agrees with itself; and what the one lacks of the other is the other's surplus, either way round.

#include "check/ListComparison.h"
#include "fuzz/FuzzCheck.h"
#include "plot/NumberText.h"
#include "text/Failure.h"

#include <algorithm>
#include <optional>

namespace skribel::fuzz {
namespace {

std::optional<ListComparison> compared(const CoordinateList& answer, const CoordinateList& list, std::int32_t s) {
    try {
        return compareLists(answer, list, s);
    } catch (const Failure&) {
        return std::nullopt; // an answer that fails or draws nothing
    }
}

void checkCounts(const ListComparison& c, const CoordinateList& list, const std::u16string& text) {
    check(c.right <= c.total, "right of total", text);
    // The counts are taken with a whole-picture mistake undone, the figures as the list is drawn:
    // they tally only where there is none.
    if (c.wholePicture.empty()) {
        check(c.total - c.right == c.missing.segments.size() + c.missing.circles.size(), "the missing add up", text);
        check(c.extra == c.surplus.segments.size() + c.surplus.circles.size(), "the surplus adds up", text);
    }
    for (std::size_t i = 0; i < c.mistakes.size(); ++i) {
        check(i == 0 || c.mistakes[i - 1].line <= c.mistakes[i].line, "the mistakes come by line", text);
        check(c.mistakes[i].line < std::max<std::size_t>(1, list.lineCount()), "a mistake at a line of the list", text);
        check(!c.mistakes[i].text.empty(), "a mistake is worded", text);
    }
    const bool failing = list.failure().has_value() ||
                         std::any_of(c.mistakes.begin(), c.mistakes.end(),
                                     [](const Mistake& m) { return m.cause == MistakeCause::FailingLine; });
    check(c.agrees() == (c.right == c.total && c.extra == 0 && !failing && c.wholePicture.empty()),
          "agreeing is having the same figures, none of them moved", text);
}

} // namespace
} // namespace skribel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace skribel;
    using namespace skribel::fuzz;
    if (size < 1) return 0;
    const std::int32_t s = static_cast<std::int8_t>(data[0]);
    const std::u16string text = textOf(data + 1, size - 1);
    const std::size_t bar = text.find(u'|');
    DecimalSeparator = u',';
    const CoordinateList answer(std::u16string_view(text).substr(0, bar));
    const CoordinateList list(bar == std::u16string::npos ? std::u16string_view()
                                                          : std::u16string_view(text).substr(bar + 1));
    const std::optional<ListComparison> forth = compared(answer, list, s);
    if (!forth) return 0;
    checkCounts(*forth, list, text);
    const std::optional<ListComparison> itself = compared(answer, answer, s);
    check(itself && itself->agrees() && itself->right == itself->total, "the answer agrees with itself", text);
    if (const std::optional<ListComparison> back = compared(list, answer, s);
        back && !list.failure() && forth->wholePicture.empty() && back->wholePicture.empty()) {
        check(forth->extra == back->total - back->right, "the list's surplus is what the answer lacks of it", text);
    }
    return 0;
}
