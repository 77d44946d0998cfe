#pragma once
// Helpers of the drawing tests: colours that print as such, how many pixels have a colour, and a
// canvas that records its calls.

#include "plot/Canvas.h"
#include "plot/PixelBuffer.h"
#include "plot/RasterCanvas.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace skribel {

inline void PrintTo(Rgb color, std::ostream* out) {
    *out << "rgb(" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ")";
}

// How many pixels of buffer have color.
inline std::int64_t countOf(const PixelBuffer& buffer, Rgb color) {
    std::int64_t n = 0;
    for (std::uint32_t v : buffer.pixels) n += v == pixelValue(color);
    return n;
}

// Writes each call as a line such as "move 520,380" or "pen 255,0,0".
class RecordingCanvas final : public Canvas {
public:
    void setPenColor(Rgb c) override { record("pen " + rgb(c)); }
    void setBrushColor(Rgb c) override { record("brush " + rgb(c)); }
    PixelRect clipRect() const override { return clip; }
    void fillRect(PixelRect r) override { record("fill " + list({r.left, r.top, r.right, r.bottom})); }
    void moveTo(std::int32_t x, std::int32_t y) override { record("move " + list({x, y})); }
    void lineTo(std::int32_t x, std::int32_t y) override { record("line " + list({x, y})); }
    void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        record("ellipse " + list({x1, y1, x2, y2}));
    }

    PixelRect clip{0, 0, 791, 765};
    std::vector<std::string> calls;

private:
    void record(std::string call) { calls.push_back(std::move(call)); }
    static std::string rgb(Rgb c) { return list({c.r, c.g, c.b}); }
    static std::string list(std::initializer_list<std::int64_t> values) {
        std::string text;
        for (std::int64_t v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    }
};

} // namespace skribel
