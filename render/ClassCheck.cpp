/*
 * Checks a class's lists against an answer list. checkClass reads the grid settings for their
 * scale and reads the answer once. Then, for each list in turn, it reads the bytes, parses them,
 * compares the result with the answer and appends text lines or a CSV row to the report. A
 * settings scale that does not parse, an answer that cannot be read, or a comparison that fails
 * ends the run. A list that cannot be read only skips that list. With an output path, each list's
 * comparison picture is also written.
 */
#include "render/ClassCheck.h"

#include "check/ListComparison.h"
#include "check/MistakeWording.h"
#include "plot/ListBytes.h"
#include "plot/ListBytesParse.h"
#include "plot/ListLines.h"
#include "plot/NumberText.h"
#include "render/RenderSteps.h"
#include "render/TerminalText.h"
#include "text/Utf8.h"

#include <optional>

namespace skribel {

namespace {

// How a file is named in a line of the report.
std::string shownName(const std::string& path) {
    // A "-" is shown as "(standard input)" in text reports and in the answer's error place; CSV
    // rows keep the path as given.
    return path == kStandardStream ? std::string("(standard input)") : path;
}

// With an empty place the whole "place: " part is left out, so {} gives "skribel-render: "
// followed at once by the message with its full stop.
std::string errorLine(const std::string& place, std::u16string_view message) {
    return "skribel-render: " + (place.empty() ? std::string() : place + ": ") + encodeUtf8(withFullStop(message));
}

// In CSV mode one row follows the header written in checkClass, with the path and the
// whole-picture words passed through csvField. Otherwise there is one line per mistake, numbered
// from 1 because mistake.line counts from 0, then the summary line.
void report(const std::string& path, const ListComparison& comparison, bool csv, std::string& output) {
    if (csv) {
        output += csvField(path) + "," + std::to_string(comparison.right) + "," + std::to_string(comparison.total) +
                  "," + std::to_string(comparison.extra) + "," + std::to_string(comparison.mistakes.size()) + "," +
                  csvField(encodeUtf8(comparison.wholePicture)) + "\n";
        return;
    }
    // The name is escaped once and reused for every mistake line and the summary of this list.
    const std::string name = escapedControls(shownName(path));
    for (const Mistake& mistake : comparison.mistakes)
        output += name + ":" + std::to_string(mistake.line + 1) + ": " + escapedControls(encodeUtf8(mistake.text)) + "\n";
    output += name + ": " + encodeUtf8(summaryText(comparison.right, comparison.total, comparison.extra)) + "\n";
}

// The picture of the one list with its comparison over it; a failure to write it is reported.
void writeComparisonPicture(const GridSettings& grid, const CoordinateList& list, const ListComparison& comparison,
                            const RenderOptions& options, const FileSystem& disk, ClassCheckReport& result) {
    std::vector<RenderFailure> failures; // the list's own failing line is one of its mistakes already
    // The callback returns the same comparison whatever number it is given, since only this one
    // list is drawn.
    const std::string picture =
        pictureOf(grid, list, options, failures, [&](std::int32_t) -> const ListComparison& { return comparison; });
    // A write failure is recorded without a place, and checkClass goes on with the next list.
    try {
        writePicture(options.outputPath, picture, disk);
    } catch (const Failure& failure) {
        result.errors.push_back(errorLine({}, failure.message()));
    }
}

} // namespace

ClassCheckReport checkClass(const RenderOptions& options, char16_t decimalSeparator, const FileSystem& disk) {
    // The separator is set first, before the answer or any list is parsed.
    DecimalSeparator = decimalSeparator;
    ClassCheckReport result;
    // Precondition: options.checkAnswerPath holds a value.
    const std::string& answerPath = *options.checkAnswerPath;
    std::vector<RenderFailure> settingsFailures;
    // Without --settings the default grid is used; settings failures are reported but do not stop
    // the check, and the grid as read is still used.
    const GridSettings grid =
        options.settingsPath ? readSettings(*options.settingsPath, disk, settingsFailures) : GridSettings{};
    for (const RenderFailure& failure : settingsFailures)
        result.errors.push_back(errorLine(*options.settingsPath, failure.message));
    std::optional<CoordinateList> answer;
    std::int32_t scale = 0;
    // The comparison needs the scale as an integer; if grid.scale does not parse, nothing else is
    // read, and the error carries the settings file's name, or no place without one.
    try {
        scale = ParseIntegerText(grid.scale);
    } catch (const Failure& failure) {
        result.errors.push_back(errorLine(options.settingsPath.value_or(""), failure.message()));
        return result;
    }
    try {
        // The answer is read once and shared by every list; a failure here ends the check with no
        // list reported.
        answer.emplace(readList(answerPath, disk));
    } catch (const Failure& failure) {
        result.errors.push_back(errorLine({}, failure.message()));
        return result;
    }
    if (options.csv) result.output += "file,right,total,extra,mistakes,whole_picture\n";
    // The first list, then the class set's further lists, in command-line order.
    std::vector<std::string> paths{options.listPath};
    paths.insert(paths.end(), options.classSetPaths.begin(), options.classSetPaths.end());
    for (const std::string& path : paths) {
        std::string bytes;
        try {
            // An unreadable list is reported and skipped; allAgree is untouched, but the error
            // line alone makes exitCode give kRenderBadUsage.
            bytes = readListBytes(path, disk);
        } catch (const Failure& failure) {
            result.errors.push_back(errorLine({}, failure.message()));
            continue;
        }
        // The same bytes are used twice: parsed into the list, and turned into line texts, with
        // ListLines::kLineLimit as the limit, for compareLists.
        const std::optional<CoordinateList> list(parseListBytes(bytes));
        std::optional<ListComparison> comparison;
        try {
            comparison.emplace(compareLists(*answer, *list, scale, listLineTextOf(bytes, ListLines::kLineLimit)));
        } catch (const Failure& failure) { // the answer's own, the same for every list
            // The error is placed at the answer file; returning keeps the earlier lists' output
            // but checks no later list.
            result.errors.push_back(errorLine(shownName(answerPath), failure.message()));
            return result;
        }
        // One disagreeing list keeps allAgree false for the rest of the run.
        result.allAgree = result.allAgree && comparison->agrees();
        report(path, *comparison, options.csv, result.output);
        // An empty outputPath means no picture is wanted.
        if (!options.outputPath.empty()) writeComparisonPicture(grid, *list, *comparison, options, disk, result);
    }
    return result;
}

} // namespace skribel
