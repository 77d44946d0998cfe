#include "check/ListComparison.h"

#include "check/FigureKeys.h"
#include "check/MistakeWording.h"
#include "text/Failure.h"

#include <algorithm>
#include <array>

namespace skribel {

namespace {

constexpr std::uint32_t kNone = FigureMap<2>::kNone;

// The slips a point's or a circle centre's values are checked for, in this order.
struct Slip {
    MistakeCause cause;
    PlanePosition (*applied)(PlanePosition);
};
constexpr std::array kSlips{
    Slip{MistakeCause::SwappedXY,
         [](PlanePosition p) {
             return PlanePosition{p.y, p.x};
         }},
    Slip{MistakeCause::SignChanged,
         [](PlanePosition p) {
             return PlanePosition{-p.x + 0.0, p.y};
         }},
    Slip{MistakeCause::SignChanged,
         [](PlanePosition p) {
             return PlanePosition{p.x, -p.y + 0.0};
         }},
    Slip{MistakeCause::SignChanged,
         [](PlanePosition p) {
             return PlanePosition{-p.x + 0.0, -p.y + 0.0};
         }},
};

// One list's figures with their keys: each segment and circle by its first index, and for each
// figure whether the other list has it and whether a mistake already explains it.
struct KeyedFigures {
    DrawnFigures drawn;
    FigureMap<4> segments;
    FigureMap<3> circles;
    std::vector<std::uint32_t> segmentFrom; // by point: the segment that starts there, or kNone
    std::vector<char> segmentShared, segmentExplained, circleShared, circleExplained;

    explicit KeyedFigures(DrawnFigures figures)
        : drawn(std::move(figures)), segments(drawn.segments.size()), circles(drawn.circles.size()),
          segmentFrom(drawn.points.size(), kNone), segmentShared(drawn.segments.size()),
          segmentExplained(drawn.segments.size()), circleShared(drawn.circles.size()),
          circleExplained(drawn.circles.size()) {
        for (std::uint32_t i = 0; i < drawn.segments.size(); ++i) {
            segments.insert(keyOf(i), i);
            segmentFrom[drawn.segments[i].from] = i;
        }
        for (std::uint32_t i = 0; i < drawn.circles.size(); ++i) circles.insert(circleKey(drawn.circles[i]), i);
    }

    PlanePosition start(std::uint32_t segment) const { return drawn.points[drawn.segments[segment].from].at; }
    const StrokePoint& end(std::uint32_t segment) const { return drawn.points[drawn.segments[segment].from + 1]; }
    FigureKey<4> keyOf(std::uint32_t segment) const { return segmentKey(start(segment), end(segment).at); }
    bool isFirst(std::uint32_t segment) const { return segments.at(keyOf(segment)) == segment; }
    bool circleIsFirst(std::uint32_t circle) const { return circles.at(circleKey(drawn.circles[circle])) == circle; }
    // A segment of this list, by its first index, that the other list lacks and no mistake explains.
    bool open(std::uint32_t first) const { return first != kNone && !segmentShared[first] && !segmentExplained[first]; }
    bool circleOpen(std::uint32_t first) const {
        return first != kNone && !circleShared[first] && !circleExplained[first];
    }
    // The segments at point k: the one that ends there and the one that starts there.
    std::array<std::uint32_t, 2> segmentsAt(std::size_t k) const {
        const std::uint32_t before = k > 0 && !drawn.points[k].startsStroke ? segmentFrom[k - 1] : kNone;
        return {before, segmentFrom[k]};
    }
};

class Comparer {
public:
    Comparer(DrawnFigures answer, DrawnFigures list, char16_t separator, std::size_t listLines)
        : answer_(std::move(answer)), list_(std::move(list)), separator_(separator),
          fallbackLine_(list_.drawn.failingLine.value_or(listLines > 0 ? listLines - 1 : 0)) {}

    ListComparison compare() {
        countShared();
        if (list_.drawn.failingLine) {
            MistakeFacts facts;
            facts.failure = list_.drawn.failure;
            note(*list_.drawn.failingLine, MistakeCause::FailingLine, facts);
        }
        explainSlippedPoints();
        explainExtraPoints();
        explainMissingPoints();
        explainJoinedStrokes();
        explainBrokenStrokes();
        explainCircles();
        explainTheRest();
        std::stable_sort(result_.mistakes.begin(), result_.mistakes.end(),
                         [](const Mistake& a, const Mistake& b) { return a.line < b.line; });
        return std::move(result_);
    }

private:
    void note(std::size_t line, MistakeCause cause, const MistakeFacts& facts) {
        result_.mistakes.push_back({line, cause, mistakeText(cause, facts, separator_)});
    }

    void countShared() {
        for (std::uint32_t i = 0; i < list_.drawn.segments.size(); ++i) {
            if (!list_.isFirst(i)) continue;
            const std::uint32_t in = answer_.segments.at(list_.keyOf(i));
            list_.segmentShared[i] = in != kNone;
            if (in != kNone) answer_.segmentShared[in] = true;
            if (in == kNone) result_.surplus.segments.push_back({list_.start(i), list_.end(i).at});
        }
        for (std::uint32_t i = 0; i < list_.drawn.circles.size(); ++i) {
            if (!list_.circleIsFirst(i)) continue;
            const std::uint32_t in = answer_.circles.at(circleKey(list_.drawn.circles[i]));
            list_.circleShared[i] = in != kNone;
            if (in != kNone) answer_.circleShared[in] = true;
            const DrawnCircle& c = list_.drawn.circles[i];
            if (in == kNone) result_.surplus.circles.push_back({c.centre, c.r});
        }
        result_.total = answer_.segments.size() + answer_.circles.size();
        result_.extra = result_.surplus.segments.size() + result_.surplus.circles.size();
        for (std::uint32_t i = 0; i < answer_.drawn.segments.size(); ++i)
            if (answer_.isFirst(i) && !answer_.segmentShared[i])
                result_.missing.segments.push_back({answer_.start(i), answer_.end(i).at});
        for (std::uint32_t i = 0; i < answer_.drawn.circles.size(); ++i) {
            const DrawnCircle& c = answer_.drawn.circles[i];
            if (answer_.circleIsFirst(i) && !answer_.circleShared[i])
                result_.missing.circles.push_back({c.centre, c.r});
        }
        result_.right = result_.total - result_.missing.segments.size() - result_.missing.circles.size();
    }

    // A list's segment, by any index, as its first one.
    std::uint32_t firstOf(std::uint32_t segment) const {
        return segment == kNone ? kNone : list_.segments.at(list_.keyOf(segment));
    }
    // The answer's segment between a and b when it is open, by its first index; otherwise kNone.
    std::uint32_t openAnswerSegment(PlanePosition a, PlanePosition b) const {
        const std::uint32_t in = answer_.segments.at(segmentKey(a, b));
        return answer_.open(in) ? in : kNone;
    }
    // The answer's line that draws point p of answer segment `segment`.
    std::size_t answerLineOf(std::uint32_t segment, PlanePosition p) const {
        const StrokePoint& from = answer_.drawn.points[answer_.drawn.segments[segment].from];
        return from.at == p ? from.line : answer_.end(segment).line;
    }

    // A point whose every segment is open, and which gives open answer segments once x and y are
    // swapped or a sign is changed.
    void explainSlippedPoints() {
        for (std::size_t k = 0; k < list_.drawn.points.size(); ++k) {
            const std::array<std::uint32_t, 2> at = list_.segmentsAt(k);
            if (at[0] == kNone && at[1] == kNone) continue;
            if (!allOpen(at)) continue;
            const PlanePosition p = list_.drawn.points[k].at;
            for (const Slip& slip : kSlips) {
                const PlanePosition slipped = slip.applied(p);
                if (slipped == p) continue;
                std::array<std::uint32_t, 2> in{kNone, kNone};
                bool fits = true;
                for (std::size_t side = 0; side < 2 && fits; ++side) {
                    if (at[side] == kNone) continue;
                    const PlanePosition other = side == 0 ? list_.start(at[side]) : list_.end(at[side]).at;
                    in[side] = openAnswerSegment(slipped, other);
                    fits = in[side] != kNone && in[side] != in[1 - side];
                }
                if (!fits) continue;
                const std::uint32_t shown = in[0] != kNone ? in[0] : in[1];
                MistakeFacts facts;
                facts.point = p;
                facts.answerPoint = slipped;
                facts.answerLine = answerLineOf(shown, slipped);
                note(list_.drawn.points[k].line, slip.cause, facts);
                for (std::size_t side = 0; side < 2; ++side) {
                    if (at[side] == kNone) continue;
                    list_.segmentExplained[firstOf(at[side])] = true;
                    answer_.segmentExplained[in[side]] = true;
                }
                break;
            }
        }
    }

    bool allOpen(const std::array<std::uint32_t, 2>& segments) const {
        for (const std::uint32_t s : segments)
            if (s != kNone && !list_.open(firstOf(s))) return false;
        return true;
    }

    // A point between two others whose segments are open, where the answer goes straight from the
    // one to the other.
    void explainExtraPoints() {
        for (std::size_t k = 1; k + 1 < list_.drawn.points.size(); ++k) {
            const std::array<std::uint32_t, 2> at = list_.segmentsAt(k);
            if (at[0] == kNone || at[1] == kNone || !allOpen(at)) continue;
            const std::uint32_t in = openAnswerSegment(list_.start(at[0]), list_.end(at[1]).at);
            if (in == kNone) continue;
            MistakeFacts facts;
            facts.point = list_.drawn.points[k].at;
            note(list_.drawn.points[k].line, MistakeCause::ExtraPoint, facts);
            list_.segmentExplained[firstOf(at[0])] = list_.segmentExplained[firstOf(at[1])] = true;
            answer_.segmentExplained[in] = true;
        }
    }

    // An open segment of the list that the answer makes of two open ones through a point between.
    void explainMissingPoints() {
        FigureMap<4> skipped(answer_.drawn.points.size());
        for (std::uint32_t j = 1; j + 1 < answer_.drawn.points.size(); ++j) {
            const std::array<std::uint32_t, 2> at = answer_.segmentsAt(j);
            if (at[0] == kNone || at[1] == kNone) continue;
            skipped.insert(segmentKey(answer_.drawn.points[j - 1].at, answer_.drawn.points[j + 1].at), j);
        }
        for (std::uint32_t i = 0; i < list_.drawn.segments.size(); ++i) {
            if (!list_.isFirst(i) || !list_.open(i)) continue;
            const std::uint32_t j = skipped.at(list_.keyOf(i));
            if (j == kNone) continue;
            const std::array<std::uint32_t, 2> at = answer_.segmentsAt(j);
            const std::uint32_t before = answer_.segments.at(answer_.keyOf(at[0]));
            const std::uint32_t after = answer_.segments.at(answer_.keyOf(at[1]));
            if (!answer_.open(before) || !answer_.open(after) || before == after) continue;
            MistakeFacts facts;
            facts.answerPoint = answer_.drawn.points[j].at;
            facts.answerLine = answer_.drawn.points[j].line;
            note(list_.end(i).line, MistakeCause::MissingPoint, facts);
            list_.segmentExplained[i] = true;
            answer_.segmentExplained[before] = answer_.segmentExplained[after] = true;
        }
    }

    // An open segment of the list between two points of the answer: two strokes joined.
    void explainJoinedStrokes() {
        FigureMap<2> answerPoints(answer_.drawn.points.size());
        for (std::uint32_t j = 0; j < answer_.drawn.points.size(); ++j)
            answerPoints.insert(pointKey(answer_.drawn.points[j].at), j);
        for (std::uint32_t i = 0; i < list_.drawn.segments.size(); ++i) {
            if (!list_.isFirst(i) || !list_.open(i)) continue;
            if (!answerPoints.contains(pointKey(list_.start(i))) || !answerPoints.contains(pointKey(list_.end(i).at)))
                continue;
            MistakeFacts facts;
            facts.point = list_.end(i).at;
            note(list_.end(i).line, MistakeCause::JoinedStrokes, facts);
            list_.segmentExplained[i] = true;
        }
    }

    // An open segment of the answer whose ends the list has on the two sides of an empty line.
    void explainBrokenStrokes() {
        FigureMap<4> lifts(list_.drawn.points.size());
        for (std::uint32_t k = 1; k < list_.drawn.points.size(); ++k)
            if (list_.drawn.points[k].startsStroke)
                lifts.insert(segmentKey(list_.drawn.points[k - 1].at, list_.drawn.points[k].at), k);
        for (std::uint32_t i = 0; i < answer_.drawn.segments.size(); ++i) {
            if (!answer_.isFirst(i) || !answer_.open(i)) continue;
            const std::uint32_t k = lifts.at(answer_.keyOf(i));
            if (k == kNone) continue;
            const StrokePoint& after = list_.drawn.points[k];
            MistakeFacts facts;
            facts.answerPoint = answer_.start(i);
            facts.otherPoint = answer_.end(i).at;
            facts.answerLine = answer_.end(i).line;
            note(after.penLiftLine.value_or(after.line), MistakeCause::BrokenStroke, facts);
            answer_.segmentExplained[i] = true;
        }
    }

    // An open circle of the list around an open answer circle's centre, or one whose centre slipped.
    void explainCircles() {
        FigureMap<2> centres(answer_.drawn.circles.size());
        for (std::uint32_t j = 0; j < answer_.drawn.circles.size(); ++j)
            if (answer_.circleIsFirst(j) && answer_.circleOpen(j))
                centres.insert(pointKey(answer_.drawn.circles[j].centre), j);
        for (std::uint32_t i = 0; i < list_.drawn.circles.size(); ++i) {
            if (!list_.circleIsFirst(i) || !list_.circleOpen(i)) continue;
            const DrawnCircle& c = list_.drawn.circles[i];
            MistakeFacts facts;
            facts.point = c.centre;
            facts.radius = c.r;
            std::uint32_t in = centres.at(pointKey(c.centre));
            MistakeCause cause = MistakeCause::WrongRadius;
            for (std::size_t s = 0; s < kSlips.size() && !answer_.circleOpen(in); ++s) {
                in = answer_.circles.at(circleKey({kSlips[s].applied(c.centre), c.r, 0}));
                cause = kSlips[s].cause;
            }
            if (!answer_.circleOpen(in)) continue;
            const DrawnCircle& a = answer_.drawn.circles[in];
            facts.answerPoint = a.centre;
            facts.answerRadius = a.r;
            facts.answerLine = a.line;
            note(c.line, cause, facts);
            list_.circleExplained[i] = answer_.circleExplained[in] = true;
        }
    }

    // Where the list lacks what the answer has at p: at the list's first point there, if it has one.
    std::size_t lineNear(const FigureMap<2>& listPoints, PlanePosition p, PlanePosition q) const {
        for (const PlanePosition at : {q, p}) {
            const std::uint32_t k = listPoints.at(pointKey(at));
            if (k != kNone) return list_.drawn.points[k].line;
        }
        return fallbackLine_;
    }

    void explainTheRest() {
        for (std::uint32_t i = 0; i < list_.drawn.segments.size(); ++i) {
            if (!list_.isFirst(i) || !list_.open(i)) continue;
            MistakeFacts facts;
            facts.point = list_.end(i).at;
            note(list_.end(i).line, MistakeCause::ExtraSegment, facts);
        }
        for (std::uint32_t i = 0; i < list_.drawn.circles.size(); ++i) {
            if (!list_.circleIsFirst(i) || !list_.circleOpen(i)) continue;
            MistakeFacts facts;
            facts.point = list_.drawn.circles[i].centre;
            facts.radius = list_.drawn.circles[i].r;
            note(list_.drawn.circles[i].line, MistakeCause::ExtraCircle, facts);
        }
        FigureMap<2> listPoints(list_.drawn.points.size());
        for (std::uint32_t k = 0; k < list_.drawn.points.size(); ++k)
            listPoints.insert(pointKey(list_.drawn.points[k].at), k);
        for (std::uint32_t i = 0; i < answer_.drawn.segments.size(); ++i) {
            if (!answer_.isFirst(i) || !answer_.open(i)) continue;
            MistakeFacts facts;
            facts.answerPoint = answer_.start(i);
            facts.otherPoint = answer_.end(i).at;
            facts.answerLine = answer_.end(i).line;
            note(lineNear(listPoints, facts.answerPoint, facts.otherPoint), MistakeCause::MissingSegment, facts);
        }
        for (std::uint32_t i = 0; i < answer_.drawn.circles.size(); ++i) {
            if (!answer_.circleIsFirst(i) || !answer_.circleOpen(i)) continue;
            const DrawnCircle& a = answer_.drawn.circles[i];
            MistakeFacts facts;
            facts.answerPoint = a.centre;
            facts.answerRadius = a.r;
            facts.answerLine = a.line;
            note(fallbackLine_, MistakeCause::MissingCircle, facts);
        }
    }

    KeyedFigures answer_, list_;
    char16_t separator_;
    std::size_t fallbackLine_;
    ListComparison result_;
};

} // namespace

ListComparison compareLists(const CoordinateList& answer, const CoordinateList& list, std::int32_t s) {
    DrawnFigures answerFigures = drawnFigures(answer, s);
    if (answerFigures.failingLine) throw Failure(failingAnswerText(*answerFigures.failingLine, answerFigures.failure));
    if (answerFigures.segments.empty() && answerFigures.circles.empty()) throw Failure(emptyAnswerText());
    return Comparer(std::move(answerFigures), drawnFigures(list, s), list.decimalSeparator(), list.lineCount())
        .compare();
}

} // namespace skribel
