#pragma once

// Memory a large table is filled into from its start on, entry by entry.
// On a virtual machine the first touch of each small page is dear: about
// 10 microseconds whether the page is faulted in or asked for ahead, while
// a huge page (2 MB, 512 small pages) costs about what one small page does.
// A table is therefore asked to be backed by huge pages, a stretch ahead of
// the filling, the stretch doubling each time (so a small table is backed
// little past its end, a large one in few calls). Only a wish: where the
// system has no huge page to give, the memory is paged as any memory is.

#include <cstddef>

namespace brumeo {

// The bytes of the whole huge pages within Begin..End.
std::size_t HugePagesWithin(const void *Begin, const void *End);

// Asks that the whole huge pages within Begin..End be backed by huge pages
// when they are first touched.
void AdviseHugePages(void *Begin, void *End);

// Asks that every huge page Begin..End reaches into be backed by a huge page:
// those that hold no page yet at their first touch, those that already hold
// pages (written by their neighbours in memory) at once, their contents
// kept.
void BackByHugePages(void *Begin, void *End);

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
