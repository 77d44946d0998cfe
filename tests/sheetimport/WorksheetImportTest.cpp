#include "sheetimport/WorksheetImport.h"
#include "sheetimport/CopiedNumber.h"

#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace skribel {
namespace {

using Lines = std::vector<std::u16string>;

TEST(WorksheetNumber, KeepsTheDigitsAndPutsTheSeparatorInPlaceOfTheMark) {
    struct Case {
        std::u16string_view text;
        char16_t separator;
        std::optional<std::u16string> number;
    };
    const Case cases[] = {
        {u"2,50", u'.', u"2.50"},
        {u"2,50", u',', u"2,50"},
        {u"2.50", u',', u"2,50"},
        {u"007", u',', u"007"},
        {u"-5", u',', u"-5"},
        {u"\u22125", u',', u"-5"},     // the minus sign
        {u"\u20133,5", u'.', u"-3.5"}, // the en dash that word processors make of a hyphen
        {u"+4", u',', u"4"},
        {u"-0", u',', u"-0"},
        {u"1,5", u'\u066B', u"1\u066B5"},
        {u"", u',', std::nullopt},
        {u"-", u',', std::nullopt},
        {u"- 5", u',', std::nullopt},
        {u"+-5", u',', std::nullopt},
        {u",5", u',', std::nullopt},
        {u"5,", u',', std::nullopt},
        {u"1,5,0", u',', std::nullopt},
        {u"1.5,0", u',', std::nullopt},
        {u"1 000", u',', std::nullopt},
        {u"1e3", u',', std::nullopt},
        {u"x", u',', std::nullopt},
        {u"\uFF15", u',', std::nullopt}, // a full-width digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(listNumberOf(c.text, c.separator), c.number);
    }
}

TEST(WorksheetImport, FindsThePointsOfAWorksheetText) {
    struct Case {
        std::u16string_view text;
        char16_t separator;
        Lines lines;
    };
    const Case cases[] = {
        // Groups as worksheets print them.
        {u"(-5; 4), (-3; 6), (0;0)", u',', {u"-5;4", u"-3;6", u"0;0"}},
        {u"A(2,5; 3)", u',', {u"2,5;3"}},
        {u"A(2,5; 3)", u'.', {u"2.5;3"}},
        {u"B (1.5; -2)", u',', {u"1,5;-2"}},
        {u"т. С(\u22121,25; 0,5); т. D(4; \u20132)", u'.', {u"-1.25;0.5", u"4;-2"}},
        {u"(2,50;3,0)", u'.', {u"2.50;3.0"}},
        {u"1) (1;2) 2) (3;4)", u',', {u"1;2", u"3;4"}},
        {u"((1;2))", u',', {u"1;2"}},
        {u"(1;2\n(3;4)", u',', {u"3;4"}}, // a parenthesis that does not close on its line
        // Without a semicolon the comma or the blanks that split the group into two numbers.
        {u"(2, 5)", u',', {u"2;5"}},
        {u"(2,5)", u',', {u"2;5"}},
        {u"(2 , 5)", u',', {u"2;5"}},
        {u"(-2,5 3)", u'.', {u"-2.5;3"}},
        {u"(1,5, 2,5)", u',', {u"1,5;2,5"}},
        {u"(1.5, 2.5)", u',', {u"1,5;2,5"}},
        {u"(2\u00A0;\u00A05)", u',', {u"2;5"}}, // no-break spaces
        // Groups that are no pair.
        {u"(2,5,3)", u',', {}}, // 2 and 5,3, or 2,5 and 3
        {u"(1;2;3)", u',', {}},
        {u"(x; y)", u',', {}},
        {u"(5)", u',', {}},
        {u"(- 5; 4)", u',', {}},
        {u"(1; 2) 1;2;3", u',', {u"1;2"}},
        // Two columns, as a spreadsheet copies them; a line of the list itself.
        {u"-5\t4\r\n-3\t6\r\n", u',', {u"-5;4", u"-3;6"}},
        {u"  2,5   3,75  \n1.5 2", u',', {u"2,5;3,75", u"1,5;2"}},
        {u"x\ty\n1\t2", u',', {u"1;2"}},
        {u"12;10\n-1,5 ; 2", u'.', {u"12;10", u"-1.5;2"}},
        {u"1\t2\t3\nA\t1\t2\n2, 5\n2,5\n1;2;3", u',', {}},
        // Pen lifts: blank lines and the word STOP, never at the ends and never two in a row.
        {u"(1;1), (2;2)\n\n(3;3)", u',', {u"1;1", u"2;2", u"", u"3;3"}},
        {u"(1;1)\n \t\n\n\n(3;3)", u',', {u"1;1", u"", u"3;3"}},
        {u"(1;1) STOP (2;2)", u',', {u"1;1", u"", u"2;2"}},
        {u"(1;1), стоп, (2;2), Стоп! (3;3)\n«СТОП»\n(4;4)", u',', {u"1;1", u"", u"2;2", u"", u"3;3", u"", u"4;4"}},
        {u"(1;1)\n- Stop -\n\n(2;2)", u',', {u"1;1", u"", u"2;2"}},
        {u"(1;1) (stop) (2;2)", u',', {u"1;1", u"", u"2;2"}},
        {u"\n\nSTOP\n(1;1)\n(2;2)\nstop\n\n", u',', {u"1;1", u"2;2"}},
        {u"(1;1) stopped (2;2) нестоп (3;3)", u',', {u"1;1", u"2;2", u"3;3"}},
        {u"Рисунок «Кот»\n(1;1)\nУши:\n(2;2)", u',', {u"1;1", u"2;2"}}, // headings pass without a lift
        // Line breaks of every kind.
        {u"1 1\r2 2\r\n\r\n3 3\u20294 4\u2028\u20285 5", u',', {u"1;1", u"2;2", u"", u"3;3", u"4;4", u"", u"5;5"}},
        // Nothing to import.
        {u"", u',', {}},
        {u"STOP\n\n", u',', {}},
        {u"Нарисуйте кота по точкам.", u',', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(worksheetListLines(c.text, c.separator), c.lines);
    }
}

// Sheets that print one stroke a row, and sheets of one point a row around them.
TEST(WorksheetImport, LiftsThePenAtTheEndOfEachRowOfStrokes) {
    struct Case {
        std::u16string_view text;
        Lines lines;
    };
    const Case cases[] = {
        // Arrows and dashes, in the shapes sheets print them.
        {u"(8,5) \u2192 (0,1) \u2192 (2,3)\n(4,4) \u2192 (5,5)", {u"8;5", u"0;1", u"2;3", u"", u"4;4", u"5;5"}},
        {u"(8; 5) - (0; 1) - (2; 3)\r\n(1; 1) - (2; 2)\r\n", {u"8;5", u"0;1", u"2;3", u"", u"1;1", u"2;2"}},
        {u"(1;1)\u2013(2;2)\n(3;3) \u2014 (4;4)\n(5;5)->(6;6)\n(7;7) => (8;8)\n(9;9) \u27F6 (0;0)",
         {u"1;1", u"2;2", u"", u"3;3", u"4;4", u"", u"5;5", u"6;6", u"", u"7;7", u"8;8", u"", u"9;9", u"0;0"}},
        {u"(-1; 2) \u2212 (\u22123; 4)\n(5; 6) \u2212 (7; 8)", {u"-1;2", u"-3;4", u"", u"5;6", u"7;8"}},
        {u"A(1;1) \u2192 B(2;2)\nC(3;3) \u2192 D(4;4)", {u"1;1", u"2;2", u"", u"3;3", u"4;4"}},
        {u"1) (1;1) \u2192 (2;2)\n2) (3;3) \u2192 (4;4)", {u"1;1", u"2;2", u"", u"3;3", u"4;4"}},
        // A stroke that a row's end breaks goes on into the next row after a trailing arrow.
        {u"(1;1) \u2192 (2;2) \u2192\n(3;3) \u2192 (4;4)\n(5;5) \u2192 (6;6)",
         {u"1;1", u"2;2", u"3;3", u"4;4", u"", u"5;5", u"6;6"}},
        {u"(1;1) - (2;2) -\n(3;3)\n(4;4) - (5;5)", {u"1;1", u"2;2", u"3;3", u"", u"4;4", u"5;5"}},
        // One point a row keeps the lifts of blank lines and STOP, also beside a row of strokes.
        {u"(1;1)\n(2;2)\n(3;3) \u2192 (4;4)\n(5;5)\n(6;6)", {u"1;1", u"2;2", u"", u"3;3", u"4;4", u"", u"5;5", u"6;6"}},
        {u"- (1;1)\n- (2;2)\n- (3;3)", {u"1;1", u"2;2", u"3;3"}}, // dashes that only begin the rows
        {u"(1;1), (2;2)\n(3;3), (4;4)", {u"1;1", u"2;2", u"3;3", u"4;4"}},
        {u"(1;1) \u2192 (2;2) \u2192 STOP\n(3;3) \u2192 (4;4)", {u"1;1", u"2;2", u"", u"3;3", u"4;4"}},
        {u"(1;1) \u2192 (2;2)\n\n(3;3)\n(4;4)", {u"1;1", u"2;2", u"", u"3;3", u"4;4"}},
        {u"(1;1) \u2192\n\n(2;2)\n(3;3)", {u"1;1", u"", u"2;2", u"3;3"}}, // a blank line ends the stroke
        {u"(1;1) \u2192 (2;2)\n1\t1\n2\t2", {u"1;1", u"2;2", u"", u"1;1", u"2;2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(worksheetListLines(c.text, u','), c.lines);
    }
}

TEST(WorksheetImport, JoinsTheLinesWithTheListsLineBreak) {
    EXPECT_EQ(worksheetListText(u"(1;1) (2,5;2)\nстоп\n(3;3)", u'.'), u"1;1\n2.5;2\n\n3;3");
    EXPECT_EQ(worksheetListText(u"(1;1)", u','), u"1;1");
    EXPECT_EQ(worksheetListText(u"no points\n\nhere", u','), u"");
}

TEST(WorksheetImport, CountsThePointsOfListLines) {
    EXPECT_EQ(pointCountOf(u"1;1\n2.5;2\n\n3;3"), 3u);
    EXPECT_EQ(pointCountOf(u"1;1"), 1u);
    EXPECT_EQ(pointCountOf(u""), 0u);
    EXPECT_EQ(pointCountOf(u"\n\n"), 0u);
}

} // namespace
} // namespace skribel
