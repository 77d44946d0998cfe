#include "plot/CoordinatePlane.h"

#include "tests/FailureTesting.h"
#include "tests/plot/CanvasTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace skribel {
namespace {

// The designed drawing area: the client area of 1073 x 784 less the 282 wide panel and the 19 high
// status bar.
constexpr std::int32_t kAreaWidth = 791;
constexpr std::int32_t kAreaHeight = 765;

PlaneSettings settings(std::u16string_view cx, std::u16string_view cy, std::u16string_view s, bool autoCentre = false) {
    return {cx, cy, s, autoCentre, 1073, 784, 282};
}

std::int32_t tickHalf(std::int64_t k) { return k % 10 == 0 ? 7 : k % 5 == 0 ? 5 : 3; }

// The plane at cx, cy and a scale s > 0 away from its arrowheads, pixel by pixel as the drawing
// rules give it: the axes black; ticks (2h pixels centred on the axis, h by the grid line's number)
// black; grid lines every s pixels, 25 on each side, silver; the rest white.
Rgb expectedPlanePixel(std::int64_t cx, std::int64_t cy, std::int64_t s, std::int64_t x, std::int64_t y) {
    const std::int64_t dx = x - cx;
    const std::int64_t dy = y - cy;
    if (dx == 0 || dy == 0) return black;
    const bool gridColumn = dx % s == 0 && std::abs(dx / s) <= 25;
    const bool gridRow = dy % s == 0 && std::abs(dy / s) <= 25;
    if (gridColumn && dy >= -tickHalf(dx / s) && dy < tickHalf(dx / s)) return black;
    if (gridRow && dx >= -tickHalf(dy / s) && dx < tickHalf(dy / s)) return black;
    return gridColumn || gridRow ? silver : white;
}

TEST(CoordinatePlane, DesignedDefaultsPaintGridTicksAndAxesAndNothingElse) {
    // leCX 500, leCY 400, leP1 20: grid rows 400 +- 20k and columns 500 +- 20k reach 520 pixels out,
    // beyond every edge of the area; the x axis is row 400, the y axis column 500. The arrowhead tips
    // (1040, 400) and (500, -140) lie outside, so no barb shows.
    PixelBuffer raster(kAreaWidth, kAreaHeight, 0);
    const PlaneValues plane = drawCoordinatePlane(settings(u"500", u"400", u"20"), raster.canvas);
    EXPECT_EQ(plane, (PlaneValues{500, 400, 20}));
    for (std::int32_t y = 0; y < kAreaHeight; ++y)
        for (std::int32_t x = 0; x < kAreaWidth; ++x)
            ASSERT_EQ(raster.at(x, y), expectedPlanePixel(500, 400, 20, x, y)) << x << "," << y;
}

TEST(CoordinatePlane, TicksAreFourteenTenOrSixPixelsLong) {
    // In a 1100 x 1100 area around (550, 550) the whole plane shows. Tick k on each half axis paints
    // 2h black pixels across the axis: 14 for k = 10 and 20, 10 for k = 5, 15 and 25, 6 for the rest.
    PixelBuffer raster(1100, 1100);
    drawCoordinatePlane({u"550", u"550", u"20", false, 0, 0, 0}, raster.canvas);
    for (std::int32_t k = 1; k <= 25; ++k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        const std::int32_t painted = k % 10 == 0 ? 14 : k % 5 == 0 ? 10 : 6;
        const std::int32_t h = painted / 2;
        for (std::int32_t side : {-1, 1}) {
            const std::int32_t at = 550 + side * 20 * k;
            int onX = 0; // black pixels of the tick on the x axis, in its grid column
            int onY = 0; // and of the tick on the y axis, in its grid row
            for (std::int32_t d = -10; d <= 10; ++d) {
                onX += raster.at(at, 550 + d) == black;
                onY += raster.at(550 + d, at) == black;
            }
            EXPECT_EQ(onX, painted);
            EXPECT_EQ(onY, painted);
            EXPECT_EQ(raster.at(at, 550 - h), black);
            EXPECT_EQ(raster.at(at, 550 + h - 1), black);
            EXPECT_EQ(raster.at(at, 550 - h - 1), silver);
            EXPECT_EQ(raster.at(at, 550 + h), silver);
        }
    }
}

TEST(CoordinatePlane, AutoCentringUsesTheAreaLeftOfThePanelAndTheFullClientHeight) {
    struct Case {
        std::int32_t clientWidth, clientHeight, panelWidth;
        std::int32_t cx, cy;
    };
    const Case cases[] = {
        {1073, 784, 282, 395, 392}, // the designed size
        {281, 784, 282, 0, 392},    // narrower than the panel: -1 div 2 = 0
        {279, 9, 282, -1, 4},       // -3 div 2 = -1, truncating toward zero
        {282, 0, 282, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clientWidth) + " x " + std::to_string(c.clientHeight));
        RecordingCanvas canvas;
        const PlaneValues plane =
            drawCoordinatePlane({u"500", u"400", u"20", true, c.clientWidth, c.clientHeight, c.panelWidth}, canvas);
        EXPECT_EQ(plane, (PlaneValues{c.cx, c.cy, 20}));
    }
    // At the designed size the axes run along column 395 and row 392.
    PixelBuffer raster(kAreaWidth, kAreaHeight);
    drawCoordinatePlane(settings(u"500", u"400", u"20", true), raster.canvas);
    for (std::int32_t y = 0; y < kAreaHeight; ++y) ASSERT_EQ(raster.at(395, y), black) << y;
    for (std::int32_t x = 0; x < kAreaWidth; ++x) ASSERT_EQ(raster.at(x, 392), black) << x;
    EXPECT_EQ(raster.at(396, 393), white);
}

TEST(CoordinatePlane, ScaleZeroLeavesOnlyTheSmallCrossOfTheTicks) {
    // Every grid line, axis and barb has coinciding ends; the ticks of k = 10 and 20 (h = 7) are
    // longest: column 20 over rows 13..26 and row 20 over columns 13..26.
    PixelBuffer raster(40, 40);
    drawCoordinatePlane({u"20", u"20", u"0", false, 0, 0, 0}, raster.canvas);
    for (std::int32_t y = 0; y < 40; ++y)
        for (std::int32_t x = 0; x < 40; ++x) {
            const bool cross = (x == 20 && y >= 13 && y <= 26) || (y == 20 && x >= 13 && x <= 26);
            ASSERT_EQ(raster.at(x, y), cross ? black : white) << x << "," << y;
        }
}

// The rows that the black pixels of the x arrowhead of a plane at (cx, cy) span, in the columns
// from cx + 26s to cx + 27s.
struct Arrowhead {
    std::int32_t top, bottom;
};

Arrowhead xArrowhead(const PixelBuffer& raster, std::int32_t cx, std::int32_t cy, std::int32_t s) {
    const std::int32_t from = cx + std::min(26 * s, 27 * s);
    const std::int32_t to = cx + std::max(26 * s, 27 * s);
    Arrowhead head{cy, cy};
    for (std::int32_t x = from; x <= to; ++x)
        for (std::int32_t y = cy - std::abs(s); y <= cy + std::abs(s); ++y)
            if (raster.at(x, y) == black) {
                head.top = std::min(head.top, y);
                head.bottom = std::max(head.bottom, y);
            }
    return head;
}

std::u16string decimalText(std::int32_t value) {
    std::u16string text;
    for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

TEST(CoordinatePlane, BarbsReachHalfTheScaleTruncatedAndPointAlongTheScaleSign) {
    // w = s div 2: 5 gives 2 and -5 gives -2 (not -3), 1 gives 0 (the barbs lie on the axis). A
    // negative scale puts the tips at 27s, to the left and below: the arrowheads of -s are those of s
    // turned half round the centre, which holds only when w(-s) = -w(s). The far side of each axis
    // ends bare at 26 |s|.
    struct Case {
        std::int32_t s, w;
    };
    const Case cases[] = {{5, 2}, {1, 0}, {20, 10}, {7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("s = +-" + std::to_string(c.s));
        PixelBuffer positive(1200, 1200);
        PixelBuffer negative(1200, 1200);
        drawCoordinatePlane({u"600", u"600", decimalText(c.s), false, 0, 0, 0}, positive.canvas);
        drawCoordinatePlane({u"600", u"600", decimalText(-c.s), false, 0, 0, 0}, negative.canvas);
        for (const std::int32_t s : {c.s, -c.s}) {
            const PixelBuffer& raster = s > 0 ? positive : negative;
            const Arrowhead head = xArrowhead(raster, 600, 600, s);
            EXPECT_EQ(head.top, 600 - c.w);
            EXPECT_EQ(head.bottom, 600 + c.w);
            // Tips: (cx + 27s, cy) and (cx, cy - 27s) are black; one pixel beyond each is white.
            const std::int32_t sign = s > 0 ? 1 : -1;
            const std::int32_t tip = 27 * s;
            EXPECT_EQ(raster.at(600 + tip, 600), black);
            EXPECT_EQ(raster.at(600 + tip + sign, 600), white);
            EXPECT_EQ(raster.at(600, 600 - tip), black);
            EXPECT_EQ(raster.at(600, 600 - tip - sign), white);
            // The other end of each axis: the x axis starts at cx - 26s; the y axis ends before cy + 26s.
            const std::int32_t back = 26 * s;
            EXPECT_EQ(raster.at(600 - back, 600), black);
            EXPECT_EQ(raster.at(600 - back - sign, 600), white);
            EXPECT_EQ(raster.at(600, 600 + back), white);
            EXPECT_EQ(raster.at(600, 600 + back - sign), black);
        }
        // Around the tips (26 |s| < |a| <= 28 |s|, off the axes): the y arrowhead is the x arrowhead
        // turned a quarter, (cx + a, cy + v) -> (cx + v, cy - a), and -s turns s half round.
        for (std::int32_t a = -28 * c.s; a <= 28 * c.s; ++a)
            for (std::int32_t v = -c.s; v <= c.s; ++v) {
                if (std::abs(a) <= 26 * c.s || v == 0) continue;
                for (const PixelBuffer* raster : {&positive, &negative})
                    ASSERT_EQ(raster->at(600 + a, 600 + v), raster->at(600 + v, 600 - a)) << a << "," << v;
                ASSERT_EQ(negative.at(600 - a, 600 - v), positive.at(600 + a, 600 + v)) << a << "," << v;
            }
    }
}

TEST(CoordinatePlane, StrokesPaintOverEachOtherInTheirOrder) {
    // At the defaults the tick of k = 3 (rows 397 .. 402) lies on the silver grid column 560 and is
    // black over it; the axis, drawn last, is black where it crosses that column; grid crossings are
    // silver.
    PixelBuffer raster(kAreaWidth, kAreaHeight);
    drawCoordinatePlane(settings(u"500", u"400", u"20"), raster.canvas);
    EXPECT_EQ(raster.at(560, 397), black);
    EXPECT_EQ(raster.at(560, 402), black);
    EXPECT_EQ(raster.at(560, 396), silver);
    EXPECT_EQ(raster.at(560, 403), silver);
    EXPECT_EQ(raster.at(560, 400), black);
    EXPECT_EQ(raster.at(560, 380), silver);
    EXPECT_EQ(raster.at(500, 380), black);
}

TEST(CoordinatePlane, ProductsAndSumsWrapModuloTwoToTheThirtyTwo) {
    // s = 165191050: 26s = 2^32 + 4 wraps to 4 while 27s = 4460158350 wraps to 165191054. So the x
    // axis runs from cx - 4 to the right edge and the y axis from the top down to cy + 3; every grid
    // line, tick and barb lies far outside.
    PixelBuffer raster(200, 150);
    drawCoordinatePlane({u"100", u"70", u"165191050", false, 0, 0, 0}, raster.canvas);
    for (std::int32_t y = 0; y < 150; ++y)
        for (std::int32_t x = 0; x < 200; ++x) {
            const bool axis = (y == 70 && x >= 96) || (x == 100 && y <= 73);
            ASSERT_EQ(raster.at(x, y), axis ? black : white) << x << "," << y;
        }

    // s = 100000000: 26s wraps to -1694967296, 27s to -1594967296, and the pen ends where the last
    // barb ends, at (cx + w, cy - 26s) with w = 50000000.
    RecordingCanvas canvas;
    drawCoordinatePlane(settings(u"500", u"400", u"100000000"), canvas);
    const std::vector<std::string> axes(canvas.calls.end() - 13, canvas.calls.end());
    EXPECT_EQ(axes, (std::vector<std::string>{
                        "pen 0,0,0",
                        "move 1694967796,400",
                        "line -1594966796,400",
                        "move 500,1594967696",
                        "line 500,-1694966896",
                        "move -1594966796,400",
                        "line -1694966796,-49999600",
                        "move -1594966796,400",
                        "line -1694966796,50000400",
                        "move 500,1594967696",
                        "line -49999500,1694967696",
                        "move 500,1594967696",
                        "line 50000500,1694967696",
                    }));
}

TEST(CoordinatePlane, DrawsInTheOrderOfTheTablesWithOneWhiteBrush) {
    // The call sequence: clear, then per k the pen silver for four grid lines and black for four
    // ticks, then the axes: 2 + 25 * 18 + 13 calls; the brush is set once, to white.
    RecordingCanvas canvas;
    drawCoordinatePlane(settings(u"500", u"400", u"20"), canvas);
    ASSERT_EQ(canvas.calls.size(), 2u + 25 * 18 + 13);
    EXPECT_EQ(canvas.calls[0], "brush 255,255,255");
    EXPECT_EQ(canvas.calls[1], "fill 0,0,791,765");
    EXPECT_EQ(std::vector<std::string>(canvas.calls.begin() + 2, canvas.calls.begin() + 20),
              (std::vector<std::string>{
                  "pen 192,192,192", "move -20,420", "line 1020,420", "move 520,-120", "line 520,920", "move -20,380",
                  "line 1020,380", "move 480,-120", "line 480,920", "pen 0,0,0", "move 480,397", "line 480,403",
                  "move 520,397", "line 520,403", "move 497,380", "line 503,380", "move 497,420", "line 503,420"}));
    int brushes = 0;
    for (const std::string& call : canvas.calls) brushes += call.rfind("brush", 0) == 0;
    EXPECT_EQ(brushes, 1);
}

TEST(CoordinatePlane, FailedConversionLeavesOnlyTheWhiteClipRectangle) {
    // The texts convert in the order leCX, leCY, leP1, and auto-centring drops a centre only after it
    // has converted. The clear stays; nothing else is drawn, and pixels outside the clip keep what
    // they had.
    struct Case {
        std::u16string_view cx, cy, s;
        bool autoCentre;
        std::u16string message;
    };
    const Case cases[] = {
        {u"500", u"4x", u"20", false, u"''4x'' is not a valid integer value"},
        {u"", u"4x", u"20", false, u"'''' is not a valid integer value"},
        {u"500", u"400", u"7a", false, u"''7a'' is not a valid integer value"},
        {u"5 00", u"400", u"20", true, u"''5 00'' is not a valid integer value"},
        {u"500", u"400 ", u"x", true, u"''400 '' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message.begin(), c.message.end()));
        PixelBuffer raster(60, 50, pixelValue(red));
        raster.canvas.setClipRect({5, 6, 55, 44});
        EXPECT_FAILURE(drawCoordinatePlane({c.cx, c.cy, c.s, c.autoCentre, 1073, 784, 282}, raster.canvas), c.message);
        EXPECT_EQ(countOf(raster, white), 50 * 38);
        EXPECT_EQ(raster.at(5, 6), white);
        EXPECT_EQ(raster.at(54, 43), white);
        EXPECT_EQ(raster.at(4, 6), red);
        EXPECT_EQ(raster.at(54, 44), red);
    }
}

} // namespace
} // namespace skribel
