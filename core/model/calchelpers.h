#pragma once

// Pieces of the economic and area calculations that live beside the plan
// data: the sales value of the current batch spread over the time axis, the
// heating of empty house area, the weather-spread correction of temperature
// differences, and the routines that empty the per-house period tables
// before a calculation run.

#include "core/model/calcstate.h"
#include "core/planfile/recordfields.h"

#include <array>
#include <vector>

namespace brumeo {

// Divisor between a crop type's quantity and its sales unit, by
// KltType::KulturTyp 1..8 (element 0 unused).
inline constexpr std::array<int, 9> TypeQuantityFactor{0, 10, 1000, 1000, 1, 10, 1000, 1000, 10};

// Correction of a temperature difference X (°C) for the spread of the
// weather around its mean: with d = |X|, 0 when d / 7 is above 2, else
// (1 - P(z) / 1000) x (14 - d) / 2 with z = d x 10 / 7 rounded half to even
// and P(z) = round(1000 x Φ(z / 10)), Φ the standard normal distribution.
// SpreadCorrection(0) = 3.5. A value that is not a number gives 0.
double SpreadCorrection(double X);

// Fuel for the empty area of the houses. Over the budget periods
// (Gnd.BudStart .. Gnd.BudEnd on the time axis): sets TomBransle, TomCO2
// and SlaskYta to 0; then, unless the plan is a field-crop plan
// (Gnd.Produktionstyp 4, 6 or above 7), turns Calc's HouseNightTemp and
// HouseDayTemp into means per booked area (the house's TomTemp where
// nothing is booked), adds the heating of each house's empty net area to
// TomBransle from Gnd.TomYtaFrom on, and adds the area booked in houses
// without gross area to SlaskYta. Nothing happens when the budget periods
// are not on the axis.
void CalcEmptyAreaFuel(CalcState &Calc);

// One value per period of a batch's life, index m - First for time-axis
// slot m (slots past 320 periods after First are left out).
using AxisSeries = IndexedArray<double, 0, 320>;

// Mean sales value per harvest share of CurrentBatch (with CurrentCrop, its
// rows CurrentBatchRows and the crop's CurrentWorkRows, row t with row t,
// and the product's PriceRows), and its spread over the axis.
//
// The four series, in this order (later callers name them differently):
//   S  sales value of both classes per period
//   R  sales value of the first class per period
//   Q  harvested quantity per period
//   P  harvested first-class quantity per period
// Each is filled only when Fill is set, over slots First..Last, and scaled
// to the batch: x Utfall x Quantity x TypeQuantityFactor / the share sum.
//
// PriceFirst and PriceSecond are the mean prices of the two classes,
// ShareFirst the first class's share of the quantity in percent, HasHarvest
// whether a work row harvests. A harvest period without a price row of its
// own makes the result and both prices 0 and PricesOK false; with Report the
// first such period is shown (MsgPrisSaknas, tagged Nr). A batch row whose
// time point is not on the axis gives 0 with PricesOK true. MissingPeriods,
// when given, gets the time-axis index of every harvest period without a
// price row, in order, each once.
double SalesValueOverAxis(int Nr, bool Report, bool Fill, double &PriceFirst, double &PriceSecond,
                          double &ShareFirst, double Quantity, bool &PricesOK, bool &HasHarvest,
                          AxisSeries &S, AxisSeries &R, AxisSeries &Q, AxisSeries &P, int First,
                          int Last, std::vector<int> *MissingPeriods = nullptr);

// Zero periods -320..405 of Calc's HouseUsedArea, BatchHouseArea and
// HouseChartArea for houses 1..count (Gnd.GN[kGNHouses].N).
void ClearHouseAreaArrays(CalcState &Calc);
// The same for HouseNightTemp and HouseDayTemp.
void ClearHouseAreaArrays2(CalcState &Calc);
// Zero HouseOccupancy, LaneOccupancy and HouseOverfill (periods -320..500)
// of houses 1..count, and OccupancyVector.
void ClearHouseOccupancy(CalcState &Calc);
// Empties the batch lists of HouseBatchViews of houses 1..count; they keep
// their room, as the run that clears them fills them again.
void ClearHouseBatchViews(CalcState &Calc);

} // namespace brumeo
