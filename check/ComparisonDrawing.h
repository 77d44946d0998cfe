#pragma once
// The comparison's picture over the normal one: the answer's figures that the list lacks and the
// list's figures that the answer lacks, each in a colour of its own. Both colours are told apart from
// the list's red and from each other by people with red-green colour blindness: blue against the
// red's dark olive there, and orange, which such eyes see as a light yellow.

#include "check/ListComparison.h"
#include "plot/Canvas.h"
#include "plot/CoordinateList.h"
#include "plot/CoordinatePlane.h"
#include "plot/ListScale.h"

#include <functional>
#include <optional>

namespace skribel {

inline constexpr Rgb missingFigureColour{0x00, 0x72, 0xB2}; // blue
inline constexpr Rgb surplusFigureColour{0xE6, 0x9F, 0x00}; // orange

// Draws the missing figures, then the surplus ones, at the plane's origin and scale; every figure of a
// comparison made at the plane's scale scales without failing. A circle is a band of its outline that
// hides nothing inside it. The pen is left in the surplus colour.
void drawComparison(const ListComparison& comparison, const PlaneValues& plane, Canvas& canvas);

// The comparison of the list at a scale, for drawCheckedPicture: made when the plane is drawn.
using ComparisonAt = std::function<const ListComparison&(std::int32_t s)>;

// drawPicture, with the comparison over it when the plane was drawn, also when the list fails (the
// comparison then shows what the list drew before its failing line); throws the picture's Failure
// after that. Without a comparison it is drawPicture itself.
void drawCheckedPicture(const PlaneSettings& settings, const CoordinateList& list, const ComparisonAt& comparison,
                        Canvas& canvas, std::optional<PlaneValues>* planeDrawn = nullptr, ListScale* scale = nullptr);

} // namespace skribel
