#pragma once
// The grid settings that the window restores from its settings file, read by the window's own store
// (the same INI grammar, value rules, FormVersion rule and dropped failures) without a window.

#include "plot/GridSettings.h"
#include "store/FileSystem.h"

#include <optional>
#include <string>

namespace skribel {

struct RestoredGridSettings {
    GridSettings settings;
    // The failure the window would show while it restores (the file cannot be read, FormVersion is
    // no integer); the settings are then the layout's.
    std::optional<std::u16string> failure;
};

// What the window shows after restoring section Form1 of the settings file at path: each stored value
// over the layout's, none when FormVersion is negative or the file is missing, a value that fails to
// read (a state that is no word and no integer) left as it was. The file is only read.
RestoredGridSettings restoreGridSettings(const std::string& path, const FileSystem& disk = FileSystem::real());

} // namespace skribel
