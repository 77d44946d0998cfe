// A pupil's list against the answer: what agrees whatever its spelling and order, what counts, each
// likely cause of a mistake with its wording and line, and the answers that cannot be checked against.

#include "check/ListComparison.h"
#include "check/MistakeWording.h"
#include "tests/FailureTesting.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "tests/plot/ListTextLines.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skribel {
namespace {

// Passed unchanged as the third argument of every compareLists call in this file, so each
// expectation below holds at this one value.
constexpr std::int32_t kScale = 20;

ListComparison compared(std::u16string_view answer, std::u16string_view list) {
    // The scope stays open until compareLists returns, so both lists are read, and mistakes
    // worded, with a comma as the decimal separator, as in "2,5" below.
    const DecimalSeparatorScope comma(u',');
    const std::vector<std::u16string> lines = linesOfText(list);
    return compareLists(CoordinateList(answer), CoordinateList(list), kScale,
                        [&](std::size_t line) { return lines[line]; });
}

// Every case draws the same segments and circles as its answer, so it must agree with no mistake,
// nothing extra and nothing missing.
TEST(ListComparison, ListsThatDrawTheSameFiguresAgree) {
    struct Case {
        const char* what;
        std::u16string_view answer, list;
    };
    // In "a segment drawn twice", 0;0–1;0 and then 1;0–0;0 draw one segment, so the duplicate adds
    // no extra.
    const Case cases[] = {
        {"the same text", u"1;1\n3;2\n5;0", u"1;1\n3;2\n5;0"},
        {"the polyline walked backwards", u"1;1\n3;2\n5;0", u"5;0\n3;2\n1;1"},
        {"another spelling of each number", u"4;0\n0;4\n0;0", u"4,0;0\n  0;4E0\t\n0,00;-0"},
        {"the strokes in another order", u"0;0\n1;0\n\n5;5\n6;6", u"5;5\n6;6\n\n\n0;0\n1;0"},
        {"ignored lines and circles between the points", u"0;0\n1;0\n2;2;1", u"0;0\nзадание 1\n2;2;1\n1;0"},
        {"a segment of zero length, which draws nothing", u"0;0\n1;0", u"0;0\n0;0\n1;0\n1;0"},
        {"a lone point, which draws nothing", u"0;0\n1;0", u"7;7\n\n0;0\n1;0"},
        {"a circle of a negative radius, which draws that of -r", u"3;4;2", u"3;4;-2"},
        {"a segment drawn twice", u"0;0\n1;0", u"0;0\n1;0\n0;0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListComparison result = compared(c.answer, c.list);
        EXPECT_TRUE(result.agrees());
        // total counts the answer's figures, and right counts those the list draws.
        EXPECT_EQ(result.right, result.total);
        // extra counts the list's figures that the answer lacks.
        EXPECT_EQ(result.extra, 0u);
        // missing and surplus hold the figures for the picture, and both stay empty when the lists
        // agree.
        EXPECT_TRUE(result.missing.segments.empty() && result.missing.circles.empty());
        EXPECT_TRUE(result.surplus.segments.empty() && result.surplus.circles.empty());
    }
}

// The answer's one segment 0;0–0,3;0 is not drawn, so right is 0 of total 1, and the list's own
// segment counts as 1 extra.
TEST(ListComparison, ValuesCompareAsDoublesWithoutTolerance) {
    // 0,30000000000000004 is the double after 0,3: a figure of its own.
    const ListComparison result = compared(u"0;0\n0,3;0", u"0;0\n0,30000000000000004;0");
    EXPECT_FALSE(result.agrees());
    EXPECT_EQ(result.right, 0u);
    EXPECT_EQ(result.total, 1u);
    EXPECT_EQ(result.extra, 1u);
    // Digits beyond a double's reach read as the same double, as the drawing reads them.
    EXPECT_TRUE(compared(u"0;0\n0,3;0", u"0;0\n0,300000000000000001;0").agrees());
}

// The counts and the mistakes one case expects, with the mistakes in the order they must come.
struct CauseCase {
    const char* what;
    std::u16string_view answer, list;
    std::size_t right, total, extra;
    std::vector<Mistake> mistakes;
};

// Runs one case and checks its counts, then each mistake's line, cause and wording in order.
void expectMistakes(const CauseCase& c) {
    SCOPED_TRACE(c.what);
    const ListComparison result = compared(c.answer, c.list);
    EXPECT_EQ(result.right, c.right);
    EXPECT_EQ(result.total, c.total);
    EXPECT_EQ(result.extra, c.extra);
    // Asserting the count first keeps the loop from indexing past the result. On a mismatch, the
    // message lists every mistake found as "line: text".
    ASSERT_EQ(result.mistakes.size(), c.mistakes.size()) << [&] {
        std::string all;
        for (const Mistake& m : result.mistakes) all += std::to_string(m.line) + ": " + encodeUtf8(m.text) + "\n";
        return all;
    }();
    // Order matters, because mistakes are compared position by position.
    for (std::size_t i = 0; i < c.mistakes.size(); ++i) {
        EXPECT_EQ(result.mistakes[i].line, c.mistakes[i].line) << i;
        EXPECT_EQ(result.mistakes[i].cause, c.mistakes[i].cause) << i;
        EXPECT_EQ(encodeUtf8(result.mistakes[i].text), encodeUtf8(c.mistakes[i].text)) << i;
    }
    // Every case here names at least one mistake, so its list must not agree.
    EXPECT_FALSE(result.agrees());
}

TEST(ListComparison, SlippedPoints) {
    using enum MistakeCause;
    const CauseCase cases[] = {
        {"x and y swapped",
         u"0;0\n1;5\n2;0",
         u"0;0\n5;1\n2;0",
         0,
         2,
         2,
         {{1, SwappedXY, u"x и y переставлены: 5;1, а в ответе 1;5 (строка 2 ответа)"}}},
        {"a sign lost",
         u"0;0\n1;-5\n2;0",
         u"0;0\n1;5\n2;0",
         0,
         2,
         2,
         {{1, SignChanged, u"потерян или лишний знак минус: 1;5, а в ответе 1;-5 (строка 2 ответа)"}}},
        {"a sign added, at a stroke's end",
         u"0;0\n2,5;3",
         u"0;0\n-2,5;3",
         0,
         1,
         1,
         {{1, SignChanged, u"потерян или лишний знак минус: -2,5;3, а в ответе 2,5;3 (строка 2 ответа)"}}},
        {"a circle's centre swapped",
         u"3;4;2",
         u"4;3;2",
         0,
         1,
         1,
         {{0, SwappedXY, u"x и y переставлены: 4;3, а в ответе 3;4 (строка 1 ответа)"}}},
    };
    // Each case is checked by expectMistakes.
    for (const CauseCase& c : cases) expectMistakes(c);
}

TEST(ListComparison, PointsMissingOrExtra) {
    using enum MistakeCause;
    const CauseCase cases[] = {
        {"an extra point between two of the answer's",
         u"0;0\n2;0",
         u"0;0\n1;3\n2;0",
         0,
         1,
         2,
         {{1, ExtraPoint, u"лишняя точка 1;3, её нет в ответе"}}},
        {"a point left out, named by the answer's line",
         u"0;0\n1;3\n2;0",
         u"0;0\n2;0",
         0,
         2,
         1,
         {{1, MissingPoint, u"пропущена точка 1;3 (строка 2 ответа)"}}},
        {"a point left out of a polyline walked backwards",
         u"0;0\n1;3\n2;0",
         u"2;0\n0;0",
         0,
         2,
         1,
         {{1, MissingPoint, u"пропущена точка 1;3 (строка 2 ответа)"}}},
        {"a segment the answer has not",
         u"0;0\n1;0",
         u"0;0\n1;0\n9;9",
         1,
         1,
         1,
         {{2, ExtraSegment, u"отрезок к точке 9;9, которого нет в ответе"}}},
        {"a segment the list lacks, at its point",
         u"0;0\n1;0\n1;1",
         u"0;0\n1;0",
         1,
         2,
         0,
         {{1, MissingSegment, u"нет отрезка 1;0 – 1;1 (строка 3 ответа)"}}},
    };
    // Each case is checked by expectMistakes.
    for (const CauseCase& c : cases) expectMistakes(c);
}

TEST(ListComparison, PenLifts) {
    using enum MistakeCause;
    const CauseCase cases[] = {
        {"two strokes joined",
         u"0;0\n1;0\n\n5;5\n6;5",
         u"0;0\n1;0\n5;5\n6;5",
         2,
         2,
         1,
         {{2, JoinedStrokes, u"нет пустой строки перед точкой 5;5: два штриха соединены в один"}}},
        {"a stroke broken by an empty line, which is named",
         u"0;0\n1;0\n2;0",
         u"0;0\n1;0\n\n2;0",
         1,
         2,
         0,
         {{2, BrokenStroke, u"лишняя пустая строка: отрезок 1;0 – 2;0 разорван (строка 3 ответа)"}}},
    };
    // Each case is checked by expectMistakes.
    for (const CauseCase& c : cases) expectMistakes(c);
}

TEST(ListComparison, Circles) {
    using enum MistakeCause;
    const CauseCase cases[] = {
        {"a wrong radius",
         u"3;4;2",
         u"3;4;2,5",
         0,
         1,
         1,
         {{0, WrongRadius, u"неверный радиус окружности 3;4: 2,5, а в ответе 2 (строка 1 ответа)"}}},
        {"a circle the answer has not, and one the list lacks",
         u"0;0\n1;0\n5;5;1",
         u"0;0\n1;0\n7;7;3",
         1,
         2,
         1,
         {{2, ExtraCircle, u"лишняя окружность 7;7, радиус 3"},
          {2, MissingCircle, u"нет окружности 5;5, радиус 1 (строка 3 ответа)"}}},
        {"a circle of radius 0 draws nothing",
         u"5;5;1",
         u"5;5;0",
         0,
         1,
         0,
         {{0, MissingCircle, u"нет окружности 5;5, радиус 1 (строка 1 ответа)"}}},
    };
    // Each case is checked by expectMistakes.
    for (const CauseCase& c : cases) expectMistakes(c);
}

// A line that cannot be drawn is named once, by what is wrong in its text, and the rest of the list
// is compared as if the line were left out: between two points, it stands for the answer's point
// there; at a stroke's end, for the answer's segment there.
TEST(ListComparison, ALineThatCannotBeDrawnIsOneMistakeAndTheRestIsCompared) {
    using enum MistakeCause;
    // Four segments, so total is 4 in each case below.
    constexpr std::u16string_view answer = u"0;0\n1;0\n2;0\n3;1\n4;0";
    const CauseCase cases[] = {
        {"a point copied with brackets and its minus",
         answer,
         u"0;0\n1;0\n(−2; 6)\n3;1\n4;0",
         2,
         4,
         0,
         {{2, FailingLine, u"не число: (−2"}}},
        {"a point with a semicolon after it",
         answer,
         u"0;0\n1;0\n2;0;\n3;1\n4;0",
         2,
         4,
         0,
         {{2, FailingLine, u"лишняя точка с запятой в конце: 2;0;"}}},
        {"a full stop where the list has a comma",
         answer,
         u"0;0\n1;0\n2;0\n3.0;1\n4;0",
         2,
         4,
         0,
         {{3, FailingLine, u"точка вместо запятой: 3.0"}}},
        {"a number left out", answer, u"0;0\n1;0\n2;0\n3;\n4;0", 2, 4, 0, {{3, FailingLine, u"пропущено число: 3;"}}},
        {"a number beyond the doubles, at the stroke's end",
         answer,
         u"0;0\n1;0\n2;0\n3;1\n4;1e400",
         3,
         4,
         0,
         {{4, FailingLine, u"слишком большое число: 1e400"}}},
        {"a number too large to draw, at the stroke's start",
         answer,
         u"1e18;0\n1;0\n2;0\n3;1\n4;0",
         3,
         4,
         0,
         {{0, FailingLine, u"числа слишком велики для рисунка: 1e18;0"}}},
        {"a line that is no point at all, between two points",
         u"0;0\n1;0\n2;0",
         u"0;0\n1;0\nx;y\n2;0",
         1,
         2,
         0,
         {{2, FailingLine, u"не число: x"}}},
        {"two bad lines, and a slip after them",
         answer,
         u"0;0\n1;o\n2;0\n3;1\n4;0;\n\n9;9\n9;8",
         1,
         4,
         1,
         {{1, FailingLine, u"не число: o"},
          {4, FailingLine, u"лишняя точка с запятой в конце: 4;0;"},
          {7, ExtraSegment, u"отрезок к точке 9;8, которого нет в ответе"}}},
    };
    // Each case is checked by expectMistakes.
    for (const CauseCase& c : cases) expectMistakes(c);
}

// These faults are named for the whole list rather than for a line.
TEST(ListComparison, AListThatCannotBeDrawnIsNamedForTheWholeList) {
    using enum MistakeCause;
    constexpr std::u16string_view answer = u"0;0\n1;0\n2;0\n3;1\n4;0";
    const CauseCase cases[] = {
        {"an empty list", answer, u"", 0, 4, 0, {{0, EmptyList, u"список пуст"}}},
        {"only empty lines", answer, u"\n  \n\t\n", 0, 4, 0, {{0, EmptyList, u"список пуст"}}},
        {"points written x,y",
         answer,
         u"0,0\n1,0\n2,0\n3,1",
         0,
         4,
         0,
         {{0, CommaPairs, u"точки записаны через запятую, а нужна точка с запятой"}}},
        {"words without a point", answer, u"мой рисунок", 0, 4, 0, {{0, EmptyList, u"в списке нет ни одной точки"}}},
        {"a list that stops halfway",
         answer,
         u"0;0\n1;0\n2;0",
         2,
         4,
         0,
         {{2, ListStops, u"список кончается на строке 3"}}},
    };
    // Each case is checked by expectMistakes.
    for (const CauseCase& c : cases) expectMistakes(c);
}

// A point wrong in one number is named as a wrong point instead of an extra and a missing one.
TEST(ListComparison, APointTypedWrongInOneNumberIsThatPoint) {
    using enum MistakeCause;
    constexpr std::u16string_view answer = u"0;0\n3;3\n7;1\n9;4\n12;0";
    // Between its neighbours, 7;10 spoils two segments: right 2, extra 2. At a stroke's end only
    // one segment is spoiled: right 3, extra 1. When the difference is only a sign, the cause is
    // SignChanged rather than WrongPoint.
    const CauseCase cases[] = {
        {"between its neighbours",
         answer,
         u"0;0\n3;3\n7;10\n9;4\n12;0",
         2,
         4,
         2,
         {{2, WrongPoint, u"7;10, а в ответе 7;1"}}},
        {"at a stroke's end",
         answer,
         u"0;0\n3;3\n7;1\n9;4\n12;5",
         3,
         4,
         1,
         {{4, WrongPoint, u"12;5, а в ответе 12;0"}}},
        {"a sign lost is still named as a sign",
         answer,
         u"0;0\n3;3\n-7;1\n9;4\n12;0",
         2,
         4,
         2,
         {{2, SignChanged, u"потерян или лишний знак минус: -7;1, а в ответе 7;1 (строка 3 ответа)"}}},
    };
    // Each case is checked by expectMistakes.
    for (const CauseCase& c : cases) expectMistakes(c);
}

// A mistake made at every point alike is said once; the rest is compared with it undone, and the
// count is what is right then. The picture still shows the list as drawn against the answer.
TEST(ListComparison, AWholePictureMistakeIsSaidOnceAndUndone) {
    using enum MistakeCause;
    // Four segments of a closed polyline plus one circle make total 5.
    constexpr std::u16string_view answer = u"0;0\n4;0\n4;3\n1;5\n0;0\n\n6;6;2";
    // In "shifted, with one slip left", moving by 2 left and 3 up takes 0;0 to -2;3. Undoing the
    // move turns the circle 4;9 into 6;6 with radius 2,5, which gives right 4, extra 1. The radius
    // is named with the list's own coordinates. In "swapped, and one sign lost", 5;-1 is named as
    // SignChanged after the swap is undone, and it spoils two segments.
    const CauseCase cases[] = {
        {"shifted one square right",
         answer,
         u"1;0\n5;0\n5;3\n2;5\n1;0\n\n7;6;2",
         5,
         5,
         0,
         {{0, WholePicture, u"весь рисунок сдвинут на 1 вправо"}}},
        {"shifted, with one slip left after it",
         answer,
         u"-2;3\n2;3\n2;6\n-1;8\n-2;3\n\n4;9;2,5",
         4,
         5,
         1,
         {{0, WholePicture, u"весь рисунок сдвинут на 2 влево и на 3 вверх"},
          {6, WrongRadius, u"неверный радиус окружности 4;9: 2,5, а в ответе 2 (строка 7 ответа)"}}},
        {"written y;x throughout",
         answer,
         u"0;0\n0;4\n3;4\n5;1\n0;0\n\n6;6;2",
         5,
         5,
         0,
         {{0, WholePicture, u"во всех точках x и y переставлены"}}},
        {"the sign of every x lost",
         answer,
         u"0;0\n-4;0\n-4;3\n-1;5\n0;0\n\n-6;6;2",
         5,
         5,
         0,
         {{0, WholePicture, u"во всех точках у x потерян или лишний знак минус"}}},
        {"the sign of every y lost",
         answer,
         u"0;0\n4;0\n4;-3\n1;-5\n0;0\n\n6;-6;2",
         5,
         5,
         0,
         {{0, WholePicture, u"во всех точках у y потерян или лишний знак минус"}}},
        {"twice as large",
         answer,
         u"0;0\n8;0\n8;6\n2;10\n0;0\n\n12;12;4",
         5,
         5,
         0,
         {{0, WholePicture, u"весь рисунок увеличен в 2 раза"}}},
        {"swapped, and one sign lost after that",
         answer,
         u"0;0\n0;4\n3;4\n5;-1\n0;0\n\n6;6;2",
         3,
         5,
         2,
         {{0, WholePicture, u"во всех точках x и y переставлены"},
          {3, SignChanged, u"потерян или лишний знак минус: 5;-1, а в ответе 1;5 (строка 4 ответа)"}}},
    };
    // Each case also gets the usual checks, after which the result is recomputed for the picture's
    // fields.
    for (const CauseCase& c : cases) {
        expectMistakes(c);
        const ListComparison result = compared(c.answer, c.list);
        // wholePicture must be non-empty once a mistake over the whole picture is found.
        EXPECT_FALSE(result.wholePicture.empty()) << c.what;
        // The picture shows the list as it stands: the answer's segments that it does not draw so.
        EXPECT_FALSE(result.missing.segments.empty()) << c.what;
    }
    // A symmetric picture mirrored is more than half right as it stands, and still one mistake.
    const CauseCase mirrored{"a symmetric house, mirrored",
                             u"-2;0\n2;0\n3;2\n0;5\n-3;2\n-2;0\n\n4;5\n5;7",
                             u"2;0\n-2;0\n-3;2\n0;5\n3;2\n2;0\n\n-4;5\n-5;7",
                             6,
                             6,
                             0,
                             {{0, MistakeCause::WholePicture, u"во всех точках у x потерян или лишний знак минус"}}};
    expectMistakes(mirrored);
}

TEST(ListComparison, MistakesComeByLineAndCountAsTheTeacherReadsThem) {
    const ListComparison result =
        compared(u"0;0\n1;5\n2;0\n\n3;3;1\n10;10\n11;10", u"10;10\n11;10\n\n3;3;2\n0;0\n5;1\n2;0\nотметка\n8;8;1");
    EXPECT_EQ(result.total, 4u);
    EXPECT_EQ(result.right, 1u);
    EXPECT_EQ(result.extra, 4u);
    std::vector<std::size_t> lines;
    for (const Mistake& mistake : result.mistakes) lines.push_back(mistake.line);
    // Mistakes come sorted by the list's line.
    EXPECT_EQ(lines, (std::vector<std::size_t>{3, 5, 8}));
    // summaryText words the three counts.
    EXPECT_EQ(encodeUtf8(summaryText(result.right, result.total, result.extra)), encodeUtf8(u"верно 1 из 4, лишних 4"));
}

// Faults in the answer are failures rather than the pupil's mistakes, and they name the answer's
// 1-based line.
TEST(ListComparison, AnAnswerThatCannotBeCheckedAgainstFails) {
    EXPECT_FAILURE(compared(u"0;0\n1;x", u"0;0\n1;0"),
                   u"Ответ не рисуется: строка 2: 'x' is not a valid floating point value");
    EXPECT_FAILURE(compared(u"0;0\n1e18;0", u"0;0\n1;0"),
                   u"Ответ не рисуется: строка 2: Invalid floating point operation");
    EXPECT_FAILURE(compared(u"", u"0;0\n1;0"), u"В ответе нет ни одной фигуры");
    // A lone point and a zero-length segment draw nothing, so this answer has no figure.
    EXPECT_FAILURE(compared(u"задание\n\n1;1\n\n2;2\n2;2", u"0;0\n1;0"), u"В ответе нет ни одной фигуры");
}

TEST(ListComparison, AnEmptyListHasNoneOfTheAnswerInItsPicture) {
    // An empty list draws none of the answer's segment and circle: right 0 of 2.
    const ListComparison result = compared(u"0;0\n1;0\n2;2;1", u"");
    EXPECT_EQ(result.right, 0u);
    EXPECT_EQ(result.total, 2u);
    // Both answer figures go to missing, so the picture shows them all.
    EXPECT_EQ(result.missing.segments.size(), 1u);
    EXPECT_EQ(result.missing.circles.size(), 1u);
    ASSERT_EQ(result.mistakes.size(), 1u);
    EXPECT_EQ(result.mistakes[0].line, 0u);
}

// Each coordinate is written with digits enough to read back as the same double.
// 0.30000000000000004 needs all 17, while 2.5 and 12 get no more than they need.
TEST(MistakeWording, CoordinatesReadBackAsTheSameDouble) {
    EXPECT_EQ(encodeUtf8(coordinateText(2.5, u',')), "2,5");
    EXPECT_EQ(encodeUtf8(coordinateText(-0.1, u'.')), "-0.1");
    EXPECT_EQ(encodeUtf8(coordinateText(0.30000000000000004, u',')), "0,30000000000000004");
    EXPECT_EQ(encodeUtf8(coordinateText(12, u',')), "12");
}

} // namespace
} // namespace skribel
