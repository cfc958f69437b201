/*
 * Takes a batch's latest booking back out of the per-house stacks in CalcState and subtracts its
 * area from HouseUsedArea. UnbookHouse handles one house. UnbookLast tries every loaded house, and
 * UnbookLastIn tries only the houses listed. Both return the houses where an entry was removed.
 */
#include "area/calc/unbook.h"

#include "core/planfile/planheader.h"

#include <algorithm>

namespace brumeo {

namespace {

// Takes the last booking of house H back when it is batch Rnum's (of its
// row Recnum, when given).
bool UnbookHouse(CalcState &State, int Rnum, int H, int Recnum = 0)
{
    std::vector<RlViewOmg> &list = State.HouseBatchViews[H];
    // Only the top of the stack is compared, so a booking of this batch that lies under a later
    // one stays. A Recnum of 0 matches any row.
    if (list.empty() || list.back().RNum != Rnum || (Recnum != 0 && list.back().Recnum != Recnum))
        return false;
    RlView &used = State.HouseUsedArea[H];
    const BookedArea &mine = list.back().Antal;
    for (int c = RlView::low(); c <= RlView::high(); ++c) {
        if (mine[c] == 0)
            continue;
        used[c] -= mine[c];
        // Floating-point residue, and any small negative, is set to exactly zero.
        if (used[c] < 1e-8)
            used[c] = 0;
    }
    // The entry is popped only after its area has been subtracted.
    list.pop_back();
    return true;
}

int LoadedHouses()
{
    // The count is held to 0..MaxHouses so that loops up to it stay within the per-house tables.
    return std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
}

} // namespace

std::vector<int> UnbookLast(CalcState &State, int Rnum, int Recnum)
{
    std::vector<int> unbooked;
    const int houses = LoadedHouses();
    for (int h = 1; h <= houses; ++h)
        if (UnbookHouse(State, Rnum, h, Recnum))
            unbooked.push_back(h);
    return unbooked;
}

std::vector<int> UnbookLastIn(CalcState &State, int Rnum, const std::vector<int> &Booked)
{
    std::vector<int> unbooked;
    const int houses = LoadedHouses();
    // A house listed twice is tried twice, and the second try succeeds only if the new top entry
    // is also this batch's.
    for (int h : Booked)
        if (h >= 1 && h <= houses && UnbookHouse(State, Rnum, h))
            unbooked.push_back(h);
    return unbooked;
}

} // namespace brumeo
