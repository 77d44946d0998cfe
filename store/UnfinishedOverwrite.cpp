#include "store/UnfinishedOverwrite.h"

#include "store/FileSystem.h"
#include "store/FileWriting.h"
#include "store/StateFolder.h"

#include <cerrno>
#include <unistd.h>

namespace skribel {

std::string overwriteNotePath(dev_t device, ino_t inode) {
    const std::string folder = userStateFolder();
    if (folder.empty()) return {};
    return folder + "unfinished-" + std::to_string(device) + "-" + std::to_string(inode);
}

bool noteOverwrite(const std::string& notePath, std::string_view bytes) {
    if (notePath.empty() || !makeFolderPath(folderOf(notePath))) return false;
    try {
        return replaceBeside(notePath, bytes, nullptr, 0600, {});
    } catch (const FileError&) {
        return false;
    }
}

std::optional<std::string> notedOverwrite(const std::string& notePath) {
    if (notePath.empty() || ::access(notePath.c_str(), F_OK) != 0) return std::nullopt;
    try {
        return FileSystem::real().readAll(notePath);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void dropOverwriteNote(const std::string& notePath) {
    if (!notePath.empty()) ::unlink(notePath.c_str());
}

} // namespace skribel
