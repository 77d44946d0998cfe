#pragma once
// Where everything stands on the two A4 pages of a worksheet, in millimetres from the page's top left
// corner: the title, the line that states the unit, the squared plane and the numbered list. The
// painter (paper/WorksheetPdf) only draws what this decides, so the decisions are tested here.
//
// The plane shows the list's figures (circles with their radius) and the origin, rounded out to whole
// units and one unit more on each side. One unit is the asked-for number of millimetres (5: one square
// of an exercise book) unless the plane would not fit the page beside or below the list; then it is
// as large as fits, rounded down to two significant digits. A square is one unit, or 2, 5, 10, ...
// units where one unit would be under 2 mm. The axes are numbered at every square, or every 2, 5,
// 10, ... where the numbers would crowd; a list with halves ("2,5") has its axes numbered at every
// half unit where those numbers do not crowd, each axis by its own room. The list flows down columns, each as wide as
// its entries, in as few rows as the page's width allows below the plane, or beside it where that gives the larger
// plane.

#include "plot/CoordinateList.h"
#include "worksheet/WorksheetEntries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skribel {

inline constexpr double kA4WidthMm = 210;
inline constexpr double kA4HeightMm = 297;
// The farthest from the origin that a sheet's plane reaches, in units.
inline constexpr std::int64_t kFarthestSheetUnit = 1'000'000;

// The four kinds of text on the page. Their sizes in points: the title 16 bold, the unit line 10,
// the axis numbers 7, the list 10.
enum class WorksheetFont { Title, Caption, AxisNumber, Entry };

// The width in millimetres of text in a font; the painter measures with the font it prints with.
using WorksheetTextWidth = std::function<double(std::u16string_view text, WorksheetFont font)>;

struct WorksheetRequest {
    // The most asked for; the rest is set by name.
    WorksheetRequest(std::u16string title = {}, double unitMm = 5, char16_t decimalSeparator = u'.',
                     bool nameLine = true)
        : title(std::move(title)), unitMm(unitMm), decimalSeparator(decimalSeparator), nameLine(nameLine) {}

    std::u16string title; // of the task page
    double unitMm;
    char16_t decimalSeparator;
    bool nameLine;              // the pupil's name, class and date above the task
    std::u16string answerTitle; // of the answer page, before kAnswerSuffix; empty: the task's
    std::u16string directions;  // one line under the task's title; empty: none
    bool firstQuadrant = false; // the plane of x >= 0 and y >= 0 only (the list is there already)
    // The text of a line of the list, so that the entries keep its digits; none: the values' digits.
    CoordinateList::LineText lineText;
};

// A task page's title that does not give the picture away, and the directions a sheet has unless
// asked for others.
inline constexpr std::u16string_view kDefaultTaskTitle = u"Рисунок по координатам";
inline constexpr std::u16string_view kDefaultDirections =
    u"Отметь точки по порядку и соедини их отрезками. СТОП — подними карандаш.";

// The titles of a list's two pages: the asked-for title on both, else the neutral one on the task and
// the list's name (its file's, say) on the answer.
struct WorksheetTitles {
    std::u16string task, answer;
};
WorksheetTitles worksheetTitles(const std::u16string* asked, std::u16string_view listName);

// Which pages of each list a worksheet prints.
enum class WorksheetPages { Task, Answer, Both };
inline bool printsTask(WorksheetPages pages) { return pages != WorksheetPages::Answer; }
inline bool printsAnswer(WorksheetPages pages) { return pages != WorksheetPages::Task; }

// The units a blank sheet shows on both axes, [min, max].
struct BlankRange {
    std::int64_t min = -10, max = 10;
    friend bool operator==(const BlankRange&, const BlankRange&) = default;
};

struct AxisNumber {
    std::int64_t value;
    std::u16string text;
    bool half = false; // the number stands at value + 1/2: "2,5"
    // Where it is printed: its left end, its baseline and its width, in millimetres on the page.
    double left = 0, baseline = 0, width = 0;

    double at() const { return static_cast<double>(value) + (half ? 0.5 : 0); }
};

// The height of an axis number's digits, and the least room between two numbers on a page.
inline constexpr double kAxisDigitHeight = 1.9;
inline constexpr double kAxisNumberRoom = 0.6;

struct WorksheetPlane {
    // The units shown: [xMin, xMax] x [yMin, yMax], each bound a multiple of gridStep.
    std::int64_t xMin, xMax, yMin, yMax;
    double unitMm;
    double left, top; // the page position of the corner (xMin, yMax)
    std::int64_t gridStep;
    std::vector<AxisNumber> xNumbers, yNumbers; // without 0, which is written once at the origin; in order
    AxisNumber origin;                          // the "0" below and left of the origin

    double x(double unitX) const { return left + (unitX - static_cast<double>(xMin)) * unitMm; }
    double y(double unitY) const { return top + (static_cast<double>(yMax) - unitY) * unitMm; }
    double width() const { return static_cast<double>(xMax - xMin) * unitMm; }
    double height() const { return static_cast<double>(yMax - yMin) * unitMm; }
};

// The room between an entry's number and its text.
inline constexpr double kEntryLabelSpace = 1.5;

struct PlacedEntry {
    std::u16string label; // "1)", to end kEntryLabelSpace before the text; empty for a pen lift
    std::u16string text;
    double x, baseline; // the column's left edge; the text starts at x + labelWidth
};

// A field of the pupil's name line: its label, and the line to write on from lineFrom to lineTo.
struct NameField {
    std::u16string label;
    double x, lineFrom, lineTo;
};

struct WorksheetLayout {
    std::u16string title;       // page 1
    std::u16string answerTitle; // page 2, which adds kAnswerSuffix
    std::u16string directions;  // page 1, under the title
    std::u16string caption;     // the unit, and the square when it is more than one unit
    double titleBaseline, directionsBaseline, captionBaseline, left;
    // On the task page, in the top margin above the title; empty without the name line.
    std::vector<NameField> nameFields;
    double nameBaseline;
    WorksheetPlane plane;
    double labelWidth; // the widest entry label and the space after it, so the texts line up
    std::vector<PlacedEntry> entries;
};

inline constexpr std::u16string_view kAnswerSuffix = u" — ответ";

// Below the body of every task page: a control line of kControlLineMm with its length beside it and
// the note, so that a print that a dialog fitted to the page shows at once. The page number stands
// at the right end of the same row.
inline constexpr double kControlLineMm = 100;
inline constexpr double kFooterBaseline = 291;
inline constexpr std::u16string_view kControlLineLabel = u"10 см";
inline constexpr std::u16string_view kScaleNote = u"печатать в масштабе 100%";

// The layout of the worksheet of list. Throws Failure: the list's own failure when a line fails (as
// the window reports it), and a failure of its own when the list has no point, reaches beyond
// 1000000 units or has more entries than one page holds.
WorksheetLayout layOutWorksheet(const CoordinateList& list, const WorksheetRequest& request,
                                const WorksheetTextWidth& textWidth);

// The layout of a blank sheet: the plane of range on both axes, as large as the page allows at the
// asked-for unit, with no list. Throws Failure when range reaches beyond 1000000 units or is empty.
WorksheetLayout layOutBlankWorksheet(const BlankRange& range, const WorksheetRequest& request,
                                     const WorksheetTextWidth& textWidth);

// The range of a blank sheet for a list: the units that show its figures and the origin, one more
// on each side, the same on both axes. Throws the list's failure or one of layOutWorksheet's.
BlankRange blankRangeOf(const CoordinateList& list);

} // namespace skribel
