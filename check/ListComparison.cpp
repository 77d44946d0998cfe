#include "check/ListComparison.h"

#include "check/FigureKeys.h"
#include "check/MistakeWording.h"
#include "text/Failure.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// A whole-picture move applied to a point of the pupil's list: where the answer has it.
PlanePosition moved(const WholePictureMove& move, PlanePosition p) {
    if (move.swapped) std::swap(p.x, p.y);
    if (move.mirroredX) p.x = -p.x;
    if (move.mirroredY) p.y = -p.y;
    return {move.scale * p.x + move.shift.x + 0.0, move.scale * p.y + move.shift.y + 0.0};
}

// The list's own point of an answer-frame point: the move taken back.
PlanePosition unmoved(const WholePictureMove& move, PlanePosition a) {
    PlanePosition p{(a.x - move.shift.x) / move.scale + 0.0, (a.y - move.shift.y) / move.scale + 0.0};
    if (move.mirroredX) p.x = -p.x + 0.0;
    if (move.mirroredY) p.y = -p.y + 0.0;
    if (move.swapped) std::swap(p.x, p.y);
    return p;
}

DrawnFigures movedFigures(DrawnFigures figures, const WholePictureMove& move) {
    for (StrokePoint& point : figures.points) point.at = moved(move, point.at);
    for (DrawnCircle& circle : figures.circles) {
        circle.centre = moved(move, circle.centre);
        circle.r *= std::fabs(move.scale);
    }
    // A segment whose two ends the move makes one (only a scale can) draws nothing: none are.
    return figures;
}

// The smallest box around the points and circles of a list's figures.
struct Box {
    double xMin = INFINITY, xMax = -INFINITY, yMin = INFINITY, yMax = -INFINITY;
    void add(PlanePosition p, double r = 0) {
        xMin = std::min(xMin, p.x - r);
        xMax = std::max(xMax, p.x + r);
        yMin = std::min(yMin, p.y - r);
        yMax = std::max(yMax, p.y + r);
    }
};

// The scale a whole-picture mistake may have: a pupil doubles or halves a picture, or reads a square
// as 5 or 10 units; any other ratio is no mistake of the whole.
double plainScale(double ratio) {
    for (const double k : {1.0, 2.0, 3.0, 4.0, 5.0, 10.0, 0.5, 0.25, 0.2, 0.1})
        if (std::fabs(ratio - k) <= 1e-9 * k) return k;
    for (const double k : {3.0})
        if (std::fabs(ratio * k - 1) <= 1e-9) return 1 / k;
    return 1;
}

class Comparer {
public:
    // undone: the whole-picture move that made `list` from the pupil's, whose mistakes then name the
    // pupil's own points.
    Comparer(DrawnFigures answer, DrawnFigures list, const CoordinateList& listLines,
             const CoordinateList::LineText& lineText, std::optional<WholePictureMove> undone = std::nullopt)
        : answer_(std::move(answer)), list_(std::move(list)), listLines_(listLines), lineText_(lineText),
          undone_(undone), separator_(listLines.decimalSeparator()),
          fallbackLine_(listLines.lineCount() > 0 ? listLines.lineCount() - 1 : 0) {}

    ListComparison compare(bool seekWholePicture) {
        countShared();
        if (seekWholePicture) {
            if (const std::optional<WholePictureMove> move = wholePictureMove()) return compareMoved(*move);
        }
        noteUnreadLines();
        if (noteEmptyList()) return finished();
        if (!openSegments(list_).empty() || !openSegments(answer_).empty()) {
            indexOpenAnswerEnds();
            explainUnreadNeighbours();
            explainSlippedPoints(false);
            explainExtraPoints();
            explainMissingPoints();
            explainSlippedPoints(true);
            explainJoinedStrokes();
            explainBrokenStrokes();
        }
        explainCircles();
        explainListStops();
        explainTheRest();
        return finished();
    }

private:
    ListComparison finished() {
        std::stable_sort(result_.mistakes.begin(), result_.mistakes.end(),
                         [](const Mistake& a, const Mistake& b) { return a.line < b.line; });
        return std::move(result_);
    }

    void note(std::size_t line, MistakeCause cause, MistakeFacts facts) {
        if (undone_) {
            facts.point = unmoved(*undone_, facts.point);
            facts.radius /= std::fabs(undone_->scale);
        }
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
        std::vector<std::uint32_t> firstListOf(answer_.drawn.segments.size(), kNone);
        repeated_.assign(list_.drawn.segments.size(), false);
        const auto listKey = [this](std::uint32_t i) { return list_.keyOf(i); };
        forEachPrefetched(answerSegments, count(list_.drawn.segments), listKey, [&](std::uint32_t i, std::uint64_t h) {
            const std::uint32_t in = answerSegments.at(list_.keyOf(i), h);
            if (in != kNone) {
                list_.segmentShared[i] = answer_.segmentShared[in] = true;
                // A segment the list draws twice where the answer has it once may be a slip's.
                if (firstListOf[in] == kNone) {
                    firstListOf[in] = i;
                } else {
                    repeated_[i] = repeated_[firstListOf[in]] = true;
                }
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

    // --- a whole-picture mistake ---

    // How many of the list's segments and circles the move puts onto the answer's; with `sample`,
    // only of that many segments spread over the list.
    // With movedPoints, also how many of the list's points the move changes onto those segments' ends.
    std::size_t movedShared(const WholePictureMove& move, std::size_t sample = SIZE_MAX,
                            std::size_t* movedPoints = nullptr) const {
        const std::size_t segments = list_.drawn.segments.size();
        const std::size_t step = std::max<std::size_t>(1, segments / std::max<std::size_t>(1, sample));
        std::size_t shared = 0;
        std::vector<char> pointMoved(movedPoints ? list_.drawn.points.size() : 0);
        for (std::size_t i = 0; i < segments; i += step) {
            const auto number = static_cast<std::uint32_t>(i);
            const PlanePosition a = list_.start(number), b = list_.end(number).at;
            if (answerSegments_->at(segmentKey(moved(move, a), moved(move, b))) == kNone) continue;
            ++shared;
            if (!movedPoints) continue;
            const std::uint32_t from = list_.drawn.segments[number].from;
            pointMoved[from] = pointMoved[from] || !(moved(move, a) == a);
            pointMoved[from + 1] = pointMoved[from + 1] || !(moved(move, b) == b);
        }
        if (movedPoints) *movedPoints = static_cast<std::size_t>(std::count(pointMoved.begin(), pointMoved.end(), 1));
        if (sample != SIZE_MAX) return shared;
        for (const DrawnCircle& c : list_.drawn.circles) {
            if (answerCircles_->at(circleKey(moved(move, c.centre), c.r * std::fabs(move.scale))) == kNone) continue;
            ++shared;
            if (movedPoints && !(moved(move, c.centre) == c.centre)) ++*movedPoints;
        }
        return shared;
    }

    // The move that puts most of the list onto the answer: more than half of it, and at least half
    // of what is wrong as the list stands. Each swap or mirror is tried with the
    // scale and shift that lay the list's box over the answer's, and with the shifts that put the
    // list's first point onto one of the answer's points (a box that one wrong point widened).
    std::optional<WholePictureMove> wholePictureMove() const {
        const std::size_t figures = list_.drawn.segments.size() + list_.drawn.circles.size();
        std::size_t sharedNow = 0;
        for (const char shared : list_.segmentShared) sharedNow += shared != 0;
        for (const char shared : list_.circleShared) sharedNow += shared != 0;
        if (figures < 2 || sharedNow == figures || list_.drawn.points.empty()) return std::nullopt;
        Box answerBox;
        for (const StrokePoint& p : answer_.drawn.points) answerBox.add(p.at);
        for (const DrawnCircle& c : answer_.drawn.circles) answerBox.add(c.centre, c.r);
        constexpr std::size_t kSample = 64;
        constexpr std::size_t kMostAnswerPoints = 4096;
        // The list as it stands is the move to beat (a symmetric picture mirrored is half right).
        std::optional<WholePictureMove> best;
        std::size_t bestSampled = movedShared(WholePictureMove{}, kSample);
        const auto consider = [&](const WholePictureMove& move) {
            const std::size_t sampled = movedShared(move, kSample);
            if (sampled > bestSampled) {
                bestSampled = sampled;
                best = move;
            }
        };
        for (int map = 0; map < 5; ++map) {
            WholePictureMove move;
            move.swapped = map == 1;
            move.mirroredX = map == 2 || map == 4;
            move.mirroredY = map == 3 || map == 4;
            Box box;
            for (const StrokePoint& p : list_.drawn.points) box.add(moved(move, p.at));
            for (const DrawnCircle& c : list_.drawn.circles) box.add(moved(move, c.centre), c.r);
            const double width = box.xMax - box.xMin, height = box.yMax - box.yMin;
            move.scale = plainScale(width > 0    ? (answerBox.xMax - answerBox.xMin) / width
                                    : height > 0 ? (answerBox.yMax - answerBox.yMin) / height
                                                 : 1);
            move.shift = {answerBox.xMin - move.scale * box.xMin + 0.0, answerBox.yMin - move.scale * box.yMin + 0.0};
            consider(move);
            if (answer_.drawn.points.size() > kMostAnswerPoints) continue;
            move.scale = 1;
            const PlanePosition first =
                moved({move.swapped, move.mirroredX, move.mirroredY, 1, {0, 0}}, list_.drawn.points.front().at);
            for (const StrokePoint& p : answer_.drawn.points) {
                move.shift = {p.at.x - first.x + 0.0, p.at.y - first.y + 0.0};
                consider(move);
            }
        }
        if (!best || (best->shift == PlanePosition{0, 0} && best->scale == 1 && !best->swapped && !best->mirroredX &&
                      !best->mirroredY))
            return std::nullopt;
        // A move that changes only one point is a mistake at that point, not of the whole.
        constexpr std::size_t kFewestMovedPoints = 2;
        std::size_t movedPoints = 0;
        const std::size_t shared = movedShared(*best, SIZE_MAX, &movedPoints);
        // It must put more than half of the list right, and right at least half of what is wrong.
        if (2 * shared <= figures || 2 * (shared - std::min(shared, sharedNow)) < figures - sharedNow ||
            movedPoints < kFewestMovedPoints)
            return std::nullopt;
        return best;
    }

    // The comparison with the move undone, the move one mistake at the list's first figure; the
    // picture's figures stay those of the list as drawn.
    ListComparison compareMoved(const WholePictureMove& move) {
        ListComparison undone =
            Comparer(answer_.drawn, movedFigures(list_.drawn, move), listLines_, lineText_, move).compare(false);
        undone.wholePicture = wholePictureText(move, separator_);
        std::size_t firstLine = list_.drawn.points.front().line;
        for (const DrawnCircle& c : list_.drawn.circles) firstLine = std::min<std::size_t>(firstLine, c.line);
        MistakeFacts facts;
        facts.text = undone.wholePicture;
        undone.mistakes.insert(undone.mistakes.begin(), {firstLine, MistakeCause::WholePicture,
                                                         mistakeText(MistakeCause::WholePicture, facts, separator_)});
        std::stable_sort(undone.mistakes.begin(), undone.mistakes.end(),
                         [](const Mistake& a, const Mistake& b) { return a.line < b.line; });
        undone.missing = std::move(result_.missing);
        undone.surplus = std::move(result_.surplus);
        return undone;
    }

    // --- the list as a whole, and lines that cannot be drawn ---

    // Each unread line, once, by what is wrong in its text.
    void noteUnreadLines() {
        for (const UnreadLine& unread : list_.drawn.unread) {
            std::u16string words;
            if (lineText_) {
                words = lineFaultText(lineFaultOf(lineText_(unread.line), separator_, unread.unscalable));
            } else {
                words = unread.unscalable || !listLines_.failure() ? u"Invalid floating point operation"
                                                                   : *listLines_.failure();
            }
            MistakeFacts facts;
            facts.text = words;
            note(unread.line, MistakeCause::FailingLine, facts);
        }
    }

    // A list with no line of a point or a circle: empty, or its points written without ";". Whether
    // it was one.
    bool noteEmptyList() {
        if (!list_.drawn.points.empty() || !list_.drawn.circles.empty() || !list_.drawn.unread.empty()) return false;
        bool anyText = false, commaPairs = false;
        for (std::size_t line = 0; line < listLines_.lineCount(); ++line) {
            const LineKind kind = listLines_.kind(line);
            if (kind == LineKind::Point || kind == LineKind::Circle) return false;
            if (kind != LineKind::Ignored) continue;
            anyText = true;
            if (lineText_ && lineText_(line).find(u',') != std::u16string::npos) commaPairs = true;
        }
        MistakeFacts facts;
        facts.text = anyText ? u"в списке нет ни одной точки" : u"список пуст";
        note(0, commaPairs ? MistakeCause::CommaPairs : MistakeCause::EmptyList, facts);
        for (std::uint32_t i = 0; i < answer_.drawn.segments.size(); ++i) answer_.segmentExplained[i] = true;
        for (std::uint32_t i = 0; i < answer_.drawn.circles.size(); ++i) answer_.circleExplained[i] = true;
        return true;
    }

    void indexOpenAnswerEnds() {
        for (const std::uint32_t i : openSegments(answer_)) {
            openAnswerEnds_.push_back({pointKey(answer_.start(i)), i});
            openAnswerEnds_.push_back({pointKey(answer_.end(i).at), i});
        }
        std::sort(openAnswerEnds_.begin(), openAnswerEnds_.end());
    }
    // The answer's open segments at p, each with its other end.
    template <typename Each>
    void forOpenAnswerSegmentsAt(PlanePosition p, const Each& each) const {
        const FigureKey<2> key = pointKey(p);
        auto at = std::lower_bound(openAnswerEnds_.begin(), openAnswerEnds_.end(), std::pair{key, std::uint32_t{0}});
        for (; at != openAnswerEnds_.end() && at->first == key; ++at) {
            const std::uint32_t i = at->second;
            if (!answer_.open(i)) continue;
            const PlanePosition start = answer_.start(i);
            if (each(i, start == p ? answer_.end(i).at : start)) return;
        }
    }
    // The answer's point q with open segments a–q and q–b, other than `not`, with the two segments.
    struct Between {
        PlanePosition q;
        std::uint32_t first, second;
    };
    std::optional<Between> answerPointBetween(PlanePosition a, PlanePosition b, PlanePosition not_) const {
        std::optional<Between> found;
        forOpenAnswerSegmentsAt(a, [&](std::uint32_t i, PlanePosition q) {
            if (q == not_ || q == b) return false;
            const std::uint32_t j = openAnswerSegment(q, b);
            if (j == kNone || j == i) return false;
            found = Between{q, i, j};
            return true;
        });
        return found;
    }

    // An unread line stands for what the answer has there: inside a stroke, the answer's point
    // between its neighbours, or the answer's segment from one to the other (the line was none of
    // the picture); at a stroke's end, one segment of the answer at its neighbour. Those are the
    // unread line's mistake, named once already.
    void explainUnreadNeighbours() {
        const std::vector<StrokePoint>& points = list_.drawn.points;
        for (const UnreadLine& unread : list_.drawn.unread) {
            if (explainUnreadCircle(unread)) continue;
            const std::uint32_t after = unread.pointsBefore;
            const bool hasBefore = after > 0, hasAfter = after < points.size();
            if (unread.inStroke && hasAfter && points[after].penLiftLine == kNoPenLift) {
                const PlanePosition a = points[after - 1].at, b = points[after].at;
                if (const std::optional<Between> q = answerPointBetween(a, b, a)) {
                    answer_.segmentExplained[q->first] = answer_.segmentExplained[q->second] = true;
                    continue;
                }
                if (const std::uint32_t direct = openAnswerSegment(a, b); direct != kNone) {
                    answer_.segmentExplained[direct] = true;
                    continue;
                }
            }
            for (const std::uint32_t k : {after - 1, after}) {
                if ((k == after - 1 && !hasBefore) || (k == after && !hasAfter)) continue;
                bool done = false;
                forOpenAnswerSegmentsAt(points[k].at, [&](std::uint32_t i, PlanePosition) {
                    answer_.segmentExplained[i] = done = true;
                    return true;
                });
                if (done) break;
            }
        }
    }

    // An unread line of two semicolons was meant as a circle: it stands for the answer's first open
    // one. Whether it did.
    bool explainUnreadCircle(const UnreadLine& unread) {
        if (!lineText_ || unread.unscalable) return false;
        const std::u16string text = lineText_(unread.line);
        if (std::count(text.begin(), text.end(), u';') < 2) return false;
        const auto trimmedEnd = text.find_last_not_of(u" \t");
        if (trimmedEnd != std::u16string::npos && text[trimmedEnd] == u';') return false; // "3;5;": a point
        for (std::uint32_t j = 0; j < answer_.drawn.circles.size(); ++j) {
            if (answer_.firstCircle[j] != j || !answer_.circleOpen(j)) continue;
            answer_.circleExplained[j] = true;
            return true;
        }
        return false;
    }

    // --- single mistakes ---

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
    bool allOpenOrRepeated(const std::array<std::uint32_t, 2>& segments) const {
        for (const std::uint32_t s : segments)
            if (s != kNone && !list_.open(s) && !repeated_[s]) return false;
        return true;
    }
    bool allOpen(const std::array<std::uint32_t, 2>& segments) const {
        for (const std::uint32_t s : segments)
            if (s != kNone && !list_.open(s)) return false;
        return true;
    }

    // A point whose every segment is open, and which gives open answer segments once x and y are
    // swapped or a sign is changed; else one typed wrong: between two neighbours, the answer's point
    // between them, and at a stroke's end the one answer point beside its neighbour that differs from
    // it in one number.
    // Points inside a stroke first, then (`ends`) a stroke's ends, after the points missing or extra:
    // a point left out before a stroke's end would otherwise read as that end slipped.
    void explainSlippedPoints(bool ends) {
        const std::vector<StrokePoint>& points = list_.drawn.points;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const std::array<std::uint32_t, 2> at = list_.segmentsAt(k);
            // A point that slipped onto its neighbour in the stroke draws no segment with it: that
            // neighbour is still one of its sides.
            const std::array<bool, 2> onto{at[0] == kNone && k > 0 && !points[k].startsStroke &&
                                               points[k - 1].at == points[k].at,
                                           at[1] == kNone && k + 1 < points.size() && !points[k + 1].startsStroke &&
                                               points[k + 1].at == points[k].at};
            const bool hasSide[2] = {at[0] != kNone || onto[0], at[1] != kNone || onto[1]};
            if ((!hasSide[0] || !hasSide[1]) != ends) continue;
            if ((!hasSide[0] && !hasSide[1]) || !allOpenOrRepeated(at)) continue;
            const PlanePosition p = points[k].at;
            bool explained = false;
            for (const Slip& slip : kSlips) {
                const PlanePosition slipped = slip.applied(p);
                if (slipped == p) continue;
                // Each side, open or not (the slipped point may happen to make one of the answer's
                // segments), is one of the answer's once the slip is undone, and one of them is open.
                std::array<std::uint32_t, 2> in{kNone, kNone};
                bool fits = true, opens = false;
                for (std::size_t side = 0; side < 2 && fits; ++side) {
                    if (!hasSide[side]) continue;
                    const PlanePosition other = at[side] != kNone ? neighbour(at, side) : p;
                    in[side] = answerSegments_->at(segmentKey(slipped, other));
                    fits = in[side] != kNone && in[side] != in[1 - side];
                    opens = opens || (fits && answer_.open(in[side]));
                }
                if (!fits || !opens) continue;
                explainPoint(k, at, in, slip.cause, slipped);
                explained = true;
                break;
            }
            if (!explained && allOpen(at) && (at[0] != kNone || at[1] != kNone)) explainWrongPoint(k, at);
        }
    }

    // The other end of the segment on `side` of a point: the start of the one before, the end of the
    // one after.
    PlanePosition neighbour(const std::array<std::uint32_t, 2>& at, std::size_t side) const {
        return side == 0 ? list_.start(at[0]) : list_.end(at[1]).at;
    }

    void explainPoint(std::size_t k, const std::array<std::uint32_t, 2>& at, const std::array<std::uint32_t, 2>& in,
                      MistakeCause cause, PlanePosition answerPoint) {
        MistakeFacts facts;
        facts.point = list_.drawn.points[k].at;
        facts.answerPoint = answerPoint;
        facts.answerLine = answerLineOf(in[0] != kNone ? in[0] : in[1], answerPoint);
        facts.listLine = list_.drawn.points[k].line;
        note(list_.drawn.points[k].line, cause, facts);
        for (std::size_t side = 0; side < 2; ++side) {
            if (at[side] != kNone && list_.open(at[side])) list_.explain(at[side]);
            if (in[side] != kNone && answer_.open(in[side]))
                answer_.segmentExplained[answer_.firstSegment[in[side]]] = true;
        }
    }

    void explainWrongPoint(std::size_t k, const std::array<std::uint32_t, 2>& at) {
        const PlanePosition p = list_.drawn.points[k].at;
        if (at[0] != kNone && at[1] != kNone) {
            if (const std::optional<Between> q = answerPointBetween(neighbour(at, 0), neighbour(at, 1), p))
                explainPoint(k, at, {q->first, q->second}, MistakeCause::WrongPoint, q->q);
            return;
        }
        const std::size_t side = at[0] != kNone ? 0 : 1;
        std::optional<std::pair<std::uint32_t, PlanePosition>> only;
        bool many = false;
        forOpenAnswerSegmentsAt(neighbour(at, side), [&](std::uint32_t i, PlanePosition q) {
            if ((q.x == p.x) == (q.y == p.y)) return false; // the same point, or both numbers wrong
            many = many || only.has_value();
            only.emplace(i, q);
            return false;
        });
        if (!only || many) return;
        std::array<std::uint32_t, 2> in{kNone, kNone};
        in[side] = only->first;
        explainPoint(k, at, in, MistakeCause::WrongPoint, only->second);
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

    // A list that has the answer's figures up to a place and none after it, and nothing of its own:
    // it stops there, one mistake at its last line, however many figures are missing.
    void explainListStops() {
        if (!openSegments(list_).empty()) return;
        for (std::uint32_t i = 0; i < list_.drawn.circles.size(); ++i)
            if (list_.circleOpen(i)) return;
        std::size_t lastRight = 0, firstMissing = SIZE_MAX, missing = 0;
        const auto weigh = [&](bool open, std::size_t line) {
            if (open) {
                firstMissing = std::min(firstMissing, line);
                ++missing;
            } else {
                lastRight = std::max(lastRight, line);
            }
        };
        for (std::uint32_t i = 0; i < answer_.drawn.segments.size(); ++i)
            if (answer_.firstSegment[i] == i) weigh(answer_.open(i), answer_.end(i).line);
        for (std::uint32_t i = 0; i < answer_.drawn.circles.size(); ++i)
            if (answer_.firstCircle[i] == i) weigh(answer_.circleOpen(i), answer_.drawn.circles[i].line);
        if (missing < 2 || firstMissing < lastRight) return;
        std::size_t lastLine = 0;
        for (const StrokePoint& point : list_.drawn.points) lastLine = std::max<std::size_t>(lastLine, point.line);
        for (const DrawnCircle& c : list_.drawn.circles) lastLine = std::max<std::size_t>(lastLine, c.line);
        MistakeFacts facts;
        facts.listLine = lastLine;
        note(lastLine, MistakeCause::ListStops, facts);
        for (std::uint32_t i = 0; i < answer_.drawn.segments.size(); ++i) answer_.segmentExplained[i] = true;
        for (std::uint32_t i = 0; i < answer_.drawn.circles.size(); ++i) answer_.circleExplained[i] = true;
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
        // At each end, the list's first point there; a point that ends or starts a stroke before any
        // other, as the missing segment is likeliest the one the pupil did not draw from it.
        std::vector<std::size_t> lineAt(2 * answer_.drawn.segments.size(), fallbackLine_);
        // The rank of a point there: 2 the last of a stroke, 1 the first, 0 inside one.
        std::vector<char> found(lineAt.size()), rank(lineAt.size());
        const std::vector<StrokePoint>& points = list_.drawn.points;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const std::uint32_t end = index.at(pointKey(points[k].at));
            if (end == kNone) continue;
            const char pointRank = k + 1 == points.size() || points[k + 1].startsStroke ? 2
                                   : points[k].startsStroke                             ? 1
                                                                                        : 0;
            if (found[end] && pointRank <= rank[end]) continue;
            found[end] = true;
            rank[end] = pointRank;
            lineAt[end] = points[k].line;
        }
        for (const std::uint32_t i : open) {
            MistakeFacts facts;
            facts.answerPoint = answer_.start(i);
            facts.otherPoint = answer_.end(i).at;
            facts.answerLine = answer_.end(i).line;
            const std::uint32_t atEnd = index.at(endAt(2 * i + 1)), atStart = index.at(endAt(2 * i));
            // The first segment of a stroke of the answer is missing from its end on, the last from its
            // start on: where the pupil's stroke starts late or stops early.
            const std::uint32_t from = answer_.drawn.segments[i].from;
            const std::vector<StrokePoint>& strokes = answer_.drawn.points;
            const bool first = strokes[from].startsStroke;
            const bool last = from + 2 == strokes.size() || strokes[from + 2].startsStroke;
            const bool byStart =
                !found[atEnd] || (found[atStart] && (first != last ? last : rank[atStart] > rank[atEnd]));
            note(byStart ? lineAt[atStart] : lineAt[atEnd], MistakeCause::MissingSegment, facts);
        }
    }

    Figures answer_, list_;
    const CoordinateList& listLines_;
    const CoordinateList::LineText& lineText_;
    std::optional<WholePictureMove> undone_;
    char16_t separator_;
    std::size_t fallbackLine_;
    // The ends of the answer's open segments, each with its segment, by key: the neighbours of a
    // point that a step looks for.
    std::vector<std::pair<FigureKey<2>, std::uint32_t>> openAnswerEnds_;
    std::vector<char> repeated_; // by list segment: one of the answer's that the list draws twice
    std::optional<FigureIndex<SegmentKeyOf>> answerSegments_; // all of the answer's, by key
    std::optional<FigureIndex<CircleKeyOf>> answerCircles_;
    ListComparison result_;
};

} // namespace

ListComparison compareLists(const CoordinateList& answer, const CoordinateList& list, std::int32_t s,
                            const CoordinateList::LineText& listLineText) {
    DrawnFigures answerFigures = drawnFigures(answer, s);
    if (!answerFigures.unread.empty()) {
        const UnreadLine& first = answerFigures.unread.front();
        throw Failure(failingAnswerText(first.line, first.unscalable || !answer.failure()
                                                        ? u"Invalid floating point operation"
                                                        : *answer.failure()));
    }
    if (answerFigures.segments.empty() && answerFigures.circles.empty()) throw Failure(emptyAnswerText());
    return Comparer(std::move(answerFigures), drawnFigures(list, s), list, listLineText).compare(true);
}

} // namespace skribel
