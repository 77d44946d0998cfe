#include "store/FileSystem.h"

#include "store/FileWriting.h"
#include "store/LinkTarget.h"
#include "store/UnfinishedOverwrite.h"
#include "text/Utf8.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {

namespace {

FileError errorFromErrno(FileError::Step step) { return FileError(step, osErrorText(errno)); }

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Completes an overwrite of the file at path (status st) that a run cut short, when a note of it is
// found. Left as it is when the file cannot be opened for writing.
void finishUnfinishedOverwrite(const std::string& path, const struct stat& st) {
    const std::string notePath = overwriteNotePath(st.st_dev, st.st_ino);
    const std::optional<std::string> noted = notedOverwrite(notePath);
    if (!noted) return;
    const Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat now {};
    if (fd.get() < 0 || ::fstat(fd.get(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) return;
    try {
        overwriteInPlace(fd.get(), now, *noted, false, {});
        dropOverwriteNote(notePath);
    } catch (const FileError&) {
        // The note stays for a reading that can write.
    }
}

} // namespace

FileError::FileError(Step step, std::u16string reason) : step_(step), reason_(std::move(reason)) {}

std::u16string osErrorText(int errnum) {
    std::u16string text = decodeUtf8Lenient(std::strerror(errnum));
    while (!text.empty() && (text.back() <= u' ' || text.back() == u'.')) text.pop_back();
    return text;
}

std::u16string fileFailureText(std::u16string_view what, const std::string& path, std::u16string_view reason) {
    return std::u16string(what) + u" \"" + decodeUtf8Lenient(path) + u"\". " + std::u16string(reason);
}

FileRead readFile(const FileSystem& disk, const std::string& path) {
    FileRead read{disk.status(path), std::nullopt, std::nullopt};
    if (!read.found()) return read;
    try {
        read.bytes = disk.readAll(path);
    } catch (const FileError& error) {
        read.failure = Failure(fileFailureText(u"Cannot open file", path, error.reason()));
    }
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
    return status;
}

std::string FileSystem::readAll(const std::string& path) const {
    // O_NONBLOCK so that opening a FIFO with no writer returns at once instead of waiting.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) throw errorFromErrno(FileError::Step::Open);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw errorFromErrno(FileError::Step::Open);
    if (!S_ISREG(st.st_mode)) throw FileError(FileError::Step::Open, u"Not a regular file");
    finishUnfinishedOverwrite(path, st);

    // One byte more than the file holds, so that the read which finds its end needs no bigger buffer
    // (growing would copy the whole file once more); a file that has grown meanwhile grows it.
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(done + 65536); // the file may have grown
        const ssize_t n = ::pread(fd.get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw errorFromErrno(FileError::Step::Open);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

void FileSystem::replaceAtomically(const std::string& path, std::string_view bytes) const {
    int linkError = 0;
    const std::string target = linkTarget(path, linkError);
    if (linkError != 0) throw FileError(FileError::Step::Create, osErrorText(linkError));
    const SaveStepHook reached = [this](SaveStep step) { reachedSaveStep(step); };

    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT) throw errorFromErrno(FileError::Step::Create);
        replaceBeside(target, bytes, nullptr, newFileMode(), reached);
        return;
    }
    if (S_ISDIR(old.st_mode)) throw FileError(FileError::Step::Create, osErrorText(EISDIR));
    // Writing into a FIFO would block and into a device would harm it; renaming over either is no save.
    if (!S_ISREG(old.st_mode)) throw FileError(FileError::Step::Create, u"Not a regular file");
    if ((old.st_mode & S_IWUSR) == 0) throw FileError(FileError::Step::Create, osErrorText(EACCES));

    // A new file would part the file's hard links from each other.
    if (old.st_nlink == 1 && replaceBeside(target, bytes, &old, 0, reached)) return;
    const Descriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) throw errorFromErrno(FileError::Step::Create);
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0) throw errorFromErrno(FileError::Step::Create);
    if (!S_ISREG(now.st_mode)) throw FileError(FileError::Step::Create, u"Not a regular file");
    overwriteInPlace(fd.get(), now, bytes, true, reached);
}

const FileSystem& FileSystem::real() {
    static const FileSystem disk;
    return disk;
}

std::string executablePath() {
    std::string path(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) return {};
    path.resize(static_cast<size_t>(n));
    return path;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string absolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::string cwd(PATH_MAX, '\0');
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) return path;
    cwd.resize(std::strlen(cwd.c_str()));
    if (cwd.back() != '/') cwd += '/';
    return cwd + path;
}

} // namespace skribel
