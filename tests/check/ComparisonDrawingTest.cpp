// The comparison's picture: the missing figures in blue and the surplus ones in orange over the
// normal picture, also when the list fails, and nothing else changed.

#include "check/ComparisonDrawing.h"
#include "plot/Picture.h"
#include "tests/FailureTesting.h"
#include "tests/plot/CanvasTesting.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace skribel {
namespace {

constexpr PlaneValues kPlane{20, 20, 10};

// A 60 x 60 picture, white to start with.
struct Drawn {
    PixelBuffer buffer{60, 60};
    RasterCanvas& canvas = buffer.canvas;
};

TEST(ComparisonDrawing, MissingInBlueAndSurplusInOrangeAtTheirPixels) {
    const DecimalSeparatorScope comma(u',');
    const CoordinateList answer(u"0;0\n2;0");
    const CoordinateList list(u"0;0\n0;2");
    const ListComparison comparison = compareLists(answer, list, kPlane.s);
    Drawn picture;
    drawComparison(comparison, kPlane, picture.canvas);
    // The answer's segment from (20, 20) to (40, 20) in blue, with a stroke a pixel above and below it;
    // the list's from (20, 20) up to (20, 0), drawn after it, in orange with a stroke a pixel left and
    // right of it, so the shared start is orange.
    for (const std::int32_t y : {19, 20, 21}) EXPECT_EQ(picture.canvas.colorAt(30, y), missingFigureColour) << y;
    EXPECT_EQ(picture.canvas.colorAt(30, 22), white);
    EXPECT_EQ(picture.canvas.colorAt(30, 18), white);
    for (const std::int32_t x : {19, 20, 21}) EXPECT_EQ(picture.canvas.colorAt(x, 10), surplusFigureColour) << x;
    EXPECT_EQ(picture.canvas.colorAt(22, 10), white);
    EXPECT_EQ(picture.canvas.colorAt(20, 20), surplusFigureColour);
    EXPECT_EQ(picture.canvas.colorAt(41, 20), white); // the end pixel is left out, also of the stroke beside it
}

TEST(ComparisonDrawing, TheColoursAreNeitherTheListsRedNorEachOther) {
    // Apart on the blue-yellow axis that red-green colour blindness keeps, and from red's lightness.
    EXPECT_NE(missingFigureColour, red);
    EXPECT_NE(surplusFigureColour, red);
    EXPECT_GT(missingFigureColour.b - missingFigureColour.r, 150);
    EXPECT_GT(surplusFigureColour.r + surplusFigureColour.g - 2 * surplusFigureColour.b, 300);
}

TEST(ComparisonDrawing, TheCheckedPictureIsThePictureWithTheComparisonOverIt) {
    const DecimalSeparatorScope comma(u',');
    const CoordinateList answer(u"0;0\n1;0\n1;1");
    const PlaneSettings settings{u"20", u"40", u"10", false, 60 + 282, 60 + 19, 282};
    struct Case {
        const char* what;
        std::u16string_view list;
        std::u16string_view failure;
    };
    const Case cases[] = {
        {"a list that draws", u"0;0\n1;0", kNoFailure},
        {"a list that fails after its first segment", u"0;0\n1;0\nx;1", u"'x' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CoordinateList list(c.list);
        const ListComparison comparison = compareLists(answer, list, 10);
        Drawn plain, checked;
        EXPECT_FAILURE(drawPicture(settings, list, plain.canvas), c.failure);
        std::optional<PlaneValues> plane;
        EXPECT_FAILURE(drawCheckedPicture(
                           settings, list, [&](std::int32_t) -> const ListComparison& { return comparison; },
                           checked.canvas, &plane),
                       c.failure);
        ASSERT_TRUE(plane.has_value());
        EXPECT_EQ(*plane, (PlaneValues{20, 40, 10}));
        // The answer's (1;0)-(1;1) is missing: the stroke at x = 30 from y = 40 up to 31, and beside it
        // those at x = 29 and 31, and at x = 30 a pixel lower (41 to 32) and higher (39 to 30), in blue.
        // Nothing else changes.
        std::int64_t changed = 0, outside = 0;
        for (std::int32_t y = 0; y < 60; ++y)
            for (std::int32_t x = 0; x < 60; ++x) {
                const bool differs = checked.canvas.colorAt(x, y) != plain.canvas.colorAt(x, y);
                changed += differs;
                outside += differs && !(x >= 29 && x <= 31 && y >= 30 && y <= 41);
            }
        EXPECT_EQ(changed, 10 + 10 + 12);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(checked.canvas.colorAt(30, 40), missingFigureColour);
        EXPECT_EQ(checked.canvas.colorAt(30, 31), missingFigureColour);
        EXPECT_EQ(checked.canvas.colorAt(25, 40), red);
        // Without a comparison it is the plain picture.
        Drawn again;
        EXPECT_FAILURE(drawCheckedPicture(settings, list, nullptr, again.canvas), c.failure);
        EXPECT_EQ(again.buffer.pixels, plain.buffer.pixels);
    }
}

TEST(ComparisonDrawing, ACircleIsABandThatCoversTheListsOutlineAndHidesNothingInside) {
    const DecimalSeparatorScope comma(u',');
    const PlaneSettings settings{u"30", u"30", u"10", false, 60 + 282, 60 + 19, 282};
    // The list's circle of radius 2 around (0;0) the answer has not; the answer's of radius 1 the list
    // has not; the segment inside both, which both have, stays red.
    const CoordinateList answer(u"0;0;1\n-0,5;0\n0,5;0");
    const CoordinateList list(u"0;0;2\n-0,5;0\n0,5;0");
    const ListComparison comparison = compareLists(answer, list, 10);
    Drawn plain, checked;
    drawPicture(settings, list, plain.canvas);
    drawCheckedPicture(
        settings, list, [&](std::int32_t) -> const ListComparison& { return comparison; }, checked.canvas);
    ASSERT_GT(countOf(plain.buffer, red), 10); // the list's outline and segment
    // No red of the list's outline is left; the segment from (25, 30) to (35, 30) inside both is.
    for (std::int32_t x = 25; x < 35; ++x) EXPECT_EQ(checked.canvas.colorAt(x, 30), red) << x;
    EXPECT_EQ(countOf(checked.buffer, red), 10);
    EXPECT_GT(countOf(checked.buffer, surplusFigureColour), 0);
    EXPECT_GT(countOf(checked.buffer, missingFigureColour), 0);
    // Inside the answer's circle, off the segment, the picture is as it was.
    EXPECT_EQ(checked.canvas.colorAt(30, 33), plain.canvas.colorAt(30, 33));
    EXPECT_EQ(checked.canvas.colorAt(30, 27), plain.canvas.colorAt(30, 27));
}

TEST(ComparisonDrawing, ACircleWhollyOutsideTheClipCostsNoStroke) {
    const DecimalSeparatorScope comma(u',');
    const CoordinateList answer(u"0;0;1");
    struct Case {
        std::u16string_view list;
        bool drawn;
    };
    // At (20, 20) and 10 pixels a unit in a 60 x 60 clip: the circle of radius 1 around x = 6 reaches
    // from column 69 to 91 with its band, outside; around x = 4, from 49 to 71, inside.
    const Case cases[] = {{u"6;0;1", false}, {u"4;0;1", true}, {u"1000;1000;1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list.begin(), c.list.end()));
        const ListComparison comparison = compareLists(answer, CoordinateList(c.list), kPlane.s);
        RecordingCanvas canvas;
        canvas.clip = {0, 0, 60, 60};
        ListComparison surplusOnly = comparison;
        surplusOnly.missing = {};
        drawComparison(surplusOnly, kPlane, canvas);
        const bool strokes = std::any_of(canvas.calls.begin(), canvas.calls.end(),
                                         [](const std::string& call) { return call.starts_with("line "); });
        EXPECT_EQ(strokes, c.drawn);
    }
}

TEST(ComparisonDrawing, TheBandCoversTheOutlineOfEveryRadius) {
    // Each circle of the list, which the answer has not, is covered in orange: no red is left.
    const DecimalSeparatorScope comma(u',');
    const PlaneSettings settings{u"100", u"100", u"1", false, 200 + 282, 200 + 19, 282};
    const CoordinateList answer(u"0;0;1000");
    for (int r = 1; r <= 95; ++r) {
        SCOPED_TRACE(r);
        const std::u16string text = u"0;0;" + std::u16string(1, u'0' + r / 10) + std::u16string(1, u'0' + r % 10);
        const CoordinateList list(text);
        const ListComparison comparison = compareLists(answer, list, 1);
        PixelBuffer checked(200, 200);
        drawCheckedPicture(
            settings, list, [&](std::int32_t) -> const ListComparison& { return comparison; }, checked.canvas);
        EXPECT_EQ(countOf(checked, red), 0);
    }
}

} // namespace
} // namespace skribel
