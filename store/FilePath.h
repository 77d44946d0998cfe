#pragma once
// Paths as the program names them: its own, a path's folder, and the absolute form for messages.

#include <string>

namespace skribel {

// The running executable's full path (from /proc/self/exe), and a path's folder up to and
// including its last "/".
std::string executablePath();
std::string folderOf(const std::string& path);

// The absolute form of a path relative to the current folder, for messages that name a file.
std::string absolutePath(const std::string& path);

} // namespace skribel
