/*
 * Tests parseRenderCommandLine and outputFormat: which RenderOptions field each operand and option
 * reaches, the defaults, the picture format chosen, and the exact one-line UsageError message for
 * each command line it refuses. Two tests read kRenderUsage itself, so that the options the help
 * lists are the ones the parser takes, and the defaults and limits it states are built from the
 * same constants the code uses. Every case is a braced vector of arguments parsed afresh, with
 * SCOPED_TRACE naming it through joined when an expectation fails.
 */
#include "render/RenderOptions.h"

#include "plot/GridSettings.h"
#include "plot/ListLines.h"
#include "plot/WindowLayout.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

namespace skribel {
namespace {

// A braced list converts to the vector, so each case writes its command line inline; it throws
// UsageError for a line that is refused, which the last test relies on.
RenderCommand parse(const std::vector<std::string_view>& arguments) { return parseRenderCommandLine(arguments); }

// Brackets around each argument keep empty and blank arguments visible in a trace: {"", "b"} shows
// as [][b], not as b.
std::string joined(const std::vector<std::string_view>& arguments) {
    std::string text;
    for (const std::string_view argument : arguments) text += "[" + std::string(argument) + "]";
    return text;
}

// An option's value may follow as the next argument or after '=', and options may come before,
// between or after the two operands; without --size the picture is 791x765.
TEST(RenderOptions, ReadsOperandsAndOptionsInEitherForm) {
    struct Expected {
        std::string listPath, outputPath;
        std::optional<std::string> settingsPath;
        std::int32_t width, height;
        std::optional<char16_t> decimalSeparator;
    };
    struct Case {
        std::vector<std::string_view> arguments;
        Expected expected;
    };
    // Notes on cases: "1X1" takes a capital X and "0010000" its leading zeros; of two --size
    // options the last counts; after "--" everything is an operand, even "--size=1x1"; "-" is an
    // ordinary operand; and a value is taken whole, so --settings swallows "--size=2x2" as a file
    // name and the size stays the default.
    const Case cases[] = {
        {{"list.txt", "out.png"}, {"list.txt", "out.png", std::nullopt, 791, 765, std::nullopt}},
        {{"--settings", "s.ini", "list.txt", "out.png"}, {"list.txt", "out.png", "s.ini", 791, 765, std::nullopt}},
        {{"list.txt", "--settings=s.ini", "out.png"}, {"list.txt", "out.png", "s.ini", 791, 765, std::nullopt}},
        {{"--size", "1600x1200", "a", "b"}, {"a", "b", std::nullopt, 1600, 1200, std::nullopt}},
        {{"--size=1X1", "a", "b"}, {"a", "b", std::nullopt, 1, 1, std::nullopt}},
        {{"--size=10000x0010000", "a", "b"}, {"a", "b", std::nullopt, 10000, 10000, std::nullopt}},
        {{"--decimal-separator", ",", "a", "b"}, {"a", "b", std::nullopt, 791, 765, u','}},
        {{"--decimal-separator=.", "a", "b"}, {"a", "b", std::nullopt, 791, 765, u'.'}},
        {{"--decimal-separator=\xD9\xAB", "a", "b"},
         {"a", "b", std::nullopt, 791, 765, u'\u066B'}}, // Arabic decimal separator
        {{"--size=10x20", "--size=30x40", "a", "b"}, {"a", "b", std::nullopt, 30, 40, std::nullopt}}, // the last counts
        {{"--", "-list.txt", "--size=1x1"}, {"-list.txt", "--size=1x1", std::nullopt, 791, 765, std::nullopt}},
        {{"-", "out.png"}, {"-", "out.png", std::nullopt, 791, 765, std::nullopt}},
        {{"--settings", "--size=2x2", "a", "b"},
         {"a", "b", "--size=2x2", 791, 765, std::nullopt}}, // a value is taken whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const RenderCommand command = parse(c.arguments);
        // No case names --help or -h, so help stays false throughout.
        EXPECT_FALSE(command.help);
        EXPECT_EQ(command.options.listPath, c.expected.listPath);
        EXPECT_EQ(command.options.outputPath, c.expected.outputPath);
        EXPECT_EQ(command.options.settingsPath, c.expected.settingsPath);
        EXPECT_EQ(command.options.width, c.expected.width);
        EXPECT_EQ(command.options.height, c.expected.height);
        EXPECT_EQ(command.options.decimalSeparator, c.expected.decimalSeparator);
    }
}

// The extension is compared without regard to case, and only the last one counts: "out.svg.png" is
// PNG, and a bare "svg" is a name with no extension, so PNG. An explicit --format wins over the
// extension, and --worksheet gives PDF even when the output has no extension.
TEST(RenderOptions, ChoosesTheFormatByTheExtensionUnlessToldOtherwise) {
    struct Case {
        std::vector<std::string_view> arguments;
        PictureFormat expected;
    };
    const Case cases[] = {
        {{"a", "out.png"}, PictureFormat::Png},
        {{"a", "out.svg"}, PictureFormat::Svg},
        {{"a", "out.pdf"}, PictureFormat::Pdf},
        {{"a", "OUT.SVG"}, PictureFormat::Svg},
        {{"a", "out.Pdf"}, PictureFormat::Pdf},
        {{"a", "out"}, PictureFormat::Png}, // no extension: PNG, as before there were others
        {{"a", "out.svg.png"}, PictureFormat::Png},
        {{"a", "svg"}, PictureFormat::Png},
        {{"--format", "pdf", "a", "out.png"}, PictureFormat::Pdf},
        {{"--format=svg", "a", "picture"}, PictureFormat::Svg},
        {{"--format=png", "a", "out.pdf"}, PictureFormat::Png},
        {{"--worksheet", "a", "sheet"}, PictureFormat::Pdf},
        {{"--worksheet", "--format=pdf", "a", "sheet.pdf"}, PictureFormat::Pdf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        EXPECT_EQ(outputFormat(parse(c.arguments).options), c.expected);
    }
}

TEST(RenderOptions, ReadsTheWorksheetsTitleAndUnit) {
    // With neither --worksheet nor --title, the sheet flag is off, there is no title and the unit
    // is 5 mm.
    const RenderOptions plain = parse({"a", "b"}).options;
    EXPECT_FALSE(plain.worksheet);
    EXPECT_EQ(plain.title, std::nullopt);
    EXPECT_EQ(plain.unitMm, 5);

    // The unit takes a comma as its decimal mark, so "7,5" is 7.5 mm.
    const RenderOptions sheet = parse({"--worksheet", "--title", "Кораблик", "--unit-mm=7,5", "a", "b.pdf"}).options;
    EXPECT_TRUE(sheet.worksheet);
    EXPECT_EQ(sheet.title, "Кораблик");
    EXPECT_EQ(sheet.unitMm, 7.5);
    // An empty title is a sheet without one, not the file's name.
    for (const std::vector<std::string_view>& untitled :
         {std::vector<std::string_view>{"--title=", "a", "b"}, {"--title", "", "a", "b"}}) {
        SCOPED_TRACE(joined(untitled));
        // Both spellings give an empty title that is present, which differs from the nullopt of a
        // line with no --title.
        EXPECT_EQ(parse(untitled).options.title, "");
    }

    struct Case {
        std::string_view text;
        double value;
    };
    // Leading zeros are read as a decimal number, so "007" is 7, and a fraction such as 10.25
    // comes back exactly.
    for (const Case c : {Case{"1", 1}, Case{"50", 50}, Case{"10.25", 10.25}, Case{"007", 7}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse({"--unit-mm", c.text, "a", "b"}).options.unitMm, c.value);
    }
    // The scale defaults to 1 and, like the unit, reads either a point or a comma: "1,5" is 1.5.
    EXPECT_EQ(parse({"a", "b"}).options.scale, 1);
    for (const Case c : {Case{"1", 1}, Case{"1.25", 1.25}, Case{"1,5", 1.5}, Case{"4", 4}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse({"--scale", c.text, "a", "b"}).options.scale, c.value);
    }
    // A check's picture is drawn at the scale too.
    EXPECT_EQ(parse({"--check", "answer.txt", "--scale", "1.5", "a", "b.png"}).options.scale, 1.5);
}

// Operands between the first list and the output become classSetPaths in their order; of two
// --pages the last counts; --blank needs no list, so its listPath is empty, and its --range may
// carry a plus sign or reach the lower bound of -1000000.
TEST(RenderOptions, ReadsTheClassSetTheBlankSheetAndWhatTheSheetsHold) {
    struct Expected {
        std::string listPath;
        std::vector<std::string> classSetPaths;
        std::string outputPath;
        // The defaults let a case stop at the last field it changes: aggregate initialisation
        // fills the fields in order, and the rest keep these values.
        WorksheetPages pages = WorksheetPages::Both;
        bool nameLine = true;
        bool blank = false;
        std::optional<BlankRange> range = std::nullopt;
    };
    struct Case {
        std::vector<std::string_view> arguments;
        Expected expected;
    };
    const Case cases[] = {
        {{"--worksheet", "a.txt", "s.pdf"}, {"a.txt", {}, "s.pdf"}},
        {{"--worksheet", "a.txt", "b.txt", "c.txt", "s.pdf"}, {"a.txt", {"b.txt", "c.txt"}, "s.pdf"}},
        {{"--worksheet", "--pages", "task", "a", "s.pdf"}, {"a", {}, "s.pdf", WorksheetPages::Task}},
        {{"--worksheet", "--pages=answer", "a", "s.pdf"}, {"a", {}, "s.pdf", WorksheetPages::Answer}},
        {{"--worksheet", "--pages=task", "--pages=both", "a", "s.pdf"}, {"a", {}, "s.pdf", WorksheetPages::Both}},
        {{"--worksheet", "--no-name-line", "a", "s.pdf"}, {"a", {}, "s.pdf", WorksheetPages::Both, false}},
        {{"--blank", "s.pdf"}, {"", {}, "s.pdf", WorksheetPages::Both, true, true}},
        {{"--blank", "a.txt", "s.pdf"}, {"a.txt", {}, "s.pdf", WorksheetPages::Both, true, true}},
        {{"--blank", "--range", "-10..10", "s.pdf"},
         {"", {}, "s.pdf", WorksheetPages::Both, true, true, BlankRange{-10, 10}}},
        {{"--blank", "--range=0..+25", "--no-name-line", "s.pdf"},
         {"", {}, "s.pdf", WorksheetPages::Both, false, true, BlankRange{0, 25}}},
        {{"--blank", "--range=-1000000..-999999", "s.pdf"},
         {"", {}, "s.pdf", WorksheetPages::Both, true, true, BlankRange{-1000000, -999999}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const RenderOptions options = parse(c.arguments).options;
        EXPECT_EQ(options.listPath, c.expected.listPath);
        EXPECT_EQ(options.classSetPaths, c.expected.classSetPaths);
        EXPECT_EQ(options.outputPath, c.expected.outputPath);
        EXPECT_EQ(options.pages, c.expected.pages);
        EXPECT_EQ(options.nameLine, c.expected.nameLine);
        EXPECT_EQ(options.blank, c.expected.blank);
        EXPECT_EQ(options.range, c.expected.range);
        // Every case is a worksheet or a blank sheet, so every one must come out as a PDF.
        EXPECT_EQ(outputFormat(options), PictureFormat::Pdf);
    }
}

// Without further options a trace fits 60 points over 20 units on the whole-unit grid, with no
// threshold and the figure chosen automatically. --trace may come after the picture operand,
// --step takes "0,5" as well as "0.5", the threshold's bounds 0 and 255 are accepted, and of
// repeated --step, --lines or --figure the last counts.
TEST(RenderOptions, ReadsTheTraceOfAPictureAndHowItIsFitted) {
    struct Case {
        std::vector<std::string_view> arguments;
        GridFit fit;
        std::optional<std::uint8_t> threshold;
        FigureChoice figure = FigureChoice::Auto;
    };
    // GridFit is filled in order as points, width, step and, where given, lines; a case that gives
    // three values compares lines with GridFit's own default.
    const Case cases[] = {
        {{"--trace", "pic.png", "out.txt"}, {60, 20, GridStep::Whole}, std::nullopt},
        {{"--trace", "--points", "4", "--width=2", "--step", "0.5", "pic.png", "out.txt"},
         {4, 2, GridStep::Half},
         std::nullopt},
        {{"pic.png", "--trace", "--points=100000", "--width", "1000", "--step=0,5", "--threshold", "0", "out.txt"},
         {100000, 1000, GridStep::Half},
         0},
        {{"--trace", "--step=0.5", "--step=1", "--threshold=255", "pic.png", "-"}, {60, 20, GridStep::Whole}, 255},
        {{"--trace", "--lines", "centre", "--figure=dark", "pic.png", "-"},
         {60, 20, GridStep::Whole, LineChoice::Centre}, std::nullopt, FigureChoice::Dark},
        {{"--trace", "--lines=outline", "--figure", "light", "pic.png", "-"},
         {60, 20, GridStep::Whole, LineChoice::Outline}, std::nullopt, FigureChoice::Light},
        {{"--trace", "--lines=centre", "--lines=auto", "--figure=dark", "--figure=auto", "pic.png", "-"},
         {60, 20, GridStep::Whole, LineChoice::Auto}, std::nullopt, FigureChoice::Auto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const RenderOptions options = parse(c.arguments).options;
        EXPECT_TRUE(options.trace);
        EXPECT_EQ(options.listPath, "pic.png");
        // The output is the last argument in every case, "-" included.
        EXPECT_EQ(options.outputPath, c.arguments.back());
        EXPECT_EQ(options.traceFit.points, c.fit.points);
        EXPECT_EQ(options.traceFit.width, c.fit.width);
        EXPECT_EQ(options.traceFit.step, c.fit.step);
        EXPECT_EQ(options.traceFit.lines, c.fit.lines);
        EXPECT_EQ(options.threshold, c.threshold);
        EXPECT_EQ(options.figure, c.figure);
    }
    // A line with no --trace leaves trace off.
    EXPECT_FALSE(parse({"a", "b"}).options.trace);
}

// --check takes the answer's path as its value; the first operand is the list checked, further
// text operands join classSetPaths, and a last operand with a picture's extension, in any case
// such as "out.PNG", becomes outputPath. Without such an operand the output path stays empty.
TEST(RenderOptions, ReadsTheCheckTheListsAndThePicture) {
    struct Expected {
        std::string listPath;
        std::vector<std::string> classSetPaths;
        std::string outputPath;
        bool csv = false;
    };
    struct Case {
        std::vector<std::string_view> arguments;
        Expected expected;
    };
    const Case cases[] = {
        {{"--check", "answer.txt", "a.txt"}, {"a.txt", {}, ""}},
        {{"--check=answer.txt", "a.txt", "b.txt", "c.txt"}, {"a.txt", {"b.txt", "c.txt"}, ""}},
        {{"--check", "answer.txt", "a.txt", "out.PNG"}, {"a.txt", {}, "out.PNG"}},
        {{"--csv", "--check", "answer.txt", "a.txt", "b.txt"}, {"a.txt", {"b.txt"}, "", true}},
        {{"--check", "answer.txt", "-", "out.svg"}, {"-", {}, "out.svg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const RenderOptions options = parse(c.arguments).options;
        EXPECT_EQ(options.checkAnswerPath, "answer.txt");
        EXPECT_EQ(options.listPath, c.expected.listPath);
        EXPECT_EQ(options.classSetPaths, c.expected.classSetPaths);
        EXPECT_EQ(options.outputPath, c.expected.outputPath);
        EXPECT_EQ(options.csv, c.expected.csv);
    }
    // A check's picture follows the same rule of extensions as a plain render, so out.svg is SVG.
    EXPECT_EQ(outputFormat(parse({"--check", "answer.txt", "a.txt", "out.svg"}).options), PictureFormat::Svg);
    // checkAnswerPath has no value unless --check is given.
    EXPECT_FALSE(parse({"a", "b"}).options.checkAnswerPath.has_value());
}

// --help or -h sets help wherever it stands, even after more operands than the command takes,
// which would otherwise be refused as "unexpected operand 'c'".
TEST(RenderOptions, HelpWinsOnceItIsMet) {
    for (const std::vector<std::string_view>& arguments : std::vector<std::vector<std::string_view>>{
             {"--help"}, {"-h"}, {"list.txt", "--help"}, {"a", "b", "c", "--help"}}) {
        SCOPED_TRACE(joined(arguments));
        EXPECT_TRUE(parse(arguments).help);
    }
    // The first line of the usage is fixed word for word, down to its line break.
    EXPECT_TRUE(kRenderUsage.starts_with(
        "Usage: skribel-render [--settings FILE] [--size WxH] [--decimal-separator C] LIST OUTPUT.png\n"));
}

// The help's text with each run of blanks and line breaks as one space, so that a phrase is found
// wherever the help wraps it.
std::string flowingHelp() {
    // A blank is written only after a character that is not one, and never at the start: "  a\n
    // b\n" becomes "a b ", with one trailing space kept.
    std::string text;
    for (const char c : kRenderUsage) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!text.empty() && text.back() != ' ')) text += blank ? ' ' : c;
    }
    return text;
}

// Reads every option line of the help and checks that the parser takes each option with a sample
// of the value the help names, refuses it when that value is left out, or refuses a value given
// with '=' when the help names none. The names collected must equal the list below, in order.
TEST(RenderOptions, TheHelpListsTheOptionsThatTheCommandLineTakes) {
    // A value of the kind that each option's help names.
    const std::map<std::string, std::string_view> sampleValues = {{"FILE", "s.ini"}, {"WxH", "10x10"}, {"C", ","},
                                                                  {"F", "pdf"},      {"TEXT", "t"},    {"MM", "5"},
                                                                  {"P", "task"},     {"MIN..MAX", "-5..5"},
                                                                  {"N", "60"},       {"UNITS", "20"},
                                                                  {"S", "0.5"},      {"T", "128"},
                                                                  {"ANSWER", "answer.txt"}, {"RATIO", "1.5"},
                                                                  {"L", "centre"},   {"KIND", "light"},
                                                                  {"1", "1"}};
    // What an option that works only with another is given with.
    const std::map<std::string, std::vector<std::string_view>> companions = {{"--csv", {"--check", "answer.txt"}},
                                                                             {"--quadrant", {"--worksheet"}}};
    // Option lines are searched only from the Options heading on, so a dash earlier in the usage
    // is not read as an option.
    const std::string_view options = kRenderUsage.substr(kRenderUsage.find("\nOptions:\n"));
    std::istringstream lines{std::string(options)};
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  -")) continue;
        std::istringstream words(line);
        std::string name, value;
        // The first word is the option's name and the second the placeholder of its value, such as
        // FILE or WxH; a line with one word leaves value empty.
        words >> name >> value;
        // A short form written as "-h, --help" ends in a comma; its second word is the long name,
        // not a value, so it is dropped.
        if (name.ends_with(',')) {
            name.pop_back();
            value.clear();
        }
        SCOPED_TRACE(line);
        const auto sample = sampleValues.find(value);
        const auto companion = companions.find(name);
        std::vector<std::string_view> arguments;
        // An option that needs another, like --csv with --check, is given after it so that the
        // line is otherwise valid.
        if (companion != companions.end()) arguments = companion->second;
        arguments.push_back(name);
        if (sample != sampleValues.end()) arguments.push_back(sample->second);
        arguments.insert(arguments.end(), {"a", "b.pdf"});
        EXPECT_NO_THROW(parse(arguments));
        if (sample != sampleValues.end()) {
            // Without the sample the option swallows "a" as its value, leaving one operand, so the
            // line must be refused.
            EXPECT_THROW(parse({name, "a", "b.pdf"}), UsageError); // it takes that value
        } else {
            std::vector<std::string_view> withValue = arguments;
            // withValue holds string_views, so the text they point into is kept in named until the
            // parse.
            const std::string named = name + "=x";
            // The option stands third from the end, before "a" and "b.pdf": in {"--check",
            // "answer.txt", "--csv", "a", "b.pdf"} it is "--csv", which becomes "--csv=x".
            withValue[withValue.size() - 3] = named;
            EXPECT_THROW(parse(withValue), UsageError); // and this one none
        }
        listed.push_back(name);
    }
    // The list fixes both the options and their order in the help, so an option added to the help
    // must be added here too.
    EXPECT_EQ(listed, (std::vector<std::string>{"--settings", "--size", "--scale", "--decimal-separator", "--format",
                                                "--worksheet", "--title", "--directions", "--quadrant", "--pages", "--no-name-line",
                                                "--blank", "--range", "--unit-mm", "--trace", "--points",
                                                "--width", "--step", "--lines", "--figure", "--threshold", "--check", "--csv", "-h",
                                                "--version"}));
}

// Each phrase is built from the constant or default that the code uses, so a default or limit
// changed in the code but not in the help fails here.
TEST(RenderOptions, TheHelpStatesTheDefaultsAndLimitsThatHold) {
    const RenderOptions defaults = parse({"a", "b"}).options;
    const GridSettings grid;
    // The unit's bounds are printed as whole numbers, as the refusal messages show them: "from 1
    // to 50".
    const std::string unitRange = "from " + std::to_string(static_cast<int>(kSmallestWorksheetUnitMm)) + " to " +
                                  std::to_string(static_cast<int>(kLargestWorksheetUnitMm));
    const std::string phrases[] = {
        "negative: " + encodeUtf8(grid.centreX) + ", " + encodeUtf8(grid.centreY) + ", " + encodeUtf8(grid.scale) +
            ", auto-centring off.",
        "each side from 1 to " + std::to_string(kLargestAreaSide) + "; default " + std::to_string(defaults.width) +
            "x" + std::to_string(defaults.height) + ",",
        "row (H + " + std::to_string(kStatusBarHeight) + ") div 2",
        "unit in millimetres, " + unitRange + " (",
        "default " + std::to_string(static_cast<int>(defaults.unitMm)) + ", one square",
        "Only the first " + std::to_string(ListLines::kLineLimit) + " characters of a line count.",
    };
    // The help says auto-centring is off by default, so the default GridSettings must agree.
    EXPECT_FALSE(grid.autoCentre);
    // The help is searched in its flowing form, so a phrase split over two lines of the help is
    // still found.
    const std::string help = flowingHelp();
    for (const std::string& phrase : phrases) EXPECT_NE(help.find(phrase), std::string::npos) << phrase;
    // The refusal of a unit out of range names the same range.
    try {
        // 0 is below the smallest unit, so this line must throw.
        parse({"--unit-mm=0", "a", "b"});
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.message(), "invalid unit '0': expected millimetres " + unitRange);
    }
}

// The scale limit is checked on its product with --size, whichever comes first: 8001 × 1.25 is
// 10001.25, reported as 10001 and one over the limit, and 8000 × 1.5 is 12000.
TEST(RenderOptions, RefusesABadCommandLineWithOneLine) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string_view message;
    };
    // Notes on cases: an empty value after '=' counts as none; a size refuses a leading blank and
    // a number too large for any integer; a separator must be one UTF-16 unit, so a character
    // beyond the BMP is refused; format and pages names are lowercase only; a unit refuses "5.",
    // ".5" and exponents; four operands are refused outside a worksheet or check; and --points
    // refuses the plus sign that --range takes.
    const Case cases[] = {
        {{}, "expected a list file and an output file"},
        {{"list.txt"}, "expected an output file after 'list.txt'"},
        {{"a", "b", "c"}, "unexpected operand 'c'"},
        {{"--bogus", "a", "b"}, "unknown option '--bogus'"},
        {{"-x", "a", "b"}, "unknown option '-x'"},
        {{"--settings"}, "option '--settings' needs a value"},
        {{"--settings=", "a", "b"}, "option '--settings' needs a value"},
        {{"a", "b", "--size"}, "option '--size' needs a value"},
        {{"--size", "800", "a", "b"}, "invalid size '800': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=0x10", "a", "b"}, "invalid size '0x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=10001x10", "a", "b"}, "invalid size '10001x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=-5x10", "a", "b"}, "invalid size '-5x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=10x", "a", "b"}, "invalid size '10x': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=10x10x10", "a", "b"}, "invalid size '10x10x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size= 10x10", "a", "b"}, "invalid size ' 10x10': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--size=99999999999999999999x1", "a", "b"},
         "invalid size '99999999999999999999x1': expected WIDTHxHEIGHT, each from 1 to 10000"},
        {{"--decimal-separator=,,", "a", "b"}, "invalid decimal separator ',,': expected one character"},
        {{"--decimal-separator=\xF0\x9F\x98\x80", "a", "b"}, // beyond the BMP: two UTF-16 units
         "invalid decimal separator '\xF0\x9F\x98\x80': expected one character"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--format=jpeg", "a", "b"}, "invalid format 'jpeg': expected png, svg or pdf"},
        {{"--format=PNG", "a", "b"}, "invalid format 'PNG': expected png, svg or pdf"},
        {{"--worksheet=yes", "a", "b"}, "option '--worksheet' takes no value"},
        {{"--worksheet", "--format=svg", "a", "b"}, "a worksheet is a PDF: option '--format' must be pdf"},
        {{"--unit-mm=0.5", "a", "b"}, "invalid unit '0.5': expected millimetres from 1 to 50"},
        {{"--unit-mm=51", "a", "b"}, "invalid unit '51': expected millimetres from 1 to 50"},
        {{"--unit-mm=5.", "a", "b"}, "invalid unit '5.': expected millimetres from 1 to 50"},
        {{"--unit-mm=.5", "a", "b"}, "invalid unit '.5': expected millimetres from 1 to 50"},
        {{"--unit-mm=5mm", "a", "b"}, "invalid unit '5mm': expected millimetres from 1 to 50"},
        {{"--unit-mm=1e1", "a", "b"}, "invalid unit '1e1': expected millimetres from 1 to 50"},
        {{"--scale=0.75", "a", "b"}, "invalid scale '0.75': expected a device pixel ratio from 1 to 4"},
        {{"--scale=4.5", "a", "b"}, "invalid scale '4.5': expected a device pixel ratio from 1 to 4"},
        {{"--scale=150%", "a", "b"}, "invalid scale '150%': expected a device pixel ratio from 1 to 4"},
        {{"--scale=", "a", "b"}, "option '--scale' needs a value"},
        {{"--size=8001x100", "--scale=1.25", "a", "b"},
         "invalid scale: the picture at scale 1.25 would be 10001x125 pixels, each side at most 10000"},
        {{"--scale=1.5", "--size=8000x100", "a", "b"},
         "invalid scale: the picture at scale 1.5 would be 12000x150 pixels, each side at most 10000"},
        {{"--check", "answer.txt", "--scale=4", "--size=6000x100", "a", "b.png"},
         "invalid scale: the picture at scale 4 would be 24000x400 pixels, each side at most 10000"},
        {{"", "b"}, "a file name is empty"},
        {{"a", "b", "c", "d"}, "unexpected operand 'c'"}, // a class set is a worksheet's
        {{"--worksheet", "a"}, "expected an output file after 'a'"},
        {{"--blank"}, "expected an output file"},
        {{"--blank", "a", "b", "c"}, "unexpected operand 'c'"},
        {{"--blank", "--worksheet", "a", "b"}, "options '--worksheet' and '--blank' exclude each other"},
        {{"--blank", "--format=png", "b"}, "a worksheet is a PDF: option '--format' must be pdf"},
        {{"--pages=all", "a", "b"}, "invalid pages 'all': expected task, answer or both"},
        {{"--pages=Task", "a", "b"}, "invalid pages 'Task': expected task, answer or both"},
        {{"--no-name-line=yes", "a", "b"}, "option '--no-name-line' takes no value"},
        {{"--range=5..5", "b"},
         "invalid range '5..5': expected MIN..MAX, whole numbers from -1000000 to 1000000, MIN below MAX"},
        {{"--range=10..-10", "b"},
         "invalid range '10..-10': expected MIN..MAX, whole numbers from -1000000 to 1000000, MIN below MAX"},
        {{"--range=-10", "b"},
         "invalid range '-10': expected MIN..MAX, whole numbers from -1000000 to 1000000, MIN below MAX"},
        {{"--range=-1000001..0", "b"},
         "invalid range '-1000001..0': expected MIN..MAX, whole numbers from -1000000 to 1000000, MIN below MAX"},
        {{"--range=1.5..3", "b"},
         "invalid range '1.5..3': expected MIN..MAX, whole numbers from -1000000 to 1000000, MIN below MAX"},
        {{"--range=..3", "b"},
         "invalid range '..3': expected MIN..MAX, whole numbers from -1000000 to 1000000, MIN below MAX"},
        {{"--trace"}, "expected a picture and an output file"},
        {{"--trace", "pic.png"}, "expected an output file after 'pic.png'"},
        {{"--trace", "a", "b", "c"}, "unexpected operand 'c'"},
        {{"--trace=pic.png", "b"}, "option '--trace' takes no value"},
        {{"--trace", "--worksheet", "a", "b"}, "options '--trace' and '--worksheet' exclude each other"},
        {{"--trace", "--blank", "b"}, "options '--trace' and '--blank' exclude each other"},
        {{"--trace", "--check", "answer.txt", "pic.png", "out.txt"},
         "options '--trace' and '--check' exclude each other"},
        {{"--points=3", "a", "b"}, "invalid points '3': expected a whole number from 4 to 100000"},
        {{"--points=100001", "a", "b"}, "invalid points '100001': expected a whole number from 4 to 100000"},
        {{"--points=+60", "a", "b"}, "invalid points '+60': expected a whole number from 4 to 100000"},
        {{"--points=6e1", "a", "b"}, "invalid points '6e1': expected a whole number from 4 to 100000"},
        {{"--width=1", "a", "b"}, "invalid width '1': expected whole units from 2 to 1000"},
        {{"--width=20.5", "a", "b"}, "invalid width '20.5': expected whole units from 2 to 1000"},
        {{"--width=99999999999999999999", "a", "b"},
         "invalid width '99999999999999999999': expected whole units from 2 to 1000"},
        {{"--step=2", "a", "b"}, "invalid step '2': expected 1 or 0.5"},
        {{"--step=.5", "a", "b"}, "invalid step '.5': expected 1 or 0.5"},
        {{"--threshold=256", "a", "b"}, "invalid threshold '256': expected a grey from 0 to 255"},
        {{"--lines=center", "a", "b"}, "invalid lines 'center': expected auto, outline or centre"},
        {{"--lines=", "a", "b"}, "option '--lines' needs a value"},
        {{"--figure=black", "a", "b"}, "invalid figure 'black': expected auto, dark or light"},
        {{"--threshold=-1", "a", "b"}, "invalid threshold '-1': expected a grey from 0 to 255"},
        {{"--range=--1..3", "b"},
         "invalid range '--1..3': expected MIN..MAX, whole numbers from -1000000 to 1000000, MIN below MAX"},
        {{"--csv", "a", "b"}, "option '--csv' needs '--check'"},
        {{"--check", "answer.txt"}, "expected a list file to check"},
        {{"--check"}, "option '--check' needs a value"},
        {{"--check=", "a"}, "option '--check' needs a value"},
        {{"--check", "answer.txt", "--worksheet", "a", "b.pdf"}, "option '--check' makes no worksheet"},
        {{"--check", "answer.txt", "--blank", "a"}, "option '--check' makes no worksheet"},
        {{"--check", "answer.txt", "a", "b", "c.png"}, "'c.png' is a picture: it may only follow the one list checked"},
        {{"--check", "answer.txt", "a.svg"}, "'a.svg' is a picture: it may only follow the one list checked"},
    };
    // Each line must throw UsageError with exactly that message; a line that parses is a failure,
    // and any other exception escapes the test and fails it too.
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        try {
            parse(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

} // namespace
} // namespace skribel
