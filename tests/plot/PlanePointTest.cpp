// The plane point under a pixel: the nearest grid node (or tenth from 50 pixels a unit), for any
// origin and scale, and its texts, which as a list line parse back to the same point.

#include "plot/PlanePoint.h"
#include "plot/CoordinateList.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

TEST(PlanePoint, IsTheNearestNodeOrTenthWithHalvesRoundedOutwards) {
    const struct {
        PlaneValues plane;
        std::int32_t px, py;
        PlanePoint point;
    } cases[] = {
        {{500, 400, 20}, 500, 400, {0, 0, 1}},
        {{500, 400, 20}, 560, 440, {3, -2, 1}},
        {{500, 400, 20}, 569, 431, {3, -2, 1}},   // 3.45 and -1.55
        {{500, 400, 20}, 570, 430, {4, -2, 1}},   // 3.5 rounds to 4, -1.5 to -2
        {{500, 400, 20}, 430, 370, {-4, 2, 1}},   // -3.5 and 1.5
        {{500, 400, 20}, 431, 371, {-3, 1, 1}},   // -3.45 and 1.45
        {{0, 0, 1}, 791, 765, {791, -765, 1}},    // a unit a pixel
        {{500, 400, -20}, 560, 440, {-3, 2, 1}},  // a negative scale mirrors the plane
        {{500, 400, 49}, 524, 400, {0, 0, 1}},    // 0.49: still whole nodes
        {{500, 400, 50}, 524, 400, {5, 0, 10}},   // 0.48 to the nearest tenth
        {{500, 400, 50}, 502, 403, {0, -1, 10}},  // 0.04 and -0.06
        {{500, 400, -50}, 525, 400, {-5, 0, 10}}, // -0.5
        {{-2147483647 - 1, 2147483647, 1}, 2147483647, -2147483647 - 1, {4294967295, 4294967295, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plane.cx << "," << c.plane.cy << " s " << c.plane.s << " at " << c.px
                                        << "," << c.py);
        EXPECT_EQ(planePointAt(c.plane, c.px, c.py), c.point);
    }
    EXPECT_EQ(planePointAt({500, 400, 0}, 500, 400), std::nullopt);
}

TEST(PlanePoint, TextsUseTheDecimalSeparatorAndParseBackAsTheSamePoint) {
    const struct {
        PlanePoint point;
        const char16_t* pointer;
        const char16_t* line;
    } cases[] = {
        {{3, -2, 1}, u"x = 3; y = -2", u"3;-2"},
        {{0, 0, 10}, u"x = 0; y = 0", u"0;0"},
        {{5, -15, 10}, u"x = 0,5; y = -1,5", u"0,5;-1,5"},
        {{-3, 120, 10}, u"x = -0,3; y = 12", u"-0,3;12"},
        {{4294967295, -4294967296, 1}, u"x = 4294967295; y = -4294967296", u"4294967295;-4294967296"},
    };
    const DecimalSeparatorScope comma(u',');
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
        EXPECT_EQ(pointerText(c.point, u','), c.pointer);
        EXPECT_EQ(listLineOf(c.point, u','), c.line);
        const CoordinateList list(listLineOf(c.point, u','));
        ASSERT_EQ(list.kind(0), LineKind::Point);
        EXPECT_EQ(list.values(0)[0], static_cast<double>(c.point.x) / c.point.perUnit);
        EXPECT_EQ(list.values(0)[1], static_cast<double>(c.point.y) / c.point.perUnit);
    }
    EXPECT_EQ(pointerText({5, 0, 10}, u'.'), u"x = 0.5; y = 0");
}

} // namespace
} // namespace skribel
