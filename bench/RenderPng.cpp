// A batch of one redraw: reads a coordinate list file (UTF-8, decimal separator "."), draws the
// picture at the designed size and settings, and writes it as PNG. Prints the time of each phase
// and the best of several redraws of the parsed list: where the time of a batch such as
// skribel-render's goes, which bench/compare_gnuplot.sh times whole.
//
//   bench_render_png LIST.txt OUT.png [REDRAWS]

#include "bench/DesignedArea.h"
#include "plot/CoordinateList.h"
#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "store/PngFile.h"
#include "text/Failure.h"
#include "text/Utf8.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    using namespace skribel;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LIST.txt OUT.png [REDRAWS]\n", argv[0]);
        return 2;
    }
    const int redraws = argc > 3 ? std::max(1, std::atoi(argv[3])) : 0;
    DecimalSeparator = u'.';

    auto start = Clock::now();
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    in.seekg(0, std::ios::end);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // UTF-8; a file of ASCII only, as lists of numbers are, is widened directly.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    const std::u16string text = ascii ? std::u16string(bytes.begin(), bytes.end()) : decodeUtf8Lenient(bytes);
    const double readMs = millisecondsSince(start);

    start = Clock::now();
    const CoordinateList list(text);
    const double parseMs = millisecondsSince(start);

    DesignedArea area;
    auto draw = [&] {
        try {
            drawPicture(DesignedArea::defaults(), list, area.canvas);
        } catch (const Failure& failure) {
            return std::string(failure.what());
        }
        return std::string();
    };
    start = Clock::now();
    const std::string failure = draw();
    const double drawMs = millisecondsSince(start);
    if (!failure.empty()) std::fprintf(stderr, "the list fails: %s\n", failure.c_str());

    start = Clock::now();
    std::string png;
    try {
        png = encodePng(area.pixels.data(), DesignedArea::kWidth, DesignedArea::kHeight, DesignedArea::kWidth);
    } catch (const Failure& encoding) {
        std::fprintf(stderr, "%s\n", encoding.what());
        return 1;
    }
    const double encodeMs = millisecondsSince(start);

    start = Clock::now();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    const double writeMs = millisecondsSince(start);

    double bestRedrawMs = 0;
    for (int i = 0; i < redraws; ++i) {
        start = Clock::now();
        draw();
        const double ms = millisecondsSince(start);
        bestRedrawMs = i == 0 ? ms : std::min(bestRedrawMs, ms);
    }

    std::printf("figures=%zu read_ms=%.2f parse_ms=%.2f draw_ms=%.2f encode_ms=%.2f write_ms=%.2f",
                list.figures().size(), readMs, parseMs, drawMs, encodeMs, writeMs);
    if (redraws > 0) std::printf(" redraw_ms=%.2f", bestRedrawMs);
    std::printf("\n");
    return 0;
}
