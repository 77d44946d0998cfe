#pragma once
// The thin disk layer under the two store files. The parsers and writers of the files work on
// memory; only this layer touches the disk, and tests replace it to inject faults. It decides how a
// save goes, on the primitives beneath it (FileReading.h, FileWriting.h, UnfinishedOverwrite.h).

#include "store/FileError.h"
#include "store/FilePath.h"
#include "store/SaveStep.h"
#include "text/Failure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skribel {

struct FileStatus {
    bool exists = false;  // something stands at the path: a dangling link is nothing, a loop of links something
    bool regular = false; // it is a regular file (after following links)
    bool directory = false;
    bool ownerWritable = false; // the owner-write bit: clear means read-only, for root as well
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0; // in bytes; what a reader weighs before it reads
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // What stands at path, after following links. A dangling link counts as nothing there (its
    // target is what a save creates); a loop of links counts as something that cannot be read.
    virtual FileStatus status(const std::string& path) const;

    // All bytes of the file at path. Throws FileError(Open) when it cannot be opened or read,
    // including when it is no regular file (a FIFO or a device must not block the caller). An
    // overwrite of this file that a killed run left unfinished is completed first (see
    // UnfinishedOverwrite.h).
    virtual std::string readAll(const std::string& path) const;

    // Makes path hold bytes, so that it holds the old content or the new one at every moment, never
    // less, and keeps the file's identity. A symbolic link is followed to its target, resolved now,
    // and the target gets the bytes (a dangling link's target is created). The bytes go to a new file
    // beside the target, flushed and renamed over it, which takes the old file's owner, group and
    // mode. Where that cannot keep them, where the folder cannot be written but the file can, and
    // where more hard links lead to the file, the file is overwritten in place instead: its new
    // length reserved first, then written, cut to length and synced.
    // Throws FileError(Create) when the target is a folder, no regular file, read-only (owner-write
    // bit clear), a loop of links, or cannot be made, renamed or reserved; the old file is then whole.
    // FileError(Write) when writing or syncing fails.
    virtual void replaceAtomically(const std::string& path, std::string_view bytes) const;

    // The process's own disk.
    static const FileSystem& real();

protected:
    // Called at each step of a save; the real disk does nothing there. Tests end the process at a
    // chosen step to see what a crash at that moment leaves on the disk.
    virtual void reachedSaveStep(SaveStep) const {}
};

// What a reader finds at a path: its status and, when a file (anything but a folder) stands there,
// either its bytes, or the failure "Cannot open file "<path>". <reason>" that reading it gave, or
// that it is longer than the reader takes (its bytes left unread).
struct FileRead {
    FileStatus status;
    std::optional<std::string> bytes;
    std::optional<Failure> failure;
    bool beyondBound = false;

    bool found() const { return status.exists && !status.directory; }
};

// The one read path of the store's files and the renderer's list: status, then all bytes, a disk
// error turned into the failure above. Nothing is read when nothing or a folder stands at path, nor
// when the file is longer than sizeBound bytes: no reader has to hold more than it can use. A file
// that grew past the bound while it was read is beyond it too.
FileRead readFile(const FileSystem& disk, const std::string& path, std::uint64_t sizeBound);

} // namespace skribel
