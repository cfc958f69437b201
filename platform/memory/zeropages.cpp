#include "platform/memory/zeropages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace brumeo {

void ZeroAndGiveBack(void *Begin, std::size_t Bytes)
{
    auto *begin = static_cast<unsigned char *>(Begin);
    unsigned char *end = begin + Bytes;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto *first = reinterpret_cast<unsigned char *>(
        (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1));
    auto *last =
        reinterpret_cast<unsigned char *>(reinterpret_cast<std::uintptr_t>(end) & ~(page - 1));
    if (first < last
        && madvise(first, static_cast<std::size_t>(last - first), MADV_DONTNEED) == 0) {
        std::memset(begin, 0, static_cast<std::size_t>(first - begin));
        std::memset(last, 0, static_cast<std::size_t>(end - last));
    } else {
        std::memset(begin, 0, Bytes);
    }
}

} // namespace brumeo
