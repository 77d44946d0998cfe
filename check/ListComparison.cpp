#include "check/ListComparison.h"

#include "check/FigureKeys.h"
#include "check/MistakeWording.h"
#include "text/Failure.h"

#include <algorithm>
#include <array>
#include <optional>

namespace skribel {

namespace {

constexpr std::uint32_t kNone = kNoFigure;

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

// One list's figures, each segment and circle with the first of its key (kNone for the list's
// figures that the answer has: only those the answer lacks are told apart), whether the other list
// has it and whether a mistake explains it already. A figure is open when the other list lacks it and
// no mistake explains it; that is asked of a first one.
struct Figures {
    DrawnFigures drawn;
    std::vector<std::uint32_t> segmentFrom; // by point: the segment that starts there, or kNone
    std::vector<std::uint32_t> firstSegment, firstCircle;
    std::vector<char> segmentShared, segmentExplained, circleShared, circleExplained;

    explicit Figures(DrawnFigures figures)
        : drawn(std::move(figures)), segmentFrom(drawn.points.size(), kNone),
          firstSegment(drawn.segments.size(), kNone), firstCircle(drawn.circles.size(), kNone),
          segmentShared(drawn.segments.size()), segmentExplained(drawn.segments.size()),
          circleShared(drawn.circles.size()), circleExplained(drawn.circles.size()) {
        for (std::uint32_t i = 0; i < drawn.segments.size(); ++i) segmentFrom[drawn.segments[i].from] = i;
    }

    PlanePosition start(std::uint32_t segment) const { return drawn.points[drawn.segments[segment].from].at; }
    const StrokePoint& end(std::uint32_t segment) const { return drawn.points[drawn.segments[segment].from + 1]; }
    FigureKey<4> keyOf(std::uint32_t segment) const { return segmentKey(start(segment), end(segment).at); }
    FigureKey<3> circleKeyOf(std::uint32_t circle) const {
        return circleKey(drawn.circles[circle].centre, drawn.circles[circle].r);
    }
    // Whether segment i (any, not only a first) is open, by its first.
    bool open(std::uint32_t i) const {
        if (i == kNone || segmentShared[i]) return false;
        const std::uint32_t first = firstSegment[i];
        return first != kNone && !segmentShared[first] && !segmentExplained[first];
    }
    bool circleOpen(std::uint32_t i) const {
        if (i == kNone || circleShared[i]) return false;
        const std::uint32_t first = firstCircle[i];
        return first != kNone && !circleShared[first] && !circleExplained[first];
    }
    void explain(std::uint32_t segment) { segmentExplained[firstSegment[segment]] = true; }
    // The segments at point k: the one that ends there and the one that starts there.
    std::array<std::uint32_t, 2> segmentsAt(std::size_t k) const {
        const std::uint32_t before = k > 0 && !drawn.points[k].startsStroke ? segmentFrom[k - 1] : kNone;
        return {before, segmentFrom[k]};
    }
};

// The keys of a list's segments and circles, by number.
struct SegmentKeyOf {
    const Figures* figures;
    FigureKey<4> operator()(std::uint32_t i) const { return figures->keyOf(i); }
};
struct CircleKeyOf {
    const Figures* figures;
    FigureKey<3> operator()(std::uint32_t i) const { return figures->circleKeyOf(i); }
};
// The point at a segment's end, numbered two a segment: 2i its start, 2i + 1 its end.
struct SegmentEndKeyOf {
    const Figures* figures;
    FigureKey<2> operator()(std::uint32_t end) const {
        return pointKey(end % 2 == 0 ? figures->start(end / 2) : figures->end(end / 2).at);
    }
};

template <typename T>
std::uint32_t count(const std::vector<T>& figures) {
    return static_cast<std::uint32_t>(figures.size());
}

// A small index over a few figures, by their keys: built for what a step looks for, while the other
// list's figures, all of them, are walked once and looked up in it.
template <typename KeyOf>
FigureIndex<KeyOf> indexOf(const std::vector<std::uint32_t>& numbers, KeyOf keyOf) {
    FigureIndex<KeyOf> index(std::move(keyOf), numbers.size());
    for (const std::uint32_t number : numbers) index.insert(number);
    return index;
}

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
        if (!openSegments(list_).empty() || !openSegments(answer_).empty()) {
            explainSlippedPoints();
            explainExtraPoints();
            explainMissingPoints();
            explainJoinedStrokes();
            explainBrokenStrokes();
        }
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

    // The answer's figures by key, the list's looked up in them; the list's that the answer lacks are
    // told apart among themselves.
    void countShared() {
        FigureIndex<SegmentKeyOf>& answerSegments =
            answerSegments_.emplace(SegmentKeyOf{&answer_}, answer_.drawn.segments.size());
        const auto answerKey = [this](std::uint32_t i) { return answer_.keyOf(i); };
        forEachPrefetched(
            answerSegments, count(answer_.drawn.segments), answerKey,
            [&](std::uint32_t i, std::uint64_t h) { answer_.firstSegment[i] = answerSegments.insert(i, h); });
        FigureIndex<CircleKeyOf>& answerCircles =
            answerCircles_.emplace(CircleKeyOf{&answer_}, answer_.drawn.circles.size());
        for (std::uint32_t i = 0; i < answer_.drawn.circles.size(); ++i)
            answer_.firstCircle[i] = answerCircles.insert(i);

        FigureIndex surplusSegments(SegmentKeyOf{&list_}, 0);
        const auto listKey = [this](std::uint32_t i) { return list_.keyOf(i); };
        forEachPrefetched(answerSegments, count(list_.drawn.segments), listKey, [&](std::uint32_t i, std::uint64_t h) {
            const std::uint32_t in = answerSegments.at(list_.keyOf(i), h);
            if (in != kNone) {
                list_.segmentShared[i] = answer_.segmentShared[in] = true;
            } else if ((list_.firstSegment[i] = surplusSegments.insert(i)) == i) {
                result_.surplus.segments.push_back({list_.start(i), list_.end(i).at});
            }
        });
        FigureIndex surplusCircles(CircleKeyOf{&list_}, 0);
        for (std::uint32_t i = 0; i < list_.drawn.circles.size(); ++i) {
            const std::uint32_t in = answerCircles.at(list_.circleKeyOf(i));
            const DrawnCircle& c = list_.drawn.circles[i];
            if (in != kNone) {
                list_.circleShared[i] = answer_.circleShared[in] = true;
            } else if ((list_.firstCircle[i] = surplusCircles.insert(i)) == i) {
                result_.surplus.circles.push_back({c.centre, c.r});
            }
        }
        for (std::uint32_t i = 0; i < answer_.drawn.segments.size(); ++i) {
            if (answer_.firstSegment[i] != i) continue;
            if (answer_.segmentShared[i]) {
                ++result_.right;
            } else {
                result_.missing.segments.push_back({answer_.start(i), answer_.end(i).at});
            }
        }
        for (std::uint32_t i = 0; i < answer_.drawn.circles.size(); ++i) {
            const DrawnCircle& c = answer_.drawn.circles[i];
            if (answer_.firstCircle[i] != i) continue;
            if (answer_.circleShared[i]) {
                ++result_.right;
            } else {
                result_.missing.circles.push_back({c.centre, c.r});
            }
        }
        result_.total = answerSegments.size() + answerCircles.size();
        result_.extra = result_.surplus.segments.size() + result_.surplus.circles.size();
    }

    // The numbers of the two ends of each of the segments, as SegmentEndKeyOf numbers them.
    static std::vector<std::uint32_t> endsOf(const std::vector<std::uint32_t>& segments) {
        std::vector<std::uint32_t> ends;
        ends.reserve(2 * segments.size());
        for (const std::uint32_t i : segments) ends.insert(ends.end(), {2 * i, 2 * i + 1});
        return ends;
    }
    // The first ones of the open segments of `figures`.
    static std::vector<std::uint32_t> openSegments(const Figures& figures) {
        std::vector<std::uint32_t> open;
        for (std::uint32_t i = 0; i < figures.drawn.segments.size(); ++i)
            if (figures.firstSegment[i] == i && figures.open(i)) open.push_back(i);
        return open;
    }

    // The answer's open segment between a and b, by its first; otherwise kNone.
    std::uint32_t openAnswerSegment(PlanePosition a, PlanePosition b) const {
        const std::uint32_t in = answerSegments_->at(segmentKey(a, b));
        return answer_.open(in) ? in : kNone;
    }
    // The answer's line that draws point p of answer segment `segment`.
    std::size_t answerLineOf(std::uint32_t segment, PlanePosition p) const {
        const StrokePoint& from = answer_.drawn.points[answer_.drawn.segments[segment].from];
        return from.at == p ? from.line : answer_.end(segment).line;
    }
    bool allOpen(const std::array<std::uint32_t, 2>& segments) const {
        for (const std::uint32_t s : segments)
            if (s != kNone && !list_.open(s)) return false;
        return true;
    }

    // A point whose every segment is open, and which gives open answer segments once x and y are
    // swapped or a sign is changed.
    void explainSlippedPoints() {
        for (std::size_t k = 0; k < list_.drawn.points.size(); ++k) {
            const std::array<std::uint32_t, 2> at = list_.segmentsAt(k);
            if ((at[0] == kNone && at[1] == kNone) || !allOpen(at)) continue;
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
                MistakeFacts facts;
                facts.point = p;
                facts.answerPoint = slipped;
                facts.answerLine = answerLineOf(in[0] != kNone ? in[0] : in[1], slipped);
                note(list_.drawn.points[k].line, slip.cause, facts);
                for (std::size_t side = 0; side < 2; ++side) {
                    if (at[side] == kNone) continue;
                    list_.explain(at[side]);
                    answer_.segmentExplained[in[side]] = true;
                }
                break;
            }
        }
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
            list_.explain(at[0]);
            list_.explain(at[1]);
            answer_.segmentExplained[in] = true;
        }
    }

    // An open segment of the list that the answer makes of two open ones through a point between.
    void explainMissingPoints() {
        const std::vector<std::uint32_t> open = openSegments(list_);
        if (open.empty()) return;
        const auto index = indexOf(open, SegmentKeyOf{&list_});
        for (std::uint32_t j = 1; j + 1 < answer_.drawn.points.size(); ++j) {
            const std::array<std::uint32_t, 2> at = answer_.segmentsAt(j);
            if (!answer_.open(at[0]) || !answer_.open(at[1])) continue;
            const std::uint32_t before = answer_.firstSegment[at[0]], after = answer_.firstSegment[at[1]];
            const std::uint32_t i =
                index.at(segmentKey(answer_.drawn.points[j - 1].at, answer_.drawn.points[j + 1].at));
            if (i == kNone || !list_.open(i) || before == after) continue;
            MistakeFacts facts;
            facts.answerPoint = answer_.drawn.points[j].at;
            facts.answerLine = answer_.drawn.points[j].line;
            note(list_.end(i).line, MistakeCause::MissingPoint, facts);
            list_.explain(i);
            answer_.segmentExplained[before] = answer_.segmentExplained[after] = true;
        }
    }

    // An open segment of the list between two points of the answer: two strokes joined.
    void explainJoinedStrokes() {
        const std::vector<std::uint32_t> open = openSegments(list_);
        if (open.empty()) return;
        // The ends of the open segments, and which of them the answer has.
        const SegmentEndKeyOf endAt{&list_};
        const auto index = indexOf(endsOf(open), endAt);
        std::vector<char> inAnswer(2 * list_.drawn.segments.size());
        for (const StrokePoint& point : answer_.drawn.points) {
            const std::uint32_t end = index.at(pointKey(point.at));
            if (end != kNone) inAnswer[end] = true;
        }
        for (const std::uint32_t i : open) {
            if (!list_.open(i)) continue;
            if (!inAnswer[index.at(endAt(2 * i))] || !inAnswer[index.at(endAt(2 * i + 1))]) continue;
            MistakeFacts facts;
            facts.point = list_.end(i).at;
            note(list_.end(i).line, MistakeCause::JoinedStrokes, facts);
            list_.explain(i);
        }
    }

    // An open segment of the answer whose ends the list has on the two sides of an empty line.
    void explainBrokenStrokes() {
        const std::vector<std::uint32_t> open = openSegments(answer_);
        if (open.empty()) return;
        const auto index = indexOf(open, SegmentKeyOf{&answer_});
        for (std::uint32_t k = 1; k < list_.drawn.points.size(); ++k) {
            const StrokePoint& after = list_.drawn.points[k];
            if (!after.startsStroke) continue;
            const std::uint32_t i = index.at(segmentKey(list_.drawn.points[k - 1].at, after.at));
            if (i == kNone || !answer_.open(i)) continue;
            MistakeFacts facts;
            facts.answerPoint = answer_.start(i);
            facts.otherPoint = answer_.end(i).at;
            facts.answerLine = answer_.end(i).line;
            note(after.penLiftLine != kNoPenLift ? after.penLiftLine : after.line, MistakeCause::BrokenStroke, facts);
            answer_.segmentExplained[i] = true;
        }
    }

    // An open circle of the list around an open answer circle's centre, or one whose centre slipped.
    void explainCircles() {
        std::vector<std::uint32_t> open;
        for (std::uint32_t j = 0; j < answer_.drawn.circles.size(); ++j)
            if (answer_.firstCircle[j] == j && answer_.circleOpen(j)) open.push_back(j);
        if (open.empty()) return;
        const auto centres =
            indexOf(open, [this](std::uint32_t j) { return pointKey(answer_.drawn.circles[j].centre); });
        for (std::uint32_t i = 0; i < list_.drawn.circles.size(); ++i) {
            if (list_.firstCircle[i] != i || !list_.circleOpen(i)) continue;
            const DrawnCircle& c = list_.drawn.circles[i];
            std::uint32_t in = centres.at(pointKey(c.centre));
            MistakeCause cause = MistakeCause::WrongRadius;
            for (std::size_t s = 0; s < kSlips.size() && !answer_.circleOpen(in); ++s) {
                in = answerCircles_->at(circleKey(kSlips[s].applied(c.centre), c.r));
                cause = kSlips[s].cause;
            }
            if (!answer_.circleOpen(in)) continue;
            const DrawnCircle& a = answer_.drawn.circles[in];
            MistakeFacts facts;
            facts.point = c.centre;
            facts.radius = c.r;
            facts.answerPoint = a.centre;
            facts.answerRadius = a.r;
            facts.answerLine = a.line;
            note(c.line, cause, facts);
            list_.circleExplained[i] = answer_.circleExplained[in] = true;
        }
    }

    void explainTheRest() {
        for (const std::uint32_t i : openSegments(list_)) {
            MistakeFacts facts;
            facts.point = list_.end(i).at;
            note(list_.end(i).line, MistakeCause::ExtraSegment, facts);
        }
        for (std::uint32_t i = 0; i < list_.drawn.circles.size(); ++i) {
            if (list_.firstCircle[i] != i || !list_.circleOpen(i)) continue;
            MistakeFacts facts;
            facts.point = list_.drawn.circles[i].centre;
            facts.radius = list_.drawn.circles[i].r;
            note(list_.drawn.circles[i].line, MistakeCause::ExtraCircle, facts);
        }
        noteMissingSegments();
        for (std::uint32_t i = 0; i < answer_.drawn.circles.size(); ++i) {
            if (answer_.firstCircle[i] != i || !answer_.circleOpen(i)) continue;
            const DrawnCircle& a = answer_.drawn.circles[i];
            MistakeFacts facts;
            facts.answerPoint = a.centre;
            facts.answerRadius = a.r;
            facts.answerLine = a.line;
            note(fallbackLine_, MistakeCause::MissingCircle, facts);
        }
    }

    // Each open segment of the answer, at the list's first point at its end, else at its start, else
    // where the list stops.
    void noteMissingSegments() {
        const std::vector<std::uint32_t> open = openSegments(answer_);
        if (open.empty()) return;
        const SegmentEndKeyOf endAt{&answer_};
        const auto index = indexOf(endsOf(open), endAt);
        std::vector<std::size_t> lineAt(2 * answer_.drawn.segments.size(), fallbackLine_);
        std::vector<char> found(lineAt.size());
        for (const StrokePoint& point : list_.drawn.points) {
            const std::uint32_t end = index.at(pointKey(point.at));
            if (end == kNone || found[end]) continue;
            found[end] = true;
            lineAt[end] = point.line;
        }
        for (const std::uint32_t i : open) {
            MistakeFacts facts;
            facts.answerPoint = answer_.start(i);
            facts.otherPoint = answer_.end(i).at;
            facts.answerLine = answer_.end(i).line;
            const std::uint32_t atEnd = index.at(endAt(2 * i + 1)), atStart = index.at(endAt(2 * i));
            note(found[atEnd] ? lineAt[atEnd] : lineAt[atStart], MistakeCause::MissingSegment, facts);
        }
    }

    Figures answer_, list_;
    char16_t separator_;
    std::size_t fallbackLine_;
    std::optional<FigureIndex<SegmentKeyOf>> answerSegments_; // all of the answer's, by key
    std::optional<FigureIndex<CircleKeyOf>> answerCircles_;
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
