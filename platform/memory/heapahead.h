#pragma once

// The heap backed ahead of a task that is about to allocate much of it in
// small pieces (a plan load: its texts, rows and the database's page cache).
// Heap memory new to the process costs dearly at the first touch of each
// small page (fillahead.h), a huge page about what one small page does: the
// pieces are taken, backed by huge pages where the system has them, and
// given back, and the allocator hands the backed memory out again. Freed
// heap is kept by the process up to a bound instead of being given back to
// the system at once.

#include <cstddef>

namespace brumeo {

// Backs about Bytes of the heap (at most 64 MB) for the allocations to come.
void BackHeapAhead(std::size_t Bytes);

} // namespace brumeo
