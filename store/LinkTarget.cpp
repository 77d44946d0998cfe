#include "store/LinkTarget.h"

#include "store/FileError.h"
#include "store/FilePath.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {

namespace {

// The kernel gives up after as many links in one lookup; a longer chain counts as a loop as well.
constexpr int kMaxLinks = 40;

[[noreturn]] void fail(int errnum) { throw FileError(FileError::Step::Create, osErrorText(errnum)); }

// Whether the kernel's rule for links in shared folders lets this user follow link, whose status is st.
bool mayFollow(const std::string& link, const struct stat& st) {
    const std::string folder = folderOf(link);
    struct stat dir {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) fail(errno);
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || st.st_uid == ::geteuid() || st.st_uid == dir.st_uid;
}

} // namespace

std::string linkTarget(const std::string& path) {
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return current; // nothing there: the place to create
            fail(errno);
        }
        if (!S_ISLNK(st.st_mode)) return current;
        if (links == kMaxLinks) fail(ELOOP);
        if (!mayFollow(current, st)) {
            throw FileError(FileError::Step::Create,
                            u"Another user's symbolic link in a shared folder is not followed");
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) == target.size()) fail(n < 0 ? errno : ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(n));
        current = target.front() == '/' ? target : folderOf(current) + target;
    }
}

} // namespace skribel
