#include "plot/Picture.h"

#include "plot/CoordinateFigures.h"
#include "plot/ScaledValue.h"
#include "tests/FailureTesting.h"
#include "tests/plot/CanvasTesting.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace skribel {
namespace {

TEST(ScaledValue, RoundsTheExtendedProductToNearestEvenAndKeepsItsLow32Bits) {
    struct Case {
        std::int32_t s;
        double v;
        std::int32_t scaled;
    };
    const Case cases[] = {
        {1, 2.5, 2},
        {1, 3.5, 4},
        {1, -2.5, -2},
        {20, 1.025, 20},            // 20.499999999999998 in extended precision
        {3, 0.8333333333333334, 3}, // 2.5000000000000001 in extended precision; 2.5 in double
        {1, 4294967301.0, 5},       // 2^32 + 5
        {-1, 2147483648.0, -2147483647 - 1},
        {1, 2147483648.0, -2147483647 - 1},
        {1, 9223372036854774784.0, -1024}, // the largest double below 2^63
        {-1, 9223372036854775808.0, 0},    // -2^63 itself still fits
        {2147482976, -4294968640.000421, 0}, // -2^63 + 1/2 in extended precision, a tie that goes to -2^63
        {0, 1e300, 0},
        {-2147483647 - 1, 1.5, 1073741824}, // -3221225472 + 2^32
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s) + " * " + std::to_string(c.v));
        EXPECT_EQ(scaledValue(c.s, c.v), c.scaled);
    }
}

TEST(ScaledValue, FailsOutsideTheSigned64BitRange) {
    const struct {
        std::int32_t s;
        double v;
    } cases[] = {{20, 1e18}, {1, 9223372036854775808.0}, {-1, -9223372036854775808.0},
                 {2147482976, 4294968640.000421}, // 2^63 - 1/2 in extended precision, a tie that goes to 2^63
                 {1, std::numeric_limits<double>::quiet_NaN()}, {2, -1e300}, {-7, 1e300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.s) + " * " + std::to_string(c.v));
        EXPECT_FAILURE(scaledValue(c.s, c.v), u"Invalid floating point operation");
    }
}

// The calls that the figures of `text` make on a canvas, at the plane's (cx, cy, s), and the failure
// that ends them, if any.
struct Recorded {
    std::vector<std::string> calls;
    std::optional<std::u16string> failure;
};

Recorded record(std::u16string_view text, PlaneValues plane = {500, 400, 20}) {
    RecordingCanvas canvas;
    Recorded recorded;
    try {
        drawCoordinateList(CoordinateList(text), plane, canvas);
    } catch (const Failure& failure) {
        recorded.failure = failure.message();
    }
    recorded.calls = std::move(canvas.calls);
    return recorded;
}

struct FigureCase {
    std::u16string text;
    PlaneValues plane;
    std::vector<std::string> calls; // after the pen turns red
    std::optional<std::u16string> failure;
};

void expectCalls(const std::vector<FigureCase>& cases) {
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.begin() + std::min<std::size_t>(c.text.size(), 60)));
        const Recorded recorded = record(c.text, c.plane);
        ASSERT_FALSE(recorded.calls.empty());
        EXPECT_EQ(recorded.calls.front(), "pen 255,0,0");
        EXPECT_EQ(std::vector<std::string>(recorded.calls.begin() + 1, recorded.calls.end()), c.calls);
        EXPECT_EQ(recorded.failure, c.failure);
    }
}

constexpr PlaneValues kDefaults{500, 400, 20};

TEST(CoordinateFigures, PointsMoveOrDrawAndCirclesLeaveThePenAlone) {
    DecimalSeparatorScope separator(u'.');
    expectCalls({
        {u"1;1\n3;2", kDefaults, {"move 520,380", "line 560,360"}, {}},
        {u"1;1", kDefaults, {"move 520,380"}, {}},
        {u"1;1\n\n3;2", kDefaults, {"move 520,380", "move 560,360"}, {}},
        {u"1;1\n \t \n3;2", kDefaults, {"move 520,380", "move 560,360"}, {}},
        {u"1;1\nabc\n3;2", kDefaults, {"move 520,380", "line 560,360"}, {}},
        {u"  12;10  ", kDefaults, {"move 740,200"}, {}},
        {u"0;0;5", kDefaults, {"ellipse 400,300,600,500"}, {}},
        {u"0;0\n1;0;1\n2;0", kDefaults, {"move 500,400", "ellipse 500,380,540,420", "line 540,400"}, {}},
        {u"0;0;1\n1;1", kDefaults, {"ellipse 480,380,520,420", "move 520,380"}, {}},
        {u"0;0;-5", kDefaults, {"ellipse 600,500,400,300"}, {}},
        {u"40;0\n40;10", {500, 400, 5}, {"move 700,400", "line 700,350"}, {}},
        // Ties at s = 1 go to the even neighbour; y counts upward.
        {u"2.5;2.5\n3.5;-2.5", {500, 400, 1}, {"move 502,398", "line 504,402"}, {}},
        {u"0.8333333333333334;0", {500, 400, 3}, {"move 503,400"}, {}},
        {u"4294967301;0", {500, 400, 1}, {"move 505,400"}, {}},
        // Sums wrap: cx + S(x) beyond 2^31 comes round from below.
        {u"2147483647;0;1", {500, 400, 1}, {"ellipse -2147483150,399,-2147483148,401"}, {}},
    });
}

TEST(CoordinateFigures, AFailureEndsTheRunAtItsLineWithEverythingBeforeDrawn) {
    DecimalSeparatorScope separator(u'.');
    expectCalls({
        {u"1;1\n3;2\n1e18;0\n4;4", kDefaults, {"move 520,380", "line 560,360"}, u"Invalid floating point operation"},
        {u"1;1\n0;0;1e18\n4;4", kDefaults, {"move 520,380"}, u"Invalid floating point operation"},
        {u"1;1\n3;2\n1e400;0\n4;4", kDefaults, {"move 520,380", "line 560,360"}, u"Floating point overflow"},
        {u"1;1\n1;2;\n4;4", kDefaults, {"move 520,380"}, u"'' is not a valid floating point value"},
        {u"1;1\n1;2;3;4", kDefaults, {"move 520,380"}, u"'3;4' is not a valid floating point value"},
        {u";\n1;1", kDefaults, {}, u"'' is not a valid floating point value"},
        // The scaled value fails before a later line's parse failure is reached.
        {u"1e18;0\n;", kDefaults, {}, u"Invalid floating point operation"},
    });
}

// The picture of `text` at the designed defaults on the designed drawing area, and its failure.
class PictureTest : public ::testing::Test {
protected:
    std::optional<std::u16string> draw(std::u16string_view text, std::u16string_view scale = u"20") {
        try {
            drawPicture({u"500", u"400", scale, false, 1073, 784, 282}, CoordinateList(text), raster.canvas);
        } catch (const Failure& failure) {
            return failure.message();
        }
        return std::nullopt;
    }

    DecimalSeparatorScope separator{u'.'};
    PixelBuffer raster{791, 765, 0};
};

TEST_F(PictureTest, ASegmentPaintsItsStartButNotItsEndPixel) {
    // From (520, 380) to (560, 360): 40 red pixels, one per column 520 .. 559; the end pixel is a grid
    // crossing and stays silver.
    EXPECT_FALSE(draw(u"1;1\n3;2"));
    EXPECT_EQ(countOf(raster, red), 40);
    EXPECT_EQ(raster.at(520, 380), red);
    EXPECT_EQ(raster.at(560, 360), silver);
    for (std::int32_t x = 520; x < 560; ++x) {
        int inColumn = 0;
        for (std::int32_t y = 355; y <= 385; ++y) inColumn += raster.at(x, y) == red;
        EXPECT_EQ(inColumn, 1) << "column " << x;
    }
}

TEST_F(PictureTest, APointAloneOrBetweenPenLiftsPaintsNothing) {
    for (std::u16string_view text : {u"1;1", u"1;1\n\n3;2", u"1;1\n\t \n3;2", u"0;0;0"}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_FALSE(draw(text));
        EXPECT_EQ(countOf(raster, red), 0);
    }
}

TEST_F(PictureTest, ACircleIsARedOutlineOverAWhiteInsideThatHidesThePlane) {
    // 0;0;5 is the box 400 .. 599 x 300 .. 499: its outline touches the box's four edges at the
    // axes, the grid and axes inside are white, the box's corners keep the grid, nothing red lies
    // outside the box.
    EXPECT_FALSE(draw(u"0;0;5"));
    EXPECT_EQ(raster.at(400, 399), red);
    EXPECT_EQ(raster.at(599, 400), red);
    EXPECT_EQ(raster.at(499, 300), red);
    EXPECT_EQ(raster.at(500, 499), red);
    EXPECT_EQ(raster.at(399, 400), black);
    EXPECT_EQ(raster.at(600, 400), black);
    EXPECT_EQ(raster.at(500, 400), white);
    EXPECT_EQ(raster.at(460, 360), white);
    EXPECT_EQ(raster.at(420, 400), white);
    EXPECT_EQ(raster.at(400, 300), silver);
    for (std::int32_t y = 0; y < 765; ++y)
        for (std::int32_t x = 0; x < 791; ++x) {
            const bool inBox = x >= 400 && x < 600 && y >= 300 && y < 500;
            if (!inBox) {
                ASSERT_NE(raster.at(x, y), red) << x << "," << y;
            }
            // Pixels whose centres lie within 98 pixels of the centre (500, 400) are inside.
            const double distance = std::hypot(x + 0.5 - 500, y + 0.5 - 400);
            if (distance < 98) {
                ASSERT_EQ(raster.at(x, y), white) << x << "," << y;
            }
        }
}

TEST_F(PictureTest, ASegmentAfterACircleCrossesIt) {
    // 0;0, 1;0;1, 2;0: the circle of box 500 .. 539 x 380 .. 419, then the segment along row 400
    // from 500 to 539 in red over its white inside.
    EXPECT_FALSE(draw(u"0;0\n1;0;1\n2;0"));
    for (std::int32_t x = 500; x < 540; ++x) EXPECT_EQ(raster.at(x, 400), red) << x;
    EXPECT_EQ(raster.at(540, 400), black);
    EXPECT_EQ(raster.at(520, 390), white);
    EXPECT_EQ(raster.at(520, 380), red);
}

TEST_F(PictureTest, FiguresBeyondTheGridArePaintedUpToTheEdgeOfTheArea) {
    // At s = 5 the grid reaches 130 pixels. The circle of radius 50 around (60, 0), box 550 .. 1049,
    // runs on under the panel; the segment at x = 40, 200 pixels right of the centre, crosses it.
    EXPECT_FALSE(draw(u"60;0;50\n40;0\n40;10", u"5"));
    for (std::int32_t y = 351; y <= 400; ++y) EXPECT_EQ(raster.at(700, y), red) << y;
    EXPECT_EQ(raster.at(700, 350), white);
    EXPECT_EQ(raster.at(550, 399), red);
    EXPECT_EQ(raster.at(790, 400), white);
}

TEST_F(PictureTest, AFailingLineKeepsThePlaneAndTheEarlierFigures) {
    EXPECT_EQ(draw(u"1;1\n3;2\n1e18;0\n5;5"), u"Invalid floating point operation");
    EXPECT_EQ(countOf(raster, red), 40);
    EXPECT_EQ(raster.at(500, 10), black);
    EXPECT_EQ(raster.at(480, 10), silver);

    EXPECT_EQ(draw(u"1;1\n3;2\n1;1e400"), u"Floating point overflow");
    EXPECT_EQ(countOf(raster, red), 40);

    // A failing grid setting stops before the list: all white.
    EXPECT_EQ(draw(u"1;1\n3;2", u"2 0"), u"''2 0'' is not a valid integer value");
    EXPECT_EQ(countOf(raster, white), 791 * 765);
}

TEST_F(PictureTest, AFailureCarriesItsListLineAndThePlaneDrawnBeforeIt) {
    const PlaneValues designed{500, 400, 20};
    const struct {
        std::u16string_view text, scale;
        std::optional<std::size_t> line;  // from 0
        std::optional<PlaneValues> plane; // as the drawing left it
    } cases[] = {
        {u"1;1\n3;2\nx;0\n5;5", u"20", 2, designed},
        {u"1;1\n\n1e18;0", u"20", 2, designed}, // a value beyond scaling is its line's
        {u"1;1\n1;2;3;4\n1e18;0", u"20", 1, designed},
        {u"x;0", u"20", 0, designed},
        {u"1;1\nx", u"2 0", std::nullopt, std::nullopt}, // the grid setting fails before the list
        {u"1;1\n3;2", u"20", std::nullopt, designed},  // nothing fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        std::optional<PlaneValues> plane = PlaneValues{1, 2, 3};
        std::optional<std::size_t> line;
        try {
            drawPicture({u"500", u"400", c.scale, false, 1073, 784, 282}, CoordinateList(c.text), raster.canvas,
                        &plane);
        } catch (const Failure& failure) {
            line = failure.listLine();
            EXPECT_EQ(line.has_value(), plane.has_value()) << "a failure after the plane is a line's";
        }
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(plane, c.plane);
    }
}

} // namespace
} // namespace skribel
