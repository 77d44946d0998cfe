#pragma once
// The window program's command line: it answers --version and --help without a display, and
// leaves every other argument to Qt (-display, -platform, ...), as before.

#include <optional>
#include <span>
#include <string_view>

namespace skribel {

// The exit code when the arguments after the program's name ask for the version (--version) or the
// usage (--help, -h), whose answer is then printed on standard output; none when the window is to
// start. Arguments after "--" are not read.
std::optional<int> answerCommandLine(std::span<const std::string_view> arguments);

// The text of --help: the usage, the two files and where they are read and written, the exit codes.
extern const std::string_view kWindowUsage;

} // namespace skribel
