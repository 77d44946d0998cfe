#pragma once
// The two ways the disk layer puts new bytes in a file's place, for FileSystem::replaceAtomically
// and the readings that complete an interrupted overwrite. Both throw FileError.

#include "store/FileSystem.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (it can fail with the last write's error).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Told of each step of a save right after it succeeded.
using SaveStepHook = std::function<void(SaveStep)>;

// A new file beside target (in its folder), written, synced and renamed over target. With old (the
// file now at target) the new file takes old's owner, group and mode; without one, mode. Returns
// false, having changed nothing and left nothing behind, when old's identity cannot be kept that
// way: no file can be made in the folder, the owner or group cannot be given to it (another user's
// file), or the rename is refused (a sticky folder). Create when the file cannot be made or renamed
// for another reason, Write when writing or syncing it fails; the old file is whole either way.
bool replaceBeside(const std::string& target, std::string_view bytes, const struct stat* old, mode_t mode,
                   const SaveStepHook& reached);

// Overwrites the regular file open for writing as fd (st its status) with bytes, so it keeps its
// inode, owner, group, mode and every hard link. With noted set the new bytes are first noted in the
// user's state folder, so that the next reading completes an overwrite cut short (see
// UnfinishedOverwrite.h). The new length is reserved before the first byte is overwritten: a full
// disk fails there, with Create, and leaves the old file whole. Write when writing, setting the
// length or syncing fails afterwards.
void overwriteInPlace(int fd, const struct stat& st, std::string_view bytes, bool noted, const SaveStepHook& reached);

} // namespace skribel
