#include "plot/RasterCanvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace skribel {

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Steps [first, last) of a walk start + sign * i that land in the coordinates [lo, hi).
struct StepRange {
    std::int64_t first, last;
};

StepRange stepsInside(std::int64_t start, int sign, std::int64_t lo, std::int64_t hi) {
    return sign > 0 ? StepRange{lo - start, hi - start} : StepRange{start - hi + 1, start - lo + 1};
}

// The first step i in [0, major] whose minor offset floor((2 i minor + major) / (2 major)) reaches k,
// or major when none does. Products reach 2^66, hence the 128-bit arithmetic.
std::int64_t firstStepReaching(std::int64_t k, std::int64_t major, std::int64_t minor) {
    if (k <= 0) return 0;
    if (minor == 0) return major;
    const Int128 numerator = (Int128{2} * k - 1) * major;
    const Int128 denominator = Int128{2} * minor;
    return static_cast<std::int64_t>(std::min<Int128>((numerator + denominator - 1) / denominator, major));
}

// Columns [lo, hi] of one row; empty when lo > hi.
struct Run {
    std::int64_t lo, hi;
    bool empty() const { return lo > hi; }
};

constexpr Run kNoRun{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};

// The rows of the pixels whose centres lie inside the ellipse inscribed in a box of width w and height
// h (both at least 1, below 2^32). With the centre's offsets doubled, u = 2x + 1 - (left + right) and
// v = 2y + 1 - (top + bottom), a pixel is inside when u^2 h^2 + v^2 w^2 <= w^2 h^2.
class EllipseRows {
public:
    EllipseRows(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
        : left_(left), top_(top), width_(width), height_(height) {}

    Run inside(std::int64_t y) const {
        if (y < top_ || y >= top_ + height_) return kNoRun;
        const std::uint64_t w = static_cast<std::uint64_t>(width_);
        const std::uint64_t h = static_cast<std::uint64_t>(height_);
        const std::uint64_t v = static_cast<std::uint64_t>(std::abs(2 * (y - top_) + 1 - height_));
        const std::uint64_t z = h * h - v * v; // v < h < 2^32, so no wrap
        // The largest d with d^2 h^2 <= w^2 z: estimated in double, which is off by far less than one
        // for d < 2^32, then made exact.
        const UInt128 limit = UInt128{w * w} * z;
        auto fits = [&](std::uint64_t d) {
            const UInt128 dh = d * h; // d <= w, so d * h < 2^64
            return dh * dh <= limit;
        };
        const double estimate = static_cast<double>(w) * std::sqrt(static_cast<double>(z)) / static_cast<double>(h);
        std::uint64_t d = estimate < static_cast<double>(w) ? static_cast<std::uint64_t>(estimate) : w;
        while (d < w && fits(d + 1)) ++d;
        while (d > 0 && !fits(d)) --d;
        // u runs over the values of the parity of w + 1.
        if ((d + w) % 2 == 0) {
            if (d == 0) return kNoRun;
            --d;
        }
        const std::int64_t reach = static_cast<std::int64_t>(d);
        return {left_ + (width_ - 1 - reach) / 2, left_ + (width_ - 1 + reach) / 2};
    }

private:
    std::int64_t left_, top_, width_, height_;
};

// A pixel of a row's run is outline when the run ends at it or a run above or below does not cover
// it; the rest of the run is filling.
EllipseSpan spanOf(Run above, Run here, Run below) {
    if (here.empty()) return {0, -1, 0, -1};
    return {here.lo, here.hi, std::max({here.lo + 1, above.lo, below.lo}), std::min({here.hi - 1, above.hi, below.hi})};
}

} // namespace

std::int64_t deviceLength(std::int64_t x, double ratio) {
    if (ratio == 1) return x;
    return static_cast<std::int64_t>(std::floor(static_cast<double>(x) * ratio + 0.5));
}

std::int64_t pixelOfDevice(std::int64_t device, double ratio) {
    if (ratio == 1) return device;
    // A first guess from the division, then set right against deviceLength itself.
    auto x = static_cast<std::int64_t>(std::floor((static_cast<double>(device) + 0.5) / ratio));
    while (deviceLength(x + 1, ratio) <= device) ++x;
    while (deviceLength(x, ratio) > device) --x;
    return x;
}

std::int32_t penThickness(double ratio) {
    return std::max(1, static_cast<std::int32_t>(std::floor(ratio + 0.5)));
}

std::int64_t penStart(std::int64_t x, double ratio) {
    return static_cast<std::int64_t>(
        std::floor((static_cast<double>(x) + 0.5) * ratio + (1.0 - penThickness(ratio)) / 2.0));
}

template <typename Pixel>
RasterCanvasOf<Pixel>::RasterCanvasOf(Pixel* pixels, std::int32_t width, std::int32_t height, std::ptrdiff_t stride,
                                      double ratio)
    : pixels_(pixels), width_(width), height_(height), stride_(stride), clip_{0, 0, width, height}, ratio_(ratio),
      whole_(ratio == std::floor(ratio) ? static_cast<std::int32_t>(ratio) : 0), thickness_(penThickness(ratio)) {
    assert(width >= 0 && height >= 0 && stride >= width);
    assert(pixels != nullptr || width == 0 || height == 0);
    assert(ratio >= 1 && ratio <= 64);
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::setClipRect(PixelRect rect) {
    auto cut = [](std::int64_t v, std::int64_t lo, std::int64_t hi) {
        return static_cast<std::int32_t>(std::clamp(v, lo, hi));
    };
    clip_.left = cut(edge(rect.left), 0, width_);
    clip_.top = cut(edge(rect.top), 0, height_);
    clip_.right = cut(edge(rect.right), clip_.left, width_);
    clip_.bottom = cut(edge(rect.bottom), clip_.top, height_);
}

template <typename Pixel>
Rgb RasterCanvasOf<Pixel>::colorAt(std::int32_t x, std::int32_t y) const
    requires std::is_same_v<Pixel, std::uint32_t>
{
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    const std::uint32_t value = pixels_[y * stride_ + x];
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

template <typename Pixel>
Pixel RasterCanvasOf<Pixel>::pixelOf(Rgb color, Pixel maskValue) {
    if constexpr (std::is_same_v<Pixel, std::uint32_t>) {
        (void)maskValue;
        return pixelValue(color);
    } else {
        (void)color;
        return maskValue;
    }
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::setPenColor(Rgb color) { pen_ = pixelOf(color, kMaskPen); }

template <typename Pixel>
void RasterCanvasOf<Pixel>::setBrushColor(Rgb color) { brush_ = pixelOf(color, kMaskBrush); }

template <typename Pixel>
PixelRect RasterCanvasOf<Pixel>::clipRect() const {
    if (whole_ == 1) return clip_;
    if (clip_.left == clip_.right || clip_.top == clip_.bottom) return {0, 0, 0, 0};
    // Every pixel whose device pixels reach into the clip.
    auto down = [this](std::int32_t v) { return static_cast<std::int32_t>(std::floor(v / ratio_)); };
    auto up = [this](std::int32_t v) { return static_cast<std::int32_t>(std::ceil(v / ratio_)); };
    return {down(clip_.left), down(clip_.top), up(clip_.right), up(clip_.bottom)};
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::fillRect(PixelRect rect) {
    paintBlock(edge(rect.left), edge(rect.top), edge(rect.right), edge(rect.bottom), brush_);
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::moveTo(std::int32_t x, std::int32_t y) {
    penX_ = x;
    penY_ = y;
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::lineTo(std::int32_t x, std::int32_t y) {
    paintStroke(penX_, penY_, x, y);
    moveTo(x, y);
}

namespace {

// A rectangle of coordinates [left, right) x [top, bottom) wider than a PixelRect: the pixels whose
// blocks reach into a clip may lie past 2^31.
struct Box {
    std::int64_t left, top, right, bottom;
    bool contains(std::int64_t x, std::int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The steps [first, last) of the walk of a stroke (see RasterCanvas.h) that land inside a box: the
// walk along the major axis one pixel a step, the minor axis following by the error term.
struct StrokeWalk {
    bool xMajor;
    std::int64_t major0, minor0, major, minor;
    int majorSign, minorSign;
    // Steps [first, last), the minor offset of step `first` and its error, 2 first minor + major
    // taken modulo 2 major.
    std::int64_t first, last, offset, error;

    StrokeWalk(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        const std::int64_t dx = x1 - x0;
        const std::int64_t dy = y1 - y0;
        xMajor = std::abs(dx) >= std::abs(dy);
        major0 = xMajor ? x0 : y0;
        minor0 = xMajor ? y0 : x0;
        const std::int64_t majorDelta = xMajor ? dx : dy;
        const std::int64_t minorDelta = xMajor ? dy : dx;
        major = std::abs(majorDelta);
        minor = std::abs(minorDelta);
        majorSign = majorDelta < 0 ? -1 : 1;
        minorSign = minorDelta < 0 ? -1 : 1;
        first = 0;
        last = major;
        offset = 0;
        error = major;
    }

    std::int64_t minorOffsetOf(std::int64_t step) const {
        return static_cast<std::int64_t>((Int128{2} * step * minor + major) / (2 * major));
    }
    std::int64_t xOf(std::int64_t step) const {
        return xMajor ? major0 + majorSign * step : minor0 + minorSign * minorOffsetOf(step);
    }
    std::int64_t yOf(std::int64_t step) const {
        return xMajor ? minor0 + minorSign * minorOffsetOf(step) : major0 + majorSign * step;
    }

    // Cuts the steps to those inside `clip`; false when none is. Ends inside the clip leave the walk
    // whole, as does a stroke of no length, which has no steps.
    bool cutTo(const Box& clip, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        if (major == 0) return false;
        if (clip.contains(x0, y0) && clip.contains(x1, y1)) return true;
        // A stroke's pixels lie in the box of its ends: both ends beyond one side paint nothing. Most
        // strokes of a repaint of a small part end here, before the exact cut below.
        if ((x0 < clip.left && x1 < clip.left) || (x0 >= clip.right && x1 >= clip.right) ||
            (y0 < clip.top && y1 < clip.top) || (y0 >= clip.bottom && y1 >= clip.bottom))
            return false;
        // Clip: the steps whose major coordinate lies inside, cut to those whose minor one does.
        const StepRange along =
            stepsInside(major0, majorSign, xMajor ? clip.left : clip.top, xMajor ? clip.right : clip.bottom);
        const StepRange across =
            stepsInside(minor0, minorSign, xMajor ? clip.top : clip.left, xMajor ? clip.bottom : clip.right);
        first = std::max({first, along.first, firstStepReaching(across.first, major, minor)});
        last = std::min({last, along.last, firstStepReaching(across.last, major, minor)});
        if (first >= last) return false;
        const Int128 numerator = Int128{2} * first * minor + major;
        offset = static_cast<std::int64_t>(numerator / (2 * major));
        error = static_cast<std::int64_t>(numerator % (2 * major));
        // The first and the last step land inside the clip, so the steps between them do and the
        // loops over the walk need no checks (as an unclipped stroke, whose ends lie inside).
        assert(clip.contains(xOf(first), yOf(first)) && clip.contains(xOf(last - 1), yOf(last - 1)));
        return true;
    }

    // Calls paint(x, y) for the steps [first, last).
    template <typename Paint>
    void forSteps(Paint paint) {
        std::int64_t along = major0 + majorSign * first;
        std::int64_t across = minor0 + minorSign * offset;
        for (std::int64_t n = last - first; n > 0; --n) {
            if (xMajor) {
                paint(along, across);
            } else {
                paint(across, along);
            }
            along += majorSign;
            error += 2 * minor;
            if (error >= 2 * major) {
                error -= 2 * major;
                across += minorSign;
            }
        }
    }
};

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

} // namespace

template <typename Pixel>
void RasterCanvasOf<Pixel>::paintStroke(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    if (whole_ > 1) return blockStroke(x0, y0, x1, y1);
    if (whole_ == 0) return deviceStroke(x0, y0, x1, y1);
    StrokeWalk walk(x0, y0, x1, y1);
    if (!walk.cutTo(Box{clip_.left, clip_.top, clip_.right, clip_.bottom}, x0, y0, x1, y1)) return;

    // The walk of forSteps, by the pixel's index rather than its coordinates: the redraw of a long
    // list spends its time here.
    const std::int64_t majorAt = walk.major0 + walk.majorSign * walk.first;
    const std::int64_t minorAt = walk.minor0 + walk.minorSign * walk.offset;
    const bool xMajor = walk.xMajor;
    std::ptrdiff_t index = (xMajor ? minorAt : majorAt) * stride_ + (xMajor ? majorAt : minorAt);
    const std::ptrdiff_t majorStep = xMajor ? walk.majorSign : walk.majorSign * stride_;
    const std::ptrdiff_t minorStep = xMajor ? walk.minorSign * stride_ : walk.minorSign;
    const std::int64_t major = walk.major;
    const std::int64_t minor = walk.minor;
    std::int64_t error = walk.error;
    for (std::int64_t n = walk.last - walk.first; n > 0; --n) {
        pixels_[index] = pen_;
        index += majorStep;
        error += 2 * minor;
        if (error >= 2 * major) {
            error -= 2 * major;
            index += minorStep;
        }
    }
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::blockStroke(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    // The pixels whose blocks reach into the clip.
    const std::int64_t n = whole_;
    const Box reaching{floorDiv(clip_.left, n), floorDiv(clip_.top, n), ceilDiv(clip_.right, n),
                       ceilDiv(clip_.bottom, n)};
    StrokeWalk walk(x0, y0, x1, y1);
    if (!walk.cutTo(reaching, x0, y0, x1, y1)) return;
    walk.forSteps([&](std::int64_t x, std::int64_t y) { paintBlock(x * n, y * n, x * n + n, y * n + n, pen_); });
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::deviceStroke(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const StrokeWalk pixels(x0, y0, x1, y1);
    if (pixels.major == 0) return;
    // Along the major axis the device pixels of the pixels that ratio 1 paints, cut to the clip.
    const std::int64_t majorLast = pixels.major0 + pixels.majorSign * (pixels.major - 1);
    const std::int64_t clipFrom = pixels.xMajor ? clip_.left : clip_.top;
    const std::int64_t clipTo = pixels.xMajor ? clip_.right : clip_.bottom;
    const std::int64_t from = std::max(edge(std::min(pixels.major0, majorLast)), clipFrom);
    const std::int64_t to = std::min(edge(std::max(pixels.major0, majorLast) + 1), clipTo);
    // Across it, the pen centred on the ideal line through the scaled pixel centres, to the nearest
    // device pixel: at device major coordinate u the line's minor coordinate is
    // (minor0 + 1/2) F + slope (u - (major0 + 1/2) F).
    const double slope = static_cast<double>(pixels.minorSign * pixels.minor) /
                         static_cast<double>(pixels.majorSign * pixels.major);
    const double startAlong = (static_cast<double>(pixels.major0) + 0.5) * ratio_;
    const double startAcross = (static_cast<double>(pixels.minor0) + 0.5) * ratio_ + (1.0 - thickness_) / 2.0;
    const std::int64_t t = thickness_;
    auto topAt = [&](std::int64_t along) {
        return static_cast<std::int64_t>(
            std::floor(startAcross + slope * (static_cast<double>(along) + 0.5 - startAlong)));
    };
    if (from >= to) return;
    // The pen's tops run monotonically, so when both ends' pens lie inside the clip every pen does,
    // and the loop writes without cutting: the redraw of a long list spends its time here.
    const std::int64_t clipAcrossFrom = pixels.xMajor ? clip_.top : clip_.left;
    const std::int64_t clipAcrossTo = pixels.xMajor ? clip_.bottom : clip_.right;
    const std::int64_t firstTop = topAt(from);
    const std::int64_t lastTop = topAt(to - 1);
    if (std::min(firstTop, lastTop) >= clipAcrossFrom && std::max(firstTop, lastTop) + t <= clipAcrossTo) {
        const std::ptrdiff_t alongStep = pixels.xMajor ? 1 : stride_;
        const std::ptrdiff_t acrossStep = pixels.xMajor ? stride_ : 1;
        for (std::int64_t along = from; along < to; ++along) {
            // The tops are not negative here, where truncation is floor and spares its call.
            const auto top =
                static_cast<std::int64_t>(startAcross + slope * (static_cast<double>(along) + 0.5 - startAlong));
            Pixel* pen = pixels_ + along * alongStep + top * acrossStep;
            for (std::int64_t k = 0; k < t; ++k) pen[k * acrossStep] = pen_;
        }
        return;
    }
    for (std::int64_t along = from; along < to; ++along) {
        const std::int64_t top = topAt(along);
        if (pixels.xMajor) {
            paintBlock(along, top, along + 1, top + t, pen_);
        } else {
            paintBlock(top, along, top + t, along + 1, pen_);
        }
    }
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::paintBlock(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                                       Pixel value) {
    const std::int64_t from = std::max<std::int64_t>(top, clip_.top);
    const std::int64_t to = std::min<std::int64_t>(bottom, clip_.bottom);
    for (std::int64_t y = from; y < to; ++y) paintRun(y, left, right - 1, value);
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    if (whole_ != 1) {
        // A device box past 2^32 pixels would overflow the arithmetic of its rows: such a circle's
        // visible part, nearly straight, is drawn from its pixels at ratio 1 instead.
        constexpr std::int64_t kDeviceBoxLimit = std::int64_t{1} << 32;
        if (whole_ == 0 && edge(right) - edge(left) < kDeviceBoxLimit && edge(bottom) - edge(top) < kDeviceBoxLimit) {
            deviceEllipse(left, top, right, bottom);
        } else {
            blockEllipse(left, top, right, bottom);
        }
        return;
    }
    const std::int64_t firstRow = std::max<std::int64_t>(top, clip_.top);
    const std::int64_t endRow = std::min<std::int64_t>(bottom, clip_.bottom);
    if (left == right || firstRow >= endRow || right <= clip_.left || left >= clip_.right) return;
    // Columns inside the clip need no cutting, which a small circle would spend most of its time on.
    if (left >= clip_.left && right <= clip_.right) {
        forEllipseRows(left, top, right, bottom, firstRow, endRow,
                       [&](std::int64_t y, const EllipseSpan& span) { paintEllipseRow<false>(y, left, span); });
    } else {
        forEllipseRows(left, top, right, bottom, firstRow, endRow,
                       [&](std::int64_t y, const EllipseSpan& span) { paintEllipseRow<true>(y, left, span); });
    }
}

template <typename Pixel>
template <typename PaintRow>
void RasterCanvasOf<Pixel>::forEllipseRows(std::int64_t left, std::int64_t top, std::int64_t right,
                                           std::int64_t bottom, std::int64_t firstRow, std::int64_t endRow,
                                           PaintRow paintRow) {
    const std::int64_t width = right - left;
    const std::int64_t height = bottom - top;
    if (width <= kSpanTableSide && height <= kSpanTableSide) {
        const std::vector<EllipseSpan>& spans = spanTable(width, height);
        for (std::int64_t y = firstRow; y < endRow; ++y) paintRow(y, spans[y - top]);
        return;
    }
    // A box too large for a table (a circle of radius 10^9): only its visible rows are worked out.
    const EllipseRows rows(0, top, width, height);
    Run above = rows.inside(firstRow - 1);
    Run here = rows.inside(firstRow);
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        const Run below = rows.inside(y + 1);
        paintRow(y, spanOf(above, here, below));
        above = here;
        here = below;
    }
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::blockEllipse(std::int64_t left, std::int64_t top, std::int64_t right,
                                         std::int64_t bottom) {
    // The rows whose device rows may reach into the clip; paintBlock cuts the rest.
    const std::int64_t firstRow =
        std::max<std::int64_t>(top, static_cast<std::int64_t>(std::floor(clip_.top / ratio_)) - 1);
    const std::int64_t endRow =
        std::min<std::int64_t>(bottom, static_cast<std::int64_t>(std::ceil(clip_.bottom / ratio_)) + 1);
    if (left == right || firstRow >= endRow || edge(right) <= clip_.left || edge(left) >= clip_.right) return;
    forEllipseRows(left, top, right, bottom, firstRow, endRow, [&](std::int64_t y, const EllipseSpan& span) {
        if (span.lo > span.hi) return;
        const std::int64_t rowTop = edge(y);
        const std::int64_t rowBottom = edge(y + 1);
        auto paint = [&](std::int64_t lo, std::int64_t hi, Pixel value) {
            if (lo <= hi) paintBlock(edge(left + lo), rowTop, edge(left + hi + 1), rowBottom, value);
        };
        if (span.fillLo > span.fillHi) {
            paint(span.lo, span.hi, pen_);
        } else {
            paint(span.lo, span.fillLo - 1, pen_);
            paint(span.fillLo, span.fillHi, brush_);
            paint(span.fillHi + 1, span.hi, pen_);
        }
    });
}

template <typename Pixel>
void RasterCanvasOf<Pixel>::deviceEllipse(std::int64_t left, std::int64_t top, std::int64_t right,
                                          std::int64_t bottom) {
    const std::int64_t deviceLeft = edge(left);
    const std::int64_t deviceTop = edge(top);
    const std::int64_t width = edge(right) - deviceLeft;
    const std::int64_t height = edge(bottom) - deviceTop;
    const std::int64_t firstRow = std::max<std::int64_t>(deviceTop, clip_.top);
    const std::int64_t endRow = std::min<std::int64_t>(deviceTop + height, clip_.bottom);
    if (width == 0 || firstRow >= endRow || deviceLeft + width <= clip_.left || deviceLeft >= clip_.right) return;
    const std::int64_t t = thickness_;
    const EllipseRows outer(deviceLeft, deviceTop, width, height);
    const bool filled = width > 2 * t && height > 2 * t;
    const EllipseRows inner(deviceLeft + t, deviceTop + t, filled ? width - 2 * t : 1, filled ? height - 2 * t : 1);
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        const Run outside = outer.inside(y);
        if (outside.empty()) continue;
        const Run inside = filled ? inner.inside(y) : kNoRun;
        if (inside.empty()) {
            paintRun(y, outside.lo, outside.hi, pen_);
        } else {
            paintRun(y, outside.lo, inside.lo - 1, pen_);
            paintRun(y, inside.lo, inside.hi, brush_);
            paintRun(y, inside.hi + 1, outside.hi, pen_);
        }
    }
}

template <typename Pixel>
const std::vector<EllipseSpan>& RasterCanvasOf<Pixel>::spanTable(std::int64_t width, std::int64_t height) {
    const std::uint64_t key = static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint64_t>(height);
    const auto found = spanTables_.find(key);
    if (found != spanTables_.end()) return found->second;
    if (spanTableRows_ + static_cast<std::size_t>(height) > kSpanTableRowLimit) {
        spanTables_.clear();
        spanTableRows_ = 0;
    }
    const EllipseRows rows(0, 0, width, height);
    std::vector<EllipseSpan> spans;
    spans.reserve(static_cast<std::size_t>(height));
    Run above = kNoRun;
    Run here = rows.inside(0);
    for (std::int64_t y = 0; y < height; ++y) {
        const Run below = rows.inside(y + 1);
        spans.push_back(spanOf(above, here, below));
        above = here;
        here = below;
    }
    spanTableRows_ += spans.size();
    return spanTables_.emplace(key, std::move(spans)).first->second;
}

template <typename Pixel>
template <bool kCut>
void RasterCanvasOf<Pixel>::paintEllipseRow(std::int64_t y, std::int64_t left, const EllipseSpan& span) {
    if (span.lo > span.hi) return;
    if (span.fillLo > span.fillHi) {
        paintRun<kCut>(y, left + span.lo, left + span.hi, pen_);
    } else {
        paintRun<kCut>(y, left + span.lo, left + span.fillLo - 1, pen_);
        paintRun<kCut>(y, left + span.fillLo, left + span.fillHi, brush_);
        paintRun<kCut>(y, left + span.fillHi + 1, left + span.hi, pen_);
    }
}

template <typename Pixel>
template <bool kCut>
void RasterCanvasOf<Pixel>::paintRun(std::int64_t y, std::int64_t left, std::int64_t right, Pixel value) {
    assert(y >= clip_.top && y < clip_.bottom); // callers clip the rows, this cuts the columns
    const std::int64_t from = kCut ? std::max<std::int64_t>(left, clip_.left) : left;
    const std::int64_t to = kCut ? std::min<std::int64_t>(right, clip_.right - 1) : right;
    assert(from > to || (from >= clip_.left && to < clip_.right));
    if (from > to) return;
    Pixel* const row = pixels_ + y * stride_ + from;
    const std::int64_t n = to - from + 1;
    if constexpr (sizeof(Pixel) == 1) {
        // A mask's runs are mostly a small circle's rows, for which a call of memset costs more than
        // its bytes: up to 16 of them go as two overlapping stores of a pattern.
        if (n <= 16) {
            const std::uint64_t pattern = 0x0101010101010101u * value;
            if (n >= 8) {
                std::memcpy(row, &pattern, 8);
                std::memcpy(row + n - 8, &pattern, 8);
            } else if (n >= 4) {
                std::memcpy(row, &pattern, 4);
                std::memcpy(row + n - 4, &pattern, 4);
            } else {
                row[0] = value;
                row[n - 1] = value;
                row[n / 2] = value;
            }
            return;
        }
    }
    std::fill_n(row, n, value);
}

RasterLayer::RasterLayer(const RasterCanvas& base)
    : pixels_(new std::uint8_t[static_cast<std::size_t>(base.width_) * static_cast<std::size_t>(base.height_)]),
      mask_(pixels_.get(), base.width_, base.height_, base.width_, base.ratio_) {
    mask_.clip_ = base.clip_;
    const PixelRect& clip = base.clip_;
    for (std::int64_t y = clip.top; y < clip.bottom; ++y)
        std::fill(pixels_.get() + y * base.width_ + clip.left, pixels_.get() + y * base.width_ + clip.right,
                  std::uint8_t{0});
}

void RasterLayer::overlayOnto(RasterCanvas& base) const {
    assert(base.width_ == mask_.width_ && base.height_ == mask_.height_ && base.clip_ == mask_.clip_);
    const PixelRect& clip = mask_.clip_;
    const std::uint32_t painted[] = {0, base.pen_, base.brush_};
    for (std::int64_t y = clip.top; y < clip.bottom; ++y) {
        const std::uint8_t* from = pixels_.get() + y * mask_.stride_;
        std::uint32_t* to = base.pixels_ + y * base.stride_;
        for (std::int64_t x = clip.left; x < clip.right; ++x) to[x] = from[x] != 0 ? painted[from[x]] : to[x];
    }
}

template class RasterCanvasOf<std::uint32_t>;
template class RasterCanvasOf<std::uint8_t>;

} // namespace skribel
