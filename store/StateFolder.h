#pragma once
// The user's own state folder for Skribel, $XDG_STATE_HOME/skribel/ (by default
// ~/.local/state/skribel/): what must outlive a run that ends badly, kept apart from the files the
// user sees. Paths are bytes, as the environment gives them.

#include <string>

namespace skribel {

// The folder, ending with "/", or "" when neither XDG_STATE_HOME (an absolute path) nor HOME is set.
std::string userStateFolder();

// Makes folder and every missing folder above it, each private to the user (0700); whether folder
// now stands as a folder (errno says why not).
bool makeFolderPath(const std::string& folder);

} // namespace skribel
