#pragma once
// The process's memory for long lists: large blocks come from one heap that the kernel may back with
// 2 MiB pages. On a list of millions of lines, faulting in its buffers 4 KiB at a time costs more
// than reading and parsing them.

namespace skribel {

// Call first in main(), before any thread starts. Changes only where the allocator takes memory
// from; without transparent huge pages it is the plain heap.
void takeLargeBlocksFromLargePages();

} // namespace skribel
