#include "store/FileSystem.h"

#include "store/Descriptor.h"
#include "store/FileReading.h"
#include "store/FileWriting.h"
#include "store/LinkTarget.h"
#include "store/UnfinishedOverwrite.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {

namespace {

FileError errorFromErrno(FileError::Step step) { return FileError(step, osErrorText(errno)); }

mode_t newFileMode() {
#ifdef __EMSCRIPTEN__
    // emscripten keeps no mask: its umask answers 0777 whatever was set, which would make every new
    // file unreadable. Its files live in the page's memory, where a mask has nothing to guard.
    return 0666;
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
#endif
}

} // namespace

FileRead readFile(const FileSystem& disk, const std::string& path, std::uint64_t sizeBound) {
    FileRead read{disk.status(path), std::nullopt, std::nullopt};
    if (!read.found()) return read;
    read.beyondBound = read.status.size > sizeBound;
    if (read.beyondBound) return read;
    try {
        read.bytes = disk.readAll(path);
    } catch (const FileError& error) {
        read.failure = Failure(fileFailureText(u"Cannot open file", path, error.reason()));
        return read;
    }
    read.beyondBound = read.bytes->size() > sizeBound;
    if (read.beyondBound) read.bytes.reset();
    return read;
}

FileStatus FileSystem::status(const std::string& path) const {
    FileStatus status;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Nothing, a dangling link or an unreachable folder: no file. A loop still stands there.
        struct stat link {};
        status.exists = errno == ELOOP && ::lstat(path.c_str(), &link) == 0;
        return status;
    }
    status.exists = true;
    status.regular = S_ISREG(st.st_mode);
    status.directory = S_ISDIR(st.st_mode);
    status.ownerWritable = (st.st_mode & S_IWUSR) != 0;
    status.device = st.st_dev;
    status.inode = st.st_ino;
    status.size = static_cast<std::uint64_t>(st.st_size);
    return status;
}

std::string FileSystem::readAll(const std::string& path) const {
    struct stat st {};
    const Descriptor fd = openRegularFile(path, st);
    finishUnfinishedOverwrite(path, st);
    return readAllOf(fd.get(), st);
}

void FileSystem::replaceAtomically(const std::string& path, std::string_view bytes) const {
    const std::string target = linkTarget(path);
    const SaveStepHook reached = [this](SaveStep step) { reachedSaveStep(step); };

    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT) throw errorFromErrno(FileError::Step::Create);
        replaceBeside(target, bytes, nullptr, newFileMode(), reached);
        return;
    }
    if (S_ISDIR(old.st_mode)) throw FileError(FileError::Step::Create, osErrorText(EISDIR));
    requireRegularFile(old, FileError::Step::Create);
    if ((old.st_mode & S_IWUSR) == 0) throw FileError(FileError::Step::Create, osErrorText(EACCES));

    // A new file would part the file's hard links from each other.
    if (old.st_nlink == 1 && replaceBeside(target, bytes, &old, 0, reached)) return;
    const Descriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) throw errorFromErrno(FileError::Step::Create);
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0) throw errorFromErrno(FileError::Step::Create);
    requireRegularFile(now, FileError::Step::Create); // what the name leads to now
    overwriteNoted(fd.get(), now, bytes, reached);
}

const FileSystem& FileSystem::real() {
    static const FileSystem disk;
    return disk;
}

} // namespace skribel
