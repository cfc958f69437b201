#pragma once

// Memory a large table is filled into from its start on, entry by entry.
// On a virtual machine the first touch of each small page is dear, whether
// the page is faulted in or asked for ahead, while a huge page (2 MB, 512
// small pages) costs about what one small page does. Where the system gives
// the process huge pages, a table is therefore asked to be backed by them,
// a stretch ahead of the filling, the stretch doubling each time (so a
// small table is backed little past its end, a large one in few calls).
// Where it gives none, the table is backed in small stretches (64 KB)
// ahead of the filling: one call for sixteen pages instead of a fault for
// each, and no more than sixteen pages past the filling's end. Huge pages
// are asked for the table's own memory only: its whole huge pages, never
// memory it shares a huge page with.

#include <cstddef>

namespace brumeo {

// Asks that the whole huge pages within Begin..End be backed by huge pages
// when they are first touched.
void AdviseHugePages(void *Begin, void *End);

// Whether the system backs this process's memory by huge pages where it is
// asked to (transparent huge pages not disabled for the system or for the
// process).
bool HugePagesGiven();

class FillAhead {
public:
    // The table spans Begin..End; where huge pages are given, it is backed
    // First bytes ahead at first, twice as many the next time, up to 4 MB at
    // a time; where none are, 64 KB at a time.
    FillAhead(void *Begin, void *End, std::size_t First = std::size_t(64) << 10);
    // Backs the table up to At (and a stretch on) when it is not yet backed.
    void Reach(const void *At)
    {
        if (At > ready_ && ready_ < end_)
            Extend(static_cast<const char *>(At));
    }

private:
    void Extend(const char *At);

    char *ready_; // backed up to here
    char *end_;
    std::size_t stretch_;
    std::size_t longest_; // the longest stretch
};

} // namespace brumeo
