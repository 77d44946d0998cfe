/*
 * Turns what Qt reported about the display into one message line. A missing platform plugin is
 * named together with the package to install, found by a linear scan of a fixed name-to-package
 * table. When no plugin is named, the line asks for a graphical display.
 */
#include "app/program/DisplayFailure.h"

#include <array>
#include <utility>

namespace skribel {

namespace {

// Debian 12's packages of Qt 6's platform plugins (their names as QT_QPA_PLATFORM takes them).
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kPluginPackages = {{
    {"wayland", "qt6-wayland"},
    {"wayland-egl", "qt6-wayland"},
    {"xcb", "libqt6gui6"},
    {"offscreen", "libqt6gui6"},
    {"minimal", "libqt6gui6"},
    {"linuxfb", "libqt6gui6"},
    {"vkkhrdisplay", "libqt6gui6"},
    {"eglfs", "libqt6opengl6"},
    {"minimalegl", "libqt6opengl6"},
    {"vnc", "qt6-qpa-plugins"},
}};

} // namespace

std::string_view platformPluginPackage(std::string_view plugin) {
    for (const auto& [name, package] : kPluginPackages)
        if (name == plugin) return package;
    // An unknown name gives an empty view, and the line then names the plugin without a package.
    return {};
}

std::string displayFailureLine(const DisplayFailure& failure) {
    // A Wayland session without its plugin is reported as "wayland" missing only when Qt named no
    // plugin; a plugin Qt did name takes precedence.
    const std::string plugin = failure.waylandWithoutItsPlugin && failure.missingPlugin.empty() ? std::string("wayland")
                                                                                                : failure.missingPlugin;
    if (plugin.empty()) {
        return "skribel: needs a graphical display; start it in a desktop session, or without one as "
               "'xvfb-run skribel'\n";
    }
    std::string line = "skribel: the display's platform plugin \"" + plugin + "\" is not installed";
    const std::string_view package = platformPluginPackage(plugin);
    if (!package.empty())
        line += ": install the package " + std::string(package) + " (apt install " + std::string(package) + ")";
    return line + "\n";
}

} // namespace skribel
