#pragma once
// An overwrite in place cannot be atomic by itself: a run killed half way would leave new bytes
// followed by old ones. So before the first byte is overwritten, the new bytes are noted in the
// user's state folder under the file's device and inode; the note goes when the overwrite has reached
// the disk, and a reading that finds a note for the file it opens completes the overwrite first. The
// next reader (of the same user) thus sees the old file or the new one, never a mix.

#include "store/SaveStep.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace skribel {

// overwriteInPlace (FileWriting.h) with the note: the new bytes are noted first, and the note goes
// once they are on the disk, or when the overwrite failed before the first byte was overwritten
// (FileError Create: the old file is whole). A later failure leaves the note for the next reading.
void overwriteNoted(int fd, const struct stat& st, std::string_view bytes, const SaveStepHook& reached);

// Completes an overwrite of the file at path (st its status) that a run cut short, when a note of it
// is found. Left as it is when the file cannot be opened for writing; the note then stays.
void finishUnfinishedOverwrite(const std::string& path, const struct stat& st);

// The note's path for the file (device, inode), or "" when the user has no state folder.
std::string overwriteNotePath(dev_t device, ino_t inode);

// Writes the note atomically (a private file); whether it is now on the disk. Without a state
// folder, or when it cannot be written, there is no note and the overwrite goes on without one.
bool noteOverwrite(const std::string& notePath, std::string_view bytes);

// The bytes a note holds, or nothing when there is no note at notePath.
std::optional<std::string> notedOverwrite(const std::string& notePath);

void dropOverwriteNote(const std::string& notePath);

} // namespace skribel
