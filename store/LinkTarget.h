#pragma once
// Where a save through a symbolic link must go: the end of the link's chain, resolved at the moment
// of saving, so the link stays a link and its target gets the new bytes.

#include <string>

namespace skribel {

// The last path of path's chain of symbolic links: path itself when it is no link, or when nothing
// stands there; the target of a dangling link, which a save then creates. A relative link is read
// against the folder of the link. Returns the errno value of a failed step (ELOOP for a loop or a
// chain longer than the system's 40 links) in error, and then "".
std::string linkTarget(const std::string& path, int& error);

} // namespace skribel
