/*
 * Checks drawing at a device ratio, where each logical pixel covers a scaled span of device
 * pixels. deviceLength rounds a logical edge to its device edge, pixelOfDevice maps a device pixel
 * back to a logical one, and penThickness gives the stroke width. Drawn pairs a ratio with a white
 * buffer of the scaled picture size, and drawInto paints the list's picture over the fixed plane
 * into it, clipped if asked. runsOf measures lines as runs of one colour along a row or column,
 * and most of the later tests judge thickness and placement by those runs.
 */
#include "plot/CoordinateList.h"
#include "plot/GridSettings.h"
#include "plot/Picture.h"
#include "plot/RasterCanvas.h"
#include "tests/plot/CanvasTesting.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace skribel {
namespace {

// Logical size of the picture; every buffer is this size passed through deviceLength, so 300 x 250
// at 1.25 and 360 x 300 at 1.5.
constexpr std::int32_t kWidth = 240;
constexpr std::int32_t kHeight = 200;

// Strokes of every slope, a tie-breaking diagonal, a pen lift, circles large and small and a point
// circle, and a stroke and a circle reaching far outside the picture.
const std::u16string kList = u"0;0\n3;1\n5;5\n-2;4\n-4;-3\n1;-5\n\n-3;2\n2;3,5\n\n1;1;2\n-3;-3;1\n4;-2;0\n"
                             u"\n-4;4\n400000;-3\n\n0;-1;8";

// Built once: the plane centred at (120, 100) with 17 pixels a unit, fitted to the 240 x 200 area.
PlaneSettings settings() {
    static const GridSettings grid{u"120", u"100", u"17", false};
    return planeSettingsForArea(grid, kWidth, kHeight);
}

// The buffer keeps the ratio so that its canvas takes logical coordinates and paints device
// pixels.
struct Drawn {
    explicit Drawn(double ratio)
        : ratio(ratio), buffer(static_cast<std::int32_t>(deviceLength(kWidth, ratio)),
                               static_cast<std::int32_t>(deviceLength(kHeight, ratio)), pixelValue(white), ratio) {}
    double ratio;
    PixelBuffer buffer;
};

// The list over the plane, within the logical clip when one is given.
void drawInto(Drawn& drawn, const std::u16string& list, const PixelRect* clip = nullptr) {
    // kList writes a decimal as "3,5", so the list must be parsed while the comma is the
    // separator; the scope puts the old separator back when drawInto returns.
    const DecimalSeparatorScope comma(u',');
    // The clip is given in logical pixels; the canvas turns it into device edges, as the last test
    // checks.
    if (clip != nullptr) drawn.buffer.canvas.setClipRect(*clip);
    drawPicture(settings(), CoordinateList(list), drawn.buffer.canvas);
}

// At a whole ratio n each logical pixel is an exact n x n block; the other ratios split pixels
// unevenly.
const double kWholeRatios[] = {2, 3};
const double kOtherRatios[] = {1.25, 1.5, 2.5};

// Halves round toward plus infinity, not away from zero, so -4.5 gives -4. penThickness rounds the
// ratio the same way: 1.5 gives 2 and 2.5 gives 3.
TEST(DeviceRatio, SizesAndEdgesScaleByTheRatioRoundedHalfUp) {
    EXPECT_EQ(deviceLength(791, 1), 791);
    EXPECT_EQ(deviceLength(791, 1.5), 1187); // 1186.5
    EXPECT_EQ(deviceLength(765, 1.25), 956); // 956.25
    EXPECT_EQ(deviceLength(-3, 1.5), -4);    // -4.5 goes up
    EXPECT_EQ(deviceLength(791, 3), 2373);
    EXPECT_EQ(penThickness(1), 1);
    EXPECT_EQ(penThickness(1.25), 1);
    EXPECT_EQ(penThickness(1.5), 2);
    EXPECT_EQ(penThickness(2.5), 3);
    EXPECT_EQ(penThickness(3), 3);
}

// A device pixel d belongs to x when deviceLength(x) <= d < deviceLength(x + 1). At 1.5, pixel 510
// starts at 765 and 511 at 767 (766.5 up), so 766 is in 510.
TEST(DeviceRatio, EveryDevicePixelBelongsToThePixelWhoseEdgesHoldIt) {
    EXPECT_EQ(pixelOfDevice(6, 1.25), 5);    // 4.8 floored would say 4: 5 starts at 6.25 rounded
    EXPECT_EQ(pixelOfDevice(766, 1.5), 510); // 510.67 rounded would say 511
    EXPECT_EQ(pixelOfDevice(-4, 1.5), -3);
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(ratio);
        for (std::int64_t x = -40; x < 1300; ++x)
            for (std::int64_t device = deviceLength(x, ratio); device < deviceLength(x + 1, ratio); ++device)
                ASSERT_EQ(pixelOfDevice(device, ratio), x) << "device " << device;
    }
}

// Device pixel (x, y) must hold exactly the raw value of logical pixel (x / n, y / n).
TEST(DeviceRatio, AtAWholeRatioEveryPixelIsABlockOfTheRatioOnePicture) {
    Drawn one(1);
    drawInto(one, kList);
    for (const double ratio : kWholeRatios) {
        SCOPED_TRACE(ratio);
        Drawn scaled(ratio);
        drawInto(scaled, kList);
        const auto n = static_cast<std::int32_t>(ratio);
        std::int64_t differing = 0;
        for (std::int32_t y = 0; y < scaled.buffer.height; ++y)
            for (std::int32_t x = 0; x < scaled.buffer.width; ++x)
                differing += scaled.buffer.value(x, y) != one.buffer.value(x / n, y / n);
        EXPECT_EQ(differing, 0);
    }
}

// Clip 37..150 across becomes device 56..225 at 1.5 (55.5 and 225 rounded half up).
TEST(DeviceRatio, APartialRepaintPaintsWhatTheWholeDrawingPaintsInsideItsScaledClip) {
    const PixelRect clip{37, 21, 150, 133};
    for (const double ratio : {1.25, 1.5, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(ratio);
        Drawn whole(ratio);
        drawInto(whole, kList);
        Drawn part(ratio);
        // Filled with a colour nothing draws, so any pixel painted outside the scaled clip is
        // counted wrong.
        part.buffer.pixels.assign(part.buffer.pixels.size(), pixelValue(Rgb{1, 2, 3}));
        drawInto(part, kList, &clip);
        std::int64_t wrong = 0;
        for (std::int32_t y = 0; y < whole.buffer.height; ++y)
            for (std::int32_t x = 0; x < whole.buffer.width; ++x) {
                const bool inside = x >= deviceLength(clip.left, ratio) && x < deviceLength(clip.right, ratio) &&
                                    y >= deviceLength(clip.top, ratio) && y < deviceLength(clip.bottom, ratio);
                const Rgb expected = inside ? whole.buffer.at(x, y) : Rgb{1, 2, 3};
                wrong += part.buffer.at(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// No blended shades at fractional ratios: every pixel is one of the four colours, and red, which
// the plane alone never paints, must appear.
TEST(DeviceRatio, EveryRatioPaintsOnlyTheFourColours) {
    for (const double ratio : {1.25, 1.5, 2.5}) {
        SCOPED_TRACE(ratio);
        Drawn drawn(ratio);
        drawInto(drawn, kList);
        const std::int64_t four = countOf(drawn.buffer, white) + countOf(drawn.buffer, silver) +
                                  countOf(drawn.buffer, black) + countOf(drawn.buffer, red);
        EXPECT_EQ(four, static_cast<std::int64_t>(drawn.buffer.pixels.size()));
        EXPECT_GT(countOf(drawn.buffer, red), 0);
    }
}

// The runs of `color` along one row (or column) of the picture: their starts and lengths.
struct ColourRun {
    std::int32_t start, length;
};
// A lit pixel extends the last run only when that run ends exactly at i; a gap starts a new run,
// so lit pixels 4, 5 and 7 give {4, 2} and {7, 1}.
std::vector<ColourRun> runsOf(const PixelBuffer& buffer, Rgb color, bool alongRow, std::int32_t at) {
    std::vector<ColourRun> runs;
    const std::int32_t n = alongRow ? buffer.width : buffer.height;
    for (std::int32_t i = 0; i < n; ++i) {
        const bool on = (alongRow ? buffer.at(i, at) : buffer.at(at, i)) == color;
        if (!on) continue;
        if (!runs.empty() && runs.back().start + runs.back().length == i) {
            ++runs.back().length;
        } else {
            runs.push_back({i, 1});
        }
    }
    return runs;
}

// Every silver run must be penThickness wide, centred within half a device pixel of its line's
// scaled centre.
TEST(DeviceRatio, GridLinesAreAllOneThicknessEachWithinHalfADevicePixelOfItsScaledPlace) {
    // The plane alone: origin (120, 100), 17 pixels a unit. A row and a column through the middle
    // of grid cells, away from the ticks and the axes, cross only grid lines.
    for (const double ratio : kOtherRatios) {
        SCOPED_TRACE(ratio);
        Drawn drawn(ratio);
        drawInto(drawn, u"");
        const std::int32_t t = penThickness(ratio);
        for (const bool alongRow : {true, false}) {
            SCOPED_TRACE(alongRow ? "along a row" : "along a column");
            const std::int32_t origin = alongRow ? 120 : 100;
            // Logical 142 lies 8 past a grid line and crosses no tick or axis.
            const auto across = static_cast<std::int32_t>(deviceLength(100 + 17 * 2 + 8, ratio));
            const std::vector<ColourRun> runs = runsOf(drawn.buffer, silver, alongRow, across);
            // At least ten grid lines cross the picture, so an empty or nearly empty scan cannot
            // pass.
            ASSERT_GE(runs.size(), 10u);
            for (const ColourRun& run : runs) {
                EXPECT_EQ(run.length, t) << "at " << run.start;
                // The logical line nearest the run: its centre scaled is the run's place.
                const double centre = run.start + run.length / 2.0;
                // The run's centre is taken back to logical pixels and snapped to the nearest grid
                // line origin + 17k; that line's centre, (logical + 0.5) * ratio, is where the run
                // should sit.
                const double logical = std::round((centre / ratio - 0.5 - origin) / 17.0) * 17.0 + origin;
                EXPECT_LE(std::abs(centre - (logical + 0.5) * ratio), 0.5) << "at " << run.start;
                // Where penStart says it starts, for what else draws on the grid lines.
                EXPECT_EQ(run.start, penStart(static_cast<std::int64_t>(logical), ratio));
            }
        }
    }
}

// Each stroke is drawn alone in red and checked against the ideal scaled line through the centres
// of its end pixels.
TEST(DeviceRatio, SlopingStrokesAreUnbrokenOneThicknessAndFollowTheirScaledLine) {
    struct Case {
        std::int32_t x0, y0, x1, y1;
    };
    const Case cases[] = {
        {10, 20, 200, 90}, {15, 150, 200, 30}, {30, 10, 60, 190}, {200, 180, 20, 20}, {5, 5, 195, 195}};
    for (const double ratio : kOtherRatios) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(ratio) + ": " + std::to_string(c.x0) + "," + std::to_string(c.y0) + " -> " +
                         std::to_string(c.x1) + "," + std::to_string(c.y1));
            Drawn drawn(ratio);
            RasterCanvas& canvas = drawn.buffer.canvas;
            canvas.setPenColor(red);
            canvas.moveTo(c.x0, c.y0);
            canvas.lineTo(c.x1, c.y1);
            const std::int32_t t = penThickness(ratio);
            // The stroke is scanned across its longer extent: for an x-major stroke each column
            // must hold one red run of the pen's thickness.
            const bool xMajor = std::abs(c.x1 - c.x0) >= std::abs(c.y1 - c.y0);
            const double steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
            // The ideal line through the centres of the ends, scaled.
            const double ax = (c.x0 + 0.5) * ratio, ay = (c.y0 + 0.5) * ratio;
            const double bx = (c.x1 + 0.5) * ratio, by = (c.y1 + 0.5) * ratio;
            const std::int32_t n = xMajor ? drawn.buffer.width : drawn.buffer.height;
            std::int32_t painted = 0;
            for (std::int32_t i = 0; i < n; ++i) {
                // For an x-major stroke this reads column i; for a y-major one, row i.
                const std::vector<ColourRun> runs = runsOf(drawn.buffer, red, !xMajor, i);
                if (runs.empty()) continue;
                ++painted;
                ASSERT_EQ(runs.size(), 1u) << "at " << i;
                EXPECT_EQ(runs[0].length, t) << "at " << i;
                const double along = i + 0.5;
                const double ideal =
                    xMajor ? ay + (by - ay) * (along - ax) / (bx - ax) : ax + (bx - ax) * (along - ay) / (by - ay);
                const double centre = runs[0].start + runs[0].length / 2.0;
                EXPECT_LE(std::abs(centre - ideal), 0.5) << "at " << i;
            }
            // Unbroken along its length, which is its scaled length.
            EXPECT_NEAR(painted, steps * ratio, 1.0);
        }
    }
}

// At 1.5 the bounds 60..140 and 40..120 become 90..210 and 60..180: centre (150, 120), radius 60
// device pixels.
TEST(DeviceRatio, CirclesAreRoundWithAnOutlineOfThePensThicknessAndFilledInside) {
    for (const double ratio : kOtherRatios) {
        SCOPED_TRACE(ratio);
        Drawn drawn(ratio);
        RasterCanvas& canvas = drawn.buffer.canvas;
        canvas.setPenColor(red);
        canvas.setBrushColor(black);
        canvas.ellipse(60, 40, 140, 120); // radius 40 around (100, 80)
        const std::int32_t t = penThickness(ratio);
        const double centreX = (deviceLength(60, ratio) + deviceLength(140, ratio)) / 2.0;
        const double centreY = (deviceLength(40, ratio) + deviceLength(120, ratio)) / 2.0;
        const double radius = (deviceLength(140, ratio) - deviceLength(60, ratio)) / 2.0;
        for (std::int32_t y = 0; y < drawn.buffer.height; ++y)
            for (std::int32_t x = 0; x < drawn.buffer.width; ++x) {
                const double d = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
                const Rgb c = drawn.buffer.at(x, y);
                // Red must lie inside the radius but no deeper than the pen's thickness plus one;
                // the thin band just outside the outline is left unchecked.
                if (c == red) {
                    EXPECT_LE(d, radius) << x << "," << y;
                    EXPECT_GE(d, radius - t - 1) << x << "," << y;
                } else if (d < radius - t - 1) {
                    EXPECT_EQ(c, black) << x << "," << y;
                } else if (d > radius + 0.5) {
                    EXPECT_EQ(c, white) << x << "," << y;
                }
            }
        // Across the middle row and column the outline is the pen's thickness on either side.
        const std::vector<ColourRun> row = runsOf(drawn.buffer, red, true, static_cast<std::int32_t>(centreY));
        const std::vector<ColourRun> column = runsOf(drawn.buffer, red, false, static_cast<std::int32_t>(centreX));
        for (const std::vector<ColourRun>* runs : {&row, &column}) {
            ASSERT_EQ(runs->size(), 2u);
            EXPECT_EQ((*runs)[0].length, t);
            EXPECT_EQ((*runs)[1].length, t);
        }
    }
}

// The red stroke runs along y = x + 50 and meets the picture only for x below 150; the circle's
// top edge is row 150 and its centre lies far below.
TEST(DeviceRatio, FarOffStrokesAndHugeCirclesPaintOnlyTheirVisiblePart) {
    // Drawn at ratio 3 they are the ratio-1 picture's blocks; at 1.5 the far-off stroke is a band
    // through the picture and the huge circle's visible arc, nearly straight, spans it.
    Drawn one(1);
    Drawn three(3);
    Drawn half(1.5);
    for (Drawn* drawn : {&one, &three, &half}) {
        RasterCanvas& canvas = drawn->buffer.canvas;
        canvas.setPenColor(red);
        canvas.moveTo(-2000000000, -1999999950);
        canvas.lineTo(2000000000, 2000000050);
        canvas.setPenColor(black);
        canvas.ellipse(-2000000000, 150, 2000000000, 2147483647);
    }
    std::int64_t differing = 0;
    for (std::int32_t y = 0; y < three.buffer.height; ++y)
        for (std::int32_t x = 0; x < three.buffer.width; ++x)
            differing += three.buffer.value(x, y) != one.buffer.value(x / 3, y / 3);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(countOf(one.buffer, black), 0);
    // Counts the columns that hold at least one pixel of the colour.
    auto columnsWith = [](const PixelBuffer& buffer, Rgb color) {
        std::int32_t n = 0;
        for (std::int32_t x = 0; x < buffer.width; ++x) n += !runsOf(buffer, color, false, x).empty();
        return n;
    };
    // About 150 red columns at ratio 1 become about 225 at 1.5.
    EXPECT_NEAR(columnsWith(half.buffer, red), columnsWith(one.buffer, red) * 1.5, 2.0);
    EXPECT_EQ(columnsWith(half.buffer, black), half.buffer.width);
}

// Until a clip is set, the clip is the whole logical area.
TEST(DeviceRatio, TheClipIsScaledToDeviceEdgesAndReadBackAsThePixelsItReaches) {
    Drawn drawn(1.5);
    RasterCanvas& canvas = drawn.buffer.canvas;
    EXPECT_EQ(canvas.clipRect(), (PixelRect{0, 0, kWidth, kHeight}));
    canvas.setClipRect({3, 5, 11, 20});
    // Device edges 5 (4.5), 8 (7.5), 17 (16.5), 30; read back as the pixels that reach into them.
    canvas.setBrushColor(red);
    canvas.fillRect({-100, -100, 1000, 1000});
    // The fill is cut to the clip's 12 x 22 device pixels, however large the rectangle given.
    EXPECT_EQ(countOf(drawn.buffer, red), (17 - 5) * (30 - 8));
    EXPECT_EQ(canvas.clipRect(), (PixelRect{3, 5, 12, 20}));
    // A clip with no width reads back as the empty rectangle at the origin, not at its own corner.
    canvas.setClipRect({7, 7, 7, 9});
    EXPECT_EQ(canvas.clipRect(), (PixelRect{0, 0, 0, 0}));
}

} // namespace
} // namespace skribel
