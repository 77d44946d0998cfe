#include "store/FileReading.h"

#include "store/FileError.h"

#include <cerrno>
#include <fcntl.h>

namespace skribel {

namespace {

FileError openError() { return FileError(FileError::Step::Open, osErrorText(errno)); }

} // namespace

Descriptor openRegularFile(const std::string& path, struct stat& st) {
    // O_NONBLOCK so that opening a FIFO with no writer returns at once instead of waiting.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) throw openError();
    if (::fstat(fd.get(), &st) != 0) throw openError();
    requireRegularFile(st, FileError::Step::Open);
    return fd;
}

std::string readAllOf(int fd, const struct stat& st) {
    // One byte more than the file holds, so that the read which finds its end needs no bigger buffer
    // (growing would copy the whole file once more); a file that has grown meanwhile grows it.
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(done + 65536); // the file may have grown
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw openError();
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace skribel
