#include "platform/memory/fillahead.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace brumeo {

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
constexpr std::size_t kLongestStretch = std::size_t(4) << 20;
// Older systems lack the call that makes huge pages of pages in use; they
// refuse it and the pages stay as they are.
constexpr int kCollapse = 25;

std::uintptr_t Down(const void *p, std::uintptr_t unit)
{
    return reinterpret_cast<std::uintptr_t>(p) & ~(unit - 1);
}

std::uintptr_t Up(const void *p, std::uintptr_t unit)
{
    return (reinterpret_cast<std::uintptr_t>(p) + unit - 1) & ~(unit - 1);
}

} // namespace

std::size_t HugePagesWithin(const void *Begin, const void *End)
{
    const std::uintptr_t first = Up(Begin, kHugePage);
    const std::uintptr_t last = Down(End, kHugePage);
    return last > first ? last - first : 0;
}

void AdviseHugePages(void *Begin, void *End)
{
    const std::uintptr_t first = Up(Begin, kHugePage);
    const std::uintptr_t last = Down(End, kHugePage);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

void BackByHugePages(void *Begin, void *End)
{
    // A huge page the range shares with memory around it is that memory's
    // too: backing it by a huge page changes nothing in it. A huge page
    // that reaches past the mapping the range lies in is left as it is.
    const std::uintptr_t first = Down(Begin, kHugePage);
    const std::uintptr_t last = Up(End, kHugePage);
    if (last <= first)
        return;
    void *const from = reinterpret_cast<void *>(first);
    madvise(from, last - first, MADV_HUGEPAGE);
    madvise(from, last - first, kCollapse);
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
    AdviseHugePages(Begin, End);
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
