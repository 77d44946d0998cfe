// The list that a trace gives: closed outlines of grid nodes, one empty line between two, a list that
// draws without a failure, within the points asked for.

#include "trace/TracedList.h"

#include "plot/CoordinateList.h"
#include "tests/trace/Silhouettes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace skribel {
namespace {

using testing::drawnPicture;
using testing::testSilhouettes;

GreyImage filledRectangle(std::int32_t width, std::int32_t height) { return GreyImage(width, height, 0); }

TEST(TracedList, EveryOutlineIsClosedWithoutRepeatsAndTheListParsesWithoutAFailure) {
    const GridFit fits[] = {
        {4, 20, GridStep::Whole}, {60, 20, GridStep::Whole}, {60, 20, GridStep::Half},
        {300, 40, GridStep::Half}, {25, 3, GridStep::Whole},
    };
    for (const testing::Silhouette& silhouette : testSilhouettes()) {
        const PictureTrace trace = tracePicture(drawnPicture({silhouette.inside}, 300));
        for (const GridFit& fit : fits) {
            SCOPED_TRACE(silhouette.name + ", " + std::to_string(fit.points) + " points, width " +
                         std::to_string(fit.width) + (fit.step == GridStep::Half ? ", halves" : ""));
            const GridOutlines grid = fitTrace(trace, fit);
            EXPECT_LE(grid.pointCount(), fit.points);
            const std::vector<std::u16string> lines = listLinesOf(grid, u',');
            CoordinateList list(u',');
            for (const std::u16string& line : lines) list.appendLine(line);
            ASSERT_EQ(list.firstFailingLine(), list.lineCount());

            // Split the figures at the pen lifts: each run is one outline, back at its first point, or
            // after the outlines one centre line of a thin part (the crescent's tips).
            std::vector<std::vector<Figure>> runs;
            for (const Figure& figure : list.figures()) {
                ASSERT_NE(figure.kind, Figure::Kind::Circle);
                if (figure.kind == Figure::Kind::MoveTo) runs.emplace_back();
                runs.back().push_back(figure);
            }
            ASSERT_EQ(runs.size(), grid.outlines.size() + grid.strokes.size());
            std::size_t points = 0, emptyLines = 0;
            for (const std::u16string& line : lines) emptyLines += line.empty();
            EXPECT_EQ(emptyLines, runs.empty() ? 0 : runs.size() - 1);
            for (std::size_t r = 0; r < runs.size(); ++r) {
                const std::vector<Figure>& run = runs[r];
                points += run.size();
                if (r >= grid.outlines.size()) {
                    ASSERT_GE(run.size(), 2u); // a line at least
                } else {
                    ASSERT_GE(run.size(), 4u); // a triangle and its closing point
                    EXPECT_EQ(run.front().x, run.back().x);
                    EXPECT_EQ(run.front().y, run.back().y);
                }
                for (std::size_t i = 1; i < run.size(); ++i) {
                    EXPECT_FALSE(run[i].x == run[i - 1].x && run[i].y == run[i - 1].y) << "point " << i;
                    const double stepped = fit.step == GridStep::Half ? 2 : 1;
                    EXPECT_EQ(run[i].x * stepped, std::round(run[i].x * stepped));
                    EXPECT_EQ(run[i].y * stepped, std::round(run[i].y * stepped));
                }
            }
            EXPECT_EQ(points, grid.pointCount());
        }
    }
}

// Whether the open segments a b and c d cross or overlap anywhere.
bool segmentsMeet(GridNode a, GridNode b, GridNode c, GridNode d) {
    const auto side = [](GridNode p, GridNode q, GridNode r) {
        const std::int64_t cross = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
        return (cross > 0) - (cross < 0);
    };
    const auto within = [](GridNode p, GridNode q, GridNode r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    if (s1 * s2 < 0 && s3 * s4 < 0) return true;
    return (s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) || (s3 == 0 && within(c, d, a)) ||
           (s4 == 0 && within(c, d, b));
}

void expectNoFold(const GridOutlines& grid) {
    for (const std::vector<GridNode>& outline : grid.outlines) {
        const std::size_t n = outline.size();
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 2; j < n; ++j) {
                if (i == 0 && j == n - 1) continue; // neighbours through the closing point
                EXPECT_FALSE(segmentsMeet(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n]))
                    << "lines " << i << " and " << j;
            }
        }
    }
}

// Snapping moves each corner by itself; a shape wider than a few squares still comes out as an
// outline that never crosses or touches itself.
TEST(TracedList, TheOutlinesOfBroadShapesNeverFoldOverThemselves) {
    for (const testing::Silhouette& silhouette : testSilhouettes()) {
        if (silhouette.name == "crescent") continue; // its tips are thinner than a square
        const PictureTrace trace = tracePicture(drawnPicture({silhouette.inside}, 300));
        for (const GridFit& fit : {GridFit{30, 20, GridStep::Whole}, GridFit{60, 20, GridStep::Whole},
                                   GridFit{200, 20, GridStep::Half}}) {
            SCOPED_TRACE(silhouette.name + ", " + std::to_string(fit.points) + " points");
            expectNoFold(fitTrace(trace, fit));
        }
    }
    // A ring of 300 x 200 pixels: a hole, whose outline turns the other way, in a picture that is
    // not square.
    GreyImage ring(300, 200);
    for (std::int32_t r = 0; r < 200; ++r) {
        for (std::int32_t c = 0; c < 300; ++c) {
            const double d = std::hypot(c + 0.5 - 150, r + 0.5 - 100);
            if (d > 40 && d <= 80) ring.at(c, r) = 0;
        }
    }
    expectNoFold(fitTrace(tracePicture(ring), {60, 20, GridStep::Whole}));
}

TEST(TracedList, APictureIsScaledToTheWidthWithItsAspectAndItsCornerOnAWholeNodeLeftOfTheOrigin) {
    struct Case {
        std::int32_t imageWidth, imageHeight, widthUnits;
        GridStep step;
        std::u16string text;
    };
    const Case cases[] = {
        {200, 100, 20, GridStep::Whole, u"-10;5\n-10;-5\n10;-5\n10;5\n-10;5\n"},
        {100, 100, 7, GridStep::Whole, u"-3;4\n-3;-3\n4;-3\n4;4\n-3;4\n"},
        {300, 200, 9, GridStep::Half, u"-4;3\n-4;-3\n5;-3\n5;3\n-4;3\n"},
        {400, 200, 3, GridStep::Half, u"-1;1,5\n-1;0\n2;0\n2;1,5\n-1;1,5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.imageWidth) + "x" + std::to_string(c.imageHeight) + " at " +
                     std::to_string(c.widthUnits));
        const GridOutlines grid =
            fitTrace(tracePicture(filledRectangle(c.imageWidth, c.imageHeight), {FigureChoice::Dark}, {60, c.widthUnits, c.step}),
                     {60, c.widthUnits, c.step});
        EXPECT_EQ(listTextOf(grid, u','), c.text);
    }
}

TEST(TracedList, AHoleIsAnOutlineOfItsOwnAfterTheShapeAroundIt) {
    // The shape's outline turns counter-clockwise, its hole's clockwise.
    // A black square frame: its outside from -10 to 10, its hole from -5 to 5.
    GreyImage image(200, 200, 0);
    for (std::int32_t r = 50; r < 150; ++r)
        for (std::int32_t c = 50; c < 150; ++c) image.at(c, r) = 255;
    const GridOutlines grid = fitTrace(tracePicture(image, {FigureChoice::Dark}), {60, 20, GridStep::Whole});
    EXPECT_EQ(listTextOf(grid, u','),
              u"-10;10\n-10;-10\n10;-10\n10;10\n-10;10\n\n-5;5\n5;5\n5;-5\n-5;-5\n-5;5\n");
}

TEST(TracedList, ASmallHoleKeepsToItsPlaceAndSize) {
    // A black picture of 20 x 12 units with a white eye of radius 0.75 units around (-5.25, 0.75).
    GreyImage image(400, 240, 0);
    for (std::int32_t r = 0; r < 240; ++r)
        for (std::int32_t c = 0; c < 400; ++c)
            if (std::hypot(c + 0.5 - 95, r + 0.5 - 105) <= 15) image.at(c, r) = 255;
    const GridOutlines grid = fitTrace(tracePicture(image, {FigureChoice::Dark}), {60, 20, GridStep::Whole});
    ASSERT_EQ(grid.outlines.size(), 2u);
    for (const GridNode node : grid.outlines[1]) {
        SCOPED_TRACE(std::to_string(node.x) + ";" + std::to_string(node.y));
        EXPECT_LE(std::hypot(static_cast<double>(node.x) + 5.25, static_cast<double>(node.y) - 0.75), 1.5);
    }
}

TEST(TracedList, WhenThePointsCannotHoldEveryShapeTheSmallestGoFirst) {
    // A big and a small square, four points: only the big one's triangle stays.
    GreyImage image(200, 100);
    for (std::int32_t r = 10; r < 90; ++r)
        for (std::int32_t c = 10; c < 90; ++c) image.at(c, r) = 0;
    for (std::int32_t r = 40; r < 70; ++r)
        for (std::int32_t c = 140; c < 170; ++c) image.at(c, r) = 0;
    const PictureTrace trace = tracePicture(image);
    EXPECT_EQ(fitTrace(trace, {10, 20, GridStep::Whole}).outlines.size(), 2u);
    const GridOutlines four = fitTrace(trace, {4, 20, GridStep::Whole});
    ASSERT_EQ(four.outlines.size(), 1u);
    EXPECT_EQ(four.pointCount(), 4u);
    // The big square's, which ends at -1 (a corner may take the node beside it); the small one starts at 4.
    for (const GridNode node : four.outlines.front()) EXPECT_LE(node.x, 0);
}

TEST(TracedList, AWhitePictureHasNothingDarkAndOneOfSpecksGivesNoOutline) {
    const PictureTrace white = tracePicture(GreyImage(50, 50));
    EXPECT_FALSE(white.hasFigure);
    EXPECT_TRUE(fitTrace(white, {}).empty());

    // Dots of 3 x 3 pixels, each a tenth of a unit's side at 20 units over 600 pixels.
    GreyImage specks(600, 600);
    for (std::int32_t r = 10; r < 600; r += 40)
        for (std::int32_t c = 10; c < 600; c += 40)
            for (std::int32_t d = 0; d < 9; ++d) specks.at(c + d % 3, r + d / 3) = 0;
    const PictureTrace trace = tracePicture(specks);
    EXPECT_TRUE(trace.hasFigure);
    EXPECT_TRUE(fitTrace(trace, {60, 20, GridStep::Whole}).empty());
    EXPECT_TRUE(fitTrace(tracePicture(GreyImage(0, 0)), {}).empty());
}

TEST(TracedList, AGivenThresholdDecidesWhichGreysAreDark) {
    GreyImage image(100, 100, 255);
    for (std::int32_t r = 0; r < 100; ++r)
        for (std::int32_t c = 0; c < 50; ++c) image.at(c, r) = 100;
    EXPECT_FALSE(tracePicture(image, {FigureChoice::Auto, 99}).hasFigure);
    const PictureTrace at100 = tracePicture(image, {FigureChoice::Auto, 100}, {60, 10, GridStep::Whole});
    EXPECT_TRUE(at100.hasFigure);
    // The figure's width, the grey half, is the list's width.
    EXPECT_EQ(listTextOf(fitTrace(at100, {60, 10, GridStep::Whole}), u','), u"-5;10\n-5;-10\n5;-10\n5;10\n-5;10\n");
    EXPECT_EQ(tracePicture(image).rule.threshold(), 100); // Otsu's split of the two greys
}

} // namespace
} // namespace skribel
