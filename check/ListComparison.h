#pragma once
// A pupil's list checked against the answer by the figures the two draw: how many of the answer's
// figures the list has, how many it has that the answer has not, and each mistake at the line of the
// list where it lies, with its likely cause.

#include "check/DrawnFigures.h"
#include "plot/CoordinateList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace skribel {

// The likely cause of a mistake, tried in this order; the last four are what is left unexplained.
enum class MistakeCause : std::uint8_t {
    FailingLine,    // the line does not convert (or its values cannot be drawn): the failure's message
    SwappedXY,      // a point or a circle's centre with x and y swapped
    SignChanged,    // a point or a circle's centre with a sign lost or added
    ExtraPoint,     // a point the answer does not have, between two it has
    MissingPoint,   // an answer's point left out between its two neighbours
    WrongRadius,    // a circle around the answer's centre with another radius
    JoinedStrokes,  // a segment joining two strokes: no empty line between them
    BrokenStroke,   // an empty line splitting one of the answer's strokes
    ExtraSegment,   // any other segment the answer does not have
    MissingSegment, // any other segment of the answer that the list lacks
    ExtraCircle,
    MissingCircle,
};

struct Mistake {
    std::size_t line; // of the pupil's list, from 0
    MistakeCause cause;
    std::u16string text;
};

// Figures for the comparison's picture, in units of the plane.
struct ComparedSegment {
    PlanePosition a, b;
};
struct ComparedCircle {
    PlanePosition centre;
    double r;
};
struct ComparedFigures {
    std::vector<ComparedSegment> segments;
    std::vector<ComparedCircle> circles;
};

struct ListComparison {
    std::size_t right = 0;         // the answer's figures that the list draws
    std::size_t total = 0;         // the answer's figures, each counted once
    std::size_t extra = 0;         // the list's figures that the answer has not, each counted once
    std::vector<Mistake> mistakes; // by line
    ComparedFigures missing;       // the answer's figures that the list lacks
    ComparedFigures surplus;       // the list's figures that the answer lacks
    bool agrees() const { return mistakes.empty(); }
};

// Compares what `list` draws with what `answer` draws at scale s (whose scaled values can fail). Two
// lists agree when they draw the same segments and circles, in any order, direction and spelling;
// values compare as the doubles the drawing uses, exactly. A failing list is compared up to its
// failing line, which is a mistake of its own. Mistakes are worded with the list's decimal separator.
// Throws a Failure when the answer fails to draw or draws nothing, as no list can be checked against it.
ListComparison compareLists(const CoordinateList& answer, const CoordinateList& list, std::int32_t s);

} // namespace skribel
