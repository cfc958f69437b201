#include "area/calc/unbook.h"

#include "core/planfile/planheader.h"

#include <algorithm>

namespace brumeo {

std::vector<int> UnbookLast(CalcState &State, int Rnum)
{
    std::vector<int> unbooked;
    const int houses = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
    for (int h = 1; h <= houses; ++h) {
        std::vector<RlViewOmg> &list = State.HouseBatchViews[h];
        if (list.empty() || list.back().RNum != Rnum)
            continue;
        RlView &used = State.HouseUsedArea[h];
        const BookedArea &mine = list.back().Antal;
        for (int c = RlView::low(); c <= RlView::high(); ++c) {
            if (mine[c] == 0)
                continue;
            used[c] -= mine[c];
            if (used[c] < 1e-8)
                used[c] = 0;
        }
        list.pop_back();
        unbooked.push_back(h);
    }
    return unbooked;
}

} // namespace brumeo
