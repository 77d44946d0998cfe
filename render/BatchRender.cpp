#include "render/BatchRender.h"

#include "check/ComparisonDrawing.h"
#include "render/RenderSteps.h"

#include "paper/PdfPicture.h"
#include "paper/WorksheetPdf.h"
#include "plot/ListBytes.h"
#include "plot/ListBytesParse.h"
#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "plot/PixelBuffer.h"
#include "plot/SvgPicture.h"
#include "store/StoredGridSettings.h"
#include "store/CoordinateListFile.h"
#include "store/PngFile.h"
#include "text/Failure.h"
#include "text/Utf8.h"
#include "worksheet/WorksheetList.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <span>

namespace skribel {

namespace {

using Origin = RenderFailure::Origin;

// The standard input's bytes, read no further than a list the box can hold may reach: a stream has
// no size to weigh before, and may have no end.
std::string standardInput() {
    const std::uint64_t bound = listFileSizeBound(kMemoCapacity);
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        bytes.append(buffer, n);
        if (bytes.size() > bound) refuseBeyondCapacity();
    }
    if (std::ferror(stdin)) throw Failure(u"Cannot read the standard input. " + osErrorText(errno));
    return bytes;
}

} // namespace

std::string readListBytes(const std::string& path, const FileSystem& disk) {
    if (path == kStandardStream) return listBytesWithin(standardInput(), kMemoCapacity);
    CoordinateListFile listFile(disk);
    return listFile.loadListBytesFrom(absolutePath(path), CoordinateListFile::WhenMissing::Fails);
}

CoordinateList readList(const std::string& path, const FileSystem& disk) {
    return parseListBytes(readListBytes(path, disk));
}

// The settings as the window restores them; every failure of it is the settings file's. Unlike the
// window, which restores nothing without its settings.ini, a file named on the command line must be
// there: a typing error is no silent default.
GridSettings readSettings(const std::string& path, const FileSystem& disk, std::vector<RenderFailure>& failures) {
    const std::string absolute = absolutePath(path);
    const FileStatus found = disk.status(absolute);
    if (!found.exists || found.directory) {
        failures.push_back({Origin::Settings, fileFailureText(u"Cannot open file", absolute,
                                                              osErrorText(found.exists ? EISDIR : ENOENT))});
        return {};
    }
    RestoredGridSettings restored = restoreGridSettings(absolute, disk);
    if (restored.failure) failures.push_back({Origin::Settings, std::move(*restored.failure)});
    return std::move(restored.settings);
}

// A failure of a line of the list (of the class set's list at listPath, when given) is that line's;
// any other is `otherwise`.
RenderFailure renderFailureOf(const Failure& failure, Origin otherwise, std::string listPath) {
    if (const std::optional<std::size_t> line = failure.listLine())
        return {Origin::ListLine, failure.message(), static_cast<std::uint32_t>(*line + 1), std::move(listPath)};
    return {otherwise, failure.message()};
}

std::string pictureOf(const GridSettings& grid, const CoordinateList& list, const RenderOptions& options,
                      std::vector<RenderFailure>& failures, const ComparisonAt& comparison) {
    const PlaneSettings settings = planeSettingsForArea(grid, options.width, options.height);
    const auto draw = [&](Canvas& canvas) {
        try {
            drawCheckedPicture(settings, list, comparison, canvas);
        } catch (const Failure& failure) {
            // Before the list, what fails is one of the grid settings.
            failures.push_back(renderFailureOf(failure, Origin::Settings));
        }
    };
    switch (outputFormat(options)) {
    case PictureFormat::Svg: return svgDocumentOf(options.width, options.height, draw, options.scale);
    case PictureFormat::Pdf: return pdfDocumentOf(options.width, options.height, draw, options.scale).toStdString();
    case PictureFormat::Png: break;
    }
    PixelBuffer picture(static_cast<std::int32_t>(deviceLength(options.width, options.scale)),
                        static_cast<std::int32_t>(deviceLength(options.height, options.scale)), pixelValue(white),
                        options.scale);
    draw(picture.canvas);
    return encodePng(picture.pixels.data(), picture.width, picture.height, picture.width);
}

namespace {

// The worksheet's title when none is given: the list file's name without its folder and extension.
std::u16string listName(const std::string& listPath) {
    const std::size_t slash = listPath.rfind('/');
    std::string name = listPath.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return decodeUtf8Lenient(name);
}

// The request for the worksheet of the list at listPath (empty for a blank sheet's), and its lines.
WorksheetRequest worksheetRequest(const RenderOptions& options, const std::string& listPath,
                                  char16_t decimalSeparator) {
    const std::optional<std::u16string> asked =
        options.title ? std::optional(decodeUtf8Lenient(*options.title)) : std::nullopt;
    const WorksheetTitles titles =
        worksheetTitles(asked ? &*asked : nullptr, listPath.empty() ? u"" : listName(listPath));
    WorksheetRequest request{titles.task, options.unitMm, decimalSeparator, options.nameLine};
    request.answerTitle = titles.answer;
    request.directions =
        options.directions ? decodeUtf8Lenient(*options.directions) : std::u16string(kDefaultDirections);
    request.firstQuadrant = options.firstQuadrant;
    return request;
}

// The blank sheet: the plane of --range, else of the list's figures, else the default range. It has
// a title and directions only when asked for.
QByteArray blankSheetOf(const RenderOptions& options, char16_t decimalSeparator, const FileSystem& disk) {
    std::optional<CoordinateList> list;
    if (!options.listPath.empty()) list.emplace(readList(options.listPath, disk));
    const BlankRange range = options.range ? *options.range : list ? blankRangeOf(*list) : BlankRange{};
    WorksheetRequest request = worksheetRequest(options, options.listPath, decimalSeparator);
    if (!options.title) request.title = options.listPath.empty() ? std::u16string() : listName(options.listPath);
    if (!options.directions) request.directions.clear();
    const PrintedSheet sheet{measuredBlankLayout(range, request), nullptr};
    return worksheetPdf(std::span(&sheet, 1), WorksheetPages::Task, request.title);
}

// The worksheets of the list and the class set's further lists in one PDF; none when a list fails,
// which is then recorded with the list it belongs to.
std::optional<QByteArray> classSetOf(const RenderOptions& options, char16_t decimalSeparator, const FileSystem& disk,
                                     std::vector<RenderFailure>& failures) {
    std::vector<std::string> paths{options.listPath};
    paths.insert(paths.end(), options.classSetPaths.begin(), options.classSetPaths.end());
    std::deque<WorksheetList> lists; // a deque, so that the sheets' pointers stay valid
    std::vector<PrintedSheet> sheets;
    for (const std::string& path : paths) {
        try {
            const WorksheetList& list =
                lists.emplace_back(listTextOf(readListBytes(path, disk)), options.firstQuadrant, decimalSeparator);
            WorksheetRequest request = worksheetRequest(options, path, decimalSeparator);
            request.lineText = list.lineText();
            sheets.push_back({measuredWorksheetLayout(list.list(), request), &list.list()});
        } catch (const Failure& failure) {
            failures.push_back(renderFailureOf(failure, Origin::Named, path == options.listPath ? "" : path));
            return std::nullopt;
        }
    }
    return worksheetPdf(sheets, options.pages, sheets.front().layout.title);
}

void writeStandardOutput(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        throw Failure(u"Cannot write the standard output. " + osErrorText(errno));
    }
}

} // namespace

void writePicture(const std::string& path, const std::string& bytes, const FileSystem& disk) {
    if (path == kStandardStream) return writeStandardOutput(bytes);
    const std::string absolute = absolutePath(path);
    try {
        disk.replaceAtomically(absolute, bytes);
    } catch (const FileError& error) {
        const bool writing = error.step() == FileError::Step::Write;
        throw Failure(
            fileFailureText(writing ? u"Cannot write file" : u"Cannot create file", absolute, error.reason()));
    }
}

std::string failureReport(const RenderFailure& failure, const RenderOptions& options) {
    std::string line = "skribel-render: ";
    switch (failure.origin) {
    case Origin::ListLine: {
        const std::string& listPath = failure.listPath.empty() ? options.listPath : failure.listPath;
        line += listPath == kStandardStream ? std::string("(standard input)") : listPath;
        line += ":" + std::to_string(failure.line) + ": ";
        break;
    }
    case Origin::Settings:
        // The defaults never fail, so a failing setting always comes from a file.
        if (options.settingsPath) line += *options.settingsPath + ": ";
        break;
    case Origin::Named: break;
    }
    return line + encodeUtf8(withFullStop(failure.message));
}

RenderOutcome renderCoordinateList(const RenderOptions& options, char16_t decimalSeparator, const FileSystem& disk) {
    DecimalSeparator = decimalSeparator;
    RenderOutcome outcome;
    try {
        if (options.writesWorksheet()) {
            // A failing line writes no worksheet; it is named as a failing line of a picture is.
            const std::optional<QByteArray> pdf = options.blank
                                                      ? blankSheetOf(options, decimalSeparator, disk)
                                                      : classSetOf(options, decimalSeparator, disk, outcome.failures);
            if (!pdf) return outcome;
            writePicture(options.outputPath, pdf->toStdString(), disk);
            outcome.pictureWritten = true;
            return outcome;
        }
        const CoordinateList list(readList(options.listPath, disk));
        const GridSettings grid =
            options.settingsPath ? readSettings(*options.settingsPath, disk, outcome.failures) : GridSettings{};
        const std::string picture = pictureOf(grid, list, options, outcome.failures);
        writePicture(options.outputPath, picture, disk);
        outcome.pictureWritten = true;
    } catch (const Failure& failure) {
        outcome.failures.push_back(renderFailureOf(failure, Origin::Named));
    }
    return outcome;
}

} // namespace skribel
