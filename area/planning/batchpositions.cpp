#include "area/planning/batchpositions.h"

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"

#include <algorithm>

namespace brumeo {

void BatchPositions::Build()
{
    entries_ = CurrentGroupBatches();
}

const BatchListType &BatchPositions::Entry(int Pos) const
{
    if (Pos < 1 || Pos > Count())
        throw ModelError(QStringLiteral("Omgångsposition %1 finns inte").arg(Pos));
    return BatchList[entries_[static_cast<size_t>(Pos - 1)]];
}

BatchListType &BatchPositions::MutableEntry(int Pos)
{
    return const_cast<BatchListType &>(Entry(Pos));
}

int BatchPositions::NextPlannable(int Pos) const
{
    do
        ++Pos;
    while (Pos < Count() && TimeClass(Pos) <= 3);
    return std::min(Pos, Count());
}

int BatchPositions::NextOld(int Pos) const
{
    do
        ++Pos;
    while (Pos < Count() && TimeClass(Pos) != 2 && TimeClass(Pos) != 3);
    return std::min(Pos, Count());
}

int BatchPositions::PreviousPlannable(int Pos) const
{
    do
        --Pos;
    while (Pos > 0 && TimeClass(Pos) <= 3);
    return std::max(Pos, 0);
}

int BatchPositions::PositionOfRnum(int Rnum) const
{
    for (int p = 1; p <= Count(); ++p)
        if (this->Rnum(p) >= Rnum)
            return p;
    return Count() + 1;
}

void UnbookLast(CalcState &State, int Rnum)
{
    const int houses = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
    for (int h = 1; h <= houses; ++h) {
        std::vector<RlViewOmg> &list = State.HouseBatchViews[h];
        if (list.empty() || list.back().RNum != Rnum)
            continue;
        RlView &used = State.HouseUsedArea[h];
        const RlView &mine = list.back().Antal;
        for (int c = RlView::low(); c <= RlView::high(); ++c) {
            if (mine[c] == 0)
                continue;
            used[c] -= mine[c];
            if (used[c] < 1e-8)
                used[c] = 0;
        }
        list.pop_back();
    }
}

} // namespace brumeo
