#include "trace/DarkThreshold.h"


namespace skribel {

std::uint8_t otsuSplit(const std::array<std::uint64_t, 256>& histogram) {
    double total = 0, sumAll = 0;
    for (int g = 0; g < 256; ++g) {
        total += static_cast<double>(histogram[g]);
        sumAll += g * static_cast<double>(histogram[g]);
    }

    // The between-class variance of the split after t, w0 w1 (m0 - m1)^2, as (sumAll w0 - sum0 N)^2 /
    // (w0 w1 N^2) without the constant N^2.
    double best = 0;
    int bestThreshold = -1;
    double below = 0, sumBelow = 0;
    for (int t = 0; t < 255; ++t) {
        below += static_cast<double>(histogram[t]);
        sumBelow += t * static_cast<double>(histogram[t]);
        const double above = total - below;
        if (below == 0 || above == 0) continue;
        const double spread = sumAll * below - sumBelow * total;
        const double variance = spread * spread / (below * above);
        if (variance > best) {
            best = variance;
            bestThreshold = t;
        }
    }
    return static_cast<std::uint8_t>(bestThreshold < 0 ? 127 : bestThreshold);
}

} // namespace skribel
