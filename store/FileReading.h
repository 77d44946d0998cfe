#pragma once
// The disk layer's reading of a whole regular file. Throws FileError(Open).

#include "store/Descriptor.h"

#include <string>
#include <sys/stat.h>

namespace skribel {

// Opens path for reading and sets st to its status; fails when it is no regular file. A FIFO with no
// writer does not block the opening.
Descriptor openRegularFile(const std::string& path, struct stat& st);

// All bytes of the regular file open as fd (st its status when opened), also those it gained since.
std::string readAllOf(int fd, const struct stat& st);

} // namespace skribel
