#include "render/BatchRender.h"

#include "paper/PdfPicture.h"
#include "paper/WorksheetPdf.h"
#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "plot/PixelBuffer.h"
#include "plot/SvgPicture.h"
#include "render/StoredGridSettings.h"
#include "store/CoordinateListFile.h"
#include "store/PngFile.h"
#include "text/Failure.h"
#include "text/Utf8.h"

#include <cstddef>
#include <optional>

namespace skribel {

namespace {

std::string pictureOf(const GridSettings& grid, const CoordinateList& list, const RenderOptions& options,
                      std::vector<std::u16string>& failures) {
    const PlaneSettings settings = planeSettingsFor(grid, options.width, options.height);
    const auto draw = [&](Canvas& canvas) {
        try {
            drawPicture(settings, list, canvas);
        } catch (const Failure& failure) {
            failures.push_back(failure.message());
        }
    };
    switch (outputFormat(options)) {
    case PictureFormat::Svg: return svgDocumentOf(options.width, options.height, draw);
    case PictureFormat::Pdf: return pdfDocumentOf(options.width, options.height, draw).toStdString();
    case PictureFormat::Png: break;
    }
    PixelBuffer picture(options.width, options.height);
    draw(picture.canvas);
    return encodePng(picture.pixels.data(), picture.width, picture.height, picture.width);
}

// The worksheet's title when none is given: the list file's name without its folder and extension.
std::u16string listName(const std::string& listPath) {
    const std::size_t slash = listPath.rfind('/');
    std::string name = listPath.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return decodeUtf8Lenient(name);
}

void writePicture(const std::string& path, const std::string& bytes, const FileSystem& disk) {
    try {
        disk.replaceAtomically(path, bytes);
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
        CoordinateListFile listFile(disk);
        const CoordinateList list(listFile.loadFrom(absolutePath(options.listPath), CoordinateListFile::WhenMissing::Fails));
        if (options.worksheet) {
            const std::u16string title = options.title ? decodeUtf8Lenient(*options.title) : listName(options.listPath);
            const QByteArray pdf = worksheetPdf(list, {title, options.unitMm, decimalSeparator});
            writePicture(absolutePath(options.outputPath), pdf.toStdString(), disk);
            outcome.pictureWritten = true;
            return outcome;
        }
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
