#include "plot/RasterCanvas.h"

#include "tests/plot/CanvasTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace skribel {
namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr std::int32_t kMin = INT32_MIN;
constexpr std::int32_t kMax = INT32_MAX;

struct Stroke {
    std::int32_t x0, y0, x1, y1;
};

// The stroke rule of RasterCanvas.h as a membership test: pixel (x, y) is painted when it is step
// i in [0, |major|) of the major axis and its minor offset is the one nearest the ideal line, a tie
// going toward the end: -|major| < 2 (offset |major| - i |minor|) <= |major|.
bool onStroke(const Stroke& s, std::int64_t x, std::int64_t y) {
    const std::int64_t dx = std::int64_t{s.x1} - s.x0;
    const std::int64_t dy = std::int64_t{s.y1} - s.y0;
    if (dx == 0 && dy == 0) return false;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t majorDelta = xMajor ? dx : dy;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t step = ((xMajor ? x - s.x0 : y - s.y0)) * (majorDelta < 0 ? -1 : 1);
    const std::int64_t offset = ((xMajor ? y - s.y0 : x - s.x0)) * (minorDelta < 0 ? -1 : 1);
    const std::int64_t major = std::abs(majorDelta);
    if (step < 0 || step >= major || offset < 0) return false;
    const Int128 twiceError = 2 * (Int128{offset} * major - Int128{step} * std::abs(minorDelta));
    return -major < twiceError && twiceError <= major;
}

void draw(RasterCanvas& canvas, const Stroke& s) {
    canvas.moveTo(s.x0, s.y0);
    canvas.lineTo(s.x1, s.y1);
}

std::string describe(const Stroke& s) {
    return "stroke " + std::to_string(s.x0) + "," + std::to_string(s.y0) + " -> " + std::to_string(s.x1) + "," +
           std::to_string(s.y1);
}

// Every pixel of the raster is red exactly where the rule puts the stroke, and white elsewhere.
void expectRuleHolds(const PixelBuffer& raster, const Stroke& s) {
    for (std::int32_t y = 0; y < raster.height; ++y)
        for (std::int32_t x = 0; x < raster.width; ++x)
            if ((raster.at(x, y) == red) != onStroke(s, x, y)) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << (onStroke(s, x, y) ? "missing" : "extra");
                return;
            }
}

TEST(RasterStroke, PaintsItsStartPixelButNotItsEndInEveryDirection) {
    // Eight directions from the centre of a 21 x 21 raster, each 8 steps long on its major axis, and
    // the shallow and steep ones between: |major| pixels, the start one painted, the end one not.
    const Stroke strokes[] = {
        {10, 10, 18, 10}, {10, 10, 2, 10}, {10, 10, 10, 18}, {10, 10, 10, 2},  {10, 10, 18, 18},
        {10, 10, 2, 2},   {10, 10, 18, 2}, {10, 10, 2, 18},  {10, 10, 18, 13}, {10, 10, 3, 2},
        {10, 10, 13, 18}, {10, 10, 6, 1},  {10, 10, 11, 10}, {10, 10, 10, 9},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(describe(s));
        PixelBuffer raster(21, 21);
        raster.canvas.setPenColor(red);
        draw(raster.canvas, s);
        EXPECT_EQ(raster.at(s.x0, s.y0), red);
        EXPECT_EQ(raster.at(s.x1, s.y1), white);
        EXPECT_EQ(countOf(raster, red), std::max(std::abs(s.x1 - s.x0), std::abs(s.y1 - s.y0)));
        expectRuleHolds(raster, s);
    }
}

TEST(RasterStroke, CoincidingEndsPaintNothingAndThePenFollowsLineTo) {
    PixelBuffer raster(8, 8);
    raster.canvas.setPenColor(red);
    raster.canvas.moveTo(3, 3);
    raster.canvas.lineTo(3, 3);
    EXPECT_EQ(countOf(raster, red), 0);
    // The next stroke starts where the last one ended: (3, 3), then (6, 3), then down to (6, 6).
    raster.canvas.lineTo(6, 3);
    raster.canvas.lineTo(6, 6);
    EXPECT_EQ(countOf(raster, red), 6);
    EXPECT_EQ(raster.at(6, 3), red);
    EXPECT_EQ(raster.at(6, 6), white);
}

TEST(RasterStroke, ClippedStrokePaintsWhatTheUnclippedOnePaintsInsideTheClip) {
    // Strokes whose ends lie far outside a small clip rectangle, drawn once into the whole buffer and
    // once clipped: inside the clip the two agree pixel for pixel, outside it the clipped one paints
    // nothing. Axis-parallel lines, diagonals through and beside the clip, lines that graze its
    // corners, and random lines through points in and around it.
    constexpr std::int32_t size = 384;
    const PixelRect clip{150, 160, 240, 230};
    std::vector<Stroke> strokes = {
        {0, 200, 383, 200}, {383, 200, 0, 200},   {190, 0, 190, 383},   {190, 383, 190, 0},   {0, 0, 383, 383},
        {383, 383, 0, 0},   {0, 383, 383, 0},     {383, 0, 0, 383},     {0, 20, 360, 380},    {360, 380, 0, 20},
        {0, 379, 379, 0},   {379, 0, 0, 379},     {0, 159, 383, 159},   {0, 230, 383, 230},   {149, 0, 149, 383},
        {240, 0, 240, 383}, {100, 250, 250, 150}, {250, 150, 100, 250}, {160, 170, 380, 383}, {380, 383, 160, 170},
        {0, 0, 383, 1},     {0, 0, 1, 383},       {383, 230, 0, 229},   {200, 200, 200, 201},
    };
    std::mt19937 random(20240511);
    std::uniform_int_distribution<std::int32_t> edge(0, size - 1);
    std::uniform_int_distribution<std::int32_t> nearX(clip.left - 30, clip.right + 30);
    std::uniform_int_distribution<std::int32_t> nearY(clip.top - 30, clip.bottom + 30);
    for (int n = 0; n < 120; ++n) {
        // From a point on the border through a point near the clip, on to the opposite border.
        const std::int32_t x0 = n % 2 ? 0 : edge(random);
        const std::int32_t y0 = n % 2 ? edge(random) : 0;
        const std::int32_t px = nearX(random);
        const std::int32_t py = nearY(random);
        const std::int32_t x1 = std::clamp(2 * px - x0, 0, size - 1);
        const std::int32_t y1 = std::clamp(2 * py - y0, 0, size - 1);
        strokes.push_back(n % 3 ? Stroke{x0, y0, x1, y1} : Stroke{x1, y1, x0, y0});
    }

    PixelBuffer whole(size, size);
    PixelBuffer clipped(size, size);
    clipped.canvas.setClipRect(clip);
    whole.canvas.setPenColor(red);
    clipped.canvas.setPenColor(red);
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(describe(s));
        std::fill(whole.pixels.begin(), whole.pixels.end(), pixelValue(white));
        std::fill(clipped.pixels.begin(), clipped.pixels.end(), pixelValue(white));
        draw(whole.canvas, s);
        draw(clipped.canvas, s);
        int differences = 0;
        for (std::int32_t y = 0; y < size; ++y)
            for (std::int32_t x = 0; x < size; ++x) {
                const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                differences += clipped.value(x, y) != (inClip ? whole.value(x, y) : pixelValue(white));
            }
        EXPECT_EQ(differences, 0);
    }
}

TEST(RasterStroke, StrokesBetweenFarOffEndsFollowTheRuleInsideTheView) {
    // Ends at the limits of the 32-bit range; only the 64 x 48 view is painted, at the cost of its
    // pixels, and exactly as the rule of the header says.
    const Stroke strokes[] = {
        {kMin, kMin, kMax, kMax}, // the main diagonal, through (0, 0)
        {kMax, kMax, kMin, kMin},
        {kMax, 40 - kMax, 40 - kMax, kMax}, // the anti-diagonal x + y = 40
        {40 - kMax, kMax, kMax, 40 - kMax},
        {kMin, 5, kMax, 40}, // shallow, rising 35 rows over 2^32 columns
        {kMax, 40, kMin, 5},
        {7, kMin, 30, kMax}, // steep
        {30, kMax, 7, kMin},
        {kMin, 20, kMax, 20}, // horizontal and vertical across the whole range
        {33, kMax, 33, kMin},
        {kMin, kMin + 3, kMax, kMax - 5}, // almost diagonal: the error term matters
        {-1000000007, 17, 1000000009, 30},
        {0, 0, kMax, kMax / 3},
        {63, 47, kMin, kMin / 2 + 11},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(describe(s));
        PixelBuffer raster(64, 48);
        raster.canvas.setPenColor(red);
        draw(raster.canvas, s);
        expectRuleHolds(raster, s);
    }
    // The main diagonal shows as the 48 pixels (i, i).
    PixelBuffer raster(64, 48);
    raster.canvas.setPenColor(red);
    draw(raster.canvas, strokes[0]);
    EXPECT_EQ(countOf(raster, red), 48);
    EXPECT_EQ(raster.at(47, 47), red);
}

// The ellipse rule of the header: the pixel's centre, doubled and taken from the box's centre as
// (u, v), lies inside when u^2 h^2 <= w^2 (h^2 - v^2).
bool insideEllipse(std::int64_t left, std::int64_t top, std::int64_t w, std::int64_t h, std::int64_t x,
                   std::int64_t y) {
    if (x < left || x >= left + w || y < top || y >= top + h) return false;
    const UInt128 u = static_cast<UInt128>(std::abs(2 * (x - left) + 1 - w));
    const UInt128 v = static_cast<UInt128>(std::abs(2 * (y - top) + 1 - h));
    const UInt128 uw = static_cast<UInt128>(w);
    const UInt128 uh = static_cast<UInt128>(h);
    return u * u * uh * uh <= uw * uw * (uh * uh - v * v);
}

// The raster shows the ellipse of the box [left, left + w) x [top, top + h): inside pixels with a
// 4-neighbour outside are red, the other inside pixels white, and everything else stays silver.
void expectEllipse(const PixelBuffer& raster, std::int64_t left, std::int64_t top, std::int64_t w, std::int64_t h) {
    auto inside = [&](std::int64_t x, std::int64_t y) { return insideEllipse(left, top, w, h, x, y); };
    for (std::int32_t y = 0; y < raster.height; ++y)
        for (std::int32_t x = 0; x < raster.width; ++x) {
            Rgb expected = silver;
            if (inside(x, y))
                expected = inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1) ? white : red;
            if (raster.at(x, y) != expected) {
                ADD_FAILURE() << "pixel " << x << "," << y;
                return;
            }
        }
}

TEST(RasterEllipse, SmallBoxesPaintTheirInscribedShapeWithinTheBox) {
    // The smallest boxes, pixel by pixel (r = red outline, w = white inside, . = untouched):
    // 1 x 1 is one outline pixel, 2 x 2 four, 3 x 3 a full square with a white centre, and 5 x 5
    // loses its four corners.
    struct Case {
        std::int32_t size;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {1, {"r"}},
        {2, {"rr", "rr"}},
        {3, {"rrr", "rwr", "rrr"}},
        {5, {".rrr.", "rwwwr", "rwwwr", "rwwwr", ".rrr."}},
        {6, {".rrrr.", "rwwwwr", "rwwwwr", "rwwwwr", "rwwwwr", ".rrrr."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("box of " + std::to_string(c.size));
        PixelBuffer raster(c.size + 2, c.size + 2, pixelValue(silver));
        raster.canvas.setPenColor(red);
        raster.canvas.setBrushColor(white);
        raster.canvas.ellipse(1, 1, 1 + c.size, 1 + c.size);
        for (std::int32_t y = 0; y < raster.height; ++y) {
            std::string row;
            for (std::int32_t x = 0; x < raster.width; ++x)
                row += raster.at(x, y) == red ? 'r' : raster.at(x, y) == white ? 'w' : '.';
            const bool inBox = y >= 1 && y <= c.size;
            EXPECT_EQ(row, inBox ? "." + c.rows[static_cast<std::size_t>(y - 1)] + "." : std::string(c.size + 2, '.'));
        }
    }
}

TEST(RasterEllipse, OrdersItsCornersAndPaintsNothingForAnEmptyBox) {
    // A circle of radius 7 around (12, 12) given with its corners in all four orders, as a negative
    // radius gives them: the same pixels every time. Boxes of zero width or height paint nothing.
    const std::int32_t boxes[][4] = {{5, 5, 19, 19}, {19, 19, 5, 5}, {19, 5, 5, 19}, {5, 19, 19, 5}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(std::to_string(box[0]) + "," + std::to_string(box[1]));
        PixelBuffer raster(25, 25, pixelValue(silver));
        raster.canvas.setPenColor(red);
        raster.canvas.setBrushColor(white);
        raster.canvas.ellipse(box[0], box[1], box[2], box[3]);
        expectEllipse(raster, 5, 5, 14, 14);
    }
    PixelBuffer raster(25, 25, pixelValue(silver));
    raster.canvas.setPenColor(red);
    raster.canvas.ellipse(12, 12, 12, 12);
    raster.canvas.ellipse(3, 4, 3, 20);
    raster.canvas.ellipse(3, 4, 20, 4);
    EXPECT_EQ(countOf(raster, silver), 25 * 25);
}

TEST(RasterEllipse, CirclesTouchEveryEdgeOfTheirBoxAndFollowTheRule) {
    // Circles of every size from 1 to 40, and a few ellipses: each touches the four edges of its box
    // in the middle, stays within it, and is outlined and filled as the rule says.
    for (std::int32_t w = 1; w <= 40; ++w) {
        for (std::int32_t h : {w, w + 1, 2 * w + 3}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            PixelBuffer raster(w + 4, h + 4, pixelValue(silver));
            raster.canvas.setPenColor(red);
            raster.canvas.setBrushColor(white);
            raster.canvas.ellipse(2, 2, 2 + w, 2 + h);
            expectEllipse(raster, 2, 2, w, h);
            EXPECT_EQ(raster.at(2 + w / 2, 2), red);
            EXPECT_EQ(raster.at(2 + w / 2, 1 + h), red);
            EXPECT_EQ(raster.at(2, 2 + h / 2), red);
            EXPECT_EQ(raster.at(1 + w, 2 + h / 2), red);
        }
    }
}

TEST(RasterEllipse, BoxesOfARepeatedSizeFollowTheRuleWhereverTheyLie) {
    // One canvas keeps the rows of each box size it has drawn: boxes of one width and several
    // heights, each size again at another place and cut by the buffer's edges, then so many tall boxes
    // that the kept rows are given up, and a size from before them once more.
    struct Box {
        std::int32_t left, top, w, h;
    };
    std::vector<Box> boxes;
    for (std::int32_t w = 1; w <= 30; ++w)
        for (std::int32_t h : {w, w + 1, 2 * w + 3}) boxes.insert(boxes.end(), {{3, 4, w, h}, {40 - w, -h / 2, w, h}});
    for (std::int32_t i = 0; i < 70; ++i) boxes.push_back({-900 + 40, -1000 + 30 + i % 7, 900 + i, 1000 + i});
    boxes.push_back({-5, 50, 23, 49});
    boxes.push_back({10, 10, 2000, 30}); // wider than any kept table
    PixelBuffer raster(60, 64);
    raster.canvas.setPenColor(red);
    for (const Box& box : boxes) {
        SCOPED_TRACE(std::to_string(box.w) + " x " + std::to_string(box.h) + " at " + std::to_string(box.left) + "," +
                     std::to_string(box.top));
        raster.canvas.setBrushColor(silver);
        raster.canvas.fillRect({0, 0, 60, 64});
        raster.canvas.setBrushColor(white);
        raster.canvas.ellipse(box.left, box.top, box.left + box.w, box.top + box.h);
        expectEllipse(raster, box.left, box.top, box.w, box.h);
    }
}

TEST(RasterEllipse, HugeCirclesAreClippedToTheViewAndFollowTheRule) {
    // Radius 10^9: one whose outline crosses the 64 x 48 view, one whose white inside covers it, and
    // the widest box there is; each costs what the view costs.
    struct Case {
        std::int32_t x1, y1, x2, y2;
    };
    const Case cases[] = {
        {-2000000000 + 30, -1000000000 + 20, 30, 1000000000 + 20}, // right edge through (29, 20)
        {-1000000000, -1000000000, 1000000000, 1000000000},        // the view lies deep inside
        {kMin, kMin, kMax, kMax},
        {kMin + 40, 3, kMax, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1));
        PixelBuffer raster(64, 48, pixelValue(silver));
        raster.canvas.setPenColor(red);
        raster.canvas.setBrushColor(white);
        raster.canvas.ellipse(c.x1, c.y1, c.x2, c.y2);
        expectEllipse(raster, c.x1, c.y1, std::int64_t{c.x2} - c.x1, std::int64_t{c.y2} - c.y1);
    }
}

TEST(RasterEllipse, ClippedCirclePaintsWhatTheUnclippedOnePaintsInsideTheClip) {
    PixelBuffer whole(120, 120, pixelValue(silver));
    PixelBuffer clipped(120, 120, pixelValue(silver));
    clipped.canvas.setClipRect({30, 45, 70, 61});
    for (RasterCanvas* canvas : {&whole.canvas, &clipped.canvas}) {
        canvas->setPenColor(red);
        canvas->setBrushColor(white);
        canvas->ellipse(10, 10, 101, 97);
    }
    for (std::int32_t y = 0; y < 120; ++y)
        for (std::int32_t x = 0; x < 120; ++x) {
            const bool inClip = x >= 30 && x < 70 && y >= 45 && y < 61;
            ASSERT_EQ(clipped.at(x, y), inClip ? whole.at(x, y) : silver) << x << "," << y;
        }
}

TEST(RasterEllipse, NeitherUsesNorMovesThePen) {
    PixelBuffer raster(30, 30);
    raster.canvas.setPenColor(red);
    raster.canvas.moveTo(2, 25);
    raster.canvas.ellipse(10, 10, 20, 20);
    raster.canvas.lineTo(6, 25);
    // The segment runs from (2, 25), where the pen was before the ellipse.
    EXPECT_EQ(raster.at(2, 25), red);
    EXPECT_EQ(raster.at(5, 25), red);
    EXPECT_EQ(raster.at(6, 25), white);
}

TEST(RasterFill, FillsTheHalfOpenRectangleCutToTheClip) {
    // A buffer of 10 x 6 pixels in rows of 12, whose last two pixels per row are no part of it.
    std::vector<std::uint32_t> pixels(12 * 6, 0x12345678u);
    RasterCanvas canvas(pixels.data(), 10, 6, 12);
    canvas.setBrushColor(red);
    canvas.fillRect({-5, 1, 3, 3});  // columns 0..2 of rows 1 and 2
    canvas.fillRect({8, 4, 40, 40}); // columns 8 and 9 of rows 4 and 5
    canvas.fillRect({6, 0, 4, 6});   // right < left: nothing
    canvas.setClipRect({5, 0, 7, 6});
    canvas.fillRect({0, 0, 10, 1}); // only columns 5 and 6 of row 0
    const std::vector<std::string> expected = {".....rr.....", "rrr.........", "rrr.........",
                                               "............", "........rr..", "........rr.."};
    for (std::int32_t y = 0; y < 6; ++y) {
        std::string row;
        for (std::int32_t x = 0; x < 12; ++x)
            row += pixels[static_cast<std::size_t>(y * 12 + x)] == pixelValue(red) ? 'r' : '.';
        EXPECT_EQ(row, expected[static_cast<std::size_t>(y)]) << "row " << y;
    }
}

TEST(RasterClip, IsIntersectedWithTheBufferAndMayBeEmpty) {
    PixelBuffer raster(20, 10);
    EXPECT_EQ(raster.canvas.clipRect(), (PixelRect{0, 0, 20, 10}));
    raster.canvas.setClipRect({-4, 3, 50, 8});
    EXPECT_EQ(raster.canvas.clipRect(), (PixelRect{0, 3, 20, 8}));
    raster.canvas.setClipRect({30, 40, 50, 60});
    const PixelRect empty = raster.canvas.clipRect();
    EXPECT_TRUE(empty.left >= empty.right || empty.top >= empty.bottom);

    raster.canvas.setPenColor(red);
    raster.canvas.setBrushColor(red);
    raster.canvas.fillRect({0, 0, 20, 10});
    draw(raster.canvas, {kMin, kMin, kMax, kMax});
    raster.canvas.ellipse(-5, -5, 25, 15);
    EXPECT_EQ(countOf(raster, red), 0);
}

// The preconditions that the header states are checked, not only written down.
TEST(RasterPreconditionsDeathTest, ABadBufferOrAPixelOutsideItStopsTheProgram) {
#if GTEST_HAS_DEATH_TEST
    std::vector<std::uint32_t> pixels(4 * 2, 0);
    EXPECT_DEATH(RasterCanvas(pixels.data(), 4, 2, 3), "stride >= width");
    EXPECT_DEATH(RasterCanvas(pixels.data(), -1, 2, 4), "width >= 0");
    const RasterCanvas canvas(pixels.data(), 4, 2, 4);
    EXPECT_DEATH(canvas.colorAt(4, 0), "x < width_");
    EXPECT_DEATH(canvas.colorAt(0, -1), "y >= 0");
#else
    GTEST_SKIP() << "no death tests where no second process can be started (WebAssembly)";
#endif
}

} // namespace
} // namespace skribel
