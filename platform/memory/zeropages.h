#pragma once

// Memory set back to zero bytes without keeping it: the whole pages inside
// a stretch go back to the system (they read as zero when next touched,
// costing nothing until then), the bytes around them are zeroed in place.
// For a large table whose entries read as empty when all their bytes are
// zero, kept in the program's own memory (heap, or static storage that
// starts as zero bytes).

#include <cstddef>

namespace brumeo {

void ZeroAndGiveBack(void *Begin, std::size_t Bytes);

} // namespace brumeo
