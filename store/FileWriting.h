#pragma once
// The two ways the disk layer puts new bytes in a file's place, beneath the save's choice between
// them (FileSystem::replaceAtomically) and the note that makes an overwrite safe
// (UnfinishedOverwrite.h). Both throw FileError.

#include "store/SaveStep.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace skribel {

// A new file beside target (in its folder), written, synced and renamed over target. With old (the
// file now at target) the new file takes old's owner, group and mode; without one, mode. Returns
// false, having changed nothing and left nothing behind, when old's identity cannot be kept that
// way: no file can be made in the folder, the owner or group cannot be given to it (another user's
// file), or the rename is refused (a sticky folder). Create when the file cannot be made or renamed
// for another reason, Write when writing or syncing it fails; the old file is whole either way.
bool replaceBeside(const std::string& target, std::string_view bytes, const struct stat* old, mode_t mode,
                   const SaveStepHook& reached);

// Overwrites the regular file open for writing as fd (st its status) with bytes, so it keeps its
// inode, owner, group, mode and every hard link. The new length is reserved before the first byte is
// overwritten: a full disk fails there, with Create, and leaves the old file whole. Write when
// writing, setting the length or syncing fails afterwards, with the file part old and part new.
void overwriteInPlace(int fd, const struct stat& st, std::string_view bytes, const SaveStepHook& reached);

} // namespace skribel
