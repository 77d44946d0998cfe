/*
 * Works out paths with plain string handling: the executable's own path from the /proc/self/exe
 * link, a path's folder by its last slash, and an absolute path by putting the current folder in
 * front.
 */
#include "store/FilePath.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace skribel {

std::string executablePath() {
    std::string path(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink writes no terminating null and returns the byte count, so the string is cut to n; a
    // failure or an empty result gives an empty path.
    if (n <= 0) return {};
    path.resize(static_cast<size_t>(n));
    return path;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // No slash gives an empty folder, and "a/b.txt" gives "a/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string absolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::string cwd(PATH_MAX, '\0');
    // When the current folder cannot be had, the path is returned as it was given.
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) return path;
    cwd.resize(std::strlen(cwd.c_str()));
    if (cwd.back() != '/') cwd += '/';
    return cwd + path;
}

} // namespace skribel
