/*
 * Turns a picture into a coordinate list. traceIntoList reads the picture at listPath, traces its
 * figure, checks the requested width, fits the figure to the grid and writes the list text to
 * outputPath, optionally moved to the first quadrant. Every problem on the way is thrown as a
 * Failure that names the file. The single catch turns it into one Named failure of the outcome.
 */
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

// Widens each byte to a char16_t; every caller passes digits or ASCII literals.
std::u16string asciiText(const std::string& text) { return {text.begin(), text.end()}; }

GreyImage readPicture(const std::string& absolute, const FileSystem& disk) {
    const FileRead read = readFile(disk, absolute, kLargestPictureFile);
    // A path that exists but was not found as a file is reported as a directory (EISDIR);
    // otherwise it is reported as missing (ENOENT).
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
    GreyPicture picture = greyPictureOf(*read.bytes);
    // The size check comes before the grey check, so an oversized picture reports its pixel count
    // rather than being called unreadable.
    if (picture.tooLarge) {
        throw Failure(fileFailureText(u"Cannot read picture", absolute,
                                      asciiText("It has " + std::to_string(picture.width) + " x " +
                                                std::to_string(picture.height) + " pixels, more than " +
                                                std::to_string(kMostPicturePixels))));
    }
    if (!picture.grey) {
        throw Failure(fileFailureText(u"Cannot read picture", absolute,
                                      u"It is no image that can be read: an unknown format, damaged, or a kind "
                                      u"that Qt reads whole and larger than its 128 MB for an image"));
    }
    return std::move(*picture.grey);
}

void writeList(const std::string& path, const std::u16string& text, const FileSystem& disk) {
    if (path != kStandardStream) {
        CoordinateListFile(disk).saveAs(path, text);
        return;
    }
    const std::string bytes = encodeCoordinateList(text);
    // The flush is checked too, so a write error still held in the buffer is reported; errno
    // describes whichever call failed.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw Failure(u"Cannot write the standard output. " + osErrorText(errno));
}

} // namespace

RenderOutcome traceIntoList(const RenderOptions& options, char16_t decimalSeparator, const FileSystem& disk) {
    RenderOutcome outcome;
    try {
        const std::string absolute = absolutePath(options.listPath);
        const PictureTrace trace =
            tracePicture(readPicture(absolute, disk), {options.figure, options.threshold}, options.traceFit);
        // The rule's ground grey and distance are named, so the pupil can see which contrast the
        // trace looked for.
        if (!trace.hasFigure) {
            throw Failure(fileFailureText(u"Nothing to trace in picture", absolute,
                                          u"No pixel differs from the ground's grey " +
                                              asciiText(std::to_string(trace.rule.ground)) + u" by " +
                                              asciiText(std::to_string(trace.rule.distance)) + u" or more"));
        }
        const std::int32_t widest = widestWidthFor(trace.box.width, trace.box.height);
        // This is checked before fitting: past the widest width the figure would be taller than
        // GridFit::kTallest units, and when even kNarrowest is too tall, no width is suggested.
        if (options.traceFit.width > widest) {
            const std::string most = std::to_string(GridFit::kTallest) + " units high";
            throw Failure(fileFailureText(
                u"Cannot trace picture", absolute,
                asciiText(widest < GridFit::kNarrowest
                              ? "Its figure is taller than " + most + " at any width"
                              : "At a width of " + std::to_string(options.traceFit.width) +
                                    " units its figure is taller than " + most + "; the widest is " +
                                    std::to_string(widest) + " units")));
        }
        const GridOutlines grid = fitTrace(trace, options.traceFit);
        // Fitting may drop every shape smaller than a grid square, leaving no outline to write.
        if (grid.empty()) {
            throw Failure(fileFailureText(u"Nothing to trace in picture", absolute,
                                          u"Every shape of the figure is smaller than a square of the grid at a width of " +
                                              asciiText(std::to_string(options.traceFit.width)) + u" units"));
        }
        const std::u16string list = listTextOf(grid, decimalSeparator);
        // The move to the first quadrant works on the finished list text, with the same decimal
        // separator that wrote it.
        writeList(options.outputPath, options.firstQuadrant ? movedToFirstQuadrant(list, decimalSeparator) : list,
                  disk);
        // This is reached only after writeList returns, so any failure leaves pictureWritten
        // false.
        outcome.pictureWritten = true;
    } catch (const Failure& failure) {
        outcome.failures.push_back({RenderFailure::Origin::Named, failure.message()});
    }
    return outcome;
}

} // namespace skribel
