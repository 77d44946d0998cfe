// Thin parts traced by their centre lines: a ring drawn with a pen is one closed stroke along its
// middle, whatever the pen's width up to about a square; a thicker ring keeps its outline and hole;
// a picture with both gives both; --lines chooses.

#include "plot/CoordinateList.h"
#include "trace/TracedList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace skribel {
namespace {

// A ring of radius `radius` drawn `pen` thick around the middle of a side x side white picture, in
// units of a 20-unit-wide trace of the ring's outside (side pixels the ring's outer diameter).
GreyImage penRing(std::int32_t side, double radiusUnits, double penUnits, double widthUnits) {
    GreyImage image(side, side);
    const double pixelsPerUnit = side / widthUnits;
    const double r = radiusUnits * pixelsPerUnit, half = penUnits * pixelsPerUnit / 2, c = side / 2.0;
    for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x)
            if (std::abs(std::hypot(x + 0.5 - c, y + 0.5 - c) - r) <= half) image.at(x, y) = 0;
    return image;
}

double distanceFromOrigin(GridNode node, int perUnit) {
    return std::hypot(static_cast<double>(node.x), static_cast<double>(node.y)) / perUnit;
}

TEST(CentreLines, ARingDrawnWithAPenUpToASquareThickIsOneClosedStrokeAlongItsMiddle) {
    // The picture is 20 units wide from the pen's outer edge to the other; the middle of the pen runs
    // at 10 units less half the pen from the centre.
    for (const double pen : {0.15, 0.3, 0.6, 1.0}) {
        for (const GridStep step : {GridStep::Whole, GridStep::Half}) {
            if (step == GridStep::Half && pen > 0.6) continue; // two half squares: thick at halves
            SCOPED_TRACE("pen " + std::to_string(pen) + (step == GridStep::Half ? ", halves" : ""));
            const double middle = 10 - pen / 2;
            const GreyImage image = penRing(800, middle, pen, 20);
            const GridFit fit{120, 20, step};
            const GridOutlines grid = fitTrace(tracePicture(image, {}, fit), fit);
            EXPECT_TRUE(grid.outlines.empty());
            ASSERT_EQ(grid.strokes.size(), 1u);
            const std::vector<GridNode>& stroke = grid.strokes.front();
            EXPECT_EQ(stroke.front(), stroke.back()); // closed
            EXPECT_GE(stroke.size(), 9u);
            for (const GridNode node : stroke) {
                SCOPED_TRACE(std::to_string(node.x) + ";" + std::to_string(node.y));
                EXPECT_LE(std::abs(distanceFromOrigin(node, grid.perUnit) - middle), step == GridStep::Half ? 0.5 : 0.8);
            }
        }
    }
}

TEST(CentreLines, ARingTwoAndAHalfSquaresThickKeepsItsOutlineAndItsHole) {
    const GreyImage image = penRing(800, 8.8, 2.4, 20);
    const GridOutlines grid = fitTrace(tracePicture(image), {});
    EXPECT_TRUE(grid.strokes.empty());
    ASSERT_EQ(grid.outlines.size(), 2u);
    for (const GridNode node : grid.outlines[0]) EXPECT_NEAR(distanceFromOrigin(node, 1), 10, 1);
    for (const GridNode node : grid.outlines[1]) EXPECT_NEAR(distanceFromOrigin(node, 1), 7.6, 1);
}

TEST(CentreLines, APictureWithAFilledShapeAndPenLinesGivesBoth) {
    // A filled disc of 4 units' radius on the left and a pen line a third of a square thick across
    // the right, from y = -6 to 6 at x = 6, in a picture 20 units wide.
    GreyImage image(800, 600);
    const double unit = 40;
    for (std::int32_t y = 0; y < 600; ++y) {
        for (std::int32_t x = 0; x < 800; ++x) {
            const double u = (x + 0.5) / unit - 10, v = 7.5 - (y + 0.5) / unit;
            const bool disc = std::hypot(u + 5, v) <= 4;
            const bool line = std::abs(u - 6) <= 1.0 / 6 && std::abs(v) <= 6;
            if (disc || line) image.at(x, y) = 0;
        }
    }
    const PictureTrace trace = tracePicture(image);
    const GridOutlines grid = fitTrace(trace, {});
    ASSERT_EQ(grid.outlines.size(), 1u);
    ASSERT_EQ(grid.strokes.size(), 1u);
    const std::vector<GridNode>& stroke = grid.strokes.front();
    EXPECT_EQ(stroke.size(), 2u); // one straight line
    const GridNode high = stroke.front().y > stroke.back().y ? stroke.front() : stroke.back();
    const GridNode low = stroke.front().y > stroke.back().y ? stroke.back() : stroke.front();
    // The figure's box runs from the disc's left edge to the line: 15 + 1/3 units, drawn 20 wide.
    const double scale = 20 / (15 + 1.0 / 3);
    EXPECT_EQ(high.x, low.x);
    EXPECT_NEAR(static_cast<double>(high.y - low.y), 12 * scale, 1.5);

    // The list draws the outline closed and the line open, with a pen lift between them.
    CoordinateList list(u',');
    for (const std::u16string& line : listLinesOf(grid, u',')) list.appendLine(line);
    ASSERT_EQ(list.firstFailingLine(), list.lineCount());
    EXPECT_EQ(list.figures().size(), grid.pointCount());
}

TEST(CentreLines, TheChoiceOfLinesDecidesForEveryPart) {
    const GreyImage thin = penRing(600, 9.8, 0.4, 20);
    const GreyImage thick = penRing(600, 8.5, 3, 20);
    struct Case {
        const char* name;
        const GreyImage& image;
        LineChoice lines;
        std::size_t outlines, strokes;
    };
    const Case cases[] = {
        {"thin, auto", thin, LineChoice::Auto, 0, 1},       {"thin, outline", thin, LineChoice::Outline, 2, 0},
        {"thin, centre", thin, LineChoice::Centre, 0, 1},   {"thick, auto", thick, LineChoice::Auto, 2, 0},
        {"thick, outline", thick, LineChoice::Outline, 2, 0}, {"thick, centre", thick, LineChoice::Centre, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridFit fit{200, 20, GridStep::Whole, c.lines};
        const GridOutlines grid = fitTrace(tracePicture(c.image, {}, fit), fit);
        EXPECT_EQ(grid.outlines.size(), c.outlines);
        EXPECT_EQ(grid.strokes.size(), c.strokes);
    }
}

} // namespace
} // namespace skribel
