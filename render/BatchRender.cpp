#include "render/BatchRender.h"

#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "plot/PixelBuffer.h"
#include "render/StoredGridSettings.h"
#include "store/CoordinateListFile.h"
#include "store/MemoBytes.h"
#include "store/PngFile.h"
#include "text/Failure.h"

#include <cstddef>
#include <optional>

namespace skribel {

namespace {

std::string pictureOf(const GridSettings& grid, const CoordinateList& list, const RenderOptions& options,
                      std::vector<std::u16string>& failures) {
    PixelBuffer picture(options.width, options.height);
    try {
        drawPicture(planeSettingsFor(grid, options.width, options.height), list, picture.canvas);
    } catch (const Failure& failure) {
        failures.push_back(failure.message());
    }
    return encodePng(picture.pixels.data(), picture.width, picture.height, picture.width);
}

void writePicture(const std::string& path, const std::string& png, const FileSystem& disk) {
    try {
        disk.replaceAtomically(path, png);
    } catch (const FileError& error) {
        const bool writing = error.step() == FileError::Step::Write;
        throw Failure(fileFailureText(writing ? u"Cannot write file" : u"Cannot create file", path, error.reason()));
    }
}

} // namespace

RenderOutcome renderCoordinateList(const RenderOptions& options, char16_t decimalSeparator, const FileSystem& disk) {
    DecimalSeparator = decimalSeparator;
    RenderOutcome outcome;
    try {
        // Decoded and parsed as the window's start decodes and parses its list.
        CoordinateListFile listFile(disk);
        const CoordinateList list = parseMemoBytes(
            listFile.loadMemoBytesFrom(absolutePath(options.listPath), CoordinateListFile::WhenMissing::Fails));
        GridSettings grid;
        if (options.settingsPath) {
            RestoredGridSettings restored = restoreGridSettings(absolutePath(*options.settingsPath), disk);
            if (restored.failure) outcome.failures.push_back(std::move(*restored.failure));
            grid = std::move(restored.settings);
        }
        const std::string png = pictureOf(grid, list, options, outcome.failures);
        writePicture(absolutePath(options.outputPath), png, disk);
        outcome.pictureWritten = true;
    } catch (const Failure& failure) {
        outcome.failures.push_back(failure.message());
    }
    return outcome;
}

} // namespace skribel
