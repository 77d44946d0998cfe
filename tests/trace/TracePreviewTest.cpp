// The preview of a trace: the plane and the traced list as Draw draws them, under a faint copy of the
// picture.

#include "trace/TracePreview.h"

#include "plot/PixelBuffer.h"
#include "trace/TracedList.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

TEST(TracePreview, FitsThePictureAndLaysItFaintlyOverThePlaneAndTheList) {
    // A black square of 10 units: at a scale of 20 its outline runs along columns and rows 20 and 220.
    const GreyImage square(100, 100, 0);
    const PictureTrace trace = tracePicture(square, {FigureChoice::Dark}, {60, 10, GridStep::Whole});
    const GridOutlines grid = fitTrace(trace, {60, 10, GridStep::Whole});
    PixelBuffer preview(240, 240, 0);
    drawTracePreview(square, trace.box, 10, grid, preview.pixels.data(), 240, 240, 240);

    const PlaneValues plane = previewPlane(placementOf(100, 100, 10), 10, 10, 240, 240);
    EXPECT_EQ(plane, (PlaneValues{120, 120, 20}));
    // Inside the picture white goes to 255 - 70 and the list's red to as much of its red.
    EXPECT_EQ(preview.at(70, 70), (Rgb{185, 185, 185}));
    EXPECT_EQ(preview.at(20, 70), (Rgb{185, 0, 0}));
    EXPECT_EQ(preview.at(70, 20), (Rgb{185, 0, 0}));
    EXPECT_EQ(preview.at(40, 70), (Rgb{139, 139, 139})); // a silver grid line: 192 * 185 / 255
    // Outside it the plane is as drawn: white between the grid lines.
    EXPECT_EQ(preview.at(230, 70), white);
    EXPECT_EQ(preview.at(10, 10), white);
}

TEST(TracePreview, AWidePictureTakesTheLargestScaleAtWhichItFits) {
    struct Case {
        std::int32_t imageWidth, imageHeight, widthUnits, previewWidth, previewHeight;
        PlaneValues plane;
    };
    const Case cases[] = {
        {200, 100, 20, 440, 440, {220, 220, 20}}, // 22 units across at most
        {100, 200, 10, 400, 300, {200, 150, 13}}, // 22 units high at most: 300 / 22 = 13.6
        {100, 100, 1000, 300, 300, {150, 150, 1}}, // too wide for any scale: 1
        {100, 100, 7, 300, 300, {150 - 17, 150 + 17, 33}}, // the centre at (0.5, 0.5) units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.imageWidth) + "x" + std::to_string(c.imageHeight));
        const PicturePlacement placement = placementOf(c.imageWidth, c.imageHeight, c.widthUnits);
        const double heightUnits = c.imageHeight * placement.unitsPerPixel;
        EXPECT_EQ(previewPlane(placement, c.widthUnits, heightUnits, c.previewWidth, c.previewHeight), c.plane);
    }
}

} // namespace
} // namespace skribel
