/*
 * Answers the area charts' questions from the open plan's global data (Gnd, Houses, TimeAxis) and
 * from the HouseBatchViews of the calculation state. Every house-based method first checks the
 * house number with IsHouse and returns 0 or an empty string for an unknown house. Booking lookups
 * go through booking(), so a bad house or entry index also yields 0 or empty.
 */
#include "area/planareachartdata.h"

#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"

namespace brumeo {

namespace {

bool IsHouse(int house)
{
    // The upper bound is the smaller of the plan's house count and MaxHouses, so with 40 houses
    // and MaxHouses 30, house 31 is rejected.
    return house >= 1 && house <= std::min<int>(Gnd.GN[kGNHouses].N, MaxHouses);
}

} // namespace

int PlanAreaChartData::ScreenPeriods() const
{
    return Gnd.ScreenPeriods;
}

int PlanAreaChartData::PeriodCode(int i) const
{
    // A plan start at slot 5 and i = 2 give slot 7; a slot outside 1..TimeAxisCount gives code 0.
    const int slot = PeriodCodeToIndex(Gnd.PlanStart) + i;
    return slot >= 1 && slot <= TimeAxisCount() ? TimeAxis[static_cast<size_t>(slot)].W : 0;
}

double PlanAreaChartData::HouseNetArea(int house) const
{
    return IsHouse(house) ? Houses[house].YtaN : 0.0;
}

QString PlanAreaChartData::HouseId(int house) const
{
    return IsHouse(house) ? Houses[house].ID : QString();
}

int PlanAreaChartData::HouseGroupScale(int house) const
{
    return IsHouse(house) ? Houses[house].GruppSkala : 0;
}

const RlViewOmg *PlanAreaChartData::booking(int house, int entry) const
{
    if (!IsHouse(house))
        return nullptr;
    const std::vector<RlViewOmg> &list = state_.HouseBatchViews[house];
    return entry >= 0 && entry < static_cast<int>(list.size()) ? &list[static_cast<size_t>(entry)]
                                                               : nullptr;
}

int PlanAreaChartData::BookingCount(int house) const
{
    return IsHouse(house) ? static_cast<int>(state_.HouseBatchViews[house].size()) : 0;
}

QString PlanAreaChartData::BookingCode(int house, int entry) const
{
    const RlViewOmg *b = booking(house, entry);
    return b ? BatchCode(b->RNum, b->Recnum) : QString();
}

QString PlanAreaChartData::BatchCode(int Rnum, int Recnum)
{
    // A Recnum of 0 finds the batch by its number alone.
    const BatchListType *e = Recnum != 0 ? ListedBatch(Rnum, Recnum) : ListedBatch(Rnum);
    return e ? CutText(e->IDK + e->ID, 28) : QString();
}

double PlanAreaChartData::BookingArea(int house, int entry, int relativePeriod) const
{
    const RlViewOmg *b = booking(house, entry);
    // A period outside RlView's bounds gives 0 instead of reading outside Antal.
    if (!b || relativePeriod < RlView::low() || relativePeriod > RlView::high())
        return 0.0;
    return b->Antal[relativePeriod];
}

} // namespace brumeo
