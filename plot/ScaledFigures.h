#pragma once
// The figures of a coordinate list with their coordinates scaled for one scale s: S(x), S(y) and, for
// a circle, S(r), as the drawing routine works them out. They hold while the list and s hold, so a
// redraw at another origin (a resize with auto-centring) only adds the origin to them.

#include "plot/CoordinateList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skribel {

class ScaledFigures {
public:
    // Scales the figures of the lines before the list's first failing line, in list order, and stops
    // before a line of which a scaled value fails.
    ScaledFigures(const CoordinateList& list, std::int32_t s);

    std::int32_t scale() const { return scale_; }
    // Each figure's kind, the pen lifts resolved as in CoordinateList::figures().
    const std::vector<Figure::Kind>& kinds() const { return kinds_; }
    // S(x), S(y) of each figure in turn, and S(r) after them for a circle.
    const std::vector<std::int32_t>& values() const { return values_; }
    // The line before which the figures end: the line whose scaled value failed, else the list's
    // first failing line, else lineCount().
    std::size_t endLine() const { return endLine_; }
    // Whether a scaled value of endLine() failed ("Invalid floating point operation").
    bool scalingFailed() const { return scalingFailed_; }

private:
    std::int32_t scale_;
    std::vector<Figure::Kind> kinds_;
    std::vector<std::int32_t> values_;
    std::size_t endLine_ = 0;
    bool scalingFailed_ = false;
};

} // namespace skribel
