#pragma once
// The process's memory for long lists: large blocks come from one heap that the kernel may back with
// 2 MiB pages. On a list of millions of lines, faulting in its buffers 4 KiB at a time costs more
// than reading and parsing them.

namespace skribel {

// Call first in main(), before any thread starts. Changes only where the allocator takes memory
// from; without transparent huge pages, or without the GNU C library, it is the plain heap.
void takeLargeBlocksFromLargePages();

// Gives the whole pages inside [begin, end) back to the system, so that a large buffer that has been
// copied elsewhere costs no memory while the rest of it still waits. The bytes there read as zero
// afterwards, or keep what they held where the system takes no such advice: for a buffer that
// nothing reads again but its owner's release.
void releaseWholePages(const char* begin, const char* end);

} // namespace skribel
