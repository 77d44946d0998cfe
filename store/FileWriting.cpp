#include "store/FileWriting.h"

#include "store/Descriptor.h"
#include "store/FileError.h"
#include "store/FilePath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace skribel {

namespace {

FileError failure(FileError::Step step, int errnum) { return FileError(step, osErrorText(errnum)); }

// Writes all of bytes from offset on; false with errno set when a write fails.
bool writeFully(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

void tell(const SaveStepHook& reached, SaveStep step) {
    if (reached) reached(step);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool replaceBeside(const std::string& target, std::string_view bytes, const struct stat* old, mode_t mode,
                   const SaveStepHook& reached) {
    const std::string folder = folderOf(target);
    std::string temporary = folder + "." + baseNameOf(target) + ".XXXXXX";
    Descriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) {
        if (old != nullptr) return false; // the file itself may still be writable
        throw failure(FileError::Step::Create, errno);
    }
    const auto discard = [&temporary] { ::unlink(temporary.c_str()); };
    const auto fail = [&](FileError::Step step, int errnum) {
        discard();
        return failure(step, errnum);
    };

    if (old != nullptr) {
        // Only root may give a file away; and the group only to a group of the user's own.
        if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
            discard();
            return false;
        }
        mode = old->st_mode & 07777;
    }
    // After fchown, which clears the set-id bits.
    if (::fchmod(fd.get(), mode) != 0) throw fail(FileError::Step::Create, errno);
    tell(reached, SaveStep::TemporaryCreated);
    if (!writeFully(fd.get(), bytes, 0)) throw fail(FileError::Step::Write, errno);
    tell(reached, SaveStep::BytesWritten);
    if (::fsync(fd.get()) != 0) throw fail(FileError::Step::Write, errno);
    tell(reached, SaveStep::BytesSynced);
    if (!fd.close()) throw fail(FileError::Step::Write, errno);
    tell(reached, SaveStep::TemporaryClosed);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int errnum = errno;
        discard();
        // A sticky folder lets only the file's owner replace it.
        if (old != nullptr && (errnum == EPERM || errnum == EACCES)) return false;
        throw failure(FileError::Step::Create, errnum);
    }
    tell(reached, SaveStep::Renamed);

    // Make the rename itself durable; a failure here leaves a complete file either way.
    Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

void overwriteInPlace(int fd, const struct stat& st, std::string_view bytes, const SaveStepHook& reached) {
    const auto length = static_cast<off_t>(bytes.size());
    if (length > 0) {
        // posix_fallocate reports its error as its result, not in errno. It may have lengthened the
        // file with zeros before it failed: the old length is set back, so the old bytes stand alone.
        const int error = ::posix_fallocate(fd, 0, length);
        if (error != 0) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd, st.st_size);
            throw failure(FileError::Step::Create, error);
        }
    }
    tell(reached, SaveStep::SpaceReserved);
    // From here on the old bytes are going.
    if (!writeFully(fd, bytes, 0)) throw failure(FileError::Step::Write, errno);
    tell(reached, SaveStep::BytesOverwritten);
    if (::ftruncate(fd, length) != 0) throw failure(FileError::Step::Write, errno);
    tell(reached, SaveStep::LengthSet);
    if (::fsync(fd) != 0) throw failure(FileError::Step::Write, errno);
    tell(reached, SaveStep::OverwriteSynced);
}

} // namespace skribel
