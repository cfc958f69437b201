#pragma once

// What the harvest chart of a lane draws ("Skörd, brickor per dag"): the
// trays harvested per day, summed over the lane's crops and their batches
// running at the plan start or starting within the plan, against marks for
// holidays and for weekends around month ends.
//
// A batch's harvest is spread over the days of its harvest rows: a work
// row with a harvest share (Skord above 0) covers, for crop type 1, the
// days from its time point in the batch to the day before the next row's
// (the last row: to the batch's end), for other types its own day only;
// the batch's quantity in trays (100 * the crop type's revenue unit factor
// / plants per tray per unit of Antal) is shared over those days in
// proportion to the rows' shares. Weekends and holidays are only marked.
// Each period's harvests stand under that period, from the plan's first
// (in detail from the chosen batch's start), as in the lane use charts
// (lanechartdata.h).
//
// Harvest trays are kept per day for the first 500 days of the plan and
// for at most seven crops of the lane; crops after the seventh are left
// out and named (CropsLeftOut), once per drawing.
//
// MakeHarvestChart rebuilds the lane's crop list and lane batch list (with
// their batch rows) through the loader, for the current lane.

#include "area/calc/areacrops.h"
#include "devplan/charts/calc/lanechartdata.h"

#include <QStringList>

#include <array>
#include <vector>

namespace brumeo {

class TDataModule3;

inline constexpr int HarvestDays = 500;
inline constexpr int HarvestCrops = 7;

// Harvest trays per unit of Antal of one batch, per period from its first
// development period F (position 0) to its last T. Rows holds the time
// points of the batch's rows 1..n.
std::vector<double> SpreadHarvest(const AreaCrop &Crop, const std::vector<QString> &RowTimes,
                                  const QString &TmSSlut, int F, int T);

// The calendar day numbers (platform/calendar) of Year's holidays that
// follow from Easter: Good Friday, Holy Saturday, Easter Sunday and Monday,
// Ascension Day, Whitsun Eve and Whit Sunday.
std::vector<int> EasterHolidays(int Year);
// True for the days of the blue marks: 24 to 26 and 31 December,
// 1 January, 30 April and 1 May.
bool IsFeastDay(int DayNumber);
// True for a day of the month-end weekend marks.
bool IsMonthEndWeekend(int DayNumber);

struct HarvestChart {
    QString Title;
    double AxisMax = 0;
    int TopIncrement = 30, BottomIncrement = 30;
    // Per day, from the frame's first period: the middle of its period,
    // where its bars stand, each as wide as the period.
    std::vector<double> X;
    std::vector<double> Holidays;  // AxisMax on holidays (Series1)
    std::vector<double> Feasts;    // AxisMax on the blue-mark days (Series2)
    std::vector<double> MonthEnds; // AxisMax on month-end weekend days (Series3)
    std::vector<double> Total;    // trays harvested (Series5)
    int CropsInTotal = 0;         // crops summed into Total (its colour)
    std::vector<double> EndDay;   // crops 1 and 2 on the batch's end day (Series6)
    QStringList CropsLeftOut;     // the lane's crops after the seventh
    // Harvest trays by day row 1..500 (row 1 the plan start) and crop.
    std::vector<std::array<double, HarvestCrops>> Trays;
};

HarvestChart MakeHarvestChart(TDataModule3 &Loader, const AreaCrops &Crops,
                              const LaneChartBatch &Batch, bool Overview);

} // namespace brumeo
