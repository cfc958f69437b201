#pragma once

// The results of the plan's calculations: the per-house period tables of the
// area booking and the temperatures booked with it. One object is kept for
// the open plan by the main data module (TMastData::Calc) and emptied when a
// plan opens or closes; calculations take it as a parameter, so a test makes
// its own. Calculations that produce further results (gross-margin series,
// budget matrix) keep them here as well.

#include "core/model/budgetmatrix.h"
#include "core/model/gmresult.h"
#include "core/model/planmodel.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace brumeo {

// A per-house period table. Column c of a period with time-axis index i is
// c = i - PlanStartIndex.
using RlView = IndexedArray<double, -320, 405>;
using RlViewWide = IndexedArray<double, -320, 500>; // the lane calculation's occupancy

// One batch's area use in one house.
struct RlViewOmg {
    std::int32_t RNum = 0;
    QString OmgKod;   // 28: the batch's IDK followed by its ID
    QString TmSStart; // 8
    RlView Antal{};   // area per relative period
};

// About 5 MB: keep it on the heap (a member of a heap object or a unique_ptr).
struct CalcState {
    // Per-house period tables (houses 1..110).
    IndexedArray<RlView, 1, MaxHouses> HouseUsedArea{};
    IndexedArray<RlView, 1, MaxHouses> BatchHouseArea{};
    IndexedArray<RlView, 1, MaxHouses> HouseChartArea{};
    IndexedArray<RlView, 1, MaxHouses> HouseNightTemp{};
    IndexedArray<RlView, 1, MaxHouses> HouseDayTemp{};
    IndexedArray<RlViewWide, 1, MaxHouses> HouseOccupancy{};
    IndexedArray<RlViewWide, 1, MaxHouses> LaneOccupancy{};
    RlViewWide OccupancyVector{};
    IndexedArray<std::vector<RlViewOmg>, 1, MaxHouses> HouseBatchViews;
    // Counts the clearings of the house area tables (ClearHouseAreaArrays,
    // Clear): a run that books into them over several steps compares it
    // with its own to learn that another calculation emptied them since.
    std::uint64_t AreaTablesCleared = 0;

    // The gross-margin engine's result block of the batch it computed last
    // (economy/calc/gmcalc.h).
    // Its BatchAreaSeries is also where the last area run left the need of
    // its chosen batch per period (position 0 = the batch's first period).
    GMResultType GMResult;
    // The results the engine knows to stand in table Omg.
    GMStoredResults GMStored;

    // The budget by month and account with its chart of accounts, loaded
    // and computed by the budget calculation (economy/calc/budgetcalc.h).
    BudgetType Budget;

    // Every result back to its state before any calculation.
    void Clear();
};

} // namespace brumeo
