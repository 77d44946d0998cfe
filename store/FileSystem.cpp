#include "store/FileSystem.h"

#include "text/Utf8.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {

namespace {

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

FileError errorFromErrno(FileError::Step step) { return FileError(step, osErrorText(errno)); }

bool writeFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
        struct stat link {};
        status.exists = ::lstat(path.c_str(), &link) == 0; // a dangling link still stands there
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
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) throw errorFromErrno(FileError::Step::Open);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw errorFromErrno(FileError::Step::Open);
    if (!S_ISREG(st.st_mode)) throw FileError(FileError::Step::Open, u"Not a regular file");

    // One byte more than the file holds, so that the read which finds its end needs no bigger buffer
    // (growing would copy the whole file once more); a file that has grown meanwhile grows it.
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(done + 65536);
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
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
    const FileStatus old = status(path);
    if (old.directory) throw FileError(FileError::Step::Create, osErrorText(EISDIR));
    if (old.exists && !old.ownerWritable) throw FileError(FileError::Step::Create, osErrorText(EACCES));

    struct stat oldStat {};
    const mode_t mode = old.regular && ::stat(path.c_str(), &oldStat) == 0 ? (oldStat.st_mode & 07777) : newFileMode();

    const std::string folder = folderOf(path);
    std::string temporary = folder + "." + baseNameOf(path) + ".XXXXXX";
    Descriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) throw errorFromErrno(FileError::Step::Create);

    const auto fail = [&](int errnum) {
        ::unlink(temporary.c_str());
        return FileError(FileError::Step::Write, osErrorText(errnum));
    };
    if (::fchmod(fd.get(), mode) != 0) throw fail(errno);
    reachedReplaceStep(ReplaceStep::TemporaryCreated);
    if (!writeFully(fd.get(), bytes)) throw fail(errno);
    reachedReplaceStep(ReplaceStep::BytesWritten);
    if (::fsync(fd.get()) != 0) throw fail(errno);
    reachedReplaceStep(ReplaceStep::BytesSynced);
    if (!fd.close()) throw fail(errno);
    reachedReplaceStep(ReplaceStep::TemporaryClosed);
    if (::rename(temporary.c_str(), path.c_str()) != 0) throw fail(errno);
    reachedReplaceStep(ReplaceStep::Renamed);

    // Make the rename itself durable; a failure here leaves a complete file either way.
    Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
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
