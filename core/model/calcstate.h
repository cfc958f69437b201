#pragma once

// The results of the plan's calculations: the per-house period tables of the
// area booking and the temperatures booked with it. One object is kept for
// the open plan by the main data module (TMastData::Calc) and emptied when a
// plan opens or closes; calculations take it as a parameter, so a test makes
// its own. Calculations that produce further results (gross-margin series,
// budget matrix) keep them here as well.

#include "core/model/budgetmatrix.h"
#include "core/model/gmresult.h"
#include "core/model/laneresults.h"
#include "core/model/planmodel.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace brumeo {

// A per-house period table. Column c of a period with time-axis index i is
// c = i - PlanStartIndex.
using RlView = IndexedArray<double, -320, 405>;
using RlViewWide = IndexedArray<double, -320, 500>; // the lane calculation's occupancy

// One batch's area in one house per column of RlView. Only the stretch from
// the first to the last column written is held; every other column reads 0.
// A run keeps one for each house of each batch of the plan, and a batch
// books a few dozen of the table's 726 columns: the stretch is one block
// of its own, given back to its size when the booking is done.
class BookedArea {
public:
    BookedArea() = default;
    BookedArea(const BookedArea &Other) { *this = Other; }
    BookedArea &operator=(const BookedArea &Other);
    BookedArea(BookedArea &&) noexcept = default;
    BookedArea &operator=(BookedArea &&) noexcept = default;

    double operator[](int c) const
    {
        Q_ASSERT(c >= RlView::low() && c <= RlView::high());
        const auto i = static_cast<unsigned>(c - first_);
        return c >= first_ && i < size_ ? values_[i] : 0.0;
    }
    // Column c, held from now on.
    double &operator[](int c);
    // The held columns (the others are 0), from column First() on.
    int First() const { return first_; }
    const double *begin() const { return values_.get(); }
    const double *end() const { return values_.get() + size_; }
    // The room past the held columns given back.
    void ShrinkToFit();

private:
    void Reserve(int First, int Last);

    std::unique_ptr<double[]> values_;
    std::int16_t first_ = 0; // the column of values_[0]
    std::uint16_t size_ = 0, capacity_ = 0;
};

// One batch's area use in one house. A run keeps one for each house of each
// batch of the plan: the batch's name is not held, but looked up by RNum
// and Recnum (its row: two lanes' batches may share a number) in the batch
// list where it is shown.
struct RlViewOmg {
    std::int32_t RNum = 0;
    CodedPeriod TmSStart; // 8
    BookedArea Antal;     // area per relative period
    std::int32_t Recnum = 0;
};

// The per-house period tables of the area booking: about 5 MB of numbers of
// which a run fills a part, most runs none.
struct AreaTables {
    IndexedArray<RlView, 1, MaxHouses> HouseUsedArea;
    IndexedArray<RlView, 1, MaxHouses> BatchHouseArea;
    IndexedArray<RlView, 1, MaxHouses> HouseChartArea;
    IndexedArray<RlView, 1, MaxHouses> HouseNightTemp;
    IndexedArray<RlView, 1, MaxHouses> HouseDayTemp;
    IndexedArray<RlViewWide, 1, MaxHouses> HouseOccupancy;
    IndexedArray<RlViewWide, 1, MaxHouses> LaneOccupancy;
    IndexedArray<RlViewWide, 1, MaxHouses> HouseOverfill;
    RlViewWide OccupancyVector;
};

// Holds the area tables in memory that comes zeroed from the system, so that
// the pages nobody writes cost nothing (the program's start makes one
// calculation state and most runs never book an area).
class ZeroedAreaTables {
protected:
    ZeroedAreaTables();
    ~ZeroedAreaTables();
    ZeroedAreaTables(const ZeroedAreaTables &) = delete;
    ZeroedAreaTables &operator=(const ZeroedAreaTables &) = delete;

    AreaTables &Tables() { return *tables_; }
    // Every table zero again; the pages the tables held go back to the
    // system.
    void ZeroTables();

private:
    AreaTables *tables_ = nullptr;
};

// Not copied: one object serves one plan (or one test).
struct CalcState : private ZeroedAreaTables {
    // Per-house period tables (houses 1..110).
    IndexedArray<RlView, 1, MaxHouses> &HouseUsedArea = Tables().HouseUsedArea;
    IndexedArray<RlView, 1, MaxHouses> &BatchHouseArea = Tables().BatchHouseArea;
    IndexedArray<RlView, 1, MaxHouses> &HouseChartArea = Tables().HouseChartArea;
    IndexedArray<RlView, 1, MaxHouses> &HouseNightTemp = Tables().HouseNightTemp;
    IndexedArray<RlView, 1, MaxHouses> &HouseDayTemp = Tables().HouseDayTemp;
    IndexedArray<RlViewWide, 1, MaxHouses> &HouseOccupancy = Tables().HouseOccupancy;
    IndexedArray<RlViewWide, 1, MaxHouses> &LaneOccupancy = Tables().LaneOccupancy;
    // The need the lane calculation could not place, kept at the first
    // house with room that the batch's stage offered (gutters or trays).
    IndexedArray<RlViewWide, 1, MaxHouses> &HouseOverfill = Tables().HouseOverfill;
    RlViewWide &OccupancyVector = Tables().OccupancyVector;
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

    // The development-time planning's lane products, weekly sales and
    // prognosis, development-time matrix and row caches
    // (devplan/data/devdatamodule.h).
    LaneResults Lane;

    // Every result back to its state before any calculation.
    void Clear();
};

} // namespace brumeo
