#pragma once

// Small pieces of the gross-margin engine shared by its steps: row counts
// of the current batch, the period cost of a result block, day differences
// of period texts and the lighting lookup. The booking steps it shares with
// the area calculations are in area/calc/areabooking.h.

#include "core/model/gmresult.h"
#include "core/model/planmodel.h"

#include <QString>

#include <array>
#include <vector>

namespace brumeo {

// A batch the engine cannot compute (longer than the 321 periods a result
// series holds, or with no period on the time axis to start its series
// from), refused inside a run.
struct BatchRefused {
    QString Text; // why, naming the batch by its crop code and ID
};

// Labour hours, labour cost and heat of the batches per time-axis period
// (Arbete, ArbKost and Bransle of the axis). Summed in full precision and
// put on the axis after each batch: added up in the axis's own single
// precision, the totals of thousands of batches drift from the sum of their
// batches (a tenth of an hour in 9510 at 12 000 batches).
class AxisTotals {
public:
    // Every period of the axis from 0.
    void Clear();
    // A batch's series from G's first period, times its quantity Antal;
    // periods without hours add no cost, periods without heat no heat.
    void Add(const GMResultType &G, double Antal);

private:
    std::vector<std::array<double, 3>> sums_;
};

// Work rows of CurrentCrop and batch rows of CurrentBatch, each by its
// counter and never beyond the row tables.
int WorkRowCount();
int BatchRowCount();

// True when k is a position of a result series.
inline bool InSeries(int k)
{
    return k >= GMSeries::low() && k <= GMSeries::high();
}

// The period cost of series index k: every cost series of the block at k
// (labour, tractor, fuel, lighting, CO2, supplies and sales costs).
double PeriodCost(const GMResultType &G, int k);

// Days between the first days of two periods of the plan's unit, as a
// positive number; 0 when either is no period text.
int DaysBetween(const QString &From, const QString &To);

// Row of the crop's lighting table that holds week w (the table's weeks
// are the first weeks of their intervals, an interval may run over the
// turn of the year); a week before every interval falls to the last row.
// 0 for an empty table.
int LightingRowOfWeek(const KltType &Crop, int w);

} // namespace brumeo
