#include "app/program/ProgramFolder.h"

#include "store/FileSystem.h"

#include <cstdlib>

namespace skribel {

// Treats an unset and an empty SKRIBEL_FOLDER alike, and ends the folder with "/" so file names
// can be appended directly.
std::string programFolder() {
    const char* named = std::getenv(kProgramFolderVariable);
    if (named == nullptr || *named == '\0') return folderOf(executablePath());
    std::string folder = absolutePath(named);
    if (folder.back() != '/') folder += '/';
    return folder;
}

} // namespace skribel
