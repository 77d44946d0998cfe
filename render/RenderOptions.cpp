/*
 * Parses skribel-render's command line into a RenderCommand and builds its help text. One table of
 * Option entries drives both. parseRenderCommandLine looks each name up in the table and calls the
 * entry's set function, which checks the value and throws UsageError when it refuses it;
 * optionsHelp prints the same entries in two columns. Once every argument is read, the parser
 * checks how the options combine. It then assigns the operands to the list, class-set and output
 * paths by mode: check, blank, or the rest. outputFormat later chooses the format from worksheet
 * mode, --format or the output's name.
 */
#include "render/RenderOptions.h"

#include "plot/GridSettings.h"
#include "plot/ListLines.h"
#include "plot/RasterCanvas.h"
#include "text/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace skribel {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A number of millimetres in its shortest digits: 1, 7.5, 50.
std::string millimetresText(double value) {
    // to_chars without a format writes the shortest text that reads back as the same double, so
    // 7.5 gives "7.5" and 50.0 gives "50"; 32 characters hold any double in that form.
    char digits[32];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

// The range that --unit-mm takes, as its help and its refusal state it.
std::string unitRangeText() {
    return "from " + millimetresText(kSmallestWorksheetUnitMm) + " to " + millimetresText(kLargestWorksheetUnitMm);
}

// One side of a size: decimal digits only, from 1 to kLargestAreaSide; 0 when it is anything else.
std::int32_t sideOf(std::string_view digits) {
    // An empty side is refused like any text with a non-digit.
    if (digits.empty()) return 0;
    std::int64_t value = 0;
    for (const char c : digits) {
        // A sign, a blank or any other character makes the side 0, which setSize refuses.
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        // The limit is tested after each digit, so a long run of digits is refused early; a side
        // of exactly 0 also returns 0, so "0x5" fails too.
        if (value > kLargestAreaSide) return 0;
    }
    return static_cast<std::int32_t>(value);
}

void setSize(RenderCommand& command, std::string_view text) {
    // The first "x" or "X" splits the text: "1600x1200" gives 1600 and 1200. Without a cross both
    // sides are 0. In "1x2x3" the height part "2x3" holds a non-digit and is 0.
    const std::size_t cross = text.find_first_of("xX");
    const std::int32_t width = cross == std::string_view::npos ? 0 : sideOf(text.substr(0, cross));
    const std::int32_t height = cross == std::string_view::npos ? 0 : sideOf(text.substr(cross + 1));
    // Both sides are checked before either is stored, so a refused size leaves the options as they
    // were.
    if (width == 0 || height == 0) {
        throw UsageError("invalid size " + quoted(text) + ": expected WIDTHxHEIGHT, each from 1 to " +
                         std::to_string(kLargestAreaSide));
    }
    command.options.width = width;
    command.options.height = height;
}

void setDecimalSeparator(RenderCommand& command, std::string_view text) {
    // The decoded value must be exactly one UTF-16 code unit: "," passes, as does a one-unit
    // non-ASCII character, while a character outside the BMP takes two units and is refused.
    const std::u16string separator = decodeUtf8Lenient(text);
    if (separator.size() != 1)
        throw UsageError("invalid decimal separator " + quoted(text) + ": expected one character");
    command.options.decimalSeparator = separator.front();
}

void setFormat(RenderCommand& command, std::string_view text) {
    // Only these exact lower-case words are accepted; "PNG" is refused.
    if (text == "png") {
        command.options.format = PictureFormat::Png;
    } else if (text == "svg") {
        command.options.format = PictureFormat::Svg;
    } else if (text == "pdf") {
        command.options.format = PictureFormat::Pdf;
    } else {
        throw UsageError("invalid format " + quoted(text) + ": expected png, svg or pdf");
    }
}

// Digits, optionally a "." or "," and more digits, within [lo, hi]; none when it is anything else.
std::optional<double> decimalWithin(std::string_view text, double lo, double hi) {
    // The text is copied because the first "." or "," is replaced by "." in place; from_chars
    // reads "." as the point whatever the locale, so "7.5" and "7,5" both give 7.5.
    std::string number(text);
    const std::size_t mark = number.find_first_of(".,");
    if (mark != std::string::npos) number[mark] = '.';
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::string_view whole = std::string_view(number).substr(0, mark);
    // With no mark, fraction is "1", which passes both fraction tests, so "5" is judged by its
    // whole part alone.
    const std::string_view fraction = mark == std::string::npos ? "1" : std::string_view(number).substr(mark + 1);
    double value = 0;
    // The tests run in order and from_chars runs only after both parts are non-empty digit runs.
    // So ".5", "5.", "-1" and "1e3" are refused, and so is "1.2,3", where only the first mark is
    // replaced and "," stays in the fraction.
    const bool wellFormed = !whole.empty() && !fraction.empty() && std::all_of(whole.begin(), whole.end(), isDigit) &&
                            std::all_of(fraction.begin(), fraction.end(), isDigit) &&
                            std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc{};
    // Both ends of the range are inclusive.
    if (!wellFormed || value < lo || value > hi) return std::nullopt;
    return value;
}

// Millimetres within the unit's range.
void setUnit(RenderCommand& command, std::string_view text) {
    const std::optional<double> value = decimalWithin(text, kSmallestWorksheetUnitMm, kLargestWorksheetUnitMm);
    if (!value) throw UsageError("invalid unit " + quoted(text) + ": expected millimetres " + unitRangeText());
    command.options.unitMm = *value;
}

std::string scaleRangeText() {
    return "from " + millimetresText(kSmallestScale) + " to " + millimetresText(kLargestScale);
}

void setScale(RenderCommand& command, std::string_view text) {
    // The grammar is that of --unit-mm, so "1,5" reads as 1.5. The product with --size is checked
    // only after all options, in parseRenderCommandLine, since --size may come later.
    const std::optional<double> value = decimalWithin(text, kSmallestScale, kLargestScale);
    if (!value)
        throw UsageError("invalid scale " + quoted(text) + ": expected a device pixel ratio " + scaleRangeText());
    command.options.scale = *value;
}

void setPages(RenderCommand& command, std::string_view text) {
    // Only these exact words are accepted; the trace options' words below are matched the same
    // way.
    if (text == "task") {
        command.options.pages = WorksheetPages::Task;
    } else if (text == "answer") {
        command.options.pages = WorksheetPages::Answer;
    } else if (text == "both") {
        command.options.pages = WorksheetPages::Both;
    } else {
        throw UsageError("invalid pages " + quoted(text) + ": expected task, answer or both");
    }
}

// A whole number of units with an optional sign, within the farthest a sheet reaches.
std::optional<std::int64_t> rangeBoundOf(std::string_view text) {
    // The sign is noted and one sign stripped. The rest must start with a digit, so "--3" and
    // "+-3" fail and from_chars's own acceptance of "-" is never used. It must also be read to its
    // end and be at most kFarthestSheetUnit, so the negated value stays within the same bound.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc{} ||
        end != text.data() + text.size() || value > kFarthestSheetUnit)
        return std::nullopt;
    return negative ? -value : value;
}

// MIN..MAX, MIN below MAX.
void setRange(RenderCommand& command, std::string_view text) {
    // The text splits at the first "..": "-5..10" gives -5 and 10. max is parsed only once min
    // succeeded, so !max covers both failures. "1...5" fails because ".5" starts with no digit,
    // and "3..3" fails because MIN must be strictly below MAX.
    const std::size_t dots = text.find("..");
    const std::optional<std::int64_t> min =
        dots == std::string_view::npos ? std::nullopt : rangeBoundOf(text.substr(0, dots));
    const std::optional<std::int64_t> max = min ? rangeBoundOf(text.substr(dots + 2)) : std::nullopt;
    if (!max || *min >= *max) {
        throw UsageError("invalid range " + quoted(text) + ": expected MIN..MAX, whole numbers from -" +
                         std::to_string(kFarthestSheetUnit) + " to " + std::to_string(kFarthestSheetUnit) +
                         ", MIN below MAX");
    }
    command.options.range = BlankRange{*min, *max};
}

// A whole number from `least` to `most`, in decimal digits only; nothing for anything else.
std::optional<std::int64_t> wholeNumberOf(std::string_view digits, std::int64_t least, std::int64_t most) {
    // No sign is taken: a leading "+" or "-" fails the first-digit test. The whole text must be
    // read, so "12a" fails, and a number beyond int64 fails through from_chars's error. least and
    // most are inclusive.
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9' || error != std::errc{} ||
        end != digits.data() + digits.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

std::string rangeText(std::int64_t least, std::int64_t most) {
    return "from " + std::to_string(least) + " to " + std::to_string(most);
}

void setTracePoints(RenderCommand& command, std::string_view text) {
    // The bounds come from GridFit, and the refusal and the help quote the same ones.
    const auto points = wholeNumberOf(text, GridFit::kFewestPoints, GridFit::kMostPoints);
    if (!points) {
        throw UsageError("invalid points " + quoted(text) + ": expected a whole number " +
                         rangeText(GridFit::kFewestPoints, GridFit::kMostPoints));
    }
    command.options.traceFit.points = static_cast<std::size_t>(*points);
}

void setTraceWidth(RenderCommand& command, std::string_view text) {
    const auto width = wholeNumberOf(text, GridFit::kNarrowest, GridFit::kWidest);
    if (!width) {
        throw UsageError("invalid width " + quoted(text) + ": expected whole units " +
                         rangeText(GridFit::kNarrowest, GridFit::kWidest));
    }
    command.options.traceFit.width = static_cast<std::int32_t>(*width);
}

void setQuadrant(RenderCommand& command, std::string_view value) {
    // Only "1" is accepted. It only sets firstQuadrant, and whether --worksheet or --trace goes
    // with it is checked after all options.
    if (value != "1") throw UsageError("invalid quadrant " + quoted(value) + ": only 1, the first, is drawn alone");
    command.options.firstQuadrant = true;
}

void setTraceStep(RenderCommand& command, std::string_view text) {
    // Only these spellings are accepted; "0.50" or ".5" are refused.
    if (text == "1") {
        command.options.traceFit.step = GridStep::Whole;
    } else if (text == "0.5" || text == "0,5") {
        command.options.traceFit.step = GridStep::Half;
    } else {
        throw UsageError("invalid step " + quoted(text) + ": expected 1 or 0.5");
    }
}

void setTraceLines(RenderCommand& command, std::string_view text) {
    if (text == "auto") command.options.traceFit.lines = LineChoice::Auto;
    else if (text == "outline") command.options.traceFit.lines = LineChoice::Outline;
    else if (text == "centre") command.options.traceFit.lines = LineChoice::Centre;
    else throw UsageError("invalid lines " + quoted(text) + ": expected auto, outline or centre");
}

void setFigure(RenderCommand& command, std::string_view text) {
    if (text == "auto") command.options.figure = FigureChoice::Auto;
    else if (text == "dark") command.options.figure = FigureChoice::Dark;
    else if (text == "light") command.options.figure = FigureChoice::Light;
    else throw UsageError("invalid figure " + quoted(text) + ": expected auto, dark or light");
}

void setThreshold(RenderCommand& command, std::string_view text) {
    // The range 0 to 255 is inclusive, so the cast to uint8_t keeps the value.
    const auto threshold = wholeNumberOf(text, 0, 255);
    if (!threshold) throw UsageError("invalid threshold " + quoted(text) + ": expected a grey from 0 to 255");
    command.options.threshold = static_cast<std::uint8_t>(*threshold);
}

// An option of the command line: its names, the name of its value in the help (none when it takes
// no value), what it sets, and its lines of the help, the first beside its names.
struct Option {
    std::array<std::string_view, 2> names; // the second empty but for a short name beside the long one
    std::string_view valueName;
    // Called with the option's value, or with an empty view for an option that takes none; it
    // throws UsageError for a value it refuses.
    void (*set)(RenderCommand& command, std::string_view value);
    // Every entry of the table has at least one line, and optionsHelp prints front() beside the
    // names.
    std::vector<std::string> help;
    bool takesEmptyValue = false; // an empty value means something, as an empty title means no title

    // An empty valueName marks an option that takes no value, such as --worksheet.
    bool takesValue() const { return !valueName.empty(); }
    // An empty name never matches, since every entry but "-h", "--help" leaves names[1] empty.
    bool isNamed(std::string_view name) const { return !name.empty() && std::ranges::find(names, name) != names.end(); }
};

const std::vector<Option>& options() {
    // The table is built once, on the first call, and its order is the order of the help. Its help
    // lines embed the defaults and limits the code uses, taken from default-constructed
    // GridSettings and RenderOptions.
    static const std::vector<Option> table = [] {
        const GridSettings defaults;
        const RenderOptions plain;
        return std::vector<Option>{
            {{"--settings"},
             "FILE",
             [](RenderCommand& command, std::string_view path) { command.options.settingsPath = std::string(path); },
             {"take the grid settings from section [Form1] of FILE, a settings.ini",
              "as Skribel writes it: leCX_Text and leCY_Text (the origin's pixel",
              "column and row), leP1_Text (pixels per unit), CheckBoxCnt_Checked",
              "(auto-centring: TRUE, YES, Y, a number other than 0; FALSE, NO, N,",
              "empty, 0). FILE is read as the window reads it and never written.",
              "Without the option, or when its FormVersion is negative: " + encodeUtf8(defaults.centreX) + ", " +
                  encodeUtf8(defaults.centreY) + ",",
              encodeUtf8(defaults.scale) + ", auto-centring " + (defaults.autoCentre ? "on" : "off") +
                  ". A missing key leaves its default."}},
            {{"--size"},
             "WxH",
             setSize,
             {"the drawing area in pixels, each side from 1 to " + std::to_string(kLargestAreaSide) + "; default",
              std::to_string(plain.width) + "x" + std::to_string(plain.height) +
                  ", the window's designed drawing area. Auto-centring puts the",
              "origin where the window of that drawing area puts it: column W div 2,",
              "row (H + " + std::to_string(kStatusBarHeight) + ") div 2 (the status bar's " +
                  std::to_string(kStatusBarHeight) + " pixels count)."}},
            {{"--scale"},
             "RATIO",
             setScale,
             {"draw for a screen of device pixel ratio RATIO, " + scaleRangeText() + " (\".\" or \",\"",
              "before a fraction; 1.5 for a screen scaled to 150%): the PNG has the",
              "drawing area's device pixels, WxH times RATIO rounded, and is what",
              "the window shows at that ratio; an SVG or PDF page is RATIO times", "as large.",
              "Each side at the scale is at most " + std::to_string(kLargestAreaSide) + " pixels; default 1"}},
            {{"--decimal-separator"},
             "C",
             setDecimalSeparator,
             {"the one character between the integer and the fraction digits of",
              "the list's numbers; default: the locale's (LC_ALL, LC_NUMERIC, LANG)",
              "when it is one character, else \".\""}},
            {{"--format"},
             "F",
             setFormat,
             {"png, svg or pdf; default: by OUTPUT's extension (.png, .svg, .pdf",
              "in any letter case), PNG for any other"}},
            {{"--worksheet"},
             "",
             [](RenderCommand& command, std::string_view) { command.options.worksheet = true; },
             {"write the worksheet PDF of the list, two pages, or of each LIST", "in turn: a class set"}},
            {{"--title"},
             "TEXT",
             [](RenderCommand& command, std::string_view title) { command.options.title = std::string(title); },
             {"the title of both pages of the worksheet, of each list's in a class",
              "set; default: \"Рисунок по координатам\" on the task, which keeps",
              "the picture a mystery, and the list's file name without extension",
              "on the answer; empty for pages without a title"},
             true},
            {{"--directions"},
             "TEXT",
             [](RenderCommand& command, std::string_view text) { command.options.directions = std::string(text); },
             {"the line of directions under the task's title; default: \"Отметь",
              "точки по порядку и соедини их отрезками. СТОП — подними", "карандаш.\"; empty for none"},
             true},
            {{"--quadrant"},
             "1",
             setQuadrant,
             {"with --worksheet or --trace: move the list by whole units so that",
              "every point has x >= 0 and y >= 0, as near the origin as it goes,",
              "and draw the worksheet's plane of that quadrant alone"}},
            {{"--pages"},
             "P",
             setPages,
             {"task, answer or both: which pages of each list's worksheet the PDF", "holds; default both"}},
            {{"--no-name-line"},
             "",
             [](RenderCommand& command, std::string_view) { command.options.nameLine = false; },
             {"leave out the line for the pupil's name, class and date above the", "task"}},
            {{"--blank"},
             "",
             [](RenderCommand& command, std::string_view) { command.options.blank = true; },
             {"write a blank sheet instead: one A4 page of the squared plane with",
              "numbered axes and nothing else, for pupils who draw their own",
              "picture. A LIST before OUTPUT.pdf gives its range"}},
            {{"--range"},
             "MIN..MAX",
             setRange,
             {"the blank sheet's units on both axes, whole numbers; default: those",
              "that show LIST's figures, or -10..10 without a list"}},
            {{"--unit-mm"},
             "MM",
             setUnit,
             {"the worksheet's unit in millimetres, " + unitRangeText() + " (\".\" or \",\"",
              "before a fraction); default " + millimetresText(plain.unitMm) + ", one square of an exercise book. A",
              "list too large for the page at this unit is drawn smaller, and the", "page says so"}},
            {{"--trace"},
             "",
             [](RenderCommand& command, std::string_view) { command.options.trace = true; },
             {"trace the figure of the picture IMAGE (PNG, JPEG, BMP, GIF and the",
              "other formats Qt reads) into a coordinate list, written to",
              "OUTPUT.txt as Skribel writes koord.txt: each outline a closed",
              "polyline of grid nodes, each thin line an open one along its",
              "middle, an empty line between two, holes outlines of their own.",
              "The figure's centre goes to the origin, its bottom-left corner to a",
              "whole node; empty margins do not count. Shapes smaller or narrower",
              "than a square of the nodes are left out"}},
            {{"--points"},
             "N",
             setTracePoints,
             {"the most points of the traced list, its outlines' closing points",
              "among them, " + rangeText(GridFit::kFewestPoints, GridFit::kMostPoints) + "; default " +
                  std::to_string(plain.traceFit.points) + ". Each outline keeps",
              "the fewest corners that keep its shape; when N cannot hold every", "shape, the smallest go first"}},
            {{"--width"},
             "UNITS",
             setTraceWidth,
             {"the traced figure's width in units, " + rangeText(GridFit::kNarrowest, GridFit::kWidest) + ";",
              "default " + std::to_string(plain.traceFit.width) + ". Its height follows from its aspect and",
              "may be " + std::to_string(GridFit::kTallest) + " units at most"}},
            {{"--step"},
             "S",
             setTraceStep,
             {"1 or 0.5 (also 0,5): the traced corners go to whole nodes or to",
              "halves; default 1"}},
            {{"--lines"},
             "L",
             setTraceLines,
             {"auto, outline or centre: how parts are traced. auto (the default)",
              "draws a part about a square across or thinner, such as a pen line,",
              "by its centre line and a thicker one by its outline; outline and",
              "centre draw every part so"}},
            {{"--figure"},
             "KIND",
             setFigure,
             {"auto, dark or light: where the ground is. auto (the default) takes",
              "the grey that most of the picture's border has, whatever its",
              "lightness, and the figure is what differs from it; dark traces",
              "what is dark on white, light what is light on black"}},
            {{"--threshold"},
             "T",
             setThreshold,
             {"the grey at the figure's edge (0 black, 255 white): the pixels as",
              "far from the ground's grey as T or farther are traced, on white",
              "those of grey T or darker; default: the grey that parts the figure",
              "from the ground best (Otsu's method). Colours count by their grey;",
              "a transparent pixel counts as white"}},
            {{"--check"},
             "ANSWER",
             [](RenderCommand& command, std::string_view path) { command.options.checkAnswerPath = std::string(path); },
             {"check each LIST against the answer list ANSWER by the figures they",
              "draw (in any order, direction or spelling): one line a mistake,",
              "LIST:LINE: text, then LIST: верно N из M, лишних K. A picture after",
              "one LIST (.png, .svg, .pdf) gets the comparison drawn over the list:",
              "the answer's figures it lacks in blue, its own the answer lacks in",
              "orange. --settings gives the scale that the lists are drawn at"}},
            {{"--csv"},
             "",
             [](RenderCommand& command, std::string_view) { command.options.csv = true; },
             {"with --check: one row a list instead, for a spreadsheet:",
              "file,right,total,extra,mistakes,whole_picture (the words of a",
              "mistake made at every point alike; the counts are with it undone)"}},
            {{"-h", "--help"},
             "",
             [](RenderCommand& command, std::string_view) { command.help = true; },
             {"show this text and exit"}},
            {{"--version"},
             "",
             [](RenderCommand& command, std::string_view) { command.version = true; },
             {"show the name and the version and exit"}},
        };
    }();
    return table;
}

const Option* optionNamed(std::string_view name) {
    // Linear search for an exact name; the caller passes the name without its "=value" part.
    // Returns null for an unknown name.
    const auto found = std::ranges::find_if(options(), [&](const Option& option) { return option.isNamed(name); });
    return found == options().end() ? nullptr : &*found;
}

void setOption(RenderCommand& command, const Option& option, std::string_view name, std::string_view value) {
    // An empty value is refused unless the option gives it a meaning, so "--title=" clears the
    // title but "--size=" is an error.
    if (value.empty() && !option.takesEmptyValue) throw UsageError("option " + quoted(name) + " needs a value");
    option.set(command, value);
}

// The options' part of the help: each option's names and value, then its lines in a column.
std::string optionsHelp() {
    // Names and value are padded to column 25, but a longer names part still gets two blanks
    // before its first help line. For example, "  --decimal-separator C" is 23 characters and is
    // padded to 25. Every further line is indented to column 25.
    constexpr std::size_t kHelpColumn = 25;
    std::string text;
    for (const Option& option : options()) {
        std::string names = "  " + std::string(option.names[0]);
        if (!option.names[1].empty()) names += ", " + std::string(option.names[1]);
        if (option.takesValue()) names += " " + std::string(option.valueName);
        names.resize(std::max(kHelpColumn, names.size() + 2), ' ');
        text += names + option.help.front() + "\n";
        for (std::size_t i = 1; i < option.help.size(); ++i)
            text += std::string(kHelpColumn, ' ') + option.help[i] + "\n";
    }
    return text;
}

std::string usageText() {
    // The usage text is assembled at run time since it embeds optionsHelp and
    // ListLines::kLineLimit.
    return R"(Usage: skribel-render [--settings FILE] [--size WxH] [--decimal-separator C] LIST OUTPUT.png
       skribel-render [--format png|svg|pdf] [options] LIST OUTPUT.svg|OUTPUT.pdf
       skribel-render --worksheet [--title TEXT] [--directions TEXT] [--quadrant 1] [--unit-mm MM]
                      [--pages P] [--no-name-line] LIST... OUTPUT.pdf
       skribel-render --blank [--range MIN..MAX] [--unit-mm MM] [--no-name-line] [LIST] OUTPUT.pdf
       skribel-render --trace [--points N] [--width UNITS] [--step 1|0.5] [--lines L]
                      [--figure KIND] [--threshold T] [--quadrant 1] [--decimal-separator C] IMAGE OUTPUT.txt
       skribel-render --check ANSWER [--csv] [--settings FILE] LIST... | LIST OUTPUT

Draws the picture that Skribel's window draws for the coordinate list in the file LIST (the
silver grid, the black axes with their ticks and arrowheads, the list's figures in red) and
writes it to OUTPUT.png, 8-bit RGB, or as a vector picture to OUTPUT.svg or OUTPUT.pdf (one
SVG unit or PDF point per pixel). The output is replaced only once the whole file is ready,
so it is never left half-written. It needs no display. LIST "-" is the standard input,
OUTPUT "-" the standard output.

With --worksheet it writes a worksheet instead, an A4 PDF of two pages: the task (a title,
a squared plane in millimetres sized to the list's figures, the list as pupils read it:
(2; 3) for a point, (2; 3) r = 1 for a circle, СТОП where the pen lifts) and the answer
(the plane with the figure). A list with halves (2,5) has its axes numbered in halves
where those numbers fit. The task page has a line for the pupil's name, class and date
above it, and below it a 10 cm control line with "печатать в масштабе 100%": print it at
100% (the PDF asks viewers not to scale it), so that a unit is its millimetres on paper.
Several LISTs make a class set: one PDF with each list's worksheet in turn, the pages
numbered. A list with a failing line writes no worksheet; --settings, --size and --scale do
not count for it.

With --trace it reads a picture instead and writes the coordinate list that draws its
figure, for a teacher who makes a "picture by coordinates" task from a drawing. OUTPUT "-"
is the standard output; --settings, --size and --format do not count for it.

Options:
)" + optionsHelp() +
           R"(  An option's value may also follow an equals sign (--size=1600x1200); "--" ends the options,
  so that the files after it may begin with "-".

The list file is read as Skribel reads koord.txt: UTF-16 (either byte order) or UTF-8 when
it begins with a byte-order mark, else windows-1251; CR LF, CR and LF all end a line. Each
line, with blanks and control characters dropped from both ends, is one of:
  (empty)   lifts the pen: the next point starts a new polyline
  x;y       a point: the first after the start or an empty line moves the pen there, each
            further one draws a red segment to it
  x;y;r     a red circle of radius r around x;y, filled white; the polyline goes on after
            it (a third ";" makes r no number)
  other     a line without ";" is ignored
The numbers are in grid units, x to the right and y upward: an optional sign, digits with
at most one decimal separator, an optional exponent (2E3, 5e-1), blanks around them
allowed. Only the first )" +
           std::to_string(ListLines::kLineLimit) + R"( characters of a line count.

Exit status:
  0  the picture was written
  1  a failure, reported on standard error in one line: "skribel-render: ", where it
     arose ("LIST:5: " for the list's fifth line, "FILE: " for the settings file), then the
     message as Skribel's failure box shows it. A number or grid setting that does not
     convert or is too large (the picture is written up to the failing line, as the window
     shows it), a settings file that is missing, cannot be read or whose FormVersion is no
     integer (drawn with the defaults), an output file that cannot be written (it is left
     as it was), or a list file that is missing or cannot be read (nothing written); with
     --trace a picture that is missing, cannot be read or has no figure on its ground, whose
     figure is too tall at the width, or whose shapes are all smaller than a square
     (nothing written)
  2  a bad command line (one line on standard error; nothing read or written)
With --check:
  0  every LIST agrees with ANSWER
  1  a LIST does not (its mistakes and its count on standard output)
  2  a file cannot be read, ANSWER fails or draws nothing, the picture cannot be written,
     or a bad command line (one line on standard error for each; the other LISTs are
     still checked)
)";
}

} // namespace

RenderCommand parseRenderCommandLine(std::span<const std::string_view> arguments) {
    RenderCommand command;
    std::vector<std::string_view> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // An operand is anything after "--", a lone "-" (a standard stream), or text not starting
        // with "-"; an empty argument is refused rather than taken as a file name.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            if (argument.empty()) throw UsageError("a file name is empty");
            operands.push_back(argument);
            continue;
        }
        // "--" itself is dropped and not counted as an operand.
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Only the part before the first "=" is the name: "--size=1600x1200" looks up "--size"
        // with value "1600x1200", and "--title=a=b" gives the title "a=b".
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const Option* option = optionNamed(name);
        if (!option) throw UsageError("unknown option " + quoted(name));
        // A flag refuses "=value", as in "--worksheet=1". Once --help or --version is met, the
        // remaining arguments are not looked at, bad ones included.
        if (!option->takesValue()) {
            if (equals != std::string_view::npos) throw UsageError("option " + quoted(name) + " takes no value");
            option->set(command, {});
            if (command.help || command.version) return command; // they answer as soon as they are met
        } else if (equals != std::string_view::npos) {
            setOption(command, *option, name, argument.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // Without "=", the next argument is the value even when it begins with "-": "--title
            // -x" sets the title "-x".
            setOption(command, *option, name, arguments[++i]);
        } else {
            throw UsageError("option " + quoted(name) + " needs a value");
        }
    }
    // The checks below run once every argument is read, so options and operands may come in any
    // order.
    RenderOptions& options = command.options;
    if (options.worksheet && options.blank) throw UsageError("options '--worksheet' and '--blank' exclude each other");
    if (options.trace && options.checkAnswerPath)
        throw UsageError("options '--trace' and '--check' exclude each other");
    if (options.trace && options.writesWorksheet()) {
        // The message names --blank when that was given, else --worksheet.
        throw UsageError(std::string("options '--trace' and ") + (options.blank ? "'--blank'" : "'--worksheet'") +
                         " exclude each other");
    }
    // Zero operands get this message here; one operand falls through to the general branch, which
    // asks for an output file.
    if (options.trace && operands.empty()) throw UsageError("expected a picture and an output file");
    if (options.csv && !options.checkAnswerPath) throw UsageError("option '--csv' needs '--check'");
    if (options.firstQuadrant && !options.worksheet && !options.trace)
        throw UsageError("option '--quadrant' needs '--worksheet' or '--trace'");
    // Every picture, a check's too, keeps within the largest side at its scale.
    if (deviceLength(options.width, options.scale) > kLargestAreaSide ||
        deviceLength(options.height, options.scale) > kLargestAreaSide) {
        // The message shows the device size: --size 1000x800 with --scale 2 is reported as
        // 2000x1600 pixels.
        throw UsageError("invalid scale: the picture at scale " + millimetresText(options.scale) + " would be " +
                         std::to_string(deviceLength(options.width, options.scale)) + "x" +
                         std::to_string(deviceLength(options.height, options.scale)) + " pixels, each side at most " +
                         std::to_string(kLargestAreaSide));
    }
    // In check mode the first operand is the list and the rest the class set. The one exception is
    // a picture's name as the second of exactly two operands, which becomes the output.
    if (options.checkAnswerPath) {
        if (options.writesWorksheet()) throw UsageError("option '--check' makes no worksheet");
        if (operands.empty()) throw UsageError("expected a list file to check");
        // A picture is no list: it may only follow the one list whose comparison it shows.
        const bool picture = operands.size() == 2 && pictureFormatOfName(operands[1]).has_value();
        // Every other operand with a picture's name is refused, so a picture after two or more
        // lists, or before a list, is an error.
        for (std::size_t i = 0; i < operands.size() - (picture ? 1 : 0); ++i) {
            if (pictureFormatOfName(operands[i]))
                throw UsageError(quoted(operands[i]) + " is a picture: it may only follow the one list checked");
        }
        // At least one operand is there, since an empty list of operands was refused above.
        options.listPath = operands[0];
        options.classSetPaths.assign(operands.begin() + 1, operands.end() - (picture ? 1 : 0));
        // Without a picture, outputPath stays empty, and checkClass then writes no picture.
        if (picture) options.outputPath = operands[1];
        return command;
    }
    // A blank sheet takes either the output alone or a list, for its range, followed by the
    // output.
    if (options.blank) {
        if (operands.empty()) throw UsageError("expected an output file");
        if (operands.size() > 2) throw UsageError("unexpected operand " + quoted(operands[2]));
        if (operands.size() == 2) options.listPath = operands[0];
        options.outputPath = operands.back();
    } else {
        // Every other mode needs a list and an output. More than two operands are allowed only for
        // a worksheet, whose middle operands form the class set; with exactly two, classSetPaths
        // stays empty.
        if (operands.empty()) throw UsageError("expected a list file and an output file");
        if (operands.size() == 1) throw UsageError("expected an output file after " + quoted(operands[0]));
        if (operands.size() > 2 && !options.worksheet) throw UsageError("unexpected operand " + quoted(operands[2]));
        options.listPath = operands[0];
        options.classSetPaths.assign(operands.begin() + 1, operands.end() - 1);
        options.outputPath = operands.back();
    }
    // A worksheet is written as PDF whatever the output is named, so only an explicit non-PDF
    // --format is refused.
    if (options.writesWorksheet() && options.format.value_or(PictureFormat::Pdf) != PictureFormat::Pdf) {
        throw UsageError("a worksheet is a PDF: option '--format' must be pdf");
    }
    return command;
}

PictureFormat outputFormat(const RenderOptions& options) {
    // Worksheet mode comes before --format, which comes before the output's name; a name without a
    // known picture extension gives PNG.
    if (options.writesWorksheet()) return PictureFormat::Pdf;
    if (options.format) return *options.format;
    return pictureFormatOfName(options.outputPath).value_or(PictureFormat::Png);
}

// The text is built once, during static initialisation, and held in a function-local static, so
// the view stays valid for the whole run.
const std::string_view kRenderUsage = [] {
    static const std::string text = usageText();
    return std::string_view(text);
}();

} // namespace skribel
