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
// memory it shares a huge page with. The huge page a filling ends in is
// taken too when the table owns all of it (its room reaches past the
// filling) and the filling is long enough that one huge page costs less
// than its small pages would (kHugePageWorthFrom bytes).

#include <cstddef>

namespace brumeo {

// The length of a filling from which the huge page it ends in is worth
// taking: on this kind of machine a huge page costs about what 32 small
// pages do.
inline constexpr std::size_t kHugePageWorthFrom = std::size_t(128) << 10;

// Asks that the whole huge pages within Begin..End be backed by huge pages
// when they are first touched.
void AdviseHugePages(void *Begin, void *End);

// Whether the system backs this process's memory by huge pages where it is
// asked to (transparent huge pages not disabled for the system or for the
// process).
bool HugePagesGiven();

// Where a filling of Begin..End in a table that owns its memory up to Owned
// may have backed memory: End, or the end of the huge page it ends in (at
// most Owned) when that huge page is taken (see above).
void *BackedEnd(void *Begin, void *End, void *Owned);

// The end of the huge page End lies in, when huge pages are given and the
// table owns all of that huge page (up to Owned); End otherwise. Where
// memory a table's entries up to End were written into may be backed: the
// huge pages asked for a longer filling stay asked for, so a shorter one
// filled into the same table later may take a whole huge page too.
void *HugePageEnd(void *End, void *Owned);

class FillAhead {
public:
    // The filling spans Begin..End of a table that owns its memory up to
    // Owned (End when null); where huge pages are given, it is backed 64 KB
    // ahead at first, twice as many the next time, up to 4 MB at a time;
    // where none are, 64 KB at a time.
    FillAhead(void *Begin, void *End, void *Owned = nullptr);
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
