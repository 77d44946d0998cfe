#include "worksheet/WorksheetLayout.h"

#include "tests/FailureTesting.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "tests/worksheet/AxisNumberBoxes.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace skribel {
namespace {

// Text as wide as a fixed share of its font's size per character: close enough to DejaVu Sans for
// the decisions that depend on width.
double modelWidth(std::u16string_view text, WorksheetFont font) {
    const double perCharacter = font == WorksheetFont::AxisNumber ? 1.5 : font == WorksheetFont::Entry ? 2.3 : 3.5;
    return static_cast<double>(text.size()) * perCharacter;
}

CoordinateList listOf(std::u16string_view text, char16_t separator = u'.') {
    const DecimalSeparatorScope scope(separator);
    return CoordinateList(text);
}

WorksheetLayout layOut(std::u16string_view text, double unitMm = 5) {
    return layOutWorksheet(listOf(text), {u"Кораблик", unitMm, u','}, modelWidth);
}

std::vector<std::u16string> entryTexts(const WorksheetLayout& layout) {
    std::vector<std::u16string> texts;
    for (const PlacedEntry& entry : layout.entries) texts.push_back(entry.label + entry.text);
    return texts;
}

TEST(WorksheetEntries, WriteThePointsCirclesAndLiftsAsPupilsReadThem) {
    const CoordinateList list = listOf(u"2;3\n2.5;-1\nabc\n0;0;1.5\n\n\n-0;7\n1e-5;4;-2\n\n");
    const std::vector<WorksheetEntry> expected = {
        {1, u"(2; 3)"}, {2, u"(2,5; \u22121)"}, {3, u"(0; 0) r = 1,5"},
        {0, u"СТОП"},   {4, u"(0; 7)"},         {5, u"(1e\u221205; 4) r = \u22122"},
        {0, u"СТОП"},
    };
    EXPECT_EQ(worksheetEntries(list, u','), expected);
    // A circle before any point starts nothing, so no lift is written for it.
    EXPECT_EQ(worksheetEntries(listOf(u"1;1;1"), u'.'), (std::vector<WorksheetEntry>{{1, u"(1; 1) r = 1"}}));
}

TEST(WorksheetEntries, AreCountedWithoutBeingWritten) {
    struct Case {
        std::u16string_view list;
        std::size_t count;
    };
    const Case cases[] = {
        {u"", 0},
        {u"1;1;1", 1},               // a circle alone starts no polyline, so no lift
        {u"1;1", 2},                 // the lift after the last polyline
        {u"1;1\n2;2\n\n3;3", 5},     // and one between the two
        {u"1;1\n\n\n2;2;1\n3;3", 5}, // empty lines lift once; the circle ends nothing
        {u"1;1;1\n2;2\n\n3;3;3", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list.begin(), c.list.end()));
        const CoordinateList list = listOf(c.list);
        EXPECT_EQ(worksheetEntryCount(list.figures()), c.count);
        EXPECT_EQ(worksheetEntries(list, u'.').size(), c.count);
    }
}

TEST(WorksheetEntries, NumbersKeepTheirShortestDigits) {
    struct Case {
        double value;
        std::u16string_view text;
    };
    for (const Case c : {Case{0.1, u"0,1"}, Case{-12, u"\u221212"}, Case{1234567.25, u"1234567,25"}, Case{-0.0, u"0"},
                         Case{0.0001, u"0,0001"}, Case{1.0 / 3, u"0,3333333333333333"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(worksheetNumberText(c.value, u','), c.text);
    }
}

TEST(WorksheetLayout, ThePlaneShowsTheFiguresAndTheOriginWithOneUnitToSpare) {
    const WorksheetLayout layout = layOut(u"2;3\n7;3.5\n4;6;1.5");
    const WorksheetPlane& plane = layout.plane;
    // x from 0 (the origin) to 7, y from 0 to 6 + 1.5 = 7.5, rounded out and one more each side.
    EXPECT_EQ(plane.xMin, -1);
    EXPECT_EQ(plane.xMax, 8);
    EXPECT_EQ(plane.yMin, -1);
    EXPECT_EQ(plane.yMax, 9);
    EXPECT_EQ(plane.unitMm, 5);
    EXPECT_EQ(plane.gridStep, 1);
    EXPECT_EQ(layout.caption, u"Единичный отрезок — 5 мм, одна клетка");
    EXPECT_EQ(layout.title, u"Кораблик");
    // Centred across the page, inside its margins; the list below it.
    EXPECT_DOUBLE_EQ(plane.left + plane.width() / 2, kA4WidthMm / 2);
    EXPECT_DOUBLE_EQ(plane.y(plane.yMax), plane.top);
    EXPECT_DOUBLE_EQ(plane.x(0) - plane.x(-1), 5);
    for (const PlacedEntry& entry : layout.entries) EXPECT_GT(entry.baseline, plane.top + plane.height());
    // Numbers at every unit inside the plane but 0.
    std::vector<std::int64_t> xs;
    for (const AxisNumber& n : plane.xNumbers) xs.push_back(n.value);
    EXPECT_EQ(xs, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(plane.yNumbers.back().text, u"8");
}

TEST(WorksheetLayout, NumbersThatWouldCrowdAreSpacedOut) {
    // Two-digit negatives are 4.5 mm wide in the model, more than a 5 mm unit leaves with room.
    const WorksheetLayout wide = layOut(u"-14;1\n14;1");
    std::vector<std::int64_t> xs;
    for (const AxisNumber& n : wide.plane.xNumbers) xs.push_back(n.value);
    EXPECT_EQ(xs.front(), -14);
    EXPECT_EQ(xs[1] - xs[0], 2);
    EXPECT_EQ(wide.plane.xNumbers.front().text, u"\u221214");
    // Up the y axis the numbers are as high as they are, so every unit has one.
    const WorksheetLayout tall = layOut(u"1;-14\n1;14");
    EXPECT_EQ(tall.plane.yNumbers.size(), 28u); // -14 .. 14 but 0
}

TEST(WorksheetLayout, AListTooLargeForThePageIsDrawnSmallerAndSaysSo) {
    const WorksheetLayout layout = layOut(u"-100;-40\n100;40");
    const WorksheetPlane& plane = layout.plane;
    EXPECT_LT(plane.unitMm, 1);
    EXPECT_LE(plane.width(), kA4WidthMm - 30);
    EXPECT_GE(plane.left, 15);
    // A square of 5 units at 0.85 mm is the first that is 2 mm or more.
    EXPECT_EQ(plane.unitMm, 0.85);
    EXPECT_EQ(plane.gridStep, 5);
    EXPECT_EQ(plane.xMin % 5, 0);
    EXPECT_EQ(
        layout.caption,
        u"Единичный отрезок — 0,85 мм, сторона клетки — 5 единиц (уменьшено, чтобы рисунок поместился на странице)");
    // A larger asked-for unit is kept where it fits.
    EXPECT_EQ(layOut(u"1;1\n3;2", 10).plane.unitMm, 10);
}

TEST(WorksheetLayout, TheListFlowsDownColumns) {
    std::u16string text;
    for (int i = 0; i < 60; ++i) text += u"1;" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"\n";
    const WorksheetLayout layout = layOut(text);
    ASSERT_EQ(layout.entries.size(), 61u); // and the lift at the end
    EXPECT_EQ(entryTexts(layout).front(), u"1)(1; 0)");
    EXPECT_EQ(entryTexts(layout).back(), u"СТОП");
    // Down the first column, then on at the top of the next.
    const auto& e = layout.entries;
    EXPECT_EQ(e[1].x, e[0].x);
    EXPECT_GT(e[1].baseline, e[0].baseline);
    const auto nextColumn = std::find_if(e.begin(), e.end(), [&](const PlacedEntry& p) { return p.x > e[0].x; });
    ASSERT_NE(nextColumn, e.end());
    EXPECT_EQ(nextColumn->baseline, e[0].baseline);
    EXPECT_GT(nextColumn->x, e[0].x + layout.labelWidth + modelWidth(u"(1; 0)", WorksheetFont::Entry));
    for (const PlacedEntry& p : e) {
        EXPECT_LE(p.x + layout.labelWidth + modelWidth(p.text, WorksheetFont::Entry), kA4WidthMm - 15);
        EXPECT_LE(p.baseline, kA4HeightMm - 12);
    }
}

TEST(WorksheetLayout, ATallPlaneTakesTheListBesideIt) {
    // 50 units high: 250 mm, which the page holds only with the list beside the plane.
    const WorksheetLayout layout = layOut(u"0;0\n1;48\n2;0");
    EXPECT_EQ(layout.plane.unitMm, 5);
    EXPECT_EQ(layout.plane.left, 15);
    EXPECT_GT(layout.entries.front().x, layout.plane.left + layout.plane.width());
    // One column, from the top.
    EXPECT_EQ(layout.entries.front().x, layout.entries.back().x);
    EXPECT_LT(layout.entries.front().baseline, layout.plane.top + 10);
}

TEST(WorksheetLayout, FailsAsTheWindowDoesOrWithAReason) {
    struct Case {
        std::u16string_view list;
        std::u16string_view message;
    };
    std::u16string tooLong;
    for (int i = 0; i < 500; ++i) tooLong += u"1;1\n\n";
    const Case cases[] = {
        {u"1;1\n2;x\n3;3", u"'x' is not a valid floating point value"},
        {u"1;1\n1e400;1", u"Floating point overflow"},
        {u"", u"В списке нет ни одной точки: листу-заданию нечего показать"},
        {u"abc\n\n", u"В списке нет ни одной точки: листу-заданию нечего показать"},
        {u"1;1\n1000001;0",
         u"Фигуры списка уходят дальше чем на 1000000 единиц от начала координат: такой лист-задание не построить"},
        {u"0;0;1e300",
         u"Фигуры списка уходят дальше чем на 1000000 единиц от начала координат: такой лист-задание не построить"},
        {tooLong, u"Список слишком длинный для одной страницы листа-задания: 1000 строк"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list.begin(), c.list.begin() + std::min<std::size_t>(c.list.size(), 20)));
        EXPECT_FAILURE(layOut(c.list), c.message);
    }
}

TEST(WorksheetLayout, TheLongestListThatFitsIsLaidOutAndOneEntryMoreIsRefused) {
    // Entries of no width still take their label's space; entries of less than none leave each
    // column its gap alone, the narrowest a list can be.
    const WorksheetTextWidth noWidth = [](std::u16string_view, WorksheetFont font) {
        return font == WorksheetFont::Entry ? 0.0 : modelWidth(u"0", font);
    };
    const WorksheetTextWidth lessThanNone = [](std::u16string_view, WorksheetFont font) {
        return font == WorksheetFont::Entry ? -100.0 : modelWidth(u"0", font);
    };
    struct Case {
        const WorksheetTextWidth* width;
        std::int64_t entries;
        std::u16string_view failure; // empty: laid out
    };
    const Case cases[] = {
        {&noWidth, 1260, u""}, // 28 columns of 45 rows below the plane
        {&noWidth, 1261, u"Список слишком длинный для одной страницы листа-задания: 1261 строк"},
        {&lessThanNone, 1665, u""}, // 37 columns, as many as the gaps between them allow
        {&lessThanNone, 1666, u"Список слишком длинный для одной страницы листа-задания: 1666 строк"},
        {&lessThanNone, 100'000, u"Список слишком длинный для одной страницы листа-задания: 100000 строк"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        std::u16string text;
        for (std::int64_t i = 1; i < c.entries; ++i) text += u"1;1\n"; // and the lift at the end
        const CoordinateList list = listOf(text);
        if (c.failure.empty()) {
            const WorksheetLayout layout = layOutWorksheet(list, {u"Длинный", 5, u','}, *c.width);
            ASSERT_EQ(layout.entries.size(), static_cast<std::size_t>(c.entries));
            for (const PlacedEntry& p : layout.entries) EXPECT_LE(p.baseline, kA4HeightMm - 12);
            EXPECT_GT(layout.entries.front().baseline, layout.plane.top + layout.plane.height());
        } else {
            EXPECT_FAILURE(layOutWorksheet(list, {u"Длинный", 5, u','}, *c.width), c.failure);
        }
    }
}

TEST(WorksheetLayout, TheNameLineStandsAboveTheTitleAcrossTheBodyAndTakesNoRoomFromThePlane) {
    const CoordinateList list = listOf(u"0;0\n1;48\n2;0"); // the tallest plane of ATallPlaneTakesTheListBesideIt
    const WorksheetLayout with = layOutWorksheet(list, {u"Кот", 5, u',', true}, modelWidth);
    const WorksheetLayout without = layOutWorksheet(list, {u"Кот", 5, u',', false}, modelWidth);
    EXPECT_TRUE(without.nameFields.empty());
    ASSERT_EQ(with.nameFields.size(), 3u);
    const std::u16string labels[] = {u"Фамилия, имя", u"Класс", u"Дата"};
    double before = with.left;
    for (std::size_t i = 0; i < 3; ++i) {
        const NameField& field = with.nameFields[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(field.label, labels[i]);
        EXPECT_GE(field.x, before); // each after the one before, its line after its label
        EXPECT_GE(field.lineFrom, field.x + modelWidth(field.label, WorksheetFont::Caption));
        EXPECT_GT(field.lineTo - field.lineFrom, 15); // room to write a class, a date, and more for a name
        before = field.lineTo;
    }
    EXPECT_EQ(with.nameFields.back().lineTo, kA4WidthMm - with.left);
    EXPECT_LT(with.nameBaseline + 3, with.titleBaseline - 5); // clear of the title's capitals
    EXPECT_EQ(with.plane.unitMm, without.plane.unitMm);
    EXPECT_EQ(with.plane.top, without.plane.top);
    EXPECT_EQ(with.plane.yMax, without.plane.yMax);
}

TEST(WorksheetLayout, ABlankSheetShowsItsRangeAndTheOrigin) {
    struct Case {
        BlankRange range;
        std::int64_t min, max; // the plane's units on both axes
        double unitMm;
        std::int64_t gridStep;
    };
    const Case cases[] = {
        {{-10, 10}, -10, 10, 5, 1}, {{-3, 3}, -3, 3, 5, 1},           {{0, 25}, 0, 25, 5, 1},
        {{5, 12}, 0, 12, 5, 1},                                       // the origin is always on the sheet
        {{-17, 17}, -17, 17, 5, 1}, {{-100, 100}, -100, 100, 0.9, 5}, // 180 mm for 200 units, squares of 5 units to
                                                                      // stay 2 mm or more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.range.min) + ".." + std::to_string(c.range.max));
        const WorksheetLayout layout = layOutBlankWorksheet(c.range, {u"", 5, u','}, modelWidth);
        const WorksheetPlane& plane = layout.plane;
        EXPECT_EQ(plane.xMin, c.min);
        EXPECT_EQ(plane.xMax, c.max);
        EXPECT_EQ(plane.yMin, c.min);
        EXPECT_EQ(plane.yMax, c.max);
        EXPECT_EQ(plane.unitMm, c.unitMm);
        EXPECT_EQ(plane.gridStep, c.gridStep);
        EXPECT_TRUE(layout.entries.empty());
        EXPECT_NEAR(plane.left + plane.width() / 2, kA4WidthMm / 2, 1e-9); // centred
        EXPECT_LE(plane.top + plane.height(), kA4HeightMm - 12);
        EXPECT_FALSE(plane.xNumbers.empty());
    }
    EXPECT_FAILURE(layOutBlankWorksheet({0, 1'000'001}, {}, modelWidth),
                   u"Чистый лист шире чем на 1000000 единиц от начала координат: такой лист не построить");
    EXPECT_FAILURE(layOutBlankWorksheet({3, 3}, {}, modelWidth), u"Пустой диапазон чистого листа: нечего показать");
}

TEST(WorksheetLayout, ABlankSheetForAListTakesTheRangeOfItsFigures) {
    struct Case {
        std::u16string_view list;
        BlankRange range;
    };
    const Case cases[] = {
        {u"", {-10, 10}},            // no figure: the default
        {u"1;1\n3;2", {-1, 4}},      // the figures and the origin, one unit more on each side
        {u"-7,5;2\n0;12", {-9, 13}}, // one range for both axes, from the wider of each side
        {u"0;0;4", {-5, 5}},         // a circle with its radius
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.list));
        EXPECT_EQ(blankRangeOf(listOf(c.list, u',')), c.range);
    }
    EXPECT_FAILURE(blankRangeOf(listOf(u"1;1\n2;x")), u"'x' is not a valid floating point value");
}

// Halves are numbered where half a unit holds their numbers: up the y axis (2.6 mm high in 7 points)
// from a 10 mm unit, along the x axis (the model's "−1,5" is 6 mm wide) from 15 mm.
TEST(WorksheetLayout, AListWithHalvesHasItsAxesNumberedInHalvesWhereTheyFit) {
    const auto positions = [](const std::vector<AxisNumber>& numbers) {
        std::vector<double> at;
        for (const AxisNumber& n : numbers) at.push_back(n.at());
        return at;
    };
    const std::vector<double> yHalves{-0.5, 0.5, 1, 1.5, 2, 2.5, 3, 3.5};
    const std::vector<double> yUnits{1, 2, 3};
    const std::vector<double> xHalves{-1.5, -1, -0.5, 0.5, 1, 1.5, 2, 2.5, 3, 3.5};
    const std::vector<double> xUnits{-1, 1, 2, 3};
    struct Case {
        std::u16string_view list;
        double unitMm;
        std::vector<double> x, y;
    };
    const Case cases[] = {
        {u"2.5;3\n-1;1", 5, xUnits, yUnits},
        {u"2.5;3\n-1;1", 10, xUnits, yHalves},
        {u"2.5;3\n-1;1", 15, xHalves, yHalves},
        {u"2;3\n-1;1\n1;1;0.5", 15, {-1, 1, 2}, yUnits}, // a radius of one half puts no figure at a half
        {u"2.25;3\n-1;1", 15, {-1, 1, 2, 3}, yUnits},    // quarters are no halves
        {u"2;2.5\n-1;1", 10, {-1, 1, 2}, yHalves},       // one coordinate at a half is enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.list) + " at " + std::to_string(c.unitMm));
        const WorksheetLayout layout = layOut(c.list, c.unitMm);
        ASSERT_EQ(layout.plane.unitMm, c.unitMm);
        EXPECT_EQ(positions(layout.plane.xNumbers), c.x);
        EXPECT_EQ(positions(layout.plane.yNumbers), c.y);
    }
    // The axes write the halves with the entries' separator.
    for (const char16_t separator : {u',', u'.'}) {
        const WorksheetLayout layout = layOutWorksheet(listOf(u"2.5;3\n-1;1"), {u"", 10, separator}, modelWidth);
        EXPECT_EQ(layout.plane.yNumbers.front().text, std::u16string(u"\u22120") + separator + u"5");
        EXPECT_EQ(layout.entries.front().text, u"(2" + std::u16string(1, separator) + u"5; 3)");
    }
}

} // namespace
} // namespace skribel

namespace skribel {
namespace {

// No two numbers on the page touch, at any unit: "−1" and "0" must not read as "−10". The widths are
// the model's here; tests/paper checks the same with the fonts the sheet is printed in.
TEST(WorksheetLayout, NoTwoAxisNumbersTouchAtAnyUnitAndTheOriginIsNumberedOnce) {
    const std::u16string_view lists[] = {u"-12;-9\n14;11", u"-2.5;-1\n3;2.5", u"-150;-80\n120;90", u"1;1\n2;3"};
    for (const std::u16string_view list : lists) {
        for (double unitMm = 2; unitMm <= 20; unitMm += 0.25) {
            SCOPED_TRACE(std::to_string(unitMm) + " mm");
            const TouchingNumbers touching = touchingNumbers(layOut(list, unitMm).plane);
            EXPECT_EQ(touching.zeros, 1u);
            EXPECT_TRUE(touching.pairs.empty()) << touching.pairs.front();
        }
    }
    // At the default unit, the numbers next to the origin are all there: nothing needed to go.
    const WorksheetLayout layout = layOut(u"-4;-3\n5;4");
    ASSERT_EQ(layout.plane.unitMm, 5);
    const auto has = [](const std::vector<AxisNumber>& numbers, std::int64_t v) {
        return std::any_of(numbers.begin(), numbers.end(), [&](const AxisNumber& n) { return n.value == v; });
    };
    EXPECT_TRUE(has(layout.plane.xNumbers, -1) && has(layout.plane.xNumbers, 1));
    EXPECT_TRUE(has(layout.plane.yNumbers, -1) && has(layout.plane.yNumbers, 1));
}

TEST(WorksheetLayout, TheTaskKeepsThePictureAMysteryAndTheAnswerNamesIt) {
    const std::u16string asked = u"Кораблик", empty;
    struct Case {
        const char* what;
        const std::u16string* asked;
        std::u16string_view listName;
        std::u16string_view task, answer;
    };
    const Case cases[] = {
        {"by default", nullptr, u"Слон", u"Рисунок по координатам", u"Слон"},
        {"a list without a name", nullptr, u"", u"Рисунок по координатам", u"Рисунок по координатам"},
        {"a title asked for", &asked, u"Слон", u"Кораблик", u"Кораблик"},
        {"no title asked for", &empty, u"Слон", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorksheetTitles titles = worksheetTitles(c.asked, c.listName);
        EXPECT_EQ(titles.task, c.task);
        EXPECT_EQ(titles.answer, c.answer);
    }
}

TEST(WorksheetLayout, TheDirectionsStandUnderTheTitleAndTheBodyMakesRoomForThem) {
    WorksheetRequest request{u"Рисунок по координатам", 5, u','};
    const WorksheetLayout without = layOutWorksheet(listOf(u"0;0\n30;50"), request, modelWidth);
    request.directions = std::u16string(kDefaultDirections);
    const WorksheetLayout with = layOutWorksheet(listOf(u"0;0\n30;50"), request, modelWidth);
    EXPECT_EQ(with.directions, kDefaultDirections);
    EXPECT_TRUE(without.directions.empty());
    EXPECT_GT(with.directionsBaseline, with.titleBaseline + 4);   // below the title's 16 points
    EXPECT_GT(with.captionBaseline, with.directionsBaseline + 4); // and the caption below them
    EXPECT_GT(with.plane.top, with.captionBaseline);
    EXPECT_EQ(with.plane.top - without.plane.top, with.captionBaseline - without.captionBaseline);
    // A tall plane has less room with them: it stays on the page.
    EXPECT_LE(with.plane.top + with.plane.height(), kA4HeightMm - 12);
}

TEST(WorksheetEntries, KeepTheDigitsOfTheList) {
    const CoordinateList list = listOf(u"0.002877;1\n  -2.50 ; 3E1 \n1;2;0.5\n\n4;4");
    const std::vector<std::u16string> lines = {u"0.002877;1", u"  -2.50 ; 3E1 ", u"1;2;0.5", u"", u"4;4"};
    const std::vector<WorksheetEntry> expected = {
        {1, u"(0,002877; 1)"}, {2, u"(\u22122,50; 3E1)"}, {3, u"(1; 2) r = 0,5"}, {0, u"СТОП"}, {4, u"(4; 4)"},
        {0, u"СТОП"},
    };
    EXPECT_EQ(worksheetEntries(list, u',', [&](std::size_t line) { return lines[line]; }), expected);
    // Without the lines, the values' shortest digits, which are not the list's here.
    EXPECT_EQ(worksheetEntries(listOf(u"0.002877;1"), u',').front().text, u"(0,0028770000000000002; 1)");
}

TEST(WorksheetLayout, TheFirstQuadrantShowsOnlyItsPlane) {
    WorksheetRequest request{u"", 5, u','};
    request.firstQuadrant = true;
    const WorksheetLayout layout = layOutWorksheet(listOf(u"0;0\n7,5;3\n2;9;1", u','), request, modelWidth);
    EXPECT_EQ(layout.plane.xMin, 0);
    EXPECT_EQ(layout.plane.yMin, 0);
    EXPECT_EQ(layout.plane.xMax, 9);
    EXPECT_EQ(layout.plane.yMax, 11);
    for (const AxisNumber& n : layout.plane.xNumbers) EXPECT_GT(n.value, 0);
}

} // namespace
} // namespace skribel
