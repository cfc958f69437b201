#pragma once

// The heap backed ahead of a task that is about to allocate much of it in
// small pieces (a plan load: its texts, rows and the database's page cache).
// Heap memory new to the process costs a page fault at the first touch of
// each page, about ten times what asking the system to back the pages in
// one call costs: the pieces are taken, backed and given back, and the
// allocator hands the backed memory out again. Freed heap is kept by the
// process up to a bound instead of being given back to the system at once.

#include <cstddef>

namespace brumeo {

// Backs about Bytes of the heap (at most 64 MB) for the allocations to come.
void BackHeapAhead(std::size_t Bytes);

} // namespace brumeo
