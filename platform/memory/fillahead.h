#pragma once

// Memory a large table is filled into from its start on, entry by entry.
// Each first touch of a page costs a page fault, which on a virtual machine
// costs about ten times what asking the system to back the pages in one
// call does, and the tables of a large plan span thousands of pages: the
// system is asked to back the table a stretch ahead of the filling, the
// stretch doubling each time (so a small table is backed little past its
// end, a large one in few calls). Only a wish: where the system cannot, the
// memory is paged as any memory is.

#include <cstddef>

namespace brumeo {

// Asks that the whole huge pages within Begin..End be backed by huge pages
// when they are first touched.
void AdviseHugePages(void *Begin, void *End);

// Asks the system to back the pages of Begin..End now.
void BackPages(void *Begin, void *End);

class FillAhead {
public:
    // The table spans Begin..End; it is backed First bytes ahead at first,
    // twice as many the next time, up to 4 MB at a time.
    FillAhead(void *Begin, void *End, std::size_t First = std::size_t(64) << 10);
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
