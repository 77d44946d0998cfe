// How the outlines sit on the grid: walls parallel to an axis stay straight and within a unit of the
// picture's edge wherever it falls, a frame and the square inside it are not the same square twice,
// nothing smaller or narrower than a square is left, and more points never draw a shape worse.

#include "tests/trace/Silhouettes.h"
#include "text/Utf8.h"
#include "trace/TracedList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace skribel {
namespace {

using testing::drawnPicture;
using testing::overlapOfShape;
using testing::testSilhouettes;

// The list's text, for a failure's message.
std::string listOf(const GridOutlines& grid) { return encodeUtf8(listTextOf(grid, u',')); }

// A white picture of 20 x 14 units at `pixelsPerUnit`, with black rectangles given in units from the
// picture's bottom-left corner, each pixel by its centre.
struct Rectangle {
    double left, bottom, right, top;
};
GreyImage rectangles(std::initializer_list<Rectangle> shapes, double pixelsPerUnit, std::uint8_t grey = 0) {
    GreyImage image(static_cast<std::int32_t>(20 * pixelsPerUnit), static_cast<std::int32_t>(14 * pixelsPerUnit));
    for (std::int32_t r = 0; r < image.height; ++r) {
        for (std::int32_t c = 0; c < image.width; ++c) {
            const double x = (c + 0.5) / pixelsPerUnit, y = (image.height - r - 0.5) / pixelsPerUnit;
            for (const Rectangle& s : shapes)
                if (x >= s.left && x <= s.right && y >= s.bottom && y <= s.top) image.at(c, r) = grey;
        }
    }
    return image;
}

TEST(StraightWalls, ARectangleWithEdgesBetweenTheNodesStaysARectangleWithinAUnitOfItsEdges) {
    // Each picture also holds a small mark at its bottom-left and top-right corners, so that the
    // figure's box is the whole picture and the rectangle's edges fall where they are asked.
    const Rectangle marks[] = {{0, 0, 1.2, 1.2}, {18.8, 12.8, 20, 14}};
    const Rectangle cases[] = {
        {2.3, 2.3, 16.3, 11.3}, {2.5, 2.5, 16.5, 11.5}, {2.7, 1.6, 15.2, 10.8},
        {3.45, 3.55, 12.55, 9.45}, {4.1, 2.9, 17.9, 11.1},
    };
    for (const double pixelsPerUnit : {13.7, 30.0}) {
        for (const Rectangle& c : cases) {
            SCOPED_TRACE(std::to_string(c.left) + ".." + std::to_string(c.right) + " x " + std::to_string(c.bottom) +
                         ".." + std::to_string(c.top) + " at " + std::to_string(pixelsPerUnit) + " pixels a unit");
            const GreyImage image = rectangles({marks[0], marks[1], c}, pixelsPerUnit);
            const GridFit fit{60, 20, GridStep::Whole, LineChoice::Outline};
            const PictureTrace trace = tracePicture(image, {}, fit);
            ASSERT_EQ(trace.box.width, image.width);
            const GridOutlines grid = fitTrace(trace, fit);
            // The rectangle is the outline around the picture's middle.
            const std::vector<GridNode>* rectangle = nullptr;
            for (const std::vector<GridNode>& outline : grid.outlines)
                if (outline.size() == 4 && outline[0].x < 0 && outline[2].x > 0) rectangle = &outline;
            ASSERT_NE(rectangle, nullptr) << listOf(grid);
            const PicturePlacement place = placementOf(trace.box.width, trace.box.height, 20);
            // Where a place in the picture, in its units from its bottom-left corner, goes on the plane.
            const auto planeX = [&](double units) { return static_cast<double>(place.left) + units * pixelsPerUnit * place.unitsPerPixel; };
            const auto planeY = [&](double units) { return static_cast<double>(place.bottom) + units * pixelsPerUnit * place.unitsPerPixel; };
            std::int64_t left = 100, right = -100, bottom = 100, top = -100;
            for (std::size_t i = 0; i < 4; ++i) {
                const GridNode a = (*rectangle)[i], b = (*rectangle)[(i + 1) % 4];
                EXPECT_TRUE(a.x == b.x || a.y == b.y) << "a leaning side";
                left = std::min(left, a.x);
                right = std::max(right, a.x);
                bottom = std::min(bottom, a.y);
                top = std::max(top, a.y);
            }
            EXPECT_LE(std::abs(static_cast<double>(left) - planeX(c.left)), 1);
            EXPECT_LE(std::abs(static_cast<double>(right) - planeX(c.right)), 1);
            EXPECT_LE(std::abs(static_cast<double>(bottom) - planeY(c.bottom)), 1);
            EXPECT_LE(std::abs(static_cast<double>(top) - planeY(c.top)), 1);
        }
    }
}

TEST(StraightWalls, AFrameAndTheSquareInsideItAreNotTheSameSquareTwice) {
    // A frame a little thinner than a square around a grey square: in outlines, the frame's hole and
    // the square would both be the square between the frame's lines.
    GreyImage image = rectangles({{2, 2, 12, 12}}, 20);
    for (std::int32_t r = 0; r < image.height; ++r)
        for (std::int32_t c = 0; c < image.width; ++c) {
            const double x = (c + 0.5) / 20, y = (image.height - r - 0.5) / 20;
            if (x > 2.9 && x < 11.1 && y > 2.9 && y < 11.1) image.at(c, r) = 255;
            if (x > 3.1 && x < 10.9 && y > 3.1 && y < 10.9) image.at(c, r) = 60;
        }
    for (const LineChoice lines : {LineChoice::Auto, LineChoice::Outline}) {
        SCOPED_TRACE(lines == LineChoice::Auto ? "auto" : "outline");
        const GridFit fit{100, 20, GridStep::Whole, lines};
        const GridOutlines grid = fitTrace(tracePicture(image, {FigureChoice::Dark, 128}, fit), fit);
        std::vector<std::vector<GridNode>> sorted;
        for (std::vector<GridNode> outline : grid.outlines) {
            std::sort(outline.begin(), outline.end(), [](GridNode a, GridNode b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
            EXPECT_EQ(std::count(sorted.begin(), sorted.end(), outline), 0) << listOf(grid);
            sorted.push_back(outline);
        }
        EXPECT_FALSE(grid.empty());
    }
}

// Twice the area and the perimeter of closed nodes, in squares and steps.
std::pair<double, double> areaAndPerimeter(const std::vector<GridNode>& nodes, double stepSteps) {
    double twice = 0, perimeter = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const GridNode a = nodes[i], b = nodes[(i + 1) % nodes.size()];
        twice += static_cast<double>(a.x * b.y - b.x * a.y);
        perimeter += std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    }
    return {std::abs(twice) / 2 / (stepSteps * stepSteps), perimeter / stepSteps};
}

TEST(Specks, NoOutlineEnclosesLessThanASquareOrIsNarrowerThanOne) {
    // A house with small windows, highlights of a few pixels and slivers along its walls, the kind of
    // clip art that left three-corner specks.
    GreyImage image = rectangles({{2, 1, 18, 9}}, 17.3);
    for (std::int32_t r = 0; r < image.height; ++r) {
        for (std::int32_t c = 0; c < image.width; ++c) {
            const double x = (c + 0.5) / 17.3, y = (image.height - r - 0.5) / 17.3;
            const bool window = (std::fmod(x, 2.3) < 0.8 && std::fmod(y, 1.9) < 0.9 && y > 2 && y < 8 && x > 3 && x < 17);
            const bool highlight = std::fmod(x * 3.1 + y * 1.7, 2.9) < 0.25 && y > 8.2;
            const bool sliver = y > 10 && y < 10.35 && x > 4 && x < 16;
            const bool roof = y > 9 && y < 13 - std::abs(x - 10) * 0.5 && !sliver;
            if (window || highlight) image.at(c, r) = 255;
            if (roof || (sliver && x > 4 && x < 9)) image.at(c, r) = 0;
        }
    }
    for (const GridStep step : {GridStep::Whole, GridStep::Half}) {
        for (const std::size_t points : {30u, 120u, 1000u}) {
            SCOPED_TRACE(std::to_string(points) + " points" + (step == GridStep::Half ? ", halves" : ""));
            const GridFit fit{points, 20, step, LineChoice::Outline};
            const GridOutlines grid = fitTrace(tracePicture(image, {}, fit), fit);
            EXPECT_FALSE(grid.outlines.empty());
            for (const std::vector<GridNode>& outline : grid.outlines) {
                const auto [area, perimeter] = areaAndPerimeter(outline, step == GridStep::Half ? 5 : 1);
                EXPECT_GE(area, 1) << listOf(grid);
                EXPECT_GE(4 * area, perimeter) << listOf(grid);
            }
        }
    }
}

TEST(PointBudget, MorePointsNeverDrawAShapeWorseAndDrawItBetterWhereItHasDetail) {
    // At 60 units the curves have detail that 20 points cannot hold; the star and the house have
    // none past their corners.
    for (const testing::Silhouette& silhouette : testSilhouettes()) {
        SCOPED_TRACE(silhouette.name);
        const GreyImage picture = drawnPicture({silhouette.inside}, 400);
        const GridFit outlines{60, 60, GridStep::Whole, LineChoice::Outline};
        const PictureTrace trace = tracePicture(picture, {}, outlines);
        double best = 0, fewest = 0, most = 0;
        std::size_t pointsAtFewest = 0;
        for (const std::size_t points : {20u, 30u, 45u, 60u, 90u, 120u, 180u, 240u}) {
            const GridFit fit{points, 60, GridStep::Whole, LineChoice::Outline};
            const GridOutlines grid = fitTrace(trace, fit);
            const double overlap = overlapOfShape(silhouette.inside, grid, 60, trace.box, 400);
            // Snapping to nodes moves a shape by a few thousandths either way.
            EXPECT_GE(overlap, best - 0.002) << points << " points";
            best = std::max(best, overlap);
            if (points == 20) {
                fewest = overlap;
                pointsAtFewest = grid.pointCount();
            }
            most = overlap;
        }
        // Where 20 points were all used, there was detail left for more.
        if (pointsAtFewest >= 19) EXPECT_GT(most, fewest + 0.002);
        else EXPECT_GE(most, fewest - 0.002);
    }
}

} // namespace
} // namespace skribel
