// The worksheet PDF as a teacher gets it: two A4 pages, the list's lines readable as text (pdftotext),
// the figure in red only on the answer page, where the layout puts it (pdftoppm).

#include "paper/WorksheetPdf.h"
#include "paper/OffscreenGui.h"
#include "paper/PrintScaling.h"
#include "tests/DecodedPng.h"
#include "tests/FailureTesting.h"
#include "tests/TempFolder.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "tests/worksheet/AxisNumberBoxes.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QString>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace skribel {
namespace {

constexpr int kDpi = 100;

// What a command prints on standard output.
std::string outputOf(const std::string& command) {
    std::string output;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    std::array<char, 4096> chunk;
    while (const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) output.append(chunk.data(), n);
    return output;
}

// Runs of blanks as one blank, so that the columns of pdftotext -layout read as "1) (2; 3)".
std::string squeezed(const std::string& text) {
    std::string result;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (!blank || result.empty() || result.back() != ' ') result += blank ? ' ' : c;
    }
    return result;
}

int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

class WorksheetPdf : public ::testing::Test {
protected:
    static CoordinateList listOf(std::u16string_view text) {
        const DecimalSeparatorScope scope(u',');
        return CoordinateList(text);
    }

    void write(const CoordinateList& list) { write(worksheetPdf(list, request_)); }
    void write(const QByteArray& pdf) { folder_.write("sheet.pdf", pdf.toStdString()); }

    int pageCount() const {
        const std::string info = squeezed(outputOf("pdfinfo " + folder_.path("sheet.pdf")));
        const std::size_t at = info.find("Pages: ");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 7));
    }

    std::string pageText(int page) const {
        return squeezed(outputOf("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                 folder_.path("sheet.pdf") + " -"));
    }

    DecodedPng pageRaster(int page, int dpi = kDpi) const {
        const std::string prefix = folder_.path("page" + std::to_string(page));
        const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile -f " +
                                    std::to_string(page) + " -l " + std::to_string(page) + " " +
                                    folder_.path("sheet.pdf") + " " + prefix;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return decodePng(folder_.read("page" + std::to_string(page) + ".png"), true);
    }

    const OffscreenGui gui_;
    TempFolder folder_;
    WorksheetRequest request_{u"Рыбка", 5, u','};
};

// A list with a segment, a lift, a circle and a slanted polyline, in the decimal comma.
constexpr std::u16string_view kList = u"2;3\n5,5;-1\n\n-3;2;1,5\n0;4\n-2;-2\n-4;1\n";

TEST_F(WorksheetPdf, IsTwoA4PagesWithTheListAsPupilsReadIt) {
    write(listOf(kList));
    const std::string info = squeezed(outputOf("pdfinfo " + folder_.path("sheet.pdf")));
    EXPECT_NE(info.find("Pages: 2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size: 595"), std::string::npos) << info;
    EXPECT_NE(info.find("pts (A4)\n"), std::string::npos) << info;

    const std::string task = pageText(1);
    for (const char* line : {"Рыбка\n", "Единичный отрезок — 5 мм, одна клетка\n", "1) (2; 3)", "2) (5,5; −1)",
                             "3) (−3; 2) r = 1,5", "4) (0; 4)", "5) (−2; −2)", "6) (−4; 1)"}) {
        EXPECT_NE(task.find(line), std::string::npos) << line << " not in\n" << task;
    }
    // The lift after the first polyline and after the last (their places in the columns are the
    // layout's, tested with it).
    EXPECT_EQ(occurrences(task, "СТОП"), 2) << task;

    const std::string answer = pageText(2);
    EXPECT_NE(answer.find("Рыбка — ответ"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("(2; 3)"), std::string::npos) << "the answer page repeats the list";
}

// The task keeps the picture a mystery and says what to do; the answer names it.
TEST_F(WorksheetPdf, TheTaskHasItsDirectionsAndTheAnswerTheListsTitle) {
    WorksheetRequest request{std::u16string(kDefaultTaskTitle), 5, u','};
    request.answerTitle = u"Рыбка";
    request.directions = std::u16string(kDefaultDirections);
    write(worksheetPdf(listOf(kList), request));
    const std::string task = pageText(1), answer = pageText(2);
    EXPECT_NE(task.find("Рисунок по координатам\n"), std::string::npos) << task;
    EXPECT_NE(task.find("Отметь точки по порядку и соедини их отрезками. СТОП — подними карандаш.\n"),
              std::string::npos)
        << task;
    EXPECT_EQ(task.find("Рыбка"), std::string::npos) << task;
    EXPECT_NE(answer.find("Рыбка — ответ\n"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("Отметь"), std::string::npos) << answer;
}

// Measured in the font the sheet is printed in, no two axis numbers touch at any unit.
TEST_F(WorksheetPdf, AxisNumbersInThePrintedFontNeverTouch) {
    for (const double unitMm : {2.0, 3.0, 4.0, 5.0, 6.5, 8.0, 10.0, 15.0}) {
        SCOPED_TRACE(unitMm);
        const TouchingNumbers touching =
            touchingNumbers(measuredWorksheetLayout(listOf(u"-12;-9\n14;11\n-2,5;0,5"), {u"", unitMm, u','}).plane);
        EXPECT_EQ(touching.zeros, 1u);
        EXPECT_TRUE(touching.pairs.empty()) << touching.pairs.front();
    }
}

TEST_F(WorksheetPdf, DrawsTheFigureOnlyOnTheAnswerPageWhereTheListPutsIt) {
    const CoordinateList list = listOf(kList);
    write(list);
    const WorksheetLayout layout = measuredWorksheetLayout(list, request_);
    const WorksheetPlane& plane = layout.plane;
    const auto pixel = [](double mm) { return static_cast<std::int32_t>(std::lround(mm / 25.4 * kDpi - 0.5)); };
    const auto redNear = [&](const DecodedPng& page, double x, double y) {
        for (std::int32_t v = pixel(plane.y(y)) - 1; v <= pixel(plane.y(y)) + 1; ++v) {
            for (std::int32_t u = pixel(plane.x(x)) - 1; u <= pixel(plane.x(x)) + 1; ++u) {
                if (looksRed(page.at(u, v))) return true;
            }
        }
        return false;
    };

    const DecodedPng task = pageRaster(1);
    const DecodedPng answer = pageRaster(2);
    ASSERT_EQ(answer.width, 827);   // A4 at 100 dots per inch
    ASSERT_EQ(answer.height, 1170); // Qt writes A4 as 595 x 842 points
    EXPECT_EQ(std::count_if(task.pixels.begin(), task.pixels.end(),
                            [](std::uint32_t p) {
                                return looksRed({static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                                 static_cast<std::uint8_t>(p)});
                            }),
              0)
        << "the task page shows the figure";

    struct Spot {
        double x, y;
        bool red;
    };
    const Spot spots[] = {
        {3.75, 1, true},  // midway along (2; 3)-(5,5; -1)
        {-1, 1, true},    // midway along (0; 4)-(-2; -2)
        {-3, 3.5, true},  // the top of the circle around (-3; 2), r = 1,5
        {-4.5, 2, true},  // its left side
        {-3, 2, false},   // its inside is white
        {-3, -0.5, true}, // midway along (-2; -2)-(-4; 1)
        {3, 3, false},    // nothing joins the first polyline to the second
        {1, 3.5, false},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(std::to_string(s.x) + ";" + std::to_string(s.y));
        EXPECT_EQ(redNear(answer, s.x, s.y), s.red);
    }
}

TEST_F(WorksheetPdf, AnEmptyTitleIsASheetWithoutATitleLine) {
    request_.title.clear();
    request_.nameLine = false; // it stands above the title's place on the task page
    write(listOf(kList));
    // Each page's text begins with the unit's line, which the title would stand above.
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        const std::string text = pageText(page);
        EXPECT_EQ(text.find_first_not_of(" \n"), text.find("Единичный отрезок")) << text;
        EXPECT_EQ(text.find("ответ"), std::string::npos) << text;
    }
}

TEST_F(WorksheetPdf, AFailingListGivesTheWindowsFailureAndNoDocument) {
    EXPECT_FAILURE(worksheetPdf(listOf(u"1;1\n2;2\n3;x"), request_), u"'x' is not a valid floating point value");
}

TEST_F(WorksheetPdf, TheTaskPageHasTheNameLineUnlessLeftOut) {
    for (const bool nameLine : {true, false}) {
        SCOPED_TRACE(nameLine);
        request_.nameLine = nameLine;
        write(listOf(kList));
        const std::string task = pageText(1);
        for (const char* word : {"Фамилия, имя", "Класс", "Дата"}) {
            EXPECT_EQ(task.find(word) != std::string::npos, nameLine) << word << " in\n" << task;
        }
        // Above the title, and never on the answer.
        if (nameLine) {
            EXPECT_LT(task.find("Фамилия"), task.find("Рыбка")) << task;
        }
        EXPECT_EQ(pageText(2).find("Фамилия"), std::string::npos);
    }
}

// A class set: each list's sheet in turn, the pages that were asked for, numbered.
TEST_F(WorksheetPdf, AClassSetHoldsEachListsPagesNumbered) {
    const CoordinateList fish = listOf(kList);
    const CoordinateList house = listOf(u"0;0\n4;0\n4;3\n0;0\n");
    const std::vector<PrintedSheet> sheets{
        {measuredWorksheetLayout(fish, {u"Рыбка", 5, u','}), &fish},
        {measuredWorksheetLayout(house, {u"Домик", 5, u','}), &house},
    };
    struct Case {
        WorksheetPages pages;
        std::vector<std::string> titles; // the first line of each page
    };
    const Case cases[] = {
        {WorksheetPages::Both, {"Рыбка", "Рыбка — ответ", "Домик", "Домик — ответ"}},
        {WorksheetPages::Task, {"Рыбка", "Домик"}},
        {WorksheetPages::Answer, {"Рыбка — ответ", "Домик — ответ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles.size());
        write(worksheetPdf(sheets, c.pages, u"Класс"));
        ASSERT_EQ(pageCount(), static_cast<int>(c.titles.size()));
        for (std::size_t i = 0; i < c.titles.size(); ++i) {
            const std::string text = pageText(static_cast<int>(i) + 1);
            const std::string number =
                "стр. " + std::to_string(i + 1) + " из " + std::to_string(c.titles.size()) + "\n";
            EXPECT_NE(text.find(c.titles[i] + "\n"), std::string::npos) << text;
            EXPECT_NE(text.find(number), std::string::npos) << number << " not in\n" << text;
            const bool task = c.titles[i].find("ответ") == std::string::npos;
            EXPECT_EQ(text.find("1) ") != std::string::npos, task) << text;
            EXPECT_EQ(text.find("печатать в масштабе 100%") != std::string::npos, task) << text;
        }
    }
    // One sheet of two pages has no page numbers.
    write(listOf(kList));
    EXPECT_EQ(pageText(1).find("стр. "), std::string::npos);
}

TEST_F(WorksheetPdf, ABlankSheetIsThePlaneWithItsNumbersAlone) {
    const WorksheetRequest request{u"", 5, u',', false};
    const PrintedSheet sheet{measuredBlankLayout({-10, 10}, request), nullptr};
    write(worksheetPdf(std::span(&sheet, 1), WorksheetPages::Both, u""));
    EXPECT_EQ(pageCount(), 1);
    const std::string text = pageText(1);
    for (const char* word : {"−9", "9", "−1", "1", "0", "x", "y", "Единичный отрезок — 5 мм, одна клетка"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word << " not in\n" << text;
    }
    for (const char* word : {"1) ", "СТОП", "ответ", "−10", "Фамилия"}) {
        EXPECT_EQ(text.find(word), std::string::npos) << word << " in\n" << text;
    }
}

// What a ruler on the print would find: at 300 dpi the squares are the unit's millimetres and the
// control line 100 mm, each within a tenth of a millimetre; the PDF asks viewers not to scale it.
TEST_F(WorksheetPdf, PrintsAtTrueScaleAndAsksNotToBeScaled) {
    constexpr int kFineDpi = 300;
    const auto pixels = [](double mm) { return mm / 25.4 * kFineDpi; };
    // The centres of the dark runs along a row (or a column) of the page, between from and to mm.
    const auto darkRuns = [&](const DecodedPng& page, bool alongRow, double atMm, double fromMm, double toMm) {
        std::vector<double> centres;
        const auto at = static_cast<std::int32_t>(pixels(atMm));
        const auto end = static_cast<std::int32_t>(pixels(toMm));
        std::int32_t start = -1;
        for (auto i = static_cast<std::int32_t>(pixels(fromMm)); i <= end; ++i) {
            const Rgb c = i < end ? (alongRow ? page.at(i, at) : page.at(at, i)) : Rgb{255, 255, 255};
            const bool dark = c.r < 230 && c.g < 230 && c.b < 230;
            if (dark && start < 0) start = i;
            if (!dark && start >= 0) {
                centres.push_back((start + i - 1) / 2.0);
                start = -1;
            }
        }
        return centres;
    };
    for (const double unitMm : {5.0, 7.5}) {
        SCOPED_TRACE(unitMm);
        const WorksheetRequest request{u"Свой рисунок", unitMm, u','};
        const PrintedSheet sheet{measuredBlankLayout({-6, 6}, request), nullptr};
        write(worksheetPdf(std::span(&sheet, 1), WorksheetPages::Both, u""));
        const WorksheetPlane& plane = sheet.layout.plane;
        ASSERT_EQ(plane.unitMm, unitMm);
        const DecodedPng page = pageRaster(1, kFineDpi);
        // Across the bottom row of squares and down the leftmost column, away from every number.
        const double top = plane.y(plane.yMax), bottom = plane.y(plane.yMin);
        const double left = plane.x(plane.xMin), right = plane.x(plane.xMax);
        for (const auto& lines : {darkRuns(page, true, plane.y(plane.yMin + 0.5), left - 1, right + 1),
                                  darkRuns(page, false, plane.x(plane.xMin + 0.5), top - 1, bottom + 1)}) {
            ASSERT_EQ(lines.size(), 13u) << ::testing::PrintToString(lines); // the lines of -6 .. 6
            for (std::size_t i = 1; i < lines.size(); ++i) {
                EXPECT_NEAR(lines[i] - lines[i - 1], pixels(unitMm), pixels(0.1)) << i;
            }
        }
        // The control line's end ticks, below the line itself.
        const std::vector<double> ticks = darkRuns(page, true, kFooterBaseline + 0.8, 0, kA4WidthMm);
        ASSERT_EQ(ticks.size(), 2u);
        EXPECT_NEAR(ticks[1] - ticks[0], pixels(kControlLineMm), pixels(0.1));
        EXPECT_NE(pageText(1).find("10 см — печатать в масштабе 100%"), std::string::npos);
    }
    // Read back from the file by a PDF library of its own: the catalog's preference, and the pages.
    QPDF written;
    written.processFile(folder_.path("sheet.pdf").c_str());
    QPDFObjectHandle preferences = written.getRoot().getKey("/ViewerPreferences");
    ASSERT_TRUE(preferences.isDictionary());
    ASSERT_TRUE(preferences.getKey("/PrintScaling").isName());
    EXPECT_EQ(preferences.getKey("/PrintScaling").getName(), "/None");
    EXPECT_TRUE(written.getWarnings().empty());
    EXPECT_EQ(pageCount(), 1) << "the rewritten file still reads";
}

TEST_F(WorksheetPdf, APdfThatCannotBeReadIsAFailureNotADocumentWithoutThePreference) {
    const std::u16string_view lead = u"Не удалось дописать в PDF просьбу печатать в масштабе 100%: ";
    const std::u16string message = failureOf([] { withoutPrintScaling("%PDF-1.4\nno catalog, no pages\n"); });
    const std::string shown = QString::fromStdU16String(message).toStdString();
    EXPECT_TRUE(message.starts_with(lead)) << shown;
    EXPECT_GT(message.size(), lead.size()) << "qpdf's reason follows: " << shown;
}

} // namespace
} // namespace skribel
