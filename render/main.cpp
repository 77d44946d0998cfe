// skribel-render: draws the window's picture for a coordinate list into a PNG file, without a display.

#include "render/BatchRender.h"
#include "render/LocaleSeparator.h"
#include "render/RenderOptions.h"
#include "text/Failure.h"
#include "text/Utf8.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One line on standard error; fwrite, because a message may hold a NUL from the list.
void printLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace skribel;
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    RenderCommand command;
    try {
        command = parseRenderCommandLine(arguments);
    } catch (const UsageError& error) {
        printLine("skribel-render: " + error.message() + " (see skribel-render --help)");
        return kRenderBadUsage;
    }
    if (command.help) {
        std::fwrite(kRenderUsage.data(), 1, kRenderUsage.size(), stdout);
        return std::fflush(stdout) == 0 ? kRenderSucceeded : kRenderFailed;
    }
    try {
        // Read even when the option names a separator: it also sets the locale of the system's messages.
        const char16_t localeSeparator = localeDecimalSeparator();
        const char16_t separator = command.options.decimalSeparator.value_or(localeSeparator);
        const RenderOutcome outcome = renderCoordinateList(command.options, separator);
        for (const std::u16string& message : outcome.failures) printLine(encodeUtf8(withFullStop(message)));
        return outcome.exitCode();
    } catch (const std::bad_alloc&) {
        printLine(encodeUtf8(withFullStop(u"Out of memory")));
        return kRenderFailed;
    }
}
