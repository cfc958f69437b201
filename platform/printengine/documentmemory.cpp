#include "platform/printengine/documentmemory.h"

#include "platform/memory/fillahead.h"
#include "platform/memory/leakchecker.h"
#include "platform/memory/whenwaiting.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace brumeo {

namespace {

// The size of a huge page, and of the blocks.
constexpr std::size_t kBlock = std::size_t(2) << 20;
// A document of this many bytes of blocks or more is a long report.
constexpr std::size_t kLargeDocument = std::size_t(16) << 20;
// The most bytes of blocks kept between a document and the next.
constexpr std::size_t kMostKept = std::size_t(128) << 20;

// The blocks of documents gone, kept for a document made right after
// (the next printout of a batch of printouts, a report written again)
// until the program next waits for the user: the next document then
// writes into memory the system has backed already instead of memory it
// clears page by page. Once the program waits they go back to the system,
// and so does the heap the documents left free. A preview the user closes
// gives them back at once (GiveBackDocumentMemory).
class KeptBlocks {
public:
    // A kept block of exactly size bytes, null when there is none.
    void *Take(std::size_t size)
    {
        const std::lock_guard lock(mutex_);
        const auto it = std::find_if(blocks_.begin(), blocks_.end(),
                                     [size](const Kept &b) { return b.size == size; });
        if (it == blocks_.end())
            return nullptr;
        void *start = it->start;
        kept_ -= size;
        blocks_.erase(it);
        return start;
    }

    // Keeps the block of a document gone, or unmaps it where no event loop
    // would ever give it back or too much is kept already.
    void Keep(void *start, std::size_t size)
    {
        {
            const std::lock_guard lock(mutex_);
            if (WaitsForUser() && kept_ + size <= kMostKept) {
                blocks_.push_back({start, size});
                kept_ += size;
            } else {
                munmap(start, size);
                return;
            }
        }
        WhenWaiting(this, [this] { Release(); });
    }

    // The free heap a large document left goes back to the system when the
    // program next waits (at once without an event loop).
    void TrimWhenIdle()
    {
        WhenWaiting(this, [this] { Release(); });
    }

    void Release()
    {
        const std::lock_guard lock(mutex_);
        for (const Kept &b : blocks_)
            munmap(b.start, b.size);
        blocks_.clear();
        kept_ = 0;
    }

private:
    struct Kept {
        void *start;
        std::size_t size;
    };
    std::mutex mutex_;
    std::vector<Kept> blocks_;
    std::size_t kept_ = 0;
};

KeptBlocks &Kept()
{
    static KeptBlocks *kept = new KeptBlocks; // never destroyed: blocks may go after main
    return *kept;
}

} // namespace

void GiveBackDocumentMemory()
{
    Kept().Release();
    DoWaitingWork();
}

DocumentMemory::~DocumentMemory()
{
    // The texts of a large document's pages, and what was made for it,
    // leave much of the heap free: it goes back to the system with the
    // blocks, once what showed the document (a preview window and its
    // pictures of the page, which mostly go just after it) is gone too.
    for (const Block &block : blocks_) {
        ForgetMappedBlock(block.start, block.size);
        Kept().Keep(block.start, block.size);
    }
    if (reserved_ >= kLargeDocument)
        Kept().TrimWhenIdle();
}

// A block of size bytes (a multiple of kBlock) that starts on a kBlock
// boundary, as huge pages do.
void *DocumentMemory::MapBlock(std::size_t size)
{
    blocks_.reserve(blocks_.size() + 1);
    char *start = static_cast<char *>(Kept().Take(size));
    if (!start) {
        void *mapped = mmap(nullptr, size + kBlock, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        char *raw = static_cast<char *>(mapped);
        start = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(raw) + kBlock - 1)
                                         & ~std::uintptr_t(kBlock - 1));
        if (start > raw)
            munmap(raw, std::size_t(start - raw));
        const std::size_t tail = std::size_t(raw + size + kBlock - (start + size));
        if (tail > 0)
            munmap(start + size, tail);
        AdviseHugePages(start, start + size);
    }
    blocks_.push_back(Block{start, size});
    // The pages' objects hold their texts from here.
    WatchMappedBlock(start, size);
    reserved_ += size;
    return start;
}

void *DocumentMemory::do_allocate(std::size_t bytes, std::size_t alignment)
{
    const auto aligned = [alignment](char *p) {
        const std::uintptr_t a = alignment;
        return reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(p) + a - 1) & ~(a - 1));
    };
    char *start = next_ ? aligned(next_) : nullptr;
    if (!start || start + bytes > end_) {
        const std::size_t size = (bytes + alignment + kBlock - 1) / kBlock * kBlock;
        char *block = static_cast<char *>(MapBlock(size));
        start = aligned(block);
        end_ = block + size;
    }
    next_ = start + bytes;
    return start;
}

} // namespace brumeo
