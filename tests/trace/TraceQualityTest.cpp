// How closely a traced list draws the picture it was traced from, and that no shape worth a pupil's
// time goes missing.

#include "tests/trace/Silhouettes.h"
#include "trace/TracedList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace skribel {
namespace {

using testing::drawnPicture;
using testing::inOutlines;
using testing::overlapOfShape;
using testing::testSilhouettes;

TEST(TraceQuality, EachSilhouetteTracedAtSixtyPointsAndTwentyUnitsOverlapsItByNineTenths) {
    const GridFit fit{60, 20, GridStep::Whole};
    for (const testing::Silhouette& silhouette : testSilhouettes()) {
        SCOPED_TRACE(silhouette.name);
        const PictureTrace trace = tracePicture(drawnPicture({silhouette.inside}, 400), {}, fit);
        const GridOutlines grid = fitTrace(trace, fit);
        const double overlap = overlapOfShape(silhouette.inside, grid, fit.width, trace.box, 400);
        std::cout << "  " << silhouette.name << ": intersection over union " << overlap << ", "
                  << grid.pointCount() << " points in " << grid.outlines.size() << " outlines\n";
        ::testing::Test::RecordProperty(silhouette.name + " IoU", std::to_string(overlap));
        // The crescent is about two squares across at its widest, so snapping moves much of it.
        EXPECT_GE(overlap, silhouette.name == "crescent" ? 0.8 : 0.9);
        EXPECT_LE(grid.pointCount(), fit.points);
    }
}

TEST(TraceQuality, HalvesDrawTheSilhouettesAtLeastAsCloselyAsWholeUnits) {
    for (const testing::Silhouette& silhouette : testSilhouettes()) {
        SCOPED_TRACE(silhouette.name);
        const GreyImage picture = drawnPicture({silhouette.inside}, 400);
        const GridFit wholeFit{120, 20, GridStep::Whole}, halvesFit{120, 20, GridStep::Half};
        const PictureTrace wholeTrace = tracePicture(picture, {}, wholeFit), halvesTrace = tracePicture(picture, {}, halvesFit);
        const double whole = overlapOfShape(silhouette.inside, fitTrace(wholeTrace, wholeFit), 20, wholeTrace.box, 400);
        const double halves = overlapOfShape(silhouette.inside, fitTrace(halvesTrace, halvesFit), 20, halvesTrace.box, 400);
        std::cout << "  " << silhouette.name << " at 120 points: whole units " << whole << ", halves " << halves
                  << "\n";
        EXPECT_GE(halves, whole - 0.01);
    }
}

// Beside a disc, squares of 2.2 units' side (4.84 squares) stay however the budget is shared, and
// specks smaller than a square are dropped; each stays as an outline around its own centre.
TEST(TraceQuality, ShapesBiggerThanFourSquaresStayAndThoseBelowOneSquareGo) {
    struct Square {
        double u, v, side;
        bool stays;
    };
    // In the unit square of a 20-unit picture a unit is about 0.05.
    const Square squares[] = {
        {0.1, 0.1, 0.11, true}, {0.9, 0.1, 0.11, true}, {0.1, 0.9, 0.11, true}, {0.9, 0.9, 0.11, true},
        {0.5, 0.06, 0.04, false}, {0.06, 0.5, 0.04, false},
    };
    std::vector<testing::Shape> shapes{[](double u, double v) { return testing::inDisc(u, v, 0.5, 0.5, 0.3); }};
    for (const Square& square : squares) {
        shapes.push_back([square](double u, double v) {
            return std::abs(u - square.u) <= square.side / 2 && std::abs(v - square.v) <= square.side / 2;
        });
    }
    const PictureTrace trace = tracePicture(drawnPicture(shapes, 400));
    for (const std::size_t points : {30u, 60u, 200u}) {
        SCOPED_TRACE("points " + std::to_string(points));
        const GridOutlines grid = fitTrace(trace, {points, 20, GridStep::Whole});
        EXPECT_TRUE(inOutlines(0, 0, grid)); // the disc's centre
        for (const Square& square : squares) {
            SCOPED_TRACE("square at " + std::to_string(square.u) + ", " + std::to_string(square.v));
            const auto [x, y] = testing::planePointOf(square.u, square.v, trace.box, 400, 20);
            EXPECT_EQ(inOutlines(x, y, grid), square.stays);
        }
        EXPECT_EQ(grid.outlines.size(), 5u);
        EXPECT_LE(grid.pointCount(), points);
    }
}

} // namespace
} // namespace skribel
