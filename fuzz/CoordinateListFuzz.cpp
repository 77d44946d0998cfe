// Fuzzes a coordinate list with the whole drawing behind it, into a small canvas. The input is cx, cy
// and s (three little-endian 32-bit integers), a byte that picks the decimal separator ("," when
// even, "." when odd) and with its other bits the canvas's device pixel ratio, four bytes for a clip
// rectangle inside the canvas, then the list's text.
// Properties: the list kept per line equals a fresh parse after edits; the picture never paints outside the canvas (a
// guard border of the buffer stays untouched); and drawn clipped, it paints nothing outside the clip rectangle and
// inside it exactly the pixels of the picture drawn unclipped, with the same failure.

#include "fuzz/FuzzCheck.h"
#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "plot/RasterCanvas.h"
#include "text/Failure.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

namespace skribel::fuzz {
namespace {

constexpr std::int32_t kWidth = 40, kHeight = 30, kGuard = 4;
constexpr double kRatios[] = {1, 1.25, 1.5, 2, 3};
constexpr std::uint32_t kUntouched = 0x00C0FFEE; // no paint has a zero top byte

bool sameParse(const CoordinateList& a, const CoordinateList& b) {
    return a.figures() == b.figures() && a.failure() == b.failure() && a.decimalSeparator() == b.decimalSeparator();
}

// The list kept per line, edited from one failing line into the text and then with its middle line
// emptied, equals a fresh parse after each edit.
void checkKeptParse(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (const char16_t c : text) {
        if (c == u'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    const auto lineText = [&lines](std::size_t i) { return lines.at(i); };
    CoordinateList kept(u"x;");
    kept.replaceLines(0, 1, lines, lineText);
    check(sameParse(kept, CoordinateList(text)), "the edited list equals a fresh parse", text);
    const std::size_t middle = lines.size() / 2;
    lines[middle].clear();
    kept.replaceLines(middle, 1, {u""}, lineText);
    std::u16string edited;
    for (std::size_t i = 0; i < lines.size(); ++i) edited += (i > 0 ? u"\n" : u"") + lines[i];
    check(sameParse(kept, CoordinateList(edited)), "a line emptied in place equals a fresh parse", edited);
}

// A buffer of the canvas's device pixels with an untouched guard border around it, and what drawing
// the picture left in it.
struct Drawing {
    explicit Drawing(double ratio)
        : width(static_cast<std::int32_t>(deviceLength(kWidth, ratio))),
          height(static_cast<std::int32_t>(deviceLength(kHeight, ratio))), stride(width + 2 * kGuard),
          pixels(static_cast<std::size_t>(stride) * (height + 2 * kGuard), kUntouched) {}

    std::int32_t width, height, stride;
    std::vector<std::uint32_t> pixels;
    std::optional<std::u16string> failure;

    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>((y + kGuard) * stride + x + kGuard)];
    }
};

Drawing draw(const PlaneSettings& settings, const CoordinateList& list, const std::optional<PixelRect>& clip,
             double ratio) {
    Drawing drawing(ratio);
    RasterCanvas canvas(drawing.pixels.data() + kGuard * drawing.stride + kGuard, drawing.width, drawing.height,
                        drawing.stride, ratio);
    if (clip) canvas.setClipRect(*clip);
    try {
        drawPicture(settings, list, canvas);
    } catch (const Failure& failure) {
        drawing.failure = failure.message();
    }
    return drawing;
}

bool inside(const PixelRect& r, std::int32_t x, std::int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void checkPicture(const PlaneSettings& settings, const PixelRect& clip, double ratio, const std::u16string& text) {
    const CoordinateList list(text);
    const Drawing whole = draw(settings, list, std::nullopt, ratio);
    const Drawing clipped = draw(settings, list, clip, ratio);
    check(clipped.failure == whole.failure, "the clip does not change the failure", text);
    const auto edge = [ratio](std::int32_t v, std::int32_t lo, std::int32_t hi) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(deviceLength(v, ratio), lo, hi));
    };
    PixelRect deviceClip{};
    deviceClip.left = edge(clip.left, 0, whole.width);
    deviceClip.top = edge(clip.top, 0, whole.height);
    deviceClip.right = edge(clip.right, deviceClip.left, whole.width);
    deviceClip.bottom = edge(clip.bottom, deviceClip.top, whole.height);
    for (std::int32_t y = -kGuard; y < whole.height + kGuard; ++y) {
        for (std::int32_t x = -kGuard; x < whole.width + kGuard; ++x) {
            const bool onCanvas = x >= 0 && x < whole.width && y >= 0 && y < whole.height;
            if (!onCanvas) {
                check(whole.at(x, y) == kUntouched && clipped.at(x, y) == kUntouched,
                      "nothing is painted outside the canvas", text);
            } else if (inside(deviceClip, x, y)) {
                check(clipped.at(x, y) == whole.at(x, y), "inside the clip the clipped picture is the whole one", text);
            } else {
                check(clipped.at(x, y) == kUntouched, "nothing is painted outside the clip", text);
            }
        }
    }
}

std::int32_t int32At(const std::uint8_t* data) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | data[i];
    return static_cast<std::int32_t>(value);
}

std::u16string decimalText(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace
} // namespace skribel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace skribel;
    using namespace skribel::fuzz;
    constexpr std::size_t kHeader = 17;
    if (size < kHeader) return 0;
    const std::u16string cx = decimalText(int32At(data)), cy = decimalText(int32At(data + 4)),
                         s = decimalText(int32At(data + 8));
    DecimalSeparator = data[12] % 2 == 0 ? u',' : u'.';
    // Corners anywhere from one pixel before the canvas to one after, so the clip may be empty.
    const auto corner = [&](std::size_t i, std::int32_t extent) { return data[i] % (extent + 3) - 1; };
    const PixelRect clip{corner(13, kWidth), corner(14, kHeight), corner(15, kWidth), corner(16, kHeight)};
    const std::u16string text = textOf(data + kHeader, size - kHeader);

    checkKeptParse(text);
    const PlaneSettings settings{cx, cy, s, false, kWidth, kHeight, 0};
    checkPicture(settings, clip, kRatios[data[12] / 2 % std::size(kRatios)], text);
    return 0;
}
