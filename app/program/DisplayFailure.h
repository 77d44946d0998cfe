#pragma once
// The one line that says why the window could not open on the display, and what to do about it.

#include <string>
#include <string_view>

namespace skribel {

// The Debian package that holds Qt's platform plugin of that name (wayland, xcb, ...), or "" for a
// name that Qt has no plugin of.
std::string_view platformPluginPackage(std::string_view plugin);

// What stood in the way: the platform plugin that Qt said it could not find ("" when it said none),
// and whether the session has a Wayland display but no X display while no Wayland plugin is
// installed (Qt then tries X only and says nothing of Wayland).
struct DisplayFailure {
    std::string missingPlugin;
    bool waylandWithoutItsPlugin = false;
};

// The line, with its "\n": the missing plugin and its package, or that a graphical display is needed.
std::string displayFailureLine(const DisplayFailure& failure);

} // namespace skribel
