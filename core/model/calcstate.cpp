#include "core/model/calcstate.h"

#include <algorithm>

namespace brumeo {

namespace {

template <typename Table> void Zero(Table &table)
{
    for (auto &row : table)
        std::fill(row.begin(), row.end(), 0.0);
}

} // namespace

void CalcState::Clear()
{
    ++AreaTablesCleared;
    Zero(HouseUsedArea);
    Zero(BatchHouseArea);
    Zero(HouseChartArea);
    Zero(HouseNightTemp);
    Zero(HouseDayTemp);
    Zero(HouseOccupancy);
    Zero(LaneOccupancy);
    std::fill(OccupancyVector.begin(), OccupancyVector.end(), 0.0);
    for (auto &views : HouseBatchViews)
        std::vector<RlViewOmg>().swap(views);
    GMResult = GMResultType{};
    GMStored = GMStoredResults{};
    Budget.Clear();
}

} // namespace brumeo
