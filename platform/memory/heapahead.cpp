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
constexpr std::size_t kHugePiece = std::size_t(2) << 20; // a huge page

} // namespace

void BackHeapAhead(std::size_t Bytes)
{
    // Freed heap stays with the process up to the bound, so the backed
    // pieces are not given back before they are used.
    static const bool kept = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kMost)) == 1;
    (void)kept;
    const std::size_t want = std::min(Bytes, kMost);
    // The pieces follow one another up the heap: they are taken until the
    // whole huge pages among them hold the bytes wanted.
    std::vector<void *> pieces;
    pieces.reserve(want / kPiece + kHugePiece / kPiece + 1);
    char *begin = nullptr, *end = nullptr;
    for (std::size_t taken = 0; taken < want + kHugePiece; taken += kPiece) {
        char *piece = static_cast<char *>(std::malloc(kPiece));
        if (!piece)
            break;
        pieces.push_back(piece);
        begin = begin ? std::min(begin, piece) : piece;
        end = std::max(end, piece + kPiece);
        if (HugePagesWithin(begin, end) >= want)
            break;
    }
    if (!pieces.empty() && std::size_t(end - begin) <= 2 * pieces.size() * kPiece) {
        // The allocator has written into the pieces already, so the huge
        // pages are made now rather than at the first touch.
        BackByHugePages(begin, end);
        BackPages(begin, end);
    } else {
        for (void *piece : pieces)
            BackPages(piece, static_cast<char *>(piece) + kPiece);
    }
    for (void *piece : pieces)
        std::free(piece);
}

} // namespace brumeo
