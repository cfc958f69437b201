#pragma once

// An allocator for large tables that are filled ahead (FillAhead): an
// allocation of a huge page (2 MB) or more starts on a huge page, so that
// every whole huge page the filled entries span can be backed by one. From
// the usual allocator a large block starts anywhere within a huge page, and
// a table of some megabytes then spans a whole huge page or none, by chance.
// Smaller allocations are the usual ones.

#include <cstddef>
#include <new>

namespace brumeo {

inline constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

template <class T> struct HugePageAligned {
    using value_type = T;

    HugePageAligned() = default;
    template <class U> HugePageAligned(const HugePageAligned<U> &) {}

    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kHugePageBytes)
            return static_cast<T *>(::operator new(bytes, std::align_val_t(kHugePageBytes)));
        return static_cast<T *>(::operator new(bytes));
    }
    void deallocate(T *p, std::size_t n)
    {
        if (n * sizeof(T) >= kHugePageBytes)
            ::operator delete(p, std::align_val_t(kHugePageBytes));
        else
            ::operator delete(p);
    }

    template <class U> friend bool operator==(const HugePageAligned &, const HugePageAligned<U> &)
    {
        return true;
    }
};

} // namespace brumeo
