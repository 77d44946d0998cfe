#include "app/program/ProgramFolder.h"

#include "store/FileSystem.h"

#include <cstdlib>

namespace skribel {

std::string programFolder() {
    const char* named = std::getenv(kProgramFolderVariable);
    if (named == nullptr || *named == '\0') return folderOf(executablePath());
    std::string folder = absolutePath(named);
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string commandLinePath(const std::string& named) {
    const char* start = std::getenv(kStartFolderVariable);
    if (named.starts_with('/') || start == nullptr || *start == '\0') return absolutePath(named);
    std::string folder = start;
    if (folder.back() != '/') folder += '/';
    return absolutePath(folder + named);
}

} // namespace skribel
