#include "render/BatchRender.h"

#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "plot/RasterCanvas.h"
#include "render/StoredGridSettings.h"
#include "store/CoordinateListFile.h"
#include "store/MemoBytes.h"
#include "store/PngFile.h"
#include "text/Failure.h"

#include <cerrno>
#include <cstddef>
#include <optional>

namespace skribel {

namespace {

// The list, decoded and parsed as the window's start decodes and parses it. Unlike the window, which
// starts with an empty list when koord.txt is missing, a file named on the command line must be there.
CoordinateList readList(const std::string& path, const FileSystem& disk) {
    const FileStatus found = disk.status(path);
    if (!found.exists || found.directory) {
        throw Failure(fileFailureText(u"Cannot open file", path, osErrorText(found.exists ? EISDIR : ENOENT)));
    }
    CoordinateListFile listFile(disk);
    return parseMemoBytes(listFile.loadMemoBytesFrom(path));
}

std::string pictureOf(const GridSettings& grid, const CoordinateList& list, const RenderOptions& options,
                      std::vector<std::u16string>& failures) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(options.width) * static_cast<std::size_t>(options.height));
    RasterCanvas canvas(pixels.data(), options.width, options.height, options.width);
    canvas.setClipRect({0, 0, options.width, options.height});
    // The window whose drawing area this is: auto-centring reads its client size and Panel1's width.
    const PlaneSettings settings{grid.centreX,
                                 grid.centreY,
                                 grid.scale,
                                 grid.autoCentre,
                                 options.width + kPanel1Width,
                                 options.height + kStatusBarHeight,
                                 kPanel1Width};
    try {
        drawPicture(settings, list, canvas);
    } catch (const Failure& failure) {
        failures.push_back(failure.message());
    }
    return encodePng(pixels.data(), options.width, options.height, options.width);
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
        const CoordinateList list = readList(absolutePath(options.listPath), disk);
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
