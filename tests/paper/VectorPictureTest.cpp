// The vector pictures against the raster one: the SVG and the PDF, rasterised at 1:1 by the tools that
// users view them with (rsvg-convert, pdftoppm), show every red and black pixel of the PNG within one
// pixel, and nothing red or black that the PNG does not have within one pixel.

#include "paper/OffscreenGui.h"
#include "paper/PdfPicture.h"
#include "plot/Picture.h"
#include "plot/PixelBuffer.h"
#include "plot/SvgPicture.h"
#include "tests/DecodedPng.h"
#include "tests/TempFolder.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace skribel {
namespace {

// The colours as a rasteriser's antialiased edges leave them: a quarter of black over white or
// silver still counts, silver and white never do (looksRed for red).
bool looksBlack(Rgb c) { return std::max({c.r, c.g, c.b}) <= 150; }

using ColourTest = std::function<bool(Rgb)>;

// The pixels of `from` that pass `inFrom` with no pixel passing `inTo` in `to` within one pixel
// (the 3 x 3 around it), as "x,y" for the first few and a count.
std::string unmatched(const DecodedPng& from, const ColourTest& inFrom, const DecodedPng& to, const ColourTest& inTo) {
    std::ostringstream listed;
    int count = 0;
    for (std::int32_t y = 0; y < from.height; ++y) {
        for (std::int32_t x = 0; x < from.width; ++x) {
            if (!inFrom(from.at(x, y))) continue;
            bool found = false;
            for (std::int32_t v = std::max(0, y - 1); v <= std::min(to.height - 1, y + 1) && !found; ++v) {
                for (std::int32_t u = std::max(0, x - 1); u <= std::min(to.width - 1, x + 1) && !found; ++u) {
                    found = inTo(to.at(u, v));
                }
            }
            if (!found && count++ < 8) listed << " " << x << "," << y;
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels:" + listed.str();
}

void expectSameDrawing(const DecodedPng& raster, const DecodedPng& vector) {
    ASSERT_EQ(vector.width, raster.width);
    ASSERT_EQ(vector.height, raster.height);
    const ColourTest isRed = [](Rgb c) { return c == red; };
    const ColourTest isBlack = [](Rgb c) { return c == black; };
    EXPECT_EQ(unmatched(raster, isRed, vector, looksRed), "") << "red in the PNG, not in the vector picture";
    EXPECT_EQ(unmatched(raster, isBlack, vector, looksBlack), "") << "black in the PNG, not in the vector picture";
    EXPECT_EQ(unmatched(vector, looksRed, raster, isRed), "") << "red in the vector picture, not in the PNG";
    EXPECT_EQ(unmatched(vector, looksBlack, raster, isBlack), "") << "black in the vector picture, not in the PNG";
}

struct Case {
    const char* name;
    std::u16string_view centreX, centreY, scale;
    std::u16string_view list;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Small pictures that show each kind of stroke: both arrowheads, slanted segments, circles over the
// grid and over one another, and shapes reaching far beyond the picture.
const Case kCases[] = {
    {"arrowheads and a polyline", u"150", u"150", u"10", u"-3;-2\n4;7\n9;-4\n-6;-9\n\n2;2\n3;2.5"},
    {"circles over the grid and segments across them", u"120", u"130", u"20",
     u"0;0;2\n1;1;1.5\n-2;-1\n3;1\n\n-4;3;0.6"},
    {"odd scale, tiny circles", u"101", u"99", u"7", u"0;0;0.15\n1;1;0.3\n2;1;1\n-3;4\n5;-6"},
    {"a stroke and a circle far beyond the picture", u"100", u"100", u"20",
     u"-1e8;3\n1e8;-2\n\n0;-50000000;50000002\n-1e7;-1e7;14142140"},
};

class VectorPicture : public ::testing::TestWithParam<Case> {
protected:
    static constexpr std::int32_t kWidth = 300;
    static constexpr std::int32_t kHeight = 240;

    void draw(Canvas& canvas) const {
        const Case& c = GetParam();
        const DecimalSeparatorScope scope(u'.');
        const CoordinateList list(c.list);
        ASSERT_EQ(list.failure(), std::nullopt);
        drawPicture({c.centreX, c.centreY, c.scale, false, kWidth + 282, kHeight + 19, 282}, list, canvas);
    }

    DecodedPng raster() const {
        PixelBuffer picture(kWidth, kHeight);
        draw(picture.canvas);
        return {kWidth, kHeight, picture.pixels};
    }

    // Runs a command line and returns the bytes of the file it wrote.
    std::string rasterised(const std::string& command, const std::string& output) const {
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return folder_.read(output);
    }

    TempFolder folder_;
};

TEST_P(VectorPicture, SvgShowsWhatThePngShows) {
    folder_.write("picture.svg", svgDocumentOf(kWidth, kHeight, [this](Canvas& canvas) { draw(canvas); }));
    const std::string png =
        rasterised("rsvg-convert -o " + folder_.path("svg.png") + " " + folder_.path("picture.svg"), "svg.png");
    expectSameDrawing(raster(), decodePng(png, true));
}

TEST_P(VectorPicture, PdfShowsWhatThePngShows) {
    const OffscreenGui gui;
    folder_.write("picture.pdf",
                  pdfDocumentOf(kWidth, kHeight, [this](Canvas& canvas) { draw(canvas); }).toStdString());
    const std::string png = rasterised(
        "pdftoppm -r 72 -png -singlefile " + folder_.path("picture.pdf") + " " + folder_.path("pdf"), "pdf.png");
    expectSameDrawing(raster(), decodePng(png, true));
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorPicture, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// The comparison itself must see a difference: a picture drawn one pixel off everywhere is within
// the tolerance, two pixels off is not.
TEST(VectorPictureComparison, FindsAShapeMovedTwoPixels) {
    PixelBuffer base(40, 20);
    base.canvas.setPenColor(red);
    base.canvas.moveTo(5, 10);
    base.canvas.lineTo(35, 10);
    PixelBuffer near(40, 20);
    near.canvas.setPenColor(red);
    near.canvas.moveTo(5, 11);
    near.canvas.lineTo(35, 11);
    PixelBuffer far(40, 20);
    far.canvas.setPenColor(red);
    far.canvas.moveTo(5, 12);
    far.canvas.lineTo(35, 12);
    const ColourTest isRed = [](Rgb c) { return c == red; };
    const DecodedPng a{40, 20, base.pixels};
    EXPECT_EQ(unmatched(a, isRed, {40, 20, near.pixels}, looksRed), "");
    EXPECT_EQ(unmatched(a, isRed, {40, 20, far.pixels}, looksRed).substr(0, 10), "30 pixels:");
}

} // namespace
} // namespace skribel
