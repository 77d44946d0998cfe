// skribel-render --check as the run drives it: the report of each list, the exit code, the files that
// cannot be used, the list encodings a list file may have, and the comparison's picture.

#include "render/ClassCheck.h"

#include "tests/DecodedPng.h"
#include "tests/TempFolder.h"
#include "tests/plot/CanvasTesting.h"

#include "check/ComparisonDrawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skribel {
namespace {

std::string utf16WithMark(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

class ClassCheck : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("answer.txt", "0;0\r\n1;5\r\n2;0\r\n\r\n3;3;1\r\n");
        folder.write("right.txt", "2;0\r\n1;5\r\n0;0\r\n3,0;3;1\r\n");
        folder.write("swapped.txt", "0;0\r\n5;1\r\n2;0\r\n\r\n3;3;2\r\n");
    }

    RenderOptions optionsFor(const std::vector<std::string>& lists) {
        RenderOptions options;
        options.checkAnswerPath = folder.path("answer.txt");
        options.listPath = lists.front();
        options.classSetPaths.assign(lists.begin() + 1, lists.end());
        return options;
    }

    ClassCheckReport check(const RenderOptions& options) { return checkClass(options, u','); }

    TempFolder folder;
    CurrentFolder inFolder{folder.path()}; // the lists are named as a teacher names them, in their folder
};

TEST_F(ClassCheck, ReportsEachListsMistakesAndItsCount) {
    const ClassCheckReport report = check(optionsFor({"right.txt", "swapped.txt"}));
    EXPECT_EQ(report.output, "right.txt: верно 3 из 3, лишних 0\n"
                             "swapped.txt:2: x и y переставлены: 5;1, а в ответе 1;5 (строка 2 ответа)\n"
                             "swapped.txt:5: неверный радиус окружности 3;3: 2, а в ответе 1 (строка 5 ответа)\n"
                             "swapped.txt: верно 0 из 3, лишних 3\n");
    EXPECT_TRUE(report.errors.empty());
    EXPECT_EQ(report.exitCode(), kRenderFailed);
    EXPECT_EQ(check(optionsFor({"right.txt"})).exitCode(), kRenderSucceeded);
}

TEST_F(ClassCheck, ReadsListsInEveryEncodingOfTheListFile) {
    // The same list as right.txt, with an ignored line in Cyrillic, in each encoding a list file has.
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"windows-1251", "\xE7\xE0\xE4\xE0\xED\xE8\xE5\r\n2;0\r\n1;5\r\n0;0\r\n3;3;1\r\n"},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF\xD0\xB7\xD0\xB0\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5\n2;0\n1;5\n0;0\n3;3;1"},
        {"UTF-16 little-endian", utf16WithMark(u"задание\r\n2;0\r\n1;5\r\n0;0\r\n3;3;1\r\n", false)},
        {"UTF-16 big-endian", utf16WithMark(u"задание\n2;0\n1;5\n0;0\n3;3;1", true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("pupil.txt", c.bytes);
        const ClassCheckReport report = check(optionsFor({"pupil.txt"}));
        EXPECT_EQ(report.output, "pupil.txt: верно 3 из 3, лишних 0\n");
        EXPECT_EQ(report.exitCode(), kRenderSucceeded);
        EXPECT_EQ(folder.read("pupil.txt"), c.bytes); // nothing is written over
    }
}

TEST_F(ClassCheck, CsvGivesOneRowAList) {
    folder.write("a, \"b\".txt", "0;0\n1;5\n");
    RenderOptions options = optionsFor({"right.txt", "swapped.txt", "a, \"b\".txt"});
    options.csv = true;
    folder.write("shifted.txt", "0;1\n1;6\n2;1\n\n3;4;1\n");
    options.classSetPaths.push_back("shifted.txt");
    const ClassCheckReport report = check(options);
    EXPECT_EQ(report.output, "file,right,total,extra,mistakes,whole_picture\n"
                             "right.txt,3,3,0,0,\n"
                             "swapped.txt,0,3,3,2,\n"
                             "\"a, \"\"b\"\".txt\",1,3,0,1,\n"
                             "shifted.txt,3,3,0,1,весь рисунок сдвинут на 1 вверх\n");
}

// A pupil who moved the whole picture has it said once, and the rest counted with it undone; a bad
// line is named by its own text, which the file gives, and the rest is still compared.
TEST_F(ClassCheck, AWholePictureMistakeAndABadLineAreEachOneMistake) {
    folder.write("shifted.txt", "1;0\r\n2;5\r\n3;0\r\n\r\n4;3;2\r\n");
    folder.write("copied.txt", "0;0\r\n(1; 5)\r\n2;0\r\n\r\n3.0;3;1\r\n");
    const ClassCheckReport report = check(optionsFor({"shifted.txt", "copied.txt"}));
    EXPECT_EQ(report.output, "shifted.txt:1: весь рисунок сдвинут на 1 вправо\n"
                             "shifted.txt:5: неверный радиус окружности 4;3: 2, а в ответе 1 (строка 5 ответа)\n"
                             "shifted.txt: верно 2 из 3, лишних 1\n"
                             "copied.txt:2: не число: (1\n"
                             "copied.txt:5: точка вместо запятой: 3.0\n"
                             "copied.txt: верно 0 из 3, лишних 0\n");
}

// A pupil's file name or list cannot forge a line of the report, hide it on a terminal, or run as a
// spreadsheet's formula: every line of the report starts with a list's name as given, escaped.
TEST_F(ClassCheck, NamesAndListTextFromPupilsFilesCannotForgeOrHideTheReport) {
    const std::string forged = "x.txt\nivanov.txt: верно 3 из 3, лишних 0";
    const std::string shownForged = "x.txt\\x0aivanov.txt: верно 3 из 3, лишних 0";
    folder.write(forged, "0;0\n1;5\n2;0\n\n3;3;1\n");
    folder.write("hiding.txt", "0;0\n1;5\x1b[8m\n2;0\n\n3;3;1\n");
    folder.write("=HYPERLINK(1).txt", "0;0\n1;5\n2;0\n\n3;3;1\n");
    const ClassCheckReport report = check(optionsFor({forged, "hiding.txt"}));
    EXPECT_EQ(report.output.find('\x1b'), std::string::npos) << report.output;
    EXPECT_NE(report.output.find("\\x1b[8m"), std::string::npos) << report.output;
    std::size_t lines = 0;
    for (std::size_t start = 0; start < report.output.size(); ++lines) {
        const std::size_t end = report.output.find('\n', start);
        const std::string line = report.output.substr(start, end - start);
        EXPECT_TRUE(line.starts_with(shownForged + ": ") || line.starts_with("hiding.txt:")) << line;
        start = end + 1;
    }
    EXPECT_EQ(report.output.substr(0, report.output.find('\n')), shownForged + ": верно 3 из 3, лишних 0");
    EXPECT_GE(lines, 3u);

    RenderOptions options = optionsFor({forged, "=HYPERLINK(1).txt"});
    options.csv = true;
    const std::string csv = check(options).output;
    EXPECT_EQ(csv.substr(csv.find('\n') + 1), "\"" + shownForged + "\",3,3,0,0,\n'=HYPERLINK(1).txt,3,3,0,0,\n");
}

TEST_F(ClassCheck, AFileThatCannotBeUsedIsReportedAndTheOthersAreStillChecked) {
    const ClassCheckReport report = check(optionsFor({"missing.txt", "right.txt"}));
    EXPECT_EQ(report.output, "right.txt: верно 3 из 3, лишних 0\n");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0],
              "skribel-render: Cannot open file \"" + folder.path("missing.txt") + "\". No such file or directory.");
    EXPECT_EQ(report.exitCode(), kRenderBadUsage);
}

TEST_F(ClassCheck, AnAnswerThatCannotBeCheckedAgainstStopsTheCheck) {
    struct Case {
        const char* name;
        std::optional<std::string> answerBytes; // none: no file
        std::string error;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "Cannot open file \"" + folder.path("answer.txt") + "\". No such file or directory."},
        {"failing", "0;0\r\n1;5x\r\n",
         "answer.txt: Ответ не рисуется: строка 2: '5x' is not a valid floating point value."},
        {"empty", "", "answer.txt: В ответе нет ни одной фигуры."},
        {"of lone points", "1;1\r\n\r\n2;2\r\n", "answer.txt: В ответе нет ни одной фигуры."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answerBytes) {
            folder.write("answer.txt", *c.answerBytes);
        } else {
            std::filesystem::remove(folder.path("answer.txt"));
        }
        RenderOptions options = optionsFor({"right.txt"});
        options.checkAnswerPath = c.answerBytes ? "answer.txt" : folder.path("answer.txt");
        const ClassCheckReport report = check(options);
        EXPECT_EQ(report.output, "");
        ASSERT_EQ(report.errors.size(), 1u);
        EXPECT_EQ(report.errors[0], "skribel-render: " + c.error);
        EXPECT_EQ(report.exitCode(), kRenderBadUsage);
    }
}

TEST_F(ClassCheck, ThePictureShowsTheComparisonOverTheList) {
    RenderOptions options = optionsFor({"swapped.txt"});
    options.outputPath = folder.path("out.png");
    options.width = 200;
    options.height = 200;
    folder.write("settings.ini", "[Form1]\r\nleCX_Text=20\r\nleCY_Text=180\r\nleP1_Text=10\r\n");
    options.settingsPath = folder.path("settings.ini");
    const ClassCheckReport report = check(options);
    EXPECT_EQ(report.exitCode(), kRenderFailed);
    const DecodedPng picture = decodePng(folder.read("out.png"));
    ASSERT_EQ(picture.width, 200);
    // The answer's point 1;5 is at (30, 130), where its second segment starts in blue; the list's 5;1
    // at (70, 170), where its second starts in orange over the red.
    EXPECT_EQ(picture.at(30, 130), missingFigureColour);
    EXPECT_EQ(picture.at(70, 170), surplusFigureColour);
    std::int64_t red = 0;
    for (std::int32_t y = 0; y < 200; ++y)
        for (std::int32_t x = 0; x < 200; ++x) red += picture.at(x, y) == skribel::red;
    EXPECT_EQ(red, 0); // every figure of that list is a mistake
}

TEST_F(ClassCheck, APictureThatCannotBeWrittenIsReported) {
    RenderOptions options = optionsFor({"right.txt"});
    folder.makeFolder("out.png");
    options.outputPath = folder.path("out.png");
    const ClassCheckReport report = check(options);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.exitCode(), kRenderBadUsage);
    EXPECT_EQ(report.output, "right.txt: верно 3 из 3, лишних 0\n");
}

} // namespace
} // namespace skribel
