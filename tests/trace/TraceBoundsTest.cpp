// Pictures of any size trace at the resolution the grid can use: a scanned page is reduced before
// potrace, noise and checkerboards finer than the grid become the shapes the grid can draw, and a
// figure taller than the grid can hold is known before it is traced.

#include "trace/TracedList.h"

#include <gtest/gtest.h>

#include <string>

namespace skribel {
namespace {

TEST(TraceBounds, APictureIsReducedToAFewCellsAStepAndNeverToMoreCellsThanTheGridUses) {
    struct Case {
        PixelBox box;
        GridFit fit;
        std::int32_t block;
    };
    const Case cases[] = {
        {{0, 0, 300, 300}, {60, 20, GridStep::Whole}, 1},      // fewer pixels than 8 a step: as it is
        {{0, 0, 4961, 7016}, {60, 20, GridStep::Whole}, 31},   // an A4 page at 600 dpi: 8 cells a unit
        {{0, 0, 4961, 7016}, {60, 20, GridStep::Half}, 15},    // 8 cells a half
        {{0, 0, 8000, 8000}, {60, 1000, GridStep::Half}, 4},   // 2000 steps across: 2048 x 2048 cells at most
        {{10, 10, 2, 100000}, {60, 2, GridStep::Whole}, 1},    // 200,000 cells, and refused for its height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box.width) + "x" + std::to_string(c.box.height) + " at " +
                     std::to_string(c.fit.width));
        const std::int32_t block = traceBlockFor(c.box, c.fit);
        EXPECT_EQ(block, c.block);
        const std::int64_t cells = std::int64_t{(c.box.width + block - 1) / block} * ((c.box.height + block - 1) / block);
        EXPECT_LE(cells, std::int64_t{1} << 22);
    }
}

TEST(TraceBounds, DetailFinerThanTheGridTracesAsTheShapesTheGridCanDraw) {
    // A checkerboard of single pixels and a noise picture, 2048 pixels square, traced as wide as the
    // grid allows: their cells would be two million outlines; reduced until a million edges at most
    // part figure and ground, they are a few thousand.
    GreyImage checkerboard(2048, 2048);
    GreyImage noise(2048, 2048);
    std::uint32_t state = 12345;
    for (std::int32_t r = 0; r < 2048; ++r) {
        for (std::int32_t c = 0; c < 2048; ++c) {
            checkerboard.at(c, r) = (r + c) % 2 == 0 ? 0 : 255;
            state = state * 1664525u + 1013904223u;
            noise.at(c, r) = static_cast<std::uint8_t>(state >> 24);
        }
    }
    // A white border, so that the ground is white.
    for (GreyImage* image : {&checkerboard, &noise}) {
        for (std::int32_t i = 0; i < 2048; ++i) {
            image->at(i, 0) = image->at(i, 2047) = image->at(0, i) = image->at(2047, i) = 255;
        }
    }
    for (const GreyImage* image : {&checkerboard, &noise}) {
        SCOPED_TRACE(image == &checkerboard ? "checkerboard" : "noise");
        const GridFit fit{1000, 1000, GridStep::Half};
        const PictureTrace trace = tracePicture(*image, {}, fit);
        EXPECT_GT(trace.block, 1);
        EXPECT_LE(trace.outlines.size() + trace.strokes.size(), (1u << 20) / 64);
        const GridOutlines grid = fitTrace(trace, fit);
        EXPECT_FALSE(grid.empty());
        EXPECT_LE(grid.pointCount(), 1000u);
    }
}

TEST(TraceBounds, TheWidestWidthKeepsTheFigureWithinTheTallestHeight) {
    struct Case {
        std::int32_t width, height, widest;
    };
    const Case cases[] = {
        {100, 100, 1000}, {100, 200, 500}, {1000, 10, 1000}, {3, 7000, 0}, {2, 100000, 0}, {2, 1000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(widestWidthFor(c.width, c.height), c.widest);
    }
}

} // namespace
} // namespace skribel
