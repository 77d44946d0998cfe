#pragma once
// Where the window program keeps its two files.

#include <string>

namespace skribel {

// The variable by which the launcher names a program folder of the user's own (a system-wide install).
inline constexpr const char* kProgramFolderVariable = "SKRIBEL_FOLDER";

// The folder, with its trailing "/", from which the program reads koord.txt and settings.ini and to
// which it writes settings.ini: SKRIBEL_FOLDER when it is set and not empty (made absolute against
// the current folder), else the folder that holds the executable.
std::string programFolder();

} // namespace skribel
