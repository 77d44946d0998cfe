#pragma once
// The user's own state folder for Skribel, $XDG_STATE_HOME/skribel/ (by default
// ~/.local/state/skribel/): what must outlive a run that ends badly, kept apart from the files the
// user sees. Paths are bytes, as the environment gives them.

#include <string>

struct stat;

namespace skribel {

// The folder, ending with "/", or "" when neither XDG_STATE_HOME (an absolute path) nor HOME is set.
std::string userStateFolder();

// Makes folder and every missing folder above it, each private to the user (0700); whether folder
// now stands as a folder that isPrivateFolder() accepts (errno says why not: EPERM when it is not private).
bool makeFolderPath(const std::string& folder);

// Whether folder may hold the user's state, as ssh judges its own folder: a folder that belongs to the
// user and that neither the group nor others may write. A copy planted there by someone else would be
// offered, and a note of an unfinished overwrite would write its bytes into the user's file. errno says
// why not (EPERM for a folder of another user's or one that others may write).
bool isPrivateFolder(const std::string& folder);

// Whether st is a regular file of the user's own: only those are read from the state folder.
bool isOwnRegularFile(const struct stat& st);

} // namespace skribel
