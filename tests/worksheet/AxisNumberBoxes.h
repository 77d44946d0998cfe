#pragma once
// The axis numbers of a worksheet's plane as boxes on the page, and the pairs of them that touch:
// for the tests of the layout (with a model of the font's widths) and of the printed page (with the
// font itself).

#include "text/Utf8.h"
#include "worksheet/WorksheetLayout.h"

#include <string>
#include <vector>

namespace skribel {

// "a and b" for each two numbers nearer than kAxisNumberRoom, the "0" among them; and how many "0"
// there are.
struct TouchingNumbers {
    std::vector<std::string> pairs;
    std::size_t zeros = 0;
};

inline TouchingNumbers touchingNumbers(const WorksheetPlane& plane) {
    struct Box {
        std::u16string text;
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    const auto add = [&](const AxisNumber& n) {
        boxes.push_back({n.text, n.left, n.baseline - kAxisDigitHeight, n.left + n.width, n.baseline});
    };
    for (const AxisNumber& n : plane.xNumbers) add(n);
    for (const AxisNumber& n : plane.yNumbers) add(n);
    add(plane.origin);
    TouchingNumbers found;
    constexpr double kRounding = 1e-9;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        found.zeros += boxes[i].text == u"0";
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            const bool apart =
                a.right + kAxisNumberRoom <= b.left + kRounding || b.right + kAxisNumberRoom <= a.left + kRounding ||
                a.bottom + kAxisNumberRoom <= b.top + kRounding || b.bottom + kAxisNumberRoom <= a.top + kRounding;
            if (!apart) found.pairs.push_back(encodeUtf8(a.text) + " and " + encodeUtf8(b.text));
        }
    }
    return found;
}

} // namespace skribel
