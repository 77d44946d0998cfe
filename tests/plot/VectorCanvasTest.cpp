/*
 * Checks that VectorCanvas turns drawing on a pixel grid into shapes for a VectorSink, and that
 * SvgPicture writes such shapes as SVG. RecordingSink keeps every sink call as a Shape, so the
 * tests can compare exact kinds, points and colours. A colour change or a move closes the polyline
 * being gathered, and finish is called before the strokes are counted.
 */
#include "plot/VectorCanvas.h"

#include "plot/SvgPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace skribel {
namespace {

// Keeps every shape it is given, with its points.
struct RecordingSink final : VectorSink {
    // One sink call; only ellipse records pen and brush apart, and the other kinds store their
    // single colour in both.
    struct Shape {
        std::string kind;
        std::vector<VectorPoint> points; // a rectangle's corners, an ellipse's centre and radii
        Rgb color, brush;
    };
    std::vector<Shape> shapes;

    void fillRect(double left, double top, double width, double height, Rgb color) override {
        // Stored as two opposite corners, so fillRect(0, 10, 100, 40) records (0, 10) and (100,
        // 50).
        shapes.push_back({"rect", {{left, top}, {left + width, top + height}}, color, color});
    }
    void strokePolyline(std::span<const VectorPoint> points, Rgb color) override {
        shapes.push_back({"polyline", {points.begin(), points.end()}, color, color});
    }
    void fillPolygon(std::span<const VectorPoint> points, Rgb color) override {
        shapes.push_back({"polygon", {points.begin(), points.end()}, color, color});
    }
    void ellipse(double cx, double cy, double rx, double ry, Rgb pen, Rgb brush) override {
        shapes.push_back({"ellipse", {{cx, cy}, {rx, ry}}, pen, brush});
    }
};

using Points = std::vector<VectorPoint>;

// Each integer pixel becomes its centre, +0.5 on both axes, so (10, 20) is (10.5, 20.5). The black
// polyline starts where the red one ended, at (5.5, 5.5).
TEST(VectorCanvas, StrokesRunBetweenPixelCentresAndJoinWhileTheyContinue) {
    RecordingSink sink;
    VectorCanvas canvas(sink, 100, 50);
    canvas.setPenColor(red);
    canvas.moveTo(10, 20);
    canvas.lineTo(30, 20);
    canvas.lineTo(30, 40);
    canvas.lineTo(30, 40); // no length: nothing, and the polyline goes on
    canvas.lineTo(5, 5);
    canvas.setPenColor(black); // another colour ends it
    canvas.lineTo(6, 5);
    canvas.moveTo(50, 10); // so does a move
    canvas.lineTo(60, 10);
    canvas.finish();
    ASSERT_EQ(sink.shapes.size(), 3u);
    EXPECT_EQ(sink.shapes[0].points, (Points{{10.5, 20.5}, {30.5, 20.5}, {30.5, 40.5}, {5.5, 5.5}}));
    EXPECT_EQ(sink.shapes[0].color, red);
    EXPECT_EQ(sink.shapes[1].points, (Points{{5.5, 5.5}, {6.5, 5.5}}));
    EXPECT_EQ(sink.shapes[1].color, black);
    EXPECT_EQ(sink.shapes[2].points, (Points{{50.5, 10.5}, {60.5, 10.5}}));
}

// Fills are cut to the picture itself. Strokes are cut 2 pixels beyond it, -2..102 across and
// -2..52 down, even when they start from the extreme int32 ends.
TEST(VectorCanvas, CutsStrokesAndFillsToThePicture) {
    RecordingSink sink;
    VectorCanvas canvas(sink, 100, 50);
    canvas.setBrushColor(white);
    canvas.fillRect({-1000, 10, 2000, 2000});
    canvas.moveTo(INT32_MIN, 10);
    canvas.lineTo(INT32_MAX, 10);        // cut to 2 pixels beyond each side
    canvas.lineTo(INT32_MAX, INT32_MIN); // wholly outside: nothing
    canvas.moveTo(50, -1000);
    canvas.lineTo(50, 1000);
    canvas.finish();
    ASSERT_EQ(sink.shapes.size(), 3u);
    EXPECT_EQ(sink.shapes[0].kind, "rect");
    // The fill spans -1000..1000 across and 10..2010 down, and only 0..100 by 10..50 of it is
    // kept.
    EXPECT_EQ(sink.shapes[0].points, (Points{{0, 10}, {100, 50}}));
    EXPECT_EQ(sink.shapes[1].points, (Points{{-2, 10.5}, {102, 10.5}}));
    EXPECT_EQ(sink.shapes[2].points, (Points{{50.5, -2}, {50.5, 52}}));
}

// The box 10..30 by 20..30 has outer columns 10 and 29 and outer rows 20 and 29. Their centres
// give radii (29.5 - 10.5) / 2 = 9.5 and (29.5 - 20.5) / 2 = 4.5 round the centre (20, 25).
TEST(VectorCanvas, AnEllipseRunsThroughTheCentresOfItsBoxsOuterPixels) {
    RecordingSink sink;
    VectorCanvas canvas(sink, 100, 50);
    canvas.setPenColor(red);
    canvas.setBrushColor(white);
    canvas.ellipse(30, 30, 10, 20); // corners in either order
    canvas.ellipse(5, 5, 5, 9);     // an empty box: nothing
    canvas.ellipse(60, 10, 62, 14); // two pixels across: all outline, as in the raster
    ASSERT_EQ(sink.shapes.size(), 2u);
    EXPECT_EQ(sink.shapes[0].kind, "ellipse");
    EXPECT_EQ(sink.shapes[0].points, (Points{{20, 25}, {9.5, 4.5}}));
    EXPECT_EQ(sink.shapes[0].color, red);
    EXPECT_EQ(sink.shapes[0].brush, white);
    EXPECT_EQ(sink.shapes[1].kind, "rect");
    // With no inner pixel, the box becomes one rectangle in the pen colour covering 60..62 by
    // 10..14.
    EXPECT_EQ(sink.shapes[1].points, (Points{{60, 10}, {62, 14}}));
    EXPECT_EQ(sink.shapes[1].color, red);
}

TEST(VectorCanvas, AHugeCircleBecomesItsVisiblePart) {
    RecordingSink sink;
    VectorCanvas canvas(sink, 100, 50);
    canvas.setPenColor(red);
    canvas.setBrushColor(white);
    // A circle of radius 10^9 whose outline crosses the picture's row 25 (1e9 + 25 - 1e9).
    const std::int32_t r = 1'000'000'000;
    // The box ends at row 25, so its last row is 24, whose centre 24.5 is where the flat bottom of
    // the outline runs.
    canvas.ellipse(50 - r, 25 - 2 * r, 50 + r, 25);
    ASSERT_EQ(sink.shapes.size(), 2u);
    const auto withinBounds = [](VectorPoint p) { return p.x >= -2 && p.x <= 102 && p.y >= -2 && p.y <= 52; };
    ASSERT_EQ(sink.shapes[0].kind, "polygon");
    // Instead of an ellipse of radius 10^9, the sink gets a fill polygon and an outline polyline,
    // both cut to the band 2 pixels round the picture.
    for (const VectorPoint p : sink.shapes[0].points) EXPECT_TRUE(withinBounds(p)) << p.x << "," << p.y;
    // Above the outline is inside: the polygon reaches the top corners.
    EXPECT_NE(std::find(sink.shapes[0].points.begin(), sink.shapes[0].points.end(), VectorPoint{-2, -2}),
              sink.shapes[0].points.end());
    ASSERT_EQ(sink.shapes[1].kind, "polyline");
    const Points& arc = sink.shapes[1].points;
    EXPECT_GE(arc.size(), 50u);
    for (const VectorPoint p : arc) {
        EXPECT_TRUE(withinBounds(p)) << p.x << "," << p.y;
        EXPECT_NEAR(p.y, 24.5, 0.01) << "the outline of so large a circle is flat here";
    }
    // A circle that holds the whole picture inside is a fill, one that misses it nothing.
    sink.shapes.clear();
    canvas.ellipse(50 - r, 25 - r, 50 + r, 25 + r);
    // This box lies wholly right of and below the picture, so the only shape left is the first
    // circle's 4-point fill, with no outline in view.
    canvas.ellipse(r, r, r + 1000, r + 1000);
    ASSERT_EQ(sink.shapes.size(), 1u);
    EXPECT_EQ(sink.shapes[0].kind, "polygon");
    EXPECT_EQ(sink.shapes[0].points.size(), 4u);
}

// Each sink call becomes one element after a header whose width, height and viewBox come from the
// constructor. Numbers are written in their shortest form and colours as lowercase hex; the
// ellipse fills with its brush and strokes with its pen.
TEST(SvgPicture, WritesEachShapeAsOneElement) {
    SvgPicture svg(30, 20);
    svg.fillRect(0, 0, 30, 20, white);
    svg.strokePolyline(Points{{0.5, 1.5}, {10.5, -0.25}}, silver);
    svg.fillPolygon(Points{{0, 0}, {1, 0}, {1, 1}}, red);
    svg.ellipse(15, 10, 4.5, 4.5, red, white);
    EXPECT_EQ(
        svg.document(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"30\" height=\"20\" viewBox=\"0 0 30 20\">\n"
        "<rect x=\"0\" y=\"0\" width=\"30\" height=\"20\" fill=\"#ffffff\"/>\n"
        "<polyline points=\"0.5,1.5 10.5,-0.25\" fill=\"none\" stroke=\"#c0c0c0\" stroke-width=\"1\" "
        "stroke-linejoin=\"round\"/>\n"
        "<polygon points=\"0,0 1,0 1,1\" fill=\"#ff0000\"/>\n"
        "<ellipse cx=\"15\" cy=\"10\" rx=\"4.5\" ry=\"4.5\" fill=\"#ffffff\" stroke=\"#ff0000\" stroke-width=\"1\"/>\n"
        "</svg>\n");
}

} // namespace
} // namespace skribel
