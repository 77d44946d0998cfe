/*
 * Answers --version and --help before any display is needed by scanning the arguments in order and
 * printing to standard output. Whichever of the two comes first, before any "--", decides the
 * answer; for example, "-h --version" prints the usage.
 */
#include "app/program/CommandLine.h"

#include <cstdio>

namespace skribel {

namespace {

int print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The exit code is 1 when the buffered text cannot be flushed, so a text that was not written
    // is not reported as success.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

std::optional<int> answerCommandLine(std::span<const std::string_view> arguments) {
    for (const std::string_view argument : arguments) {
        // Anything after "--" is left unread, so "-- --help" starts the window.
        if (argument == "--") break;
        if (argument == "--version") return print("skribel " SKRIBEL_VERSION "\n");
        if (argument == "--help" || argument == "-h") return print(kWindowUsage);
    }
    return std::nullopt;
}

// A raw string, so its line breaks and quotes are printed as written.
const std::string_view kWindowUsage = R"(Usage: skribel [--version | --help]

Skribel draws figures from typed coordinates on squared paper, in a window of its own: type
one point (x;y) or circle (x;y;r) a line into the list on the right, an empty line lifts the
pen. It needs a graphical display; without one, start it as 'xvfb-run skribel'.

Files:
  koord.txt     the coordinate list. Read at start from the program folder, written at the
                end of the run to the current folder.
  settings.ini  the three grid fields and the auto-centring box, section [Form1]. Read at
                start from the program folder and written back there at the end of the run.
  The program folder is the folder of the executable, or the folder that SKRIBEL_FOLDER
  names. The launcher (bin/skribel, which the menu entry runs) starts the program in its
  program folder, so that the list comes back at the next start; where that folder cannot
  be written (a system-wide install), it gives each user one of their own,
  $XDG_DATA_HOME/skribel (by default ~/.local/share/skribel).

Options:
  --version   print the name and the version, and exit
  -h, --help  print this text, and exit

Exit status:
  0  the window was closed (failures while it ran are shown in its message boxes)
  1  no graphical display could be reached, or this text could not be written
)";

} // namespace skribel
