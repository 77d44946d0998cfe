#pragma once
// What a list draws at a scale, as figures in units of the plane: the points of its strokes, the
// segments between them (none of zero length) and its circles, each with the line that draws it. This
// is what a check compares, so that spelling, ignored lines and order do not count.

#include "plot/CoordinateList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace skribel {

struct PlanePosition {
    double x, y;
    friend bool operator==(const PlanePosition&, const PlanePosition&) = default;
};

// A point of a stroke. A stroke starts after the start of the list or after an empty line; the empty
// line's number is kept, as a check names it when it breaks a stroke in two.
// Lines are counted in 32 bits, as a list has fewer than 2^30 (plot/CoordinateList.h).
struct StrokePoint {
    PlanePosition at;
    std::uint32_t line;
    std::uint32_t penLiftLine; // the empty line before a stroke's first point; kNoPenLift: none
    bool startsStroke;
};
inline constexpr std::uint32_t kNoPenLift = UINT32_MAX;

// The segment from points[from] to points[from + 1], which the second point's line draws.
struct DrawnSegment {
    std::uint32_t from;
};

struct DrawnCircle {
    PlanePosition centre;
    double r; // as |r|: a negative radius draws the circle of -r
    std::uint32_t line;
};

// A line that the drawing cannot read: one that does not convert, or whose values cannot be scaled.
// It draws nothing and lifts the pen; the points around it are its neighbours.
struct UnreadLine {
    std::uint32_t line;
    std::uint32_t pointsBefore; // the points of the list before it
    bool unscalable;            // it converts, but its values cannot be scaled at s
    bool inStroke;              // the point before it is in a stroke that it interrupts
};

struct DrawnFigures {
    std::vector<StrokePoint> points;
    std::vector<DrawnSegment> segments;
    std::vector<DrawnCircle> circles;
    std::vector<UnreadLine> unread;
};

// The figures of `list` as its drawing at scale s draws them, past each line that cannot be drawn (a
// line that does not convert, or whose values cannot be scaled at s): a pupil's one bad line does not
// take the rest of the list with it. A segment of zero length and a circle of radius 0 draw
// nothing and are left out.
DrawnFigures drawnFigures(const CoordinateList& list, std::int32_t s);

} // namespace skribel
