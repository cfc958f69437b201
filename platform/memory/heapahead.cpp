#include "platform/memory/heapahead.h"

#include "platform/memory/fillahead.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace brumeo {

namespace {

// Pieces the allocator takes from the heap itself (below the size it maps
// on its own), so that they return to it when freed.
constexpr std::size_t kPiece = std::size_t(64) << 10;
constexpr std::size_t kMost = std::size_t(64) << 20;

} // namespace

void BackHeapAhead(std::size_t Bytes)
{
    // Freed heap stays with the process up to the bound, so the backed
    // pieces are not given back before they are used.
    static const bool kept = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kMost)) == 1;
    (void)kept;
    std::vector<void *> pieces;
    pieces.reserve(std::min(Bytes, kMost) / kPiece + 1);
    for (std::size_t done = 0; done < std::min(Bytes, kMost); done += kPiece) {
        void *piece = std::malloc(kPiece);
        if (!piece)
            break;
        BackPages(piece, static_cast<char *>(piece) + kPiece);
        pieces.push_back(piece);
    }
    for (void *piece : pieces)
        std::free(piece);
}

} // namespace brumeo
