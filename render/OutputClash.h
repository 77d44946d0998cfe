#pragma once
// An output that would destroy what the command reads: a mistyped command line must not replace a
// pupil's list by a picture, or a drawing by a list.

#include "render/RenderOptions.h"
#include "store/FileSystem.h"

#include <optional>
#include <string>

namespace skribel {

// The reason to refuse options before anything is read or written, or none: the output is the same
// file (device and inode, whatever names lead to it) as the list, a list of the class set, the
// settings, the answer or the picture that the command reads; or a traced list is to be written under
// a picture's name (.png, .jpg, .jpeg, .gif, .bmp in any letter case). The standard streams never
// clash.
std::optional<std::string> outputClash(const RenderOptions& options, const FileSystem& disk);

} // namespace skribel
