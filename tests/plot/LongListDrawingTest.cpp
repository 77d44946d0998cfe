// A long list is drawn on two cores into a raster surface: its picture, failure and failing line
// must be those of the same list drawn in order on one.

#include "plot/CoordinateList.h"
#include "plot/ListScale.h"
#include "plot/Picture.h"
#include "plot/PixelBuffer.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace skribel {
namespace {

// A raster surface behind a type the drawing does not split: the list in order on one core.
class InOrderCanvas final : public Canvas {
public:
    explicit InOrderCanvas(RasterCanvas& inner) : inner_(inner) {}
    void setPenColor(Rgb color) override { inner_.setPenColor(color); }
    void setBrushColor(Rgb color) override { inner_.setBrushColor(color); }
    PixelRect clipRect() const override { return inner_.clipRect(); }
    void fillRect(PixelRect rect) override { inner_.fillRect(rect); }
    void moveTo(std::int32_t x, std::int32_t y) override { inner_.moveTo(x, y); }
    void lineTo(std::int32_t x, std::int32_t y) override { inner_.lineTo(x, y); }
    void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        inner_.ellipse(x1, y1, x2, y2);
    }

private:
    RasterCanvas& inner_;
};

struct Drawn {
    std::vector<std::uint32_t> pixels;
    std::optional<std::u16string> failure;
    std::optional<std::size_t> line; // the list line that failed
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

Drawn drawn(const CoordinateList& list, ListScale& scale, bool inOrder, PixelRect clip) {
    PixelBuffer raster(400, 300, 0);
    raster.canvas.setClipRect(clip);
    InOrderCanvas oneCore(raster.canvas);
    Drawn result;
    try {
        drawPicture({u"200", u"150", u"10", false, 682, 322, 282}, list,
                    inOrder ? static_cast<Canvas&>(oneCore) : raster.canvas, nullptr, &scale);
    } catch (const Failure& failure) {
        result.failure = failure.message();
        result.line = failure.listLine();
    }
    result.pixels = std::move(raster.pixels);
    return result;
}

// "-1.5" for -15.
std::u16string tenths(int value) {
    const std::string text =
        (value < 0 ? "-" : "") + std::to_string(std::abs(value) / 10) + "." + std::to_string(std::abs(value) % 10);
    return {text.begin(), text.end()};
}

// A walk of points left of the y axis with pen lifts, ignored lines and white-filled circles that
// cover the strokes before them, so that the order of the drawing shows in the pixels. Right of the
// axis only the lines that a case puts there draw.
std::vector<std::u16string> walk(std::size_t lines) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> step(-9, 9);
    std::vector<std::u16string> text;
    int x = 0, y = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        x = std::clamp(x + step(random), -190, -10);
        y = std::clamp(y + step(random), -140, 140);
        const unsigned kind = random() % 100;
        if (kind < 2) {
            text.push_back(u"");
        } else if (kind < 3) {
            text.push_back(u"no point");
        } else if (kind < 5) {
            text.push_back(tenths(x) + u";" + tenths(y) + u";" + tenths(10 + static_cast<int>(random() % 40)));
        } else {
            text.push_back(tenths(x) + u";" + tenths(y));
        }
    }
    return text;
}

std::u16string joined(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? u"\n" : u"") + lines[i];
    return text;
}

TEST(LongListDrawing, TwoCoresDrawWhatOneDrawsInOrder) {
    constexpr std::size_t kLines = 100000;
    const DecimalSeparatorScope stop(u'.');
    const std::vector<std::u16string> base = walk(kLines);
    const std::size_t middle = kLines / 2; // where the later half starts when no line fails
    const struct {
        const char* what;
        std::vector<std::pair<std::size_t, std::u16string>> lines; // replaced lines
        PixelRect clip;
    } cases[] = {
        {"the walk", {}, {0, 0, 400, 300}},
        {"a repaint of a part", {}, {37, 20, 150, 91}},
        {"a pen lift just before the later half", {{middle - 2, u"15;10"}, {middle - 1, u""}}, {0, 0, 400, 300}},
        {"the pen stands at a point before a circle and an ignored line",
         {{middle - 3, u"10;5"}, {middle - 2, u"15;-10;1"}, {middle - 1, u"none"}},
         {0, 0, 400, 300}},
        {"a value beyond scaling in the later half", {{kLines * 3 / 4, u"1e300;0"}}, {0, 0, 400, 300}},
        {"a value beyond scaling in the first half", {{kLines / 4, u"0;1e300"}}, {0, 0, 400, 300}},
        {"a failing line in the later half", {{kLines * 3 / 4, u"x;1"}}, {0, 0, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::u16string> lines = base;
        for (const auto& [at, line] : c.lines) lines[at] = line;
        const CoordinateList list(joined(lines));
        ListScale scale; // kept from the first drawing on, as a window's redraws keep it
        const Drawn inOrder = drawn(list, scale, true, c.clip);
        EXPECT_EQ(drawn(list, scale, false, c.clip), inOrder);
        EXPECT_GT(std::count(inOrder.pixels.begin(), inOrder.pixels.end(), pixelValue(red)), 100);
    }
}

} // namespace
} // namespace skribel
