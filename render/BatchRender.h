#pragma once
// One run of skribel-render: the list file and the grid settings in, the window's picture out as PNG.

#include "render/RenderOptions.h"
#include "store/FileSystem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skribel {

// A failure of a run and where it arose.
struct RenderFailure {
    enum class Origin : std::uint8_t {
        Named,    // the list or the output, named in the message itself ("Cannot open file ...")
        Settings, // the settings file or one of its values
        ListLine, // a line of the list, the line-th from 1
    };
    Origin origin;
    std::u16string message; // as Failure carries it, before the failure box's full stop
    std::uint32_t line = 0;
    std::string listPath = {}; // of a ListLine failure in a class set's later list; empty: the first list's
    friend bool operator==(const RenderFailure&, const RenderFailure&) = default;
};

// The name by which a failure line calls the file at path: "-" is the standard input or output.
inline constexpr std::string_view kStandardStream = "-";

// The line on standard error that reports failure, without its line break: "skribel-render: ", the
// place (the list's name and the line's number, "list.txt:5: ", or the settings file's name), then
// the message with the failure box's full stop, in UTF-8.
std::string failureReport(const RenderFailure& failure, const RenderOptions& options);

struct RenderOutcome {
    // The failures in the order they arose.
    std::vector<RenderFailure> failures;
    bool pictureWritten = false;

    int exitCode() const { return failures.empty() ? kRenderSucceeded : kRenderFailed; }
};

// Sets DecimalSeparator to decimalSeparator, reads the list (as the window loads koord.txt) and the
// settings (as the window restores them), draws the picture of a window whose drawing area is
// options.width x options.height with that whole area as the clip, and makes options.outputPath hold
// it in outputFormat(options) through replaceAtomically. A failure of the drawing, or of the settings
// (also a settings file that is missing), is recorded and the picture as far as it got is still
// written; a list file that is missing or cannot be read is recorded and nothing is drawn or written;
// a failure to write leaves the output as it was. A list path of "-" reads the standard input, an
// output path of "-" writes the picture to the standard output. With options.worksheet it writes the
// worksheet PDF of the list and of the class set's further lists instead, and with options.blank a
// blank sheet (the settings and the size count for neither); a failing list writes nothing. PDF
// needs a QGuiApplication (OffscreenGui).
RenderOutcome renderCoordinateList(const RenderOptions& options, char16_t decimalSeparator,
                                   const FileSystem& disk = FileSystem::real());

} // namespace skribel
