/*
 * Finds the user's state folder from the environment, makes it and its parents, and judges whether
 * a folder or a file there belongs to the user alone. makeFolderPath ends with isPrivateFolder, so
 * a folder that already stood but belongs to another user or is writable by group or others is
 * refused with EPERM.
 */
#include "store/StateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {

namespace {

// Adds "/" only when missing, so "/home/u" and "/home/u/" both give "/home/u/"; an empty string
// becomes "/".
std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

std::string userStateFolder() {
    // A relative XDG_STATE_HOME is invalid by the base-directory rules and is ignored.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return withSlash(state) + "skribel/";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return withSlash(home) + ".local/state/skribel/";
    return {};
}

bool makeFolderPath(const std::string& folder) {
    if (folder.empty()) return false;
    // The search starts at index 1 so a leading "/" gives no empty prefix: for "/a/b" it makes
    // "/a" here and "/a/b" below, taking EEXIST as success at each step.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return isPrivateFolder(folder);
}

bool isPrivateFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR; // a file stands there: say so, not that it exists
        return false;
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        errno = EPERM;
        return false;
    }
    return true;
}

bool isOwnRegularFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

} // namespace skribel
