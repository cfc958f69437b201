#include "tests/support/heapinuse.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRUMEO_HEAP_OF_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRUMEO_HEAP_OF_SANITIZER 1
#endif
#endif

#ifdef BRUMEO_HEAP_OF_SANITIZER
// The sanitizer's runtime has it; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace brumeo::test {

std::size_t HeapBytesInUse()
{
#ifdef BRUMEO_HEAP_OF_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace brumeo::test
