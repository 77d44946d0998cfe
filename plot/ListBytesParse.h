#pragma once
// The list box's bytes (plot/ListBytes.h) parsed into the coordinate list, on two cores when long.

#include "plot/CoordinateList.h"

#include <string_view>

namespace skribel {

// The list of the box's bytes, line for line as the component counts its lines, each line read as
// the drawing reads it (at most ListLines::kLineLimit units), with the current DecimalSeparator or
// with `decimalSeparator`. A text of a MiB or more is parsed in two halves at once (ListHalves).
CoordinateList parseListBytes(std::string_view listBytes);
CoordinateList parseListBytes(std::string_view listBytes, char16_t decimalSeparator);

} // namespace skribel
