// A list moved into the first quadrant by whole units, its numbers keeping their digits.

#include "plot/FirstQuadrant.h"

#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

// Each case gives a list, the text expected once it is moved, and the shift reported. A list that
// fails, or one already in the quadrant, comes back unchanged with a shift of {0, 0}.
TEST(FirstQuadrant, MovesTheListByTheLeastWholeUnitsThatBringEveryPointThere) {
    struct Case {
        const char* what;
        std::u16string_view list, moved;
        WholeShift shift;
    };
    // In the first case the least x is -3 and the least y is -2, so the shift is {3, 2} and 4;5
    // becomes 7;7.
    const Case cases[] = {
        {"a traced picture around the origin", u"-3;-2\n4;-2\n4;5\n-3;-2\n", u"0;0\n7;0\n7;7\n0;0\n", {3, 2}},
        {"halves keep their digits", u"-2,5;1\n0,002877;-1\n", u"0,5;2\n3,002877;0\n", {3, 1}},
        {"a circle comes in whole", u"0;0;2\n1;1\n", u"2;2;2\n3;3\n", {2, 2}},
        {"far from the origin, it comes near it", u"12;20\n15;25", u"0;0\n3;5", {-12, -20}},
        {"pen lifts and words stay, blanks around numbers go",
         u"задание\n -1 ; 1 \n\n2;3",
         u"задание\n0;0\n\n3;2",
         {1, -1}},
        {"a list there already stays", u"0;0\n5,5;3\n", u"0;0\n5,5;3\n", {0, 0}},
        {"a failing list stays as it is", u"-1;-1\n1;x\n", u"-1;-1\n1;x\n", {0, 0}},
        {"an exponent gives the value's digits", u"-1;-1\n2E1;-1", u"0;0\n21;0", {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting the shift at {99, 99} makes a call that never writes it fail the check below,
        // even where {0, 0} is expected.
        WholeShift shift{99, 99};
        EXPECT_EQ(encodeUtf8(movedToFirstQuadrant(c.list, u',', &shift)), encodeUtf8(c.moved));
        EXPECT_EQ(shift, c.shift);
    }
}

// Fractional digits stay as written: -2.50 moved by 3 gives 0.50, not 0.5, and a move of zero
// returns the text as it was.
TEST(FirstQuadrant, MovedNumbersKeepTheirOwnDigits) {
    struct Case {
        std::u16string_view digits;
        std::int64_t by;
        std::u16string_view moved;
    };
    const Case cases[] = {
        {u"0.002877", 3, u"3.002877"}, {u"-2.50", 3, u"0.50"}, {u"-0.25", 0, u"-0.25"}, {u"+7", -10, u"-3"},
        {u"-1.5", 1, u"-0.5"},         {u" 4 ", 2, u"6"},      {u"1e2", 1, u"101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.digits));
        // Blanks and a leading plus sign are dropped, and an exponent is folded into the digits:
        // 1e2 moved by 1 gives 101.
        EXPECT_EQ(encodeUtf8(movedNumberText(c.digits, c.by, u'.')), encodeUtf8(c.moved));
    }
}

} // namespace
} // namespace skribel
