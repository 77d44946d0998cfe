#include "plot/CoordinateList.h"

#include "plot/ListLines.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace skribel {
namespace {

std::vector<std::u16string> linesOf(std::u16string_view text) {
    std::vector<std::u16string> lines;
    ListLines reader(text);
    std::u16string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    return lines;
}

TEST(ListLines, SplitsAtLineBreaksWithoutTheEmptyLineAfterAFinalBreak) {
    struct Case {
        std::u16string_view text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"", {}},
        {u"1;1", {u"1;1"}},
        {u"1;1\n", {u"1;1"}},
        {u"1;1\n\n", {u"1;1", u""}},
        {u"\n", {u""}},
        {u"\n\n3;2", {u"", u"", u"3;2"}},
        {u"1;1\n3;2", {u"1;1", u"3;2"}},
        {u"1;1\r\n3;2\r\n", {u"1;1\r", u"3;2\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(linesOf(c.text), c.lines);
    }
}

TEST(ListLines, ReadsEachLineAsItsFirst4096Units) {
    const std::u16string longLine = std::u16string(4095, u'a') + u"bc";
    EXPECT_EQ(linesOf(longLine + u"\nx"), (std::vector<std::u16string>{std::u16string(4095, u'a') + u"b", u"x"}));
    EXPECT_EQ(linesOf(std::u16string(4096, u'a')), std::vector<std::u16string>{std::u16string(4096, u'a')});
}

using Kind = Figure::Kind;

struct ParseCase {
    std::u16string text;
    std::vector<Figure> figures;
    std::optional<std::u16string> failure;
};

void expectParses(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.begin() + std::min<std::size_t>(c.text.size(), 60)));
        const CoordinateList list(c.text);
        EXPECT_EQ(list.figures(), c.figures);
        EXPECT_EQ(list.failure(), c.failure);
        // The same lines, those of ASCII characters given as bytes, make the same list.
        CoordinateList fromBytes;
        for (const std::u16string& line : linesOf(c.text)) {
            if (std::all_of(line.begin(), line.end(), [](char16_t unit) { return unit < 0x80; }))
                fromBytes.appendLine(std::string_view(std::string(line.begin(), line.end())));
            else
                fromBytes.appendLine(line);
        }
        EXPECT_EQ(fromBytes.figures(), c.figures);
        EXPECT_EQ(fromBytes.failure(), c.failure);
        EXPECT_EQ(fromBytes.firstFailingLine(), list.firstFailingLine());
    }
}

TEST(CoordinateList, TellsPointsCirclesPenLiftsAndIgnoredLinesApart) {
    // A point moves the pen after the start or a pen lift and draws to it otherwise; circles and
    // ignored lines leave the pen lift as it was; trimming takes every character of code 32 or less
    // but not the no-break space.
    DecimalSeparatorScope separator(u'.');
    expectParses({
        {u"1;1\n3;2", {{Kind::MoveTo, 1, 1, 0}, {Kind::LineTo, 3, 2, 0}}, {}},
        {u"1;1\n\n3;2", {{Kind::MoveTo, 1, 1, 0}, {Kind::MoveTo, 3, 2, 0}}, {}},
        {u"1;1\n \t\x01\r \n3;2", {{Kind::MoveTo, 1, 1, 0}, {Kind::MoveTo, 3, 2, 0}}, {}},
        {u"1;1\nabc\n3;2", {{Kind::MoveTo, 1, 1, 0}, {Kind::LineTo, 3, 2, 0}}, {}},
        {u" \t12;10\t \r", {{Kind::MoveTo, 12, 10, 0}}, {}},
        {u"0;0\n1;0;1\n2;0", {{Kind::MoveTo, 0, 0, 0}, {Kind::Circle, 1, 0, 1}, {Kind::LineTo, 2, 0, 0}}, {}},
        {u"0;0;1\n1;1", {{Kind::Circle, 0, 0, 1}, {Kind::MoveTo, 1, 1, 0}}, {}},
        {u"1;1\n\n0;0;1\n2;2", {{Kind::MoveTo, 1, 1, 0}, {Kind::Circle, 0, 0, 1}, {Kind::MoveTo, 2, 2, 0}}, {}},
        {u"-2.5;  +1e1", {{Kind::MoveTo, -2.5, 10, 0}}, {}},
        {u"\u00A01;1", {}, u"'\u00A01' is not a valid floating point value"},
        {u"", {}, {}},
    });
}

TEST(CoordinateList, StopsAtTheFirstPieceThatFailsInTheOrderABC) {
    // The pieces are not trimmed again; C takes everything after the second semicolon. A value
    // beyond the double range fails when it is narrowed, before the next piece is read.
    DecimalSeparatorScope separator(u'.');
    expectParses({
        {u"1;2;", {}, u"'' is not a valid floating point value"},
        {u"1;2;3;4", {}, u"'3;4' is not a valid floating point value"},
        {u";", {}, u"'' is not a valid floating point value"},
        {u"1 ;2", {{Kind::MoveTo, 1, 2, 0}}, {}},
        {u"1\t;2", {}, u"'1\t' is not a valid floating point value"},
        {u"x;y;z", {}, u"'x' is not a valid floating point value"},
        {u"1;y;z", {}, u"'y' is not a valid floating point value"},
        {u"1e400;1", {}, u"Floating point overflow"},
        {u"1;-1E500", {}, u"Floating point overflow"},
        {u"1e400;x", {}, u"Floating point overflow"},
        {u"x;1e400", {}, u"'x' is not a valid floating point value"},
        {u"1;1;1e400", {}, u"Floating point overflow"},
        {u"1;1e400;x", {}, u"Floating point overflow"},
        {u"1;1\n2;2\n;\n3;3",
         {{Kind::MoveTo, 1, 1, 0}, {Kind::LineTo, 2, 2, 0}},
         u"'' is not a valid floating point value"},
    });
}

TEST(CoordinateList, NamesTheLineOfEachFigureAndOfTheFailure) {
    // Every line counts, also the empty, blank and ignored ones and a line cut at its 4096th unit;
    // a text without a failure has none to name.
    DecimalSeparatorScope separator(u'.');
    const std::u16string longLine = u"5;5" + std::u16string(5000, u' ') + u"x";
    const CoordinateList list(u"1;1\n\n \t\nnote\n2;2;1\n" + longLine + u"\n3;3\n4;x\n5;5");
    ASSERT_EQ(list.figures().size(), 4u); // the long line is "5;5" and blanks within its first 4096 units
    EXPECT_EQ(list.kind(0), LineKind::Point);
    EXPECT_EQ(list.kind(1), LineKind::PenLift);
    EXPECT_EQ(list.kind(2), LineKind::PenLift);
    EXPECT_EQ(list.kind(3), LineKind::Ignored);
    EXPECT_EQ(list.kind(4), LineKind::Circle);
    EXPECT_EQ(list.kind(5), LineKind::Point);
    EXPECT_EQ(list.kind(6), LineKind::Point);
    EXPECT_EQ(list.firstFailingLine(), 7u); // the eighth line
    EXPECT_EQ(*list.failure(), u"'x' is not a valid floating point value");
    EXPECT_EQ(CoordinateList(u"1;1\n2;2").firstFailingLine(), 2u);
}

TEST(CoordinateList, NarrowsEachValueToADouble) {
    // Values below the normal double range become subnormal or zero without failing; the largest
    // double survives, and 0.8333333333333334 becomes the double nearest to it.
    DecimalSeparatorScope separator(u'.');
    const CoordinateList list(u"1e-320;1e-400\n1.7976931348623157e308;0.8333333333333334");
    ASSERT_EQ(list.figures().size(), 2u);
    EXPECT_GT(list.figures()[0].x, 0.0);
    EXPECT_LT(list.figures()[0].x, DBL_MIN);
    EXPECT_EQ(list.figures()[0].y, 0.0);
    EXPECT_EQ(list.figures()[1].x, DBL_MAX);
    EXPECT_EQ(list.figures()[1].y, 0.8333333333333334);
    EXPECT_FALSE(list.failure());
}

TEST(CoordinateList, ReadsOnlyTheFirst4096CharactersOfALine) {
    // "3;2" and 4093 blanks fill the first 4096 characters, so the "5" beyond them is not seen; a
    // line of 4096 blanks before "3;2" reads as blanks only, a pen lift.
    DecimalSeparatorScope separator(u'.');
    expectParses({
        {u"1;1\n3;2" + std::u16string(4093, u' ') + u"5", {{Kind::MoveTo, 1, 1, 0}, {Kind::LineTo, 3, 2, 0}}, {}},
        {u"1;1\n3;2" + std::u16string(4092, u' ') + u"5",
         {{Kind::MoveTo, 1, 1, 0}},
         u"'2" + std::u16string(4092, u' ') + u"5' is not a valid floating point value"},
        {u"1;1\n" + std::u16string(4096, u' ') + u"3;2\n3;2", {{Kind::MoveTo, 1, 1, 0}, {Kind::MoveTo, 3, 2, 0}}, {}},
    });
}

TEST(CoordinateList, RemembersTheSeparatorItWasParsedWith) {
    DecimalSeparatorScope separator(u',');
    const CoordinateList comma(u"1,5;0");
    EXPECT_EQ(comma.decimalSeparator(), u',');
    EXPECT_EQ(comma.figures(), (std::vector<Figure>{{Kind::MoveTo, 1.5, 0, 0}}));
    DecimalSeparator = u'.';
    const CoordinateList stop(u"1,5;0");
    EXPECT_EQ(stop.decimalSeparator(), u'.');
    EXPECT_EQ(stop.failure(), u"'1,5' is not a valid floating point value");
}

TEST(CoordinateList, ReadsALineOfAsciiBytesAsItReadsItsUnits) {
    // The common line of plain decimals takes a shorter way as bytes; every line, plain or nearly,
    // must come out of it as the units' full reading gives it, to the bit and to the message.
    const std::string_view lines[] = {
        "1;2", "-0;0", "+1.;-.5", "-3.1415;2.7182", "1.5;2;3", "0;0;-1", "1;2;3;4", "1;", ";1", "1;;2", ";",
        "1e5;2", "1;2E1", " 1;2", "1;2 ", "1 ;2", "1; 2", "1;2\t", "\x01" "1;2", "5", "", ".;.", "-;1", "1.2.3;4",
        "123456789012345678;1", "1234567890123456789;1", "0.00000000000000001;0.0000000000000000001", "1,5;2",
        "9007199254740993;-9007199254740995", "1;2;3;",
    };
    for (const char16_t separator : {u'.', u',', u'5' /* no plain separator: the full way only */}) {
        for (const std::string_view line : lines) {
            SCOPED_TRACE(std::string(line) + " with separator " + std::to_string(int(separator)));
            CoordinateList asBytes(separator), asUnits(separator);
            asBytes.appendLine(line);
            asUnits.appendLine(std::u16string(line.begin(), line.end()));
            ASSERT_EQ(asBytes.kind(0), asUnits.kind(0));
            EXPECT_EQ(asBytes.failure(), asUnits.failure());
            if (asUnits.kind(0) != LineKind::Point && asUnits.kind(0) != LineKind::Circle) continue;
            const int values = asUnits.kind(0) == LineKind::Circle ? 3 : 2;
            for (int i = 0; i < values; ++i) {
                EXPECT_EQ(std::signbit(asBytes.values(0)[i]), std::signbit(asUnits.values(0)[i]));
                EXPECT_EQ(asBytes.values(0)[i], asUnits.values(0)[i]);
            }
        }
    }
}

} // namespace
} // namespace skribel
