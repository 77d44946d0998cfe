#pragma once
// The window program's command line, as Linux programs have it: --version and --help answered
// without a display, one list file to open for the run, Qt's own options left to Qt (-platform,
// -display, -style, ...), and anything else refused with the usage line.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skribel {

// What the arguments after the program's name ask for.
struct CommandLineRequest {
    // Set when the program ends at once with this code: 0 once --version or --help (-h) is answered
    // on standard output (1 when that could not be written), 2 once an unknown option or a second
    // list is refused on standard error with the usage line.
    std::optional<int> exitCode;
    // The list file to open into the list box for this run, as it was named.
    std::optional<std::string> list;
};

// Reads arguments; what follows "--" is a list's name, whatever it begins with.
CommandLineRequest readCommandLine(std::span<const std::string_view> arguments);

// The first line of --help, and of the refusal of an unknown option.
extern const std::string_view kUsageLine;
// The text of --help: the usage, the two files and where they are read and written, the exit codes.
extern const std::string_view kWindowUsage;

} // namespace skribel
