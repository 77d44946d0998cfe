#pragma once
// An overwrite in place cannot be atomic by itself: a run killed half way would leave new bytes
// followed by old ones. So before the first byte is overwritten, the new bytes are noted in the
// user's state folder under the file's device and inode; the note goes when the overwrite has reached
// the disk, and a reading that finds a note for the file it opens completes the overwrite first. The
// next reader (of the same user) thus sees the old file or the new one, never a mix.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace skribel {

// The note's path for the file (device, inode), or "" when the user has no state folder.
std::string overwriteNotePath(dev_t device, ino_t inode);

// Writes the note atomically (a private file); whether it is now on the disk. Without a state
// folder, or when it cannot be written, there is no note and the overwrite goes on without one.
bool noteOverwrite(const std::string& notePath, std::string_view bytes);

// The bytes a note holds, or nothing when there is no note at notePath.
std::optional<std::string> notedOverwrite(const std::string& notePath);

void dropOverwriteNote(const std::string& notePath);

} // namespace skribel
