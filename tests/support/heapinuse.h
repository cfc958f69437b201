#pragma once

// The heap the program holds: bytes handed out and not given back, small
// blocks and mapped ones alike, as the allocator in use counts them. Built
// with the address sanitizer that is the sanitizer's own allocator, whose
// figures the C library's statistics do not see (they stay 0 there).

#include <cstddef>

namespace brumeo::test {

std::size_t HeapBytesInUse();

} // namespace brumeo::test
