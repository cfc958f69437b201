#include "platform/printengine/documentmemory.h"

#include "platform/memory/fillahead.h"
#include "platform/memory/leakchecker.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace brumeo {

namespace {

// The size of a huge page, and of the blocks.
constexpr std::size_t kBlock = std::size_t(2) << 20;
// The blocks of documents gone that the process keeps for the next: a
// report of many pages takes tens of megabytes of blocks, and memory the
// system backs anew is first cleared by it, page by page, which costs more
// than writing the objects into it (the next document of the same report
// finds its memory backed already).
constexpr std::size_t kMostKeptBlocks = (std::size_t(64) << 20) / kBlock;

struct KeptBlocks {
    std::mutex mutex;
    std::vector<void *> blocks; // each kBlock bytes, on a kBlock boundary
};

KeptBlocks &Kept()
{
    // Never destroyed: a document may go after the program's statics.
    static KeptBlocks *kept = new KeptBlocks;
    return *kept;
}

} // namespace

DocumentMemory::~DocumentMemory()
{
    KeptBlocks &kept = Kept();
    const std::lock_guard lock(kept.mutex);
    for (const Block &block : blocks_) {
        ForgetMappedBlock(block.start, block.size);
        if (block.size == kBlock && kept.blocks.size() < kMostKeptBlocks)
            kept.blocks.push_back(block.start);
        else
            munmap(block.start, block.size);
    }
}

// A block of size bytes (a multiple of kBlock) that starts on a kBlock
// boundary, as huge pages do: one a document gone left, when there is one.
void *DocumentMemory::MapBlock(std::size_t size)
{
    blocks_.reserve(blocks_.size() + 1);
    char *start = nullptr;
    if (size == kBlock) {
        KeptBlocks &kept = Kept();
        const std::lock_guard lock(kept.mutex);
        if (!kept.blocks.empty()) {
            start = static_cast<char *>(kept.blocks.back());
            kept.blocks.pop_back();
        }
    }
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
