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
    EmptyList,      // the list has no line at all, or none with a point or a circle
    CommaPairs,     // the list's points are written "x,y": no line has a ";"
    WholePicture,   // every point moved alike (shifted, x and y swapped, mirrored, scaled), said once
    FailingLine,    // the line does not convert (or its values cannot be drawn), named by its fault
    SwappedXY,      // a point or a circle's centre with x and y swapped
    SignChanged,    // a point or a circle's centre with a sign lost or added
    WrongPoint,     // a point typed wrong in one of its numbers, between its two right neighbours
    ExtraPoint,     // a point the answer does not have, between two it has
    MissingPoint,   // an answer's point left out between its two neighbours
    WrongRadius,    // a circle around the answer's centre with another radius
    ListStops,      // the list has the answer's beginning and stops before its end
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
    // The counts, once a whole-picture mistake is undone: what the pupil got right besides it.
    std::size_t right = 0;         // the answer's figures that the list draws
    std::size_t total = 0;         // the answer's figures, each counted once
    std::size_t extra = 0;         // the list's figures that the answer has not, each counted once
    std::vector<Mistake> mistakes; // by line
    std::u16string wholePicture;   // the words of the whole-picture mistake; empty: none
    // As the list is drawn, the whole-picture mistake not undone: what the picture shows.
    ComparedFigures missing; // the answer's figures that the list lacks
    ComparedFigures surplus; // the list's figures that the answer lacks
    bool agrees() const { return mistakes.empty(); }
};

// Compares what `list` draws with what `answer` draws at scale s (whose scaled values can fail). Two
// lists agree when they draw the same segments and circles, in any order, direction and spelling;
// values compare as the doubles the drawing uses, exactly. A line of the list that cannot be drawn is
// one mistake, named by what is wrong in its text (listLineText gives the text of a line; without
// it, by the list's failure), and the rest is compared as if it were left out. When one shift, swap,
// mirror or scale maps most of the list onto the answer, that is one mistake and the rest is
// compared with it undone. Mistakes are worded with the list's decimal separator. Throws a Failure
// when the answer fails to draw or draws nothing, as no list can be checked against it.
ListComparison compareLists(const CoordinateList& answer, const CoordinateList& list, std::int32_t s,
                            const CoordinateList::LineText& listLineText = {});

} // namespace skribel
