#pragma once

// The leak checker of the address sanitizer looks for pointers to heap
// memory in the heap, the stacks and the program's globals, not in memory
// mapped on its own: heap memory held only from such a block would count as
// lost while it is still held. Built with the sanitizer (BRUMEO_LEAK_CHECKER
// defined), a block is named to the checker as a place to look while it is
// mapped; otherwise these do nothing.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define BRUMEO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRUMEO_LEAK_CHECKER 1
#endif
#endif

#ifdef BRUMEO_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace brumeo {

inline void WatchMappedBlock([[maybe_unused]] const void *Start, [[maybe_unused]] std::size_t Size)
{
#ifdef BRUMEO_LEAK_CHECKER
    __lsan_register_root_region(Start, Size);
#endif
}

// Before the block is unmapped.
inline void ForgetMappedBlock([[maybe_unused]] const void *Start, [[maybe_unused]] std::size_t Size)
{
#ifdef BRUMEO_LEAK_CHECKER
    __lsan_unregister_root_region(Start, Size);
#endif
}

} // namespace brumeo
