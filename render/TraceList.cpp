#include "render/TraceList.h"

#include "paper/GreyPicture.h"
#include "plot/FirstQuadrant.h"
#include "store/CoordinateListFile.h"
#include "store/FileError.h"
#include "store/FilePath.h"
#include "text/Failure.h"
#include "trace/TracedList.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace skribel {

namespace {

std::u16string asciiText(const std::string& text) { return {text.begin(), text.end()}; }

GreyImage readPicture(const std::string& absolute, const FileSystem& disk) {
    const FileRead read = readFile(disk, absolute, kLargestPictureFile);
    if (!read.found()) {
        throw Failure(
            fileFailureText(u"Cannot open file", absolute, osErrorText(read.status.exists ? EISDIR : ENOENT)));
    }
    if (read.failure) throw *read.failure;
    if (read.beyondBound) {
        throw Failure(
            fileFailureText(u"Cannot read picture", absolute,
                            u"It is larger than " + asciiText(std::to_string(kLargestPictureFile >> 20)) + u" MB"));
    }
    const std::optional<QImage> image = decodedImage(*read.bytes);
    if (!image)
        throw Failure(
            fileFailureText(u"Cannot read picture", absolute,
                            u"It is no image that Qt can read: an unknown format, damaged, or too many pixels"));
    return greyImageOf(*image);
}

void writeList(const std::string& path, const std::u16string& text, const FileSystem& disk) {
    if (path != kStandardStream) {
        CoordinateListFile(disk).saveAs(path, text);
        return;
    }
    const std::string bytes = encodeCoordinateList(text);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw Failure(u"Cannot write the standard output. " + osErrorText(errno));
}

} // namespace

RenderOutcome traceIntoList(const RenderOptions& options, char16_t decimalSeparator, const FileSystem& disk) {
    RenderOutcome outcome;
    try {
        const std::string absolute = absolutePath(options.listPath);
        const PictureTrace trace = tracePicture(readPicture(absolute, disk), options.threshold);
        if (!trace.hasDark) {
            throw Failure(
                fileFailureText(u"Nothing to trace in picture", absolute,
                                u"No pixel is as dark as grey " + asciiText(std::to_string(trace.threshold))));
        }
        const GridOutlines grid = fitTrace(trace, options.traceFit);
        if (grid.outlines.empty()) {
            throw Failure(fileFailureText(u"Nothing to trace in picture", absolute,
                                          u"Every dark shape is smaller than a square of the grid at a width of " +
                                              asciiText(std::to_string(options.traceFit.width)) + u" units"));
        }
        const std::u16string list = listTextOf(grid, decimalSeparator);
        writeList(options.outputPath, options.firstQuadrant ? movedToFirstQuadrant(list, decimalSeparator) : list,
                  disk);
        outcome.pictureWritten = true;
    } catch (const Failure& failure) {
        outcome.failures.push_back({RenderFailure::Origin::Named, failure.message()});
    }
    return outcome;
}

} // namespace skribel
