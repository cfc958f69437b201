#include "platform/memory/fillahead.h"

#include "platform/memory/hugepagealigned.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace brumeo {

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = kHugePageBytes;
constexpr std::size_t kLongestStretch = std::size_t(4) << 20;
constexpr std::size_t kSmallStretch = std::size_t(64) << 10;

std::uintptr_t Down(const void *p, std::uintptr_t unit)
{
    return reinterpret_cast<std::uintptr_t>(p) & ~(unit - 1);
}

std::uintptr_t Up(const void *p, std::uintptr_t unit)
{
    return (reinterpret_cast<std::uintptr_t>(p) + unit - 1) & ~(unit - 1);
}

// Asks the system to back the pages of Begin..End now. The first and last
// page may be shared with memory around the range: backing a page changes
// nothing in it.
void BackPages(void *Begin, void *End)
{
    const std::uintptr_t first = Down(Begin, kPage);
    const std::uintptr_t last = Up(End, kPage);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
}

} // namespace

void AdviseHugePages(void *Begin, void *End)
{
    const std::uintptr_t first = Up(Begin, kHugePage);
    const std::uintptr_t last = Down(End, kHugePage);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

bool HugePagesGiven()
{
    // The system's setting is read once; the process's may change.
    static const bool system = [] {
        // Read with plain calls: a stream's set-up costs more than the read,
        // and this is asked first while a plan loads.
        const int file = open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return false;
        char modes[128];
        const ssize_t n = read(file, modes, sizeof modes - 1);
        close(file);
        if (n <= 0)
            return false;
        // "always [madvise] never": the mode in brackets is the system's.
        return std::string_view(modes, static_cast<std::size_t>(n)).find("[never]")
               == std::string_view::npos;
    }();
    return system && prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) != 1;
}

void *HugePageEnd(void *End, void *Owned)
{
    if (!Owned || Owned <= End || !HugePagesGiven())
        return End;
    const std::uintptr_t end = Up(End, kHugePage);
    return end <= reinterpret_cast<std::uintptr_t>(Owned) ? reinterpret_cast<void *>(end) : End;
}

void *BackedEnd(void *Begin, void *End, void *Owned)
{
    if (static_cast<std::size_t>(static_cast<char *>(End) - static_cast<char *>(Begin))
        < kHugePageWorthFrom)
        return End;
    return HugePageEnd(End, Owned);
}

FillAhead::FillAhead(void *Begin, void *End, void *Owned)
    : ready_(static_cast<char *>(Begin)), end_(static_cast<char *>(End)), stretch_(kSmallStretch),
      longest_(kLongestStretch)
{
    // Without huge pages a stretch far ahead gains nothing and touches
    // pages the table may never fill.
    if (!HugePagesGiven()) {
        longest_ = kSmallStretch;
        return;
    }
    AdviseHugePages(Begin, BackedEnd(Begin, End, Owned));
}

void FillAhead::Extend(const char *At)
{
    if (ready_ >= end_)
        return;
    char *to = std::min(end_, std::max(const_cast<char *>(At), ready_ + stretch_));
    stretch_ = std::min(stretch_ * 2, longest_);
    // The pages that hold ready_..to, each written once now by the system
    // instead of faulting on first use.
    BackPages(ready_, to);
    ready_ = to;
}

} // namespace brumeo
