#include "platform/memory/fillahead.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace brumeo {

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
constexpr std::size_t kLongestStretch = std::size_t(4) << 20;

std::uintptr_t Down(const void *p, std::uintptr_t unit)
{
    return reinterpret_cast<std::uintptr_t>(p) & ~(unit - 1);
}

std::uintptr_t Up(const void *p, std::uintptr_t unit)
{
    return (reinterpret_cast<std::uintptr_t>(p) + unit - 1) & ~(unit - 1);
}

} // namespace

void AdviseHugePages(void *Begin, void *End)
{
    const std::uintptr_t first = Up(Begin, kHugePage);
    const std::uintptr_t last = Down(End, kHugePage);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

void BackPages(void *Begin, void *End)
{
    // The first and last page may be shared with memory around the range:
    // backing a page changes nothing in it.
    const std::uintptr_t first = Down(Begin, kPage);
    const std::uintptr_t last = Up(End, kPage);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
}

FillAhead::FillAhead(void *Begin, void *End, std::size_t First)
    : ready_(static_cast<char *>(Begin)), end_(static_cast<char *>(End)), stretch_(First)
{
    // No huge pages: where the system must first make room for one, a
    // single huge page takes milliseconds, more than backing its small
    // pages does.
}

void FillAhead::Extend(const char *At)
{
    if (ready_ >= end_)
        return;
    char *to = std::min(end_, std::max(const_cast<char *>(At), ready_ + stretch_));
    stretch_ = std::min(stretch_ * 2, kLongestStretch);
    // The pages that hold ready_..to, each written once now by the system
    // instead of faulting on first use.
    BackPages(ready_, to);
    ready_ = to;
}

} // namespace brumeo
