// Which pixels are the figure's: the ground taken from the picture's border whatever its grey, the
// figure what differs from it, the list as wide as the figure and centred, and the one formula that
// turns colours grey.

#include "trace/FigureGround.h"
#include "trace/FigureMask.h"
#include "trace/TracedList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace skribel {
namespace {

// A picture of `ground` with an ellipse of `figure` around (cx, cy) pixels.
GreyImage ellipseOn(std::int32_t width, std::int32_t height, std::uint8_t ground, std::uint8_t figure, double cx,
                    double cy, double rx, double ry) {
    GreyImage image(width, height, ground);
    for (std::int32_t r = 0; r < height; ++r)
        for (std::int32_t c = 0; c < width; ++c)
            if (std::pow((c + 0.5 - cx) / rx, 2) + std::pow((r + 0.5 - cy) / ry, 2) <= 1) image.at(c, r) = figure;
    return image;
}

TEST(FigureGround, TheGroundIsTheGreyMostOfTheBorderHasAndTheFigureWhatDiffersFromIt) {
    struct Case {
        const char* name;
        std::uint8_t ground, figure;
    };
    // A pink animal on green: pink (255, 176, 192) is grey 205, green (48, 160, 48) grey 104.
    const Case cases[] = {
        {"black on white", 255, 0},
        {"pink on green, the ground darker", greyOfColour(48, 160, 48), greyOfColour(255, 176, 192)},
        {"white chalk on a blackboard", 20, 240},
        {"grey on a lighter grey", 200, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GreyImage image = ellipseOn(300, 200, c.ground, c.figure, 150, 100, 90, 60);
        EXPECT_EQ(borderGround(image), c.ground);
        const FigureRule rule = figureRuleOf(image, {});
        EXPECT_TRUE(rule.isFigure(c.figure));
        EXPECT_FALSE(rule.isFigure(c.ground));
        // The list is the ellipse's one outline, not the ground as a frame with a hole.
        const GridOutlines grid = fitTrace(tracePicture(image), {});
        EXPECT_EQ(grid.outlines.size(), 1u);
        EXPECT_TRUE(grid.strokes.empty());
    }
}

TEST(FigureGround, TheNoiseOfAScanDoesNotSplitTheGround) {
    // Paper between 236 and 250, a quarter of the border dark where the figure touches it.
    GreyImage image(200, 100);
    for (std::int32_t r = 0; r < 100; ++r)
        for (std::int32_t c = 0; c < 200; ++c) image.at(c, r) = static_cast<std::uint8_t>(236 + (c * 7 + r * 3) % 15);
    for (std::int32_t r = 0; r < 100; ++r)
        for (std::int32_t c = 0; c < 40; ++c) image.at(c, r) = 30;
    const std::uint8_t ground = borderGround(image);
    EXPECT_GE(ground, 236);
    EXPECT_LE(ground, 250);
    const FigureRule rule = figureRuleOf(image, {});
    for (int g = 236; g <= 250; ++g) EXPECT_FALSE(rule.isFigure(static_cast<std::uint8_t>(g))) << g;
    EXPECT_TRUE(rule.isFigure(30));
}

TEST(FigureGround, TheChoiceAndTheThresholdSayWhereTheGroundIsAndWhereTheFigureBegins) {
    // White letters on black, with a mid-grey smudge of 100.
    GreyImage image = ellipseOn(100, 100, 0, 255, 50, 50, 30, 30);
    image.at(5, 5) = 100;
    struct Case {
        FigureAsk ask;
        std::uint8_t ground, threshold;
    };
    const Case cases[] = {
        // Black ground from the border; Otsu's tie between every split from 1 to 255 starts the figure
        // farthest from the ground, so that the smudge stays ground.
        {{FigureChoice::Auto}, 0, 255},
        {{FigureChoice::Auto, 90}, 0, 90},      // the smudge is figure at 90
        {{FigureChoice::Dark}, 255, 100},       // on white paper the black is the figure, the smudge with it
        {{FigureChoice::Dark, 100}, 255, 100},  // the old meaning: grey 100 or darker
        {{FigureChoice::Light, 200}, 0, 200},   // grey 200 or lighter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.ask.choice)) + " at " +
                     (c.ask.threshold ? std::to_string(*c.ask.threshold) : "Otsu"));
        const FigureRule rule = figureRuleOf(image, c.ask);
        EXPECT_EQ(rule.ground, c.ground);
        EXPECT_EQ(rule.threshold(), c.threshold);
    }
    EXPECT_TRUE(figureRuleOf(image, {FigureChoice::Auto, 90}).isFigure(100));
    EXPECT_FALSE(figureRuleOf(image, {FigureChoice::Auto, 110}).isFigure(100));
    EXPECT_TRUE(figureRuleOf(image, {FigureChoice::Dark, 100}).isFigure(100));
    EXPECT_FALSE(figureRuleOf(image, {FigureChoice::Dark, 100}).isFigure(101));
    // A picture of one grey is all ground.
    EXPECT_FALSE(figureBoxOf(GreyImage(20, 20, 0), figureRuleOf(GreyImage(20, 20, 0), {})));
    EXPECT_FALSE(figureBoxOf(GreyImage(20, 20, 130), figureRuleOf(GreyImage(20, 20, 130), {})));
}

TEST(FigureWidth, TheListIsAsWideAsTheFigureAndCentredWhateverTheMargins) {
    struct Case {
        const char* name;
        double cx, cy, r; // of a disc on a 1200 x 800 page, in pixels
    };
    const Case cases[] = {
        {"in the top-left corner", 130, 110, 100},
        {"in the bottom-right corner", 1080, 690, 100},
        {"in the middle, small", 600, 400, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GreyImage page = ellipseOn(1200, 800, 255, 0, c.cx, c.cy, c.r, c.r);
        const PictureTrace trace = tracePicture(page);
        const GridOutlines grid = fitTrace(trace, {60, 20, GridStep::Whole});
        ASSERT_EQ(grid.outlines.size(), 1u);
        std::int64_t left = 1000, right = -1000, bottom = 1000, top = -1000;
        for (const GridNode node : grid.outlines.front()) {
            left = std::min(left, node.x);
            right = std::max(right, node.x);
            bottom = std::min(bottom, node.y);
            top = std::max(top, node.y);
        }
        // 20 units across, the disc's centre at the origin: from -10 to 10 each way.
        EXPECT_EQ(left, -10);
        EXPECT_EQ(right, 10);
        EXPECT_EQ(bottom, -10);
        EXPECT_EQ(top, 10);
    }
}

TEST(GreyOfColour, RedGreenAndBlueWeighElevenSixteenAndFiveAndTransparencyIsWhite) {
    struct Case {
        std::uint8_t r, g, b, alpha, grey;
    };
    const Case cases[] = {
        {0, 0, 0, 255, 0},        {255, 255, 255, 255, 255}, {255, 0, 0, 255, 87},   {0, 255, 0, 255, 127},
        {0, 0, 255, 255, 39},     {48, 160, 48, 255, 104},   {0, 0, 0, 0, 255},      {0, 0, 0, 128, 127},
        {200, 100, 50, 255, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                     std::to_string(c.alpha));
        EXPECT_EQ(greyOfColour(c.r, c.g, c.b, c.alpha), c.grey);
    }
}

} // namespace
} // namespace skribel
