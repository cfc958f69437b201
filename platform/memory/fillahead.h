#pragma once

// Memory a large table is filled into from its start on, entry by entry.
// Each first touch of a page costs a page fault, and the tables of a large
// plan span thousands of pages: the system is asked to back the table a
// stretch ahead of the filling, in huge pages where whole ones fit. Only a
// wish: where the system cannot, the memory is paged as any memory is.

#include <cstddef>

namespace brumeo {

// Asks that the whole huge pages within Begin..End be backed by huge pages
// when they are first touched.
void AdviseHugePages(void *Begin, void *End);

class FillAhead {
public:
    // The table spans Begin..End; huge pages are asked for all of it, and it
    // is backed Stretch bytes at a time.
    FillAhead(void *Begin, void *End, std::size_t Stretch = std::size_t(1) << 20);
    // Backs the table up to At (and a stretch on) when it is not yet backed.
    void Reach(const void *At)
    {
        if (At > ready_)
            Extend(static_cast<const char *>(At));
    }

private:
    void Extend(const char *At);

    char *ready_; // backed up to here
    char *end_;
    std::size_t stretch_;
};

} // namespace brumeo
