#pragma once

// What the own area charts read of the open plan: the screen periods from
// the plan start on the time axis, the houses with their net area and their
// scale in the current house group, and the batches booked into each house
// (HouseBatchViews of the calculation state).

#include "area/owndiagrams.h"
#include "core/model/calcstate.h"

namespace brumeo {

class PlanAreaChartData : public AreaChartData {
public:
    explicit PlanAreaChartData(const CalcState &State) : state_(State) {}

    int ScreenPeriods() const override;
    int PeriodCode(int i) const override;
    double HouseNetArea(int house) const override;
    QString HouseId(int house) const override;
    int HouseGroupScale(int house) const override;
    int BookingCount(int house) const override;
    QString BookingCode(int house, int entry) const override;
    double BookingArea(int house, int entry, int relativePeriod) const override;

private:
    const RlViewOmg *booking(int house, int entry) const;
    // The name of batch Rnum as the charts show it (its crop code followed
    // by its identifier), from the batch list, found by its row Recnum (by
    // its number alone when Recnum is 0); empty for a batch no longer in it.
    static QString BatchCode(int Rnum, int Recnum = 0);

    const CalcState &state_;
};

} // namespace brumeo
