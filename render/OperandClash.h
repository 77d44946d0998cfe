#pragma once
// Operands that cannot go together: an output that would destroy what the command reads (a mistyped
// command line must not replace a pupil's list by a picture, or a drawing by a list), or the standard
// input named twice (the second reading would find it empty and report a phantom list).

#include "render/RenderOptions.h"
#include "store/FileSystem.h"

#include <optional>
#include <string>

namespace skribel {

// The reason to refuse options before anything is read or written, or none: the output is the same
// file (device and inode, whatever names lead to it) as the list, a list of the class set, the
// settings, the answer or the picture that the command reads; or a traced list is to be written under
// a picture's name (.png, .jpg, .jpeg, .gif, .bmp in any letter case); or "-" stands for more than
// one input. The standard output never clashes with an input.
std::optional<std::string> operandClash(const RenderOptions& options, const FileSystem& disk);

} // namespace skribel
