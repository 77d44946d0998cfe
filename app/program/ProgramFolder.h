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

// The variable by which the launcher names the folder where it was started, before it moves into the
// program folder.
inline constexpr const char* kStartFolderVariable = "SKRIBEL_START_FOLDER";

// A path named on the command line, made absolute: against SKRIBEL_START_FOLDER when it is set and
// not empty, else against the current folder.
std::string commandLinePath(const std::string& named);

} // namespace skribel
