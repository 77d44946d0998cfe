#pragma once
// A lock file in the state folder, held with flock(2) for as long as its holder lives: the kernel lets
// go of it when the process ends in any way, so a lock that can be taken belongs to a run that is gone.

#include <optional>
#include <string>

namespace skribel {

class StateFolderLock {
public:
    // Takes the lock at path, making the file (0600, holding this process's id) when none stands
    // there; nothing when another holder has it or the file cannot be made.
    static std::optional<StateFolderLock> take(const std::string& path);
    // Whether a live holder has the lock at path (it is left as it was).
    static bool isHeld(const std::string& path);

    StateFolderLock(StateFolderLock&& other) noexcept;
    StateFolderLock& operator=(StateFolderLock&& other) noexcept;
    StateFolderLock(const StateFolderLock&) = delete;
    StateFolderLock& operator=(const StateFolderLock&) = delete;
    // Removes the file while still holding it, then lets go: one who opens it later makes a new one.
    ~StateFolderLock();

    const std::string& path() const { return path_; }

private:
    StateFolderLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    void release() noexcept;

    std::string path_;
    int fd_ = -1;
};

} // namespace skribel
