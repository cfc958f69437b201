#include "platform/printengine/documentmemory.h"

#include "platform/memory/fillahead.h"
#include "platform/memory/leakchecker.h"

#include <QCoreApplication>
#include <QTimer>

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <vector>

namespace brumeo {

namespace {

// The size of a huge page, and of the blocks.
constexpr std::size_t kBlock = std::size_t(2) << 20;
// A document of this many bytes of blocks or more is a long report.
constexpr std::size_t kLargeDocument = std::size_t(16) << 20;

} // namespace

DocumentMemory::~DocumentMemory()
{
    for (const Block &block : blocks_) {
        ForgetMappedBlock(block.start, block.size);
        munmap(block.start, block.size);
    }
    // The texts of a large document's pages, and what was made for it,
    // leave much of the heap free: it goes back to the system with the
    // document instead of staying with the process. What showed the
    // document (a preview window and its pictures of the page) mostly goes
    // just after it, so the heap is given back once that is done too.
    if (reserved_ >= kLargeDocument) {
        if (QCoreApplication *app = QCoreApplication::instance())
            QTimer::singleShot(0, app, [] { malloc_trim(0); });
        else
            malloc_trim(0);
    }
}

// A block of size bytes (a multiple of kBlock) that starts on a kBlock
// boundary, as huge pages do.
void *DocumentMemory::MapBlock(std::size_t size)
{
    blocks_.reserve(blocks_.size() + 1);
    void *mapped =
        mmap(nullptr, size + kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char *raw = static_cast<char *>(mapped);
    char *start = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(raw) + kBlock - 1)
                                           & ~std::uintptr_t(kBlock - 1));
    if (start > raw)
        munmap(raw, std::size_t(start - raw));
    const std::size_t tail = std::size_t(raw + size + kBlock - (start + size));
    if (tail > 0)
        munmap(start + size, tail);
    AdviseHugePages(start, start + size);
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
