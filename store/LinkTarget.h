#pragma once
// Where a save through a symbolic link must go: the end of the link's chain, resolved at the moment
// of saving, so the link stays a link and its target gets the new bytes.

#include <string>

namespace skribel {

// The last path of path's chain of symbolic links: path itself when it is no link, or when nothing
// stands there; the target of a dangling link, which a save then creates. A relative link is read
// against the folder of the link. Throws FileError(Create) with the system's reason when a step fails
// (a loop, or a chain longer than the system's 40 links, as "Too many levels of symbolic links").
//
// A link in a sticky folder that everybody may write is followed only when it is the user's own or
// the folder owner's, as the kernel follows such links (fs.protected_symlinks): otherwise another
// user could plant a link there and have a save replace any file the user can write. Resolving the
// chain here and renaming over its end would bypass the kernel's own check, so it is made here.
std::string linkTarget(const std::string& path);

} // namespace skribel
