/*
 * Keeps the new bytes of an in-place overwrite in a note in the state folder, named by the file's
 * device and inode, so a cut-short overwrite can be finished later. overwriteNoted writes the
 * note, overwrites, then drops it; finishUnfinishedOverwrite reads a note, checks that path is
 * still the same inode, and overwrites again. notedOverwrite reads a note only from a private
 * folder, and only when it is a regular file of the user's own.
 */
#include "store/UnfinishedOverwrite.h"

#include "store/Descriptor.h"
#include "store/FileError.h"
#include "store/FilePath.h"
#include "store/FileReading.h"
#include "store/FileWriting.h"
#include "store/StateFolder.h"

#include <fcntl.h>
#include <unistd.h>

namespace skribel {

std::string overwriteNotePath(dev_t device, ino_t inode) {
    const std::string folder = userStateFolder();
    if (folder.empty()) return {};
    // Device 2049 and inode 12 give the folder followed by "unfinished-2049-12".
    return folder + "unfinished-" + std::to_string(device) + "-" + std::to_string(inode);
}

bool noteOverwrite(const std::string& notePath, std::string_view bytes) {
    if (notePath.empty() || !makeFolderPath(folderOf(notePath))) return false;
    try {
        return replaceBeside(notePath, bytes, nullptr, 0600, {});
    } catch (const FileError&) {
        return false;
    }
}

std::optional<std::string> notedOverwrite(const std::string& notePath) {
    if (notePath.empty() || ::access(notePath.c_str(), F_OK) != 0) return std::nullopt;
    // A note that someone else could have planted would write their bytes into the user's file.
    struct stat link {};
    // lstat refuses a symbolic link at the note's path; the status got when opening is checked
    // again below.
    if (!isPrivateFolder(folderOf(notePath)) || ::lstat(notePath.c_str(), &link) != 0 || !isOwnRegularFile(link)) {
        return std::nullopt;
    }
    try {
        struct stat st {};
        const Descriptor fd = openRegularFile(notePath, st);
        if (!isOwnRegularFile(st)) return std::nullopt;
        return readAllOf(fd.get(), st);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void dropOverwriteNote(const std::string& notePath) {
    if (!notePath.empty()) ::unlink(notePath.c_str());
}

void overwriteNoted(int fd, const struct stat& st, std::string_view bytes, const SaveStepHook& reached) {
    const std::string notePath = overwriteNotePath(st.st_dev, st.st_ino);
    // Without a state folder, or when the note cannot be written, the overwrite still goes ahead
    // without a note.
    if (noteOverwrite(notePath, bytes) && reached) reached(SaveStep::OverwriteNoted);
    try {
        overwriteInPlace(fd, st, bytes, reached);
    } catch (const FileError& error) {
        if (error.step() == FileError::Step::Create) dropOverwriteNote(notePath);
        throw;
    }
    dropOverwriteNote(notePath);
}

void finishUnfinishedOverwrite(const std::string& path, const struct stat& st) {
    const std::string notePath = overwriteNotePath(st.st_dev, st.st_ino);
    const std::optional<std::string> noted = notedOverwrite(notePath);
    if (!noted) return;
    const Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat now {};
    // A file replaced since st was taken has another device or inode; its note is left in place.
    if (fd.get() < 0 || ::fstat(fd.get(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) return;
    try {
        overwriteInPlace(fd.get(), now, *noted, {});
        dropOverwriteNote(notePath);
    } catch (const FileError&) {
        // The note stays for a reading that can write.
    }
}

} // namespace skribel
