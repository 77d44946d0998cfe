/*
 * Finds operands to refuse before any reading or writing. inputsOf gathers every path the command
 * reads. operandClash checks that "-" is read at most once and that a traced list is not given a
 * picture's name. It also checks that an existing output is not the same file as any input, by
 * device and inode.
 */
#include "render/OperandClash.h"

#include "render/BatchRender.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace skribel {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool hasPictureExtension(std::string_view path) {
    static constexpr std::array<std::string_view, 5> kExtensions = {".png", ".jpg", ".jpeg", ".gif", ".bmp"};
    // The extension is compared in lower case, so "A.PNG" matches ".png".
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(kExtensions.begin(), kExtensions.end(),
                       [&](std::string_view extension) { return lower.ends_with(extension); });
}

std::vector<std::string> inputsOf(const RenderOptions& options) {
    std::vector<std::string> inputs;
    if (!options.listPath.empty()) inputs.push_back(options.listPath);
    inputs.insert(inputs.end(), options.classSetPaths.begin(), options.classSetPaths.end());
    if (options.settingsPath) inputs.push_back(*options.settingsPath);
    if (options.checkAnswerPath) inputs.push_back(*options.checkAnswerPath);
    return inputs;
}

} // namespace

std::optional<std::string> operandClash(const RenderOptions& options, const FileSystem& disk) {
    const std::vector<std::string> inputs = inputsOf(options);
    // Two "-" inputs are refused first, whatever the output is.
    if (std::count(inputs.begin(), inputs.end(), kStandardStream) > 1) {
        return "the standard input '-' can be read only once";
    }
    const std::string& output = options.outputPath;
    // With no output, or the standard output, no input file can be overwritten, so the remaining
    // checks are skipped.
    if (output.empty() || output == kStandardStream) return std::nullopt;
    if (options.trace && hasPictureExtension(output)) {
        return "the traced list " + quoted(output) + " is named like a picture: give it a list's name, such as list.txt";
    }
    const FileStatus written = disk.status(output);
    // An output that does not exist yet cannot be any input.
    if (!written.exists) return std::nullopt;
    for (const std::string& input : inputs) {
        if (input == kStandardStream) continue;
        const FileStatus read = disk.status(input);
        // Inputs that do not exist are passed over; "-" was skipped above since it names no file
        // to compare.
        if (read.exists && read.device == written.device && read.inode == written.inode) {
            return "the output " + quoted(output) + " is the input " + quoted(input) + ": it would be replaced";
        }
    }
    return std::nullopt;
}

} // namespace skribel
