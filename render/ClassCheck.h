#pragma once
// skribel-render --check: each list of a class against the answer, by the figures they draw.

#include "render/RenderOptions.h"
#include "store/FileSystem.h"

#include <string>
#include <vector>

namespace skribel {

struct ClassCheckReport {
    // Standard output: for each list its mistakes, "LIST:LINE: text", and "LIST: верно N из M, лишних K"
    // (counted with a whole-picture mistake undone); with options.csv a header and one row a list
    // instead, the whole-picture mistake's words in its last field.
    std::string output;
    // The lines for standard error, without their line breaks: a file that cannot be read, an answer
    // that cannot be checked against, a picture that cannot be written.
    std::vector<std::string> errors;
    bool allAgree = true;

    int exitCode() const { return !errors.empty() ? kRenderBadUsage : allAgree ? kRenderSucceeded : kRenderFailed; }
};

// Sets DecimalSeparator to decimalSeparator, reads the answer and each list as the window reads
// koord.txt, compares them at the scale of the grid settings (options.settingsPath, else the
// defaults) and, when options.outputPath is given, writes the picture of the one list with the
// comparison over it. A list that cannot be read is reported and the others are still checked; an
// answer that cannot be read or checked against stops everything. PDF needs a QGuiApplication.
ClassCheckReport checkClass(const RenderOptions& options, char16_t decimalSeparator,
                            const FileSystem& disk = FileSystem::real());

} // namespace skribel
