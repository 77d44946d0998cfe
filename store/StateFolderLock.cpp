/*
 * Takes an exclusive flock on a lock file without waiting, writes this process's id into it, and
 * on release unlinks the file before closing it. A move hands over the descriptor and leaves -1
 * behind, so only one object ever releases a given lock.
 */
#include "store/StateFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace skribel {

std::optional<StateFolderLock> StateFolderLock::take(const std::string& path) {
    // A holder removes the file before it lets go, so the lock taken is good only while the file we
    // hold is still the one at path; otherwise we look again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return std::nullopt;
        // LOCK_NB makes a held lock fail at once instead of blocking, and any flock failure is
        // taken as another holder.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return std::nullopt;
        }
        struct stat held {}, named {};
        // A holder may unlink the file between our open and our flock, leaving our lock on a
        // removed file; a device and inode unlike those at path send the loop back to open again,
        // up to 8 times.
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) == 0) {
                // The result is ignored: the lock stands whether or not the id was written.
                [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
            }
            return StateFolderLock(path, fd);
        }
        ::close(fd);
    }
    return std::nullopt;
}

bool StateFolderLock::isHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // A shared attempt fails with EWOULDBLOCK only while someone holds the lock exclusively; when
    // it succeeds, the close below drops it again. A missing file counts as not held.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

StateFolderLock::StateFolderLock(StateFolderLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

StateFolderLock& StateFolderLock::operator=(StateFolderLock&& other) noexcept {
    if (this != &other) {
        // The lock this object held goes before it takes over other's.
        release();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

StateFolderLock::~StateFolderLock() { release(); }

void StateFolderLock::release() noexcept {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

} // namespace skribel
