#include "worksheet/WorksheetLayout.h"

#include "plot/NumberText.h"
#include "text/Failure.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace skribel {

namespace {

constexpr double kSideMargin = 15;
constexpr double kTitleBaseline = 18;
constexpr double kCaptionBaseline = 24;
constexpr double kBodyTop = 29;
// A line of directions under the title moves the caption and the body down by a row.
constexpr double kDirectionsRow = 5.5;
constexpr double kBodyBottom = kA4HeightMm - 12;
constexpr double kBodyWidth = kA4WidthMm - 2 * kSideMargin;
// The list: rows of 10-point text, columns apart by the gap, the plane apart by its own gap.
constexpr double kEntryRow = 5.5;
constexpr double kEntryBaseline = 4;
constexpr double kColumnGap = 5;
constexpr double kListGap = 7;
// A square narrower than this would make the plane a grey blur.
constexpr double kSmallestSquareMm = 2;
// Where the axis numbers stand: beside the axis's ticks, below the x axis by the drop to their
// baseline, left of the y axis by a gap; the "0" ends just left of the y axis.
constexpr double kNumberTick = 0.8;
constexpr double kXNumberDrop = 2.6;
constexpr double kYNumberGap = 0.6;
constexpr double kOriginNumberGap = 0.5;
// The axis numbers' height in 7-point type and the least room between two numbers.
constexpr double kAxisNumberHeight = 2.6;
constexpr double kAxisNumberGap = 1.2;
constexpr auto kFarthestUnit = static_cast<double>(kFarthestSheetUnit);
// The name line sits in the top margin, so the task and its answer keep one plane.
constexpr double kNameBaseline = 9;
constexpr double kNameLabelSpace = 2;
constexpr double kNameFieldGap = 6;
// The lines to write on: the class and the date take what a few letters need, the name the rest.
constexpr double kClassLineMm = 18;
constexpr double kDateLineMm = 28;

// The most columns the page's width can hold: beyond these the gaps between them alone are wider.
constexpr std::int64_t kMostColumns = static_cast<std::int64_t>(kBodyWidth / kColumnGap) + 1;
static_assert(kColumnGap * static_cast<double>(kMostColumns - 1) <= kBodyWidth &&
              kColumnGap * static_cast<double>(kMostColumns) > kBodyWidth);
// The body of a page: below the heading (with its directions, when it has them), above the footer.
struct Body {
    double top;
    double height() const { return kBodyBottom - top; }
    // The rows of a column beside the plane, which has the body's height.
    std::int64_t rowsOnPage() const { return static_cast<std::int64_t>(height() / kEntryRow); }
    // The room that a list of `rows` rows leaves the plane below it.
    double heightBelow(std::int64_t rows) const { return height() - static_cast<double>(rows) * kEntryRow - kListGap; }
};

Body bodyOf(const WorksheetRequest& request) { return {kBodyTop + (request.directions.empty() ? 0 : kDirectionsRow)}; }

std::int64_t divideRoundingUp(std::int64_t count, std::int64_t parts) { return (count + parts - 1) / parts; }

// The room that a list `listWidth` wide leaves the plane beside it.
double widthBeside(double listWidth) { return kBodyWidth - listWidth - kListGap; }

// Whether `count` entries leave the plane no room below them nor beside them however narrow they are:
// below, in the most columns the page can hold, and beside, by the gaps between their columns alone.
// This decides a list of thousands of entries before any entry is written or measured.
bool leavesNoRoomAtAnyWidth(std::int64_t count, const Body& body) {
    const double narrowestBeside = kColumnGap * static_cast<double>(divideRoundingUp(count, body.rowsOnPage()) - 1);
    return body.heightBelow(divideRoundingUp(count, std::min(count, kMostColumns))) <= 0 &&
           widthBeside(narrowestBeside) <= 0;
}

Failure listTooLong(std::int64_t entryCount) {
    return Failure(u"Список слишком длинный для одной страницы листа-задания: " + integerText(entryCount) + u" строк");
}

// 1, 2, 5, 10, 20, 50, ...: the i-th step of the sequence in which squares and numbers are spaced.
std::int64_t niceStep(int i) {
    static constexpr std::int64_t kMantissas[] = {1, 2, 5};
    std::int64_t step = kMantissas[i % 3];
    for (int k = 0; k < i / 3; ++k) step *= 10;
    return step;
}

std::int64_t floorTo(std::int64_t value, std::int64_t step) {
    const std::int64_t q = value / step;
    return (q * step > value ? q - 1 : q) * step;
}

std::int64_t ceilTo(std::int64_t value, std::int64_t step) { return -floorTo(-value, step); }

// value rounded down to two significant digits, as the double nearest those digits (4.6, not
// 4.6000000000000005), so that the page states it as it is.
double roundedDown(double value) {
    const int exponent = static_cast<int>(std::floor(std::log10(value))) - 1;
    const double power = std::pow(10.0, std::abs(exponent));
    return exponent < 0 ? std::floor(value * power) / power : std::floor(value / power) * power;
}

struct Extent {
    std::int64_t xMin, xMax, yMin, yMax;
};

// The plane in a box of boxWidth x boxHeight: its extent rounded out to whole squares, its unit and
// its square. None when the box has no room.
struct PlaneFit {
    Extent extent;
    double unitMm;
    std::int64_t gridStep;
};

std::optional<PlaneFit> fitPlane(const Extent& figures, double boxWidth, double boxHeight, double unitMm) {
    if (boxWidth <= 0 || boxHeight <= 0) return std::nullopt;
    PlaneFit fit{figures, unitMm, 1};
    for (int round = 0; round < 8; ++round) {
        const std::int64_t step = fit.gridStep;
        fit.extent = {floorTo(figures.xMin, step), ceilTo(figures.xMax, step), floorTo(figures.yMin, step),
                      ceilTo(figures.yMax, step)};
        const double fitting = std::min(boxWidth / static_cast<double>(fit.extent.xMax - fit.extent.xMin),
                                        boxHeight / static_cast<double>(fit.extent.yMax - fit.extent.yMin));
        fit.unitMm = fitting < unitMm ? roundedDown(fitting) : unitMm;
        int i = 0;
        while (static_cast<double>(niceStep(i)) * fit.unitMm < kSmallestSquareMm) ++i;
        if (niceStep(i) == step) break;
        fit.gridStep = niceStep(i);
    }
    return fit;
}

// The multiples of the step within (min, max), 0 left out, each with its text, spaced so that
// `room` (the width or height a number needs) fits between two of them; with halves, also the half
// units between them where every unit has its number and the halves' numbers fit between.
std::vector<AxisNumber> axisNumbers(std::int64_t min, std::int64_t max, std::int64_t gridStep, double unitMm,
                                    char16_t separator, bool halves,
                                    const std::function<double(const std::u16string&)>& room) {
    const auto text = [&](std::int64_t v) { return worksheetNumberText(static_cast<double>(v), separator); };
    const auto halfText = [&](std::int64_t v) { return worksheetNumberText(static_cast<double>(v) + 0.5, separator); };
    if (halves && gridStep == 1 && min < max) {
        // The widest halves are those farthest from 0.
        const double needed = std::max(room(halfText(min)), room(halfText(max - 1)));
        if (needed + kAxisNumberGap <= unitMm / 2) {
            std::vector<AxisNumber> numbers;
            for (std::int64_t v = min; v < max; ++v) {
                if (v > min && v != 0) numbers.push_back({v, text(v)});
                numbers.push_back({v, halfText(v), true});
            }
            return numbers;
        }
    }
    std::int64_t step = gridStep;
    for (int i = 0;; ++i) {
        step = niceStep(i);
        if (step < gridStep || step % gridStep != 0) continue;
        // The widest numbers are those farthest from 0: the first and last multiple inside.
        const std::int64_t first = floorTo(min, step) + step;
        const std::int64_t last = ceilTo(max, step) - step;
        const double needed = std::max(room(text(first)), room(text(last)));
        if (needed + kAxisNumberGap <= static_cast<double>(step) * unitMm || first > last) break;
    }
    std::vector<AxisNumber> numbers;
    for (std::int64_t v = floorTo(min, step) + step; v < max; v += step) {
        if (v != 0) numbers.push_back({v, text(v)});
    }
    return numbers;
}

// The whole units that show the figures and the origin, one unit more on each side; in the first
// quadrant, none to the left of the y axis or below the x axis.
Extent figureExtent(std::span<const Figure> figures, bool firstQuadrant) {
    double xLo = 0, xHi = 0, yLo = 0, yHi = 0;
    for (const Figure& figure : figures) {
        const double r = figure.kind == Figure::Kind::Circle ? std::abs(figure.r) : 0;
        xLo = std::min(xLo, figure.x - r);
        xHi = std::max(xHi, figure.x + r);
        yLo = std::min(yLo, figure.y - r);
        yHi = std::max(yHi, figure.y + r);
    }
    if (std::max({-xLo, xHi, -yLo, yHi}) > kFarthestUnit) {
        throw Failure(u"Фигуры списка уходят дальше чем на 1000000 единиц от начала координат: "
                      u"такой лист-задание не построить");
    }
    const auto down = [](double v) { return static_cast<std::int64_t>(std::floor(v)) - 1; };
    const auto up = [](double v) { return static_cast<std::int64_t>(std::ceil(v)) + 1; };
    if (firstQuadrant) return {0, up(xHi), 0, up(yHi)};
    return {down(xLo), up(xHi), down(yLo), up(yHi)};
}

// "Фамилия, имя ____  Класс ____  Дата ____" across the body's width.
std::vector<NameField> nameFieldsOf(const WorksheetTextWidth& textWidth) {
    const auto width = [&](std::u16string_view text) { return textWidth(text, WorksheetFont::Caption); };
    const double right = kSideMargin + kBodyWidth;
    const double dateX = right - kDateLineMm - kNameLabelSpace - width(u"Дата");
    const double classX = dateX - kNameFieldGap - kClassLineMm - kNameLabelSpace - width(u"Класс");
    const double nameLineFrom = kSideMargin + width(u"Фамилия, имя") + kNameLabelSpace;
    return {
        {u"Фамилия, имя", kSideMargin, nameLineFrom, classX - kNameFieldGap},
        {u"Класс", classX, classX + width(u"Класс") + kNameLabelSpace, dateX - kNameFieldGap},
        {u"Дата", dateX, dateX + width(u"Дата") + kNameLabelSpace, right},
    };
}

// What every page of a sheet has besides its body: the title, the name line, the margins.
WorksheetLayout headingOf(const WorksheetRequest& request, const WorksheetTextWidth& textWidth) {
    WorksheetLayout layout;
    layout.title = request.title;
    layout.answerTitle = request.answerTitle.empty() ? request.title : request.answerTitle;
    layout.directions = request.directions;
    layout.titleBaseline = kTitleBaseline;
    layout.directionsBaseline = kCaptionBaseline;
    layout.captionBaseline = kCaptionBaseline + (request.directions.empty() ? 0 : kDirectionsRow);
    layout.left = kSideMargin;
    layout.nameBaseline = kNameBaseline;
    if (request.nameLine) layout.nameFields = nameFieldsOf(textWidth);
    return layout;
}

// Puts fit into layout's plane with its numbers and states it in the caption.
void placePlane(WorksheetLayout& layout, const PlaneFit& fit, double left, const WorksheetRequest& request, bool halves,
                const WorksheetTextWidth& textWidth);

// Whether a figure stands at a half unit: a coordinate such as 2,5 or -0,5.
bool hasHalves(std::span<const Figure> figures) {
    const auto half = [](double v) { return std::isfinite(v) && std::floor(v) != v && std::floor(2 * v) == 2 * v; };
    return std::any_of(figures.begin(), figures.end(), [&](const Figure& f) { return half(f.x) || half(f.y); });
}

std::u16string captionOf(const PlaneFit& fit, double askedUnitMm, char16_t separator) {
    std::u16string caption = u"Единичный отрезок — " + worksheetNumberText(fit.unitMm, separator) + u" мм";
    if (fit.gridStep == 1) {
        caption += u", одна клетка";
    } else {
        caption += u", сторона клетки — " + worksheetNumberText(static_cast<double>(fit.gridStep), separator) +
                   (fit.gridStep == 2 ? u" единицы" : u" единиц");
    }
    if (fit.unitMm < askedUnitMm) caption += u" (уменьшено, чтобы рисунок поместился на странице)";
    return caption;
}

} // namespace

WorksheetLayout layOutWorksheet(const CoordinateList& list, const WorksheetRequest& request,
                                const WorksheetTextWidth& textWidth) {
    throwFirstFailure(list);
    const std::vector<Figure> figures = list.figures();
    if (figures.empty()) throw Failure(u"В списке нет ни одной точки: листу-заданию нечего показать");
    const Extent extent = figureExtent(figures, request.firstQuadrant);
    const Body body = bodyOf(request);
    const auto count = static_cast<std::int64_t>(worksheetEntryCount(figures));
    if (leavesNoRoomAtAnyWidth(count, body)) throw listTooLong(count);
    const std::vector<WorksheetEntry> entries = worksheetEntries(list, request.decimalSeparator, request.lineText);

    WorksheetLayout layout = headingOf(request, textWidth);
    std::vector<double> textWidths;
    layout.labelWidth = 0;
    for (const WorksheetEntry& entry : entries) {
        if (entry.number > 0) {
            layout.labelWidth =
                std::max(layout.labelWidth, textWidth(integerText(entry.number) + u")", WorksheetFont::Entry));
        }
        textWidths.push_back(textWidth(entry.text, WorksheetFont::Entry));
    }
    layout.labelWidth += kEntryLabelSpace;
    const auto rowsFor = [&](std::int64_t columns) { return divideRoundingUp(count, columns); };
    // Each column as wide as its widest entry, so that a few long circle entries widen only theirs.
    const auto columnWidths = [&](std::int64_t columns) {
        std::vector<double> widths(static_cast<std::size_t>(columns), 0);
        const std::int64_t rows = rowsFor(columns);
        for (std::int64_t i = 0; i < count; ++i) {
            double& width = widths[static_cast<std::size_t>(i / rows)];
            width = std::max(width, layout.labelWidth + textWidths[static_cast<std::size_t>(i)]);
        }
        return widths;
    };
    const auto listWidth = [&](std::int64_t columns) {
        const std::vector<double> widths = columnWidths(columns);
        double total = kColumnGap * static_cast<double>(columns - 1);
        for (const double width : widths) total += width;
        return total;
    };

    // Below the plane: as many columns as the page is wide.
    std::int64_t belowColumns = 1;
    for (std::int64_t columns = std::min(count, kMostColumns); columns >= 2; --columns) {
        if (listWidth(columns) <= kBodyWidth) {
            belowColumns = columns;
            break;
        }
    }
    const std::optional<PlaneFit> below =
        fitPlane(extent, kBodyWidth, body.heightBelow(rowsFor(belowColumns)), request.unitMm);
    // Beside it: as few columns as the page's height allows.
    const std::int64_t besideColumns = divideRoundingUp(count, body.rowsOnPage());
    const std::optional<PlaneFit> beside =
        fitPlane(extent, widthBeside(listWidth(besideColumns)), body.height(), request.unitMm);

    if (!below && !beside) throw listTooLong(count);
    const bool listBelow = below && (!beside || below->unitMm >= beside->unitMm);
    const PlaneFit& fit = listBelow ? *below : *beside;

    const double planeWidth = static_cast<double>(fit.extent.xMax - fit.extent.xMin) * fit.unitMm;
    placePlane(layout, fit, listBelow ? kSideMargin + (kBodyWidth - planeWidth) / 2 : kSideMargin, request,
               hasHalves(figures), textWidth);
    const WorksheetPlane& plane = layout.plane;

    const std::int64_t columns = listBelow ? belowColumns : besideColumns;
    const std::int64_t rows = rowsFor(columns);
    const std::vector<double> widths = columnWidths(columns);
    const double listTop = listBelow ? body.top + plane.height() + kListGap : body.top;
    double columnLeft = listBelow ? kSideMargin : kSideMargin + plane.width() + kListGap;
    for (std::int64_t i = 0; i < count; ++i) {
        if (i > 0 && i % rows == 0) columnLeft += widths[static_cast<std::size_t>(i / rows - 1)] + kColumnGap;
        const WorksheetEntry& entry = entries[static_cast<std::size_t>(i)];
        layout.entries.push_back({entry.number > 0 ? integerText(entry.number) + u")" : std::u16string(), entry.text,
                                  columnLeft, listTop + static_cast<double>(i % rows) * kEntryRow + kEntryBaseline});
    }
    return layout;
}

namespace {

// Where the axis numbers are printed: the x axis's centred under their ticks, the y axis's ending
// left of theirs, and "0" once, below the x axis and left of the y axis. Near the origin the two
// axes' numbers and the "0" share a corner: a number that would come within kAxisNumberRoom of the
// "0" or of a number kept before it is left out (the y axis's first, then the x axis's), so that no
// two numbers read as one ("−1" and "0" as "−10").
void placeNumbers(WorksheetPlane& plane, const std::function<double(const std::u16string&)>& width) {
    const double ox = plane.x(0), oy = plane.y(0);
    const double xBaseline = oy + kNumberTick + kXNumberDrop;
    struct BoxOf {
        double left, top, right, bottom;
    };
    const auto boxOf = [](const AxisNumber& n) {
        return BoxOf{n.left, n.baseline - kAxisDigitHeight, n.left + n.width, n.baseline};
    };
    const auto apart = [](const BoxOf& a, const BoxOf& b) {
        return a.right + kAxisNumberRoom <= b.left || b.right + kAxisNumberRoom <= a.left ||
               a.bottom + kAxisNumberRoom <= b.top || b.bottom + kAxisNumberRoom <= a.top;
    };
    plane.origin = {0, u"0"};
    plane.origin.width = width(plane.origin.text);
    plane.origin.left = ox - kOriginNumberGap - plane.origin.width;
    plane.origin.baseline = xBaseline;
    std::vector<BoxOf> kept{boxOf(plane.origin)};
    const auto keep = [&](std::vector<AxisNumber>& numbers, auto place) {
        std::vector<AxisNumber> placed;
        for (AxisNumber n : numbers) {
            n.width = width(n.text);
            place(n);
            const BoxOf box = boxOf(n);
            if (!std::all_of(kept.begin(), kept.end(), [&](const BoxOf& other) { return apart(box, other); })) continue;
            kept.push_back(box);
            placed.push_back(std::move(n));
        }
        numbers = std::move(placed);
    };
    keep(plane.yNumbers, [&](AxisNumber& n) {
        n.left = ox - kNumberTick - kYNumberGap - n.width;
        n.baseline = plane.y(n.at()) + kAxisDigitHeight / 2;
    });
    keep(plane.xNumbers, [&](AxisNumber& n) {
        n.left = plane.x(n.at()) - n.width / 2;
        n.baseline = xBaseline;
    });
}

void placePlane(WorksheetLayout& layout, const PlaneFit& fit, double left, const WorksheetRequest& request, bool halves,
                const WorksheetTextWidth& textWidth) {
    WorksheetPlane& plane = layout.plane;
    plane.xMin = fit.extent.xMin;
    plane.xMax = fit.extent.xMax;
    plane.yMin = fit.extent.yMin;
    plane.yMax = fit.extent.yMax;
    plane.unitMm = fit.unitMm;
    plane.gridStep = fit.gridStep;
    plane.top = bodyOf(request).top;
    plane.left = left;
    const char16_t separator = request.decimalSeparator;
    plane.xNumbers =
        axisNumbers(plane.xMin, plane.xMax, plane.gridStep, plane.unitMm, separator, halves,
                    [&](const std::u16string& text) { return textWidth(text, WorksheetFont::AxisNumber); });
    plane.yNumbers = axisNumbers(plane.yMin, plane.yMax, plane.gridStep, plane.unitMm, separator, halves,
                                 [](const std::u16string&) { return kAxisNumberHeight; });
    placeNumbers(plane, [&](const std::u16string& text) { return textWidth(text, WorksheetFont::AxisNumber); });
    layout.caption = captionOf(fit, request.unitMm, separator);
}

} // namespace

WorksheetTitles worksheetTitles(const std::u16string* asked, std::u16string_view listName) {
    if (asked) return {*asked, *asked};
    return {std::u16string(kDefaultTaskTitle),
            listName.empty() ? std::u16string(kDefaultTaskTitle) : std::u16string(listName)};
}

WorksheetLayout layOutBlankWorksheet(const BlankRange& range, const WorksheetRequest& request,
                                     const WorksheetTextWidth& textWidth) {
    if (range.min >= range.max) throw Failure(u"Пустой диапазон чистого листа: нечего показать");
    if (std::max(-range.min, range.max) > kFarthestSheetUnit) {
        throw Failure(u"Чистый лист шире чем на 1000000 единиц от начала координат: такой лист не построить");
    }
    // The origin and its axes are always on the sheet.
    const Extent extent{std::min<std::int64_t>(range.min, 0), std::max<std::int64_t>(range.max, 0),
                        std::min<std::int64_t>(range.min, 0), std::max<std::int64_t>(range.max, 0)};
    const PlaneFit fit = *fitPlane(extent, kBodyWidth, bodyOf(request).height(), request.unitMm);
    WorksheetLayout layout = headingOf(request, textWidth);
    const double planeWidth = static_cast<double>(fit.extent.xMax - fit.extent.xMin) * fit.unitMm;
    placePlane(layout, fit, kSideMargin + (kBodyWidth - planeWidth) / 2, request, false, textWidth);
    layout.labelWidth = 0;
    return layout;
}

BlankRange blankRangeOf(const CoordinateList& list) {
    throwFirstFailure(list);
    const std::vector<Figure> figures = list.figures();
    if (figures.empty()) return {};
    const Extent extent = figureExtent(figures, false);
    return {std::min(extent.xMin, extent.yMin), std::max(extent.xMax, extent.yMax)};
}

} // namespace skribel
