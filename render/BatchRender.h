#pragma once
// One run of skribel-render: the list file and the grid settings in, the window's picture out as PNG.

#include "render/RenderOptions.h"
#include "store/FileSystem.h"

#include <string>
#include <vector>

namespace skribel {

struct RenderOutcome {
    // The messages of the failures, in the order they arose, as Failure carries them (before the
    // failure box's full stop).
    std::vector<std::u16string> failures;
    bool pictureWritten = false;

    int exitCode() const { return failures.empty() ? kRenderSucceeded : kRenderFailed; }
};

// Sets DecimalSeparator to decimalSeparator, reads the list (as the window loads koord.txt) and the
// settings (as the window restores them), draws the picture of a window whose drawing area is
// options.width x options.height with that whole area as the clip, and makes options.outputPath hold
// it in outputFormat(options) through replaceAtomically. A failure of the drawing, or of the settings,
// is recorded and the picture as far as it got is still written; a list file that is missing or
// cannot be read is recorded and nothing is drawn or written; a failure to write leaves the output as
// it was. With options.worksheet it writes the list's worksheet PDF instead (the settings and the
// size do not count), and a failing list writes nothing. PDF needs a QGuiApplication (OffscreenGui).
RenderOutcome renderCoordinateList(const RenderOptions& options, char16_t decimalSeparator,
                                   const FileSystem& disk = FileSystem::real());

} // namespace skribel
