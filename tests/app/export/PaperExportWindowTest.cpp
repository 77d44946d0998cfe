// The picture as SVG, PDF and on the printer, and the worksheet of the window's list.

#include "tests/DecodedPng.h"
#include "tests/FailureTesting.h"
#include "tests/app/WindowFixture.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include "app/listbox/CoordinateMemo.h"

#include <QAction>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace skribel {
namespace {

// Red of at least 160 that exceeds both green and blue by 64 or more; darkish means no channel
// above 150.
bool reddish(Rgb c) { return c.r >= 160 && c.r - std::max(c.g, c.b) >= 64; }
bool darkish(Rgb c) { return std::max({c.r, c.g, c.b}) <= 150; }

// The number of the page's pixels for which kind holds, counted over every row and column.
int count(const DecodedPng& page, bool (*kind)(Rgb)) {
    int n = 0;
    for (std::int32_t y = 0; y < page.height; ++y) {
        for (std::int32_t x = 0; x < page.width; ++x) n += kind(page.at(x, y));
    }
    return n;
}

class PaperExportTest : public WindowTest {
protected:
    // The default list is the circle 0;0;5 followed by the points 1;1 and 3;-2.
    TForm1& openWithFigure(const char* list = "0;0;5\r\n1;1\r\n3;-2\r\n") {
        folder.write("koord.txt", list);
        return open();
    }

    // The first page of a PDF in the folder, rasterised at 72 dots per inch.
    DecodedPng firstPage(const std::string& pdf) const {
        // With -singlefile, pdftoppm writes just "page.png", which the next line reads; its exit
        // code must be 0.
        const std::string command =
            "pdftoppm -r 72 -png -singlefile -f 1 -l 1 '" + folder.path(pdf) + "' '" + folder.path("page") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return decodePng(folder.read("page.png"), true);
    }

    std::string textOf(const std::string& pdf) const {
        // With -layout, pdftotext keeps the text in its place on the page, so a line of the sheet
        // reads as one line of text.
        const std::string command = "pdftotext -layout '" + folder.path(pdf) + "' '" + folder.path("text.txt") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return folder.read("text.txt");
    }

    // The one printer member is set up again on each call, so each call only moves it to a new
    // file name.
    QPrinter& pdfPrinter(const std::string& name) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(QString::fromStdString(folder.path(name)));
        printer_.setPageSize(QPageSize(QPageSize::A4));
        return printer_;
    }

private:
    QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(PaperExportTest, SavesThePictureInTheFormatItsNameAsksFor) {
    TForm1& f = openWithFigure();
    f.pictureExport().save(QString::fromStdString(folder.path("a.svg")));
    f.pictureExport().save(QString::fromStdString(folder.path("b.PDF")));
    // Neither the lowercase "svg" nor the uppercase "PDF" suffix is changed; a name without a
    // suffix gets ".png" added.
    f.pictureExport().save(QString::fromStdString(folder.path("c")));
    EXPECT_EQ(folder.read("a.svg").substr(0, 5), "<?xml");
    // The circle 0;0;5 at the designed origin 500, 400 and 20 pixels a unit: box 400..600.
    EXPECT_NE(folder.read("a.svg").find("<ellipse cx=\"500\" cy=\"400\" rx=\"99.5\" ry=\"99.5\""), std::string::npos);
    EXPECT_EQ(folder.read("b.PDF").substr(0, 5), "%PDF-");
    // A PNG signature has "PNG" in bytes 1 to 3.
    EXPECT_EQ(folder.read("c.png").substr(1, 3), "PNG");
    // The PDF's page is the drawing area, one point a pixel.
    const DecodedPng page = firstPage("b.PDF");
    // At 72 dots per inch one point is one pixel, so the page measures the drawing area of 791 by
    // 765.
    EXPECT_EQ(page.width, 791);
    EXPECT_EQ(page.height, 765);
    // The left edge of the circle: centre 500 minus 5 units of 20 pixels.
    EXPECT_TRUE(reddish(page.at(400, 400))) << "the circle's left edge";
}

TEST_F(PaperExportTest, PrintsThePictureScaledToThePageWithItsProportions) {
    TForm1& f = openWithFigure();
    f.pictureExport().print(pdfPrinter("print.pdf"));
    const DecodedPng page = firstPage("print.pdf");
    // A4 rasterised at 72 dots per inch is 595 pixels wide.
    ASSERT_EQ(page.width, 595);
    EXPECT_GT(count(page, reddish), 100);
    // What is not white spans the printable width and keeps the picture's proportions.
    std::int32_t left = page.width, right = -1, top = page.height, bottom = -1;
    for (std::int32_t y = 0; y < page.height; ++y) {
        for (std::int32_t x = 0; x < page.width; ++x) {
            if (page.at(x, y) == Rgb{255, 255, 255}) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_GT(right - left, page.width * 8 / 10);
    EXPECT_NEAR(left, page.width - 1 - right, 2) << "centred between the page's margins";
    EXPECT_GT(left, 5) << "inside the margins";
    // Height over width of that box must stay within 0.03 of 765/791.
    EXPECT_NEAR(static_cast<double>(bottom - top) / (right - left), 765.0 / 791.0, 0.03);
}

TEST_F(PaperExportTest, APrintOfAFailingListHasWhatCameBeforeTheFailure) {
    // The third line fails to parse, after the segment from -5;-5 to 5;5 and before the last
    // point.
    TForm1& f = openWithFigure("-5;-5\r\n5;5\r\n3;x\r\n-5;5\r\n");
    // The print reports the failure and still writes the page.
    EXPECT_FAILURE(f.pictureExport().print(pdfPrinter("print.pdf")), u"'x' is not a valid floating point value");
    const DecodedPng page = firstPage("print.pdf");
    EXPECT_GT(count(page, darkish), 500) << "the plane";
    EXPECT_GT(count(page, reddish), 50) << "the segment before the failing line";
}

TEST_F(PaperExportTest, TheWorksheetIsTitledByItsFileAndFailsAsTheWindowDoes) {
    // With a comma as decimal separator, the sheet writes 2.5 as "2,5".
    const DecimalSeparatorScope comma(u',');
    TForm1& f = openWithFigure("1;1\r\n2,5;3\r\n");
    // The name has no suffix, so the worksheet is written to "Кораблик.pdf", and the name also
    // becomes its title.
    f.pictureExport().saveWorksheet(QString::fromStdString(folder.path("Кораблик")));
    const std::string sheet = textOf("Кораблик.pdf");
    EXPECT_NE(sheet.find("Кораблик"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("(2,5; 3)"), std::string::npos) << sheet;
    // The answer page carries the title followed by " — ответ".
    EXPECT_NE(sheet.find("Кораблик — ответ"), std::string::npos) << sheet;

    f.Memo1->setMemoText(u"1;1\n2;y");
    EXPECT_FAILURE(f.pictureExport().saveWorksheet(QString::fromStdString(folder.path("broken.pdf"))),
                   u"'y' is not a valid floating point value");
    // A list that fails leaves no worksheet file at all.
    EXPECT_FALSE(std::filesystem::exists(folder.path("broken.pdf")));
}

TEST_F(PaperExportTest, TheWindowOffersPrintWithCtrlPAndTheWorksheet) {
    TForm1& f = openWithFigure();
    QStringList texts;
    QAction* print = nullptr;
    // Collects every action text for the failure message and picks out the print action by its
    // label.
    for (QAction* action : f.actions()) {
        texts << action->text();
        if (action->text() == QStringLiteral("Печать…")) print = action;
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Сохранить лист-задание (PDF)…"))) << texts.join(u'|').toStdString();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

} // namespace
} // namespace skribel
