#include "render/BatchRender.h"

#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "plot/RasterCanvas.h"
#include "render/StoredGridSettings.h"
#include "store/CoordinateListFile.h"
#include "store/PngFile.h"
#include "text/Failure.h"
#include "text/Utf8.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <optional>

namespace skribel {

namespace {

using Origin = RenderFailure::Origin;

// A file named on the command line must be there: unlike the window, which starts with an empty list
// and the layout's settings when its files are missing, a missing file here is a typing error.
void requireFile(const std::string& path, const FileSystem& disk) {
    const FileStatus found = disk.status(path);
    if (!found.exists || found.directory) {
        throw Failure(fileFailureText(u"Cannot open file", path, osErrorText(found.exists ? EISDIR : ENOENT)));
    }
}

std::string standardInput() {
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, n);
    if (std::ferror(stdin)) throw Failure(u"Cannot read the standard input. " + osErrorText(errno));
    return bytes;
}

// The list's text, read as the window loads koord.txt.
std::u16string readList(const std::string& path, const FileSystem& disk) {
    if (path == kStandardStream) {
        std::u16string text = decodeCoordinateList(standardInput());
        if (text.size() > kMemoCapacity) throw Failure(u"Text exceeds memo capacity");
        return text;
    }
    const std::string absolute = absolutePath(path);
    requireFile(absolute, disk);
    CoordinateListFile listFile(disk);
    return listFile.loadFrom(absolute);
}

// The settings as the window restores them; every failure of it is the settings file's.
GridSettings readSettings(const std::string& path, const FileSystem& disk, std::vector<RenderFailure>& failures) {
    const std::string absolute = absolutePath(path);
    try {
        requireFile(absolute, disk);
    } catch (const Failure& failure) {
        failures.push_back({Origin::Settings, failure.message()});
        return {};
    }
    RestoredGridSettings restored = restoreGridSettings(absolute, disk);
    if (restored.failure) failures.push_back({Origin::Settings, std::move(*restored.failure)});
    return std::move(restored.settings);
}

std::string pictureOf(const GridSettings& grid, const CoordinateList& list, const RenderOptions& options,
                      std::vector<RenderFailure>& failures) {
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
    DrawingProgress progress;
    try {
        drawPicture(settings, list, canvas, &progress);
    } catch (const Failure& failure) {
        if (progress.planeDrawn) {
            failures.push_back({Origin::ListLine, failure.message(), list.lineOf(progress.figuresDrawn)});
        } else {
            failures.push_back({Origin::Settings, failure.message()});
        }
    }
    return encodePng(pixels.data(), options.width, options.height, options.width);
}

void writeStandardOutput(std::string_view png) {
    if (std::fwrite(png.data(), 1, png.size(), stdout) != png.size() || std::fflush(stdout) != 0) {
        throw Failure(u"Cannot write the standard output. " + osErrorText(errno));
    }
}

void writePicture(const std::string& path, const std::string& png, const FileSystem& disk) {
    if (path == kStandardStream) return writeStandardOutput(png);
    const std::string absolute = absolutePath(path);
    try {
        disk.replaceAtomically(absolute, png);
    } catch (const FileError& error) {
        const bool writing = error.step() == FileError::Step::Write;
        throw Failure(fileFailureText(writing ? u"Cannot write file" : u"Cannot create file", absolute, error.reason()));
    }
}

} // namespace

std::string failureReport(const RenderFailure& failure, const RenderOptions& options) {
    std::string line = "skribel-render: ";
    switch (failure.origin) {
    case Origin::ListLine:
        line += options.listPath == kStandardStream ? std::string("(standard input)") : options.listPath;
        line += ":" + std::to_string(failure.line) + ": ";
        break;
    case Origin::Settings:
        // The defaults never fail, so a failing setting always comes from a file.
        if (options.settingsPath) line += *options.settingsPath + ": ";
        break;
    case Origin::Named:
        break;
    }
    return line + encodeUtf8(withFullStop(failure.message));
}

RenderOutcome renderCoordinateList(const RenderOptions& options, char16_t decimalSeparator, const FileSystem& disk) {
    DecimalSeparator = decimalSeparator;
    RenderOutcome outcome;
    try {
        const CoordinateList list(readList(options.listPath, disk));
        const GridSettings grid = options.settingsPath ? readSettings(*options.settingsPath, disk, outcome.failures)
                                                       : GridSettings{};
        const std::string png = pictureOf(grid, list, options, outcome.failures);
        writePicture(options.outputPath, png, disk);
        outcome.pictureWritten = true;
    } catch (const Failure& failure) {
        outcome.failures.push_back({Origin::Named, failure.message()});
    }
    return outcome;
}

} // namespace skribel
