// A pupil's list against the answer: what agrees whatever its spelling and order, what counts, each
// likely cause of a mistake with its wording and line, and the answers that cannot be checked against.

#include "check/ListComparison.h"
#include "check/MistakeWording.h"
#include "tests/FailureTesting.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skribel {
namespace {

constexpr std::int32_t kScale = 20;

ListComparison compared(std::u16string_view answer, std::u16string_view list) {
    const DecimalSeparatorScope comma(u',');
    return compareLists(CoordinateList(answer), CoordinateList(list), kScale);
}

std::string utf8(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(ListComparison, ListsThatDrawTheSameFiguresAgree) {
    struct Case {
        const char* what;
        std::u16string_view answer, list;
    };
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
        EXPECT_EQ(result.right, result.total);
        EXPECT_EQ(result.extra, 0u);
        EXPECT_TRUE(result.missing.segments.empty() && result.missing.circles.empty());
        EXPECT_TRUE(result.surplus.segments.empty() && result.surplus.circles.empty());
    }
}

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

struct CauseCase {
    const char* what;
    std::u16string_view answer, list;
    std::size_t right, total, extra;
    std::vector<Mistake> mistakes;
};

void expectMistakes(const CauseCase& c) {
    SCOPED_TRACE(c.what);
    const ListComparison result = compared(c.answer, c.list);
    EXPECT_EQ(result.right, c.right);
    EXPECT_EQ(result.total, c.total);
    EXPECT_EQ(result.extra, c.extra);
    ASSERT_EQ(result.mistakes.size(), c.mistakes.size());
    for (std::size_t i = 0; i < c.mistakes.size(); ++i) {
        EXPECT_EQ(result.mistakes[i].line, c.mistakes[i].line) << i;
        EXPECT_EQ(result.mistakes[i].cause, c.mistakes[i].cause) << i;
        EXPECT_EQ(utf8(result.mistakes[i].text), utf8(c.mistakes[i].text)) << i;
    }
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
    for (const CauseCase& c : cases) expectMistakes(c);
}

TEST(ListComparison, AFailingListIsComparedAsFarAsItDraws) {
    using enum MistakeCause;
    const CauseCase cases[] = {
        {"a line that does not convert",
         u"0;0\n1;0\n2;0",
         u"0;0\n1;0\n2;o\n2;0",
         1,
         2,
         0,
         {{1, MissingSegment, u"нет отрезка 1;0 – 2;0 (строка 3 ответа)"},
          {2, FailingLine, u"строка не рисуется: 'o' is not a valid floating point value"}}},
        {"a value the drawing cannot scale",
         u"0;0\n1;0",
         u"0;0\n1;0\n1e18;0",
         1,
         1,
         0,
         {{2, FailingLine, u"строка не рисуется: Invalid floating point operation"}}},
        {"a value beyond a double",
         u"0;0\n1;0",
         u"1e400;0",
         0,
         1,
         0,
         {{0, FailingLine, u"строка не рисуется: Floating point overflow"},
          {0, MissingSegment, u"нет отрезка 0;0 – 1;0 (строка 2 ответа)"}}},
    };
    for (const CauseCase& c : cases) expectMistakes(c);
}

TEST(ListComparison, MistakesComeByLineAndCountAsTheTeacherReadsThem) {
    const ListComparison result =
        compared(u"0;0\n1;5\n2;0\n\n3;3;1\n10;10\n11;10", u"10;10\n11;10\n\n3;3;2\n0;0\n5;1\n2;0\nотметка\n8;8;1");
    EXPECT_EQ(result.total, 4u);
    EXPECT_EQ(result.right, 1u);
    EXPECT_EQ(result.extra, 4u);
    std::vector<std::size_t> lines;
    for (const Mistake& mistake : result.mistakes) lines.push_back(mistake.line);
    EXPECT_EQ(lines, (std::vector<std::size_t>{3, 5, 8}));
    EXPECT_EQ(utf8(summaryText(result.right, result.total, result.extra)), utf8(u"верно 1 из 4, лишних 4"));
}

TEST(ListComparison, AnAnswerThatCannotBeCheckedAgainstFails) {
    EXPECT_FAILURE(compared(u"0;0\n1;x", u"0;0\n1;0"),
                   u"Ответ не рисуется: строка 2: 'x' is not a valid floating point value");
    EXPECT_FAILURE(compared(u"0;0\n1e18;0", u"0;0\n1;0"),
                   u"Ответ не рисуется: строка 2: Invalid floating point operation");
    EXPECT_FAILURE(compared(u"", u"0;0\n1;0"), u"В ответе нет ни одной фигуры");
    EXPECT_FAILURE(compared(u"задание\n\n1;1\n\n2;2\n2;2", u"0;0\n1;0"), u"В ответе нет ни одной фигуры");
}

TEST(ListComparison, AnEmptyListHasNoneOfTheAnswer) {
    const ListComparison result = compared(u"0;0\n1;0\n2;2;1", u"");
    EXPECT_EQ(result.right, 0u);
    EXPECT_EQ(result.total, 2u);
    EXPECT_EQ(result.missing.segments.size(), 1u);
    EXPECT_EQ(result.missing.circles.size(), 1u);
    ASSERT_EQ(result.mistakes.size(), 2u);
    EXPECT_EQ(result.mistakes[0].line, 0u);
}

TEST(MistakeWording, CoordinatesReadBackAsTheSameDouble) {
    EXPECT_EQ(utf8(coordinateText(2.5, u',')), "2,5");
    EXPECT_EQ(utf8(coordinateText(-0.1, u'.')), "-0.1");
    EXPECT_EQ(utf8(coordinateText(0.30000000000000004, u',')), "0,30000000000000004");
    EXPECT_EQ(utf8(coordinateText(12, u',')), "12");
}

} // namespace
} // namespace skribel
