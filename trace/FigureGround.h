#pragma once
// Which pixels of a grey picture are the figure's and which the ground's. The ground is taken from the
// picture's border, whatever its grey (a pink animal on green, white letters on a blackboard); the
// figure is what differs from it by the threshold's distance or more.

#include "trace/GreyImage.h"

#include <cstdint>
#include <optional>

namespace skribel {

// Where the ground is: the grey most of the picture's border has, or paper white, or black.
enum class FigureChoice : std::uint8_t { Auto, Dark, Light };

// A pixel of grey g is the figure's when |g - ground| >= distance (1 at least).
struct FigureRule {
    std::uint8_t ground = 255;
    std::uint8_t distance = 128;

    constexpr bool isFigure(std::uint8_t g) const {
        return (g > ground ? g - ground : ground - g) >= distance;
    }
    // The grey at the figure's edge, on the side of the ground that has more room: on a light ground
    // the figure is this grey or darker, on a dark one this grey or lighter.
    constexpr std::uint8_t threshold() const {
        return static_cast<std::uint8_t>(ground >= 128 ? ground - distance : ground + distance);
    }
    friend bool operator==(const FigureRule&, const FigureRule&) = default;
};

// What the user asks of the figure: where the ground is, and a threshold grey (none: the grey that
// parts the figure from the ground best, by Otsu's method).
struct FigureAsk {
    constexpr FigureAsk(FigureChoice choice = FigureChoice::Auto, std::optional<std::uint8_t> threshold = std::nullopt)
        : choice(choice), threshold(threshold) {}

    FigureChoice choice = FigureChoice::Auto;
    std::optional<std::uint8_t> threshold;
};

// The grey of the picture's border: the centre of the band of 17 greys that holds the most of its
// pixels (the lighter of two that tie), so that the noise of a scan or a JPEG does not split it.
// White for a picture without pixels.
std::uint8_t borderGround(const GreyImage& image);

// The rule for the picture as asked. A given threshold T sets the distance |T - ground|; without one,
// Otsu's split of the pixels' distances from the ground, the figure beginning where a tie between
// splits puts it farthest from the ground. A picture of the ground's grey alone has no figure pixel.
FigureRule figureRuleOf(const GreyImage& image, const FigureAsk& ask);

} // namespace skribel
