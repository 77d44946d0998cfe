#pragma once
// The command line of skribel-render: what it asks for, the usage text, and the exit codes.

#include "paper/PictureFormat.h"
#include "plot/WindowLayout.h"
#include "trace/FigureGround.h"
#include "trace/GridOutlines.h"
#include "worksheet/WorksheetLayout.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <span>

#include <string>
#include <string_view>
#include <vector>

namespace skribel {

// The largest side of a drawing area the tool accepts: a 10000 x 10000 picture takes 400 MB.
inline constexpr std::int32_t kLargestAreaSide = 10000;

enum RenderExitCode : int {
    kRenderSucceeded = 0, // the picture was written
    kRenderFailed = 1,    // a failure was reported; the picture was written unless the list could not be read
    kRenderBadUsage = 2,  // the command line was refused; nothing was read or written
};

// The worksheet's unit in millimetres when --unit-mm does not say, and the range the option takes.
inline constexpr double kDefaultWorksheetUnitMm = 5;
inline constexpr double kSmallestWorksheetUnitMm = 1;
inline constexpr double kLargestWorksheetUnitMm = 50;

// The device pixel ratios that --scale takes: a screen scaled from 100% to 400%.
inline constexpr double kSmallestScale = 1;
inline constexpr double kLargestScale = 4;

struct RenderOptions {
    std::string listPath;
    std::string outputPath;
    std::optional<std::string> settingsPath;
    std::int32_t width = kDesignedAreaWidth;
    std::int32_t height = kDesignedAreaHeight;
    // The device pixel ratio: a PNG has the area's device pixels, an SVG or PDF page is scaled by it.
    double scale = 1;
    std::optional<char16_t> decimalSeparator; // none: the locale's
    std::optional<PictureFormat> format;      // none: by the output's extension
    bool worksheet = false;                   // the two-page worksheet PDF instead of the picture
    std::optional<std::string> title;         // the worksheet's two titles; none: the neutral one and the file's name
    std::optional<std::string> directions;    // the task's line of directions; none: the default one
    bool firstQuadrant = false;               // a worksheet's or a traced list's points moved to x >= 0 and y >= 0
    double unitMm = kDefaultWorksheetUnitMm;  // the worksheet's unit
    // A class set: the lists after listPath, each a worksheet of its own in the same PDF.
    std::vector<std::string> classSetPaths;
    WorksheetPages pages = WorksheetPages::Both; // of each list's worksheet
    bool nameLine = true;                        // the pupil's name line on each task page
    bool blank = false;              // a blank sheet: the plane alone; listPath (empty: none) only gives its range
    std::optional<BlankRange> range; // the blank sheet's units; none: the list's, else -10..10
    // A list traced from a picture instead: listPath names the picture, outputPath the list file.
    bool trace = false;
    GridFit traceFit;                       // the points, the width, the step and the lines of the traced list
    FigureChoice figure = FigureChoice::Auto; // where the ground is: the picture's border, white or black
    std::optional<std::uint8_t> threshold;  // the grey at the figure's edge; none: Otsu's
    // A check of each list (listPath, then classSetPaths) against this answer; outputPath, when not
    // empty, takes the comparison's picture of the one list.
    std::optional<std::string> checkAnswerPath;
    bool csv = false; // a check's one row a list instead of its mistakes

    bool writesWorksheet() const { return worksheet || blank; }
};

// The format of the output: --format when given, else by the output's extension (".png", ".svg",
// ".pdf" in any letter case), else PNG; a worksheet and a blank sheet are always PDF.
PictureFormat outputFormat(const RenderOptions& options);

struct RenderCommand {
    bool help = false;    // show kRenderUsage instead of drawing
    bool version = false; // show the name and the version instead of drawing
    RenderOptions options;
};

// A command line that the tool refuses; message() is one line without the program's name.
class UsageError : public std::exception {
public:
    explicit UsageError(std::string message) : message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The command for the arguments after the program's name, read from left to right: --help (or -h) or
// --version as soon as it is met, else the options (as "--name VALUE" or "--name=VALUE", the last of a name
// counting) and the operands: the list file and the output file; with --worksheet one or more list
// files and the output file; with --blank the output file, optionally after a list file; with --check
// one or more list files, or one and a picture (.png, .svg, .pdf) to draw the comparison into. "--"
// ends the options.
// Throws UsageError for anything else.
RenderCommand parseRenderCommandLine(std::span<const std::string_view> arguments);

// The text of --help: the usage, every option, the grammar of the list and the exit codes.
extern const std::string_view kRenderUsage;

} // namespace skribel
