#include "app/program/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace skribel {

namespace {

// Qt's own options, which QApplication takes out of the arguments: those that take a value (as the
// next argument, or after "="), and those that stand alone. Qt takes them with one dash or two.
constexpr std::array<std::string_view, 13> kQtOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
constexpr std::array<std::string_view, 2> kQtFlags = {"reverse", "widgetcount"};

bool among(std::string_view name, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

int print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return std::fflush(stream) == 0 ? 0 : 1;
}

CommandLineRequest refused(const std::string& why) {
    print(stderr, "skribel: " + why + "\n" + std::string(kUsageLine) + "Try 'skribel --help' for more.\n");
    return {2, std::nullopt};
}

} // namespace

CommandLineRequest readCommandLine(std::span<const std::string_view> arguments) {
    CommandLineRequest request;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (options && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--version") return {print(stdout, "skribel " SKRIBEL_VERSION "\n"), std::nullopt};
            if (argument == "--help" || argument == "-h") return {print(stdout, kWindowUsage), std::nullopt};
            std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
            const std::size_t equals = name.find('=');
            const bool valueAttached = equals != std::string_view::npos;
            name = name.substr(0, equals);
            if (among(name, kQtOptionsWithValue)) {
                if (!valueAttached) ++i; // its value
                continue;
            }
            if (among(name, kQtFlags) && !valueAttached) continue;
            return refused("unknown option '" + std::string(argument) + "'");
        }
        if (request.list) {
            return refused("one list at a time: '" + *request.list + "' and '" + std::string(argument) + "'");
        }
        request.list = std::string(argument);
    }
    return request;
}

const std::string_view kUsageLine = "Usage: skribel [--version | --help] [LIST]\n";

const std::string_view kWindowUsage = R"(Usage: skribel [--version | --help] [LIST]

Skribel draws figures from typed coordinates on squared paper, in a window of its own: type
one point (x;y) or circle (x;y;r) a line into the list on the right, an empty line lifts the
pen. F1 opens the guide. It needs a graphical display; without one, start it as
'xvfb-run skribel'.

LIST is a list file to open into the list for this run, as "Открыть список…" does; the end
of the run still saves the list to koord.txt.

Files:
  koord.txt     the coordinate list. Read at start from the program folder, written at the
                end of the run to the current folder.
  settings.ini  the three grid fields and the auto-centring box, section [Form1]. Read at
                start from the program folder and written back there at the end of the run.
  The program folder is the folder of the executable, or the folder that SKRIBEL_FOLDER
  names. The launcher (bin/skribel, which the menu entry runs) starts the program in its
  program folder, so that the list comes back at the next start; where that folder cannot
  be written (a system-wide install), it gives each user one of their own,
  $XDG_DATA_HOME/skribel (by default ~/.local/share/skribel), which starts with the list and
  settings of /etc/skribel where a school has put them there.

Options:
  --version   print the name and the version, and exit
  -h, --help  print this text, and exit
  Qt's own options (-platform, -display, -style, ...) are Qt's.

Exit status:
  0  the window was closed (failures while it ran are shown in its message boxes)
  1  no graphical display could be reached, or this text could not be written
  2  an unknown option or a second list: the usage line on standard error
)";

} // namespace skribel
