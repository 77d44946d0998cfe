#pragma once
// The random lists that the redraw benchmarks draw: a walk inside what the designed area shows.

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

namespace skribel {

enum ListShape { kWalk = 0, kCircles = 1 };

// A random walk inside the visible part of the plane at the designed settings (x from -25 to 14.5,
// y from -18.25 to 20 units), one point a line, with the decimal separator "."; in the list with
// circles every fourth line is a circle of radius 0.1 to 1 unit around the walk's point instead.
inline std::u16string makeList(ListShape shape, int lines) {
    std::mt19937 random(static_cast<unsigned>(lines * 2 + shape));
    std::uniform_real_distribution<double> step(-0.5, 0.5);
    std::uniform_real_distribution<double> radius(0.1, 1.0);
    double x = -5.0;
    double y = 1.0;
    std::u16string text;
    text.reserve(static_cast<std::size_t>(lines) * 24);
    char line[80];
    for (int i = 0; i < lines; ++i) {
        x = std::clamp(x + step(random), -24.9, 14.4);
        y = std::clamp(y + step(random), -18.2, 19.9);
        const int length = shape == kCircles && i % 4 == 3
                               ? std::snprintf(line, sizeof line, "%.4f;%.4f;%.3f\n", x, y, radius(random))
                               : std::snprintf(line, sizeof line, "%.4f;%.4f\n", x, y);
        text.append(line, line + length);
    }
    return text;
}

} // namespace skribel
