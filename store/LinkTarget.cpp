#include "store/LinkTarget.h"

#include "store/FilePath.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {

namespace {

// The kernel gives up after as many links in one lookup; a longer chain counts as a loop as well.
constexpr int kMaxLinks = 40;

} // namespace

std::string linkTarget(const std::string& path, int& error) {
    error = 0;
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return current; // nothing there: the place to create
            error = errno;
            return {};
        }
        if (!S_ISLNK(st.st_mode)) return current;
        if (links == kMaxLinks) {
            error = ELOOP;
            return {};
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) == target.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return {};
        }
        target.resize(static_cast<std::size_t>(n));
        current = target.front() == '/' ? target : folderOf(current) + target;
    }
}

} // namespace skribel
