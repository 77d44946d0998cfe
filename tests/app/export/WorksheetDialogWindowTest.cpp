// The window's worksheet dialog: what it offers at first, and the sheets its choices save.

#include "app/export/WorksheetDialog.h"
#include "tests/FailureTesting.h"
#include "tests/TempFolder.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace skribel {
namespace {

// Parses under a comma separator, so that a list's numbers read the same whatever the machine's
// locale; the scope ends only after the list is built.
CoordinateList listOf(std::u16string_view text) {
    const DecimalSeparatorScope scope(u',');
    return CoordinateList(text);
}

TEST(WorksheetDialog, OffersTheWholeWorksheetWithTheNameLineAndTheListsRange) {
    const CoordinateList list = listOf(u"1;1\n3;2\n");
    // A dialog with no parent window, for the list given.
    WorksheetDialog dialog(nullptr, list);
    const WorksheetChoice first = dialog.choice();
    EXPECT_EQ(first.pages, WorksheetPages::Both);
    EXPECT_TRUE(first.nameLine);
    EXPECT_EQ(first.unitMm, 5);
    EXPECT_FALSE(first.blank);
    // The default blank range is taken from the list; for the points 1;1 and 3;2 it is {-1, 4}.
    EXPECT_EQ(first.range, (BlankRange{-1, 4}));
    EXPECT_TRUE(first.path.endsWith(QStringLiteral("лист-задание.pdf")));
    // The range spin boxes stay disabled until a blank sheet is chosen.
    EXPECT_FALSE(dialog.rangeMin.isEnabled());

    // A blank sheet takes the range and has no pages to choose.
    dialog.blank.setChecked(true);
    EXPECT_TRUE(dialog.rangeMin.isEnabled());
    EXPECT_FALSE(dialog.pages.isEnabled());
    // The minimum is set above the maximum; choice() still gives {-8, 8}, so it orders the two
    // values.
    dialog.rangeMin.setValue(8);
    dialog.rangeMax.setValue(-8);
    // The pages combo box is set by its shown text, not by an index.
    dialog.pages.setCurrentIndex(dialog.pages.findText(QStringLiteral("только ответ")));
    dialog.nameLine.setChecked(false);
    const WorksheetChoice blank = dialog.choice();
    EXPECT_TRUE(blank.blank);
    EXPECT_EQ(blank.range, (BlankRange{-8, 8}));
    EXPECT_EQ(blank.pages, WorksheetPages::Answer);
    EXPECT_FALSE(blank.nameLine);

    // A failing list leaves the default range; the sheet then fails on saving.
    EXPECT_EQ(WorksheetDialog(nullptr, listOf(u"1;x")).choice().range, BlankRange{});
}

// Runs a shell command and returns everything it writes to standard output, or an empty string if
// the pipe cannot be opened; fread is repeated until it returns 0, so output longer than one
// 4096-byte chunk is read whole.
std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char chunk[4096];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
    pclose(pipe);
    return output;
}

TEST(WorksheetDialog, SavesTheSheetThatItsChoicesDescribe) {
    const DecimalSeparatorScope comma(u','); // the window's, which the sheet's numbers take
    const CoordinateList list(u"2;3\n5,5;-1\n");
    TempFolder folder;
    // What each saved PDF must show: its page count, whether its first page lists the points,
    // whether it has the name line, and its first title.
    struct Case {
        WorksheetChoice choice;
        int pages;
        bool task, nameLine;
        std::string firstTitle;
    };
    // Builds a choice from the parts each case changes; the range and the unit keep their
    // defaults, and every case writes, and overwrites, the same Рыбка.pdf.
    const auto choice = [&](WorksheetPages pages, bool nameLine, bool blank, QString title = {}) {
        WorksheetChoice c;
        c.path = QString::fromStdString(folder.path("Рыбка")); // ".pdf" is added
        c.title = std::move(title);
        c.pages = pages;
        c.nameLine = nameLine;
        c.blank = blank;
        return c;
    };
    const Case cases[] = {
        // The task keeps the picture a mystery; the answer, and a blank sheet, are named by the file.
        {choice(WorksheetPages::Both, true, false), 2, true, true, "Рисунок по координатам\n"},
        {choice(WorksheetPages::Task, false, false, QStringLiteral("Кит")), 1, true, false, "Кит\n"},
        {choice(WorksheetPages::Answer, true, false), 1, false, false, "Рыбка — ответ\n"},
        {choice(WorksheetPages::Both, true, true), 1, false, true, "Рыбка\n"}, // blank: one page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstTitle);
        saveChosenWorksheet(list, c.choice);
        const std::string pdf = folder.path("Рыбка.pdf");
        // Needs the pdfinfo and pdftotext tools on PATH; the path is single-quoted for the shell.
        const std::string info = commandOutput("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages) + "\n"), std::string::npos) << info;
        // The first page only (-f 1 -l 1), in its printed layout, written to standard output by
        // the final "-".
        const std::string text = commandOutput("pdftotext -layout -f 1 -l 1 '" + pdf + "' -");
        EXPECT_NE(text.find(c.firstTitle), std::string::npos) << text;
        // The point 5,5;-1 is printed with the comma separator and a minus sign, and appears only
        // on a task page.
        EXPECT_EQ(text.find("(5,5; −1)") != std::string::npos, c.task) << text;
        EXPECT_EQ(text.find("Фамилия, имя") != std::string::npos, c.nameLine) << text;
    }
    // A list that fails to parse makes saving throw the parse message.
    EXPECT_FAILURE(saveChosenWorksheet(listOf(u"1;x"), choice(WorksheetPages::Both, true, false)),
                   u"'x' is not a valid floating point value");
}

} // namespace
} // namespace skribel
