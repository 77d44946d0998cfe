// skribel-render: draws the window's picture for a coordinate list into a PNG, SVG or PDF file, or a
// worksheet of it, or traces a picture into a list, without a display.

#include "paper/OffscreenGui.h"
#include "plot/LargePages.h"
#include "render/BatchRender.h"
#include "render/ClassCheck.h"
#include "render/LocaleSeparator.h"
#include "render/OperandClash.h"
#include "render/RenderOptions.h"
#include "render/TerminalText.h"
#include "render/TraceList.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One line on standard error, whatever names and list text it quotes.
void printLine(std::string_view text) {
    const std::string line = skribel::escapedControls(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace skribel;
    takeLargeBlocksFromLargePages();
    keepQtNotesOffStandardError();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    RenderCommand command;
    try {
        command = parseRenderCommandLine(arguments);
    } catch (const UsageError& error) {
        printLine("skribel-render: " + error.message() + " (see skribel-render --help)");
        return kRenderBadUsage;
    }
    if (command.help || command.version) {
        const std::string_view text = command.help ? kRenderUsage : "skribel-render " SKRIBEL_VERSION "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? kRenderSucceeded : kRenderFailed;
    }
    if (const std::optional<std::string> clash = operandClash(command.options, FileSystem::real())) {
        printLine("skribel-render: " + *clash + " (see skribel-render --help)");
        return kRenderBadUsage;
    }
    try {
        // Read even when the option names a separator: it also sets the locale of the system's messages.
        const char16_t localeSeparator = localeDecimalSeparator();
        const char16_t separator = command.options.decimalSeparator.value_or(localeSeparator);
        // Qt paints a PDF page's text only with a GUI application; the offscreen one needs no display.
        std::optional<OffscreenGui> gui;
        if (!command.options.trace && outputFormat(command.options) == PictureFormat::Pdf) gui.emplace();
        if (command.options.checkAnswerPath) {
            const ClassCheckReport check = checkClass(command.options, separator);
            std::fwrite(check.output.data(), 1, check.output.size(), stdout);
            for (const std::string& error : check.errors) printLine(error);
            return std::fflush(stdout) == 0 ? check.exitCode() : kRenderBadUsage;
        }
        const RenderOutcome outcome = command.options.trace ? traceIntoList(command.options, separator)
                                                            : renderCoordinateList(command.options, separator);
        for (const RenderFailure& failure : outcome.failures) printLine(failureReport(failure, command.options));
        return outcome.exitCode();
    } catch (const std::bad_alloc&) {
        printLine(failureReport({RenderFailure::Origin::Named, u"Out of memory"}, command.options));
        return kRenderFailed;
    }
}
