#pragma once

// The development-time matrix of the line-production crop the data module
// stands on, and the batch sizes that follow from it.
//
// CalcUtvMat reads the crop's development-time rows from the plan start's
// week into Lane().UtvMat (one row per harvest week, see MakeUtvMatRow)
// and writes the crop's LP figures into its UtvTid header: trays in the
// gutter house, the lower and upper bound of trays per harvest day, the
// longest and shortest time in the gutters and the seasonal increase. With
// Calculate it also writes each row's derived weeks and days back. Every
// check runs before anything is written; the writing is one transaction.
// A crop without a header does nothing; a crop without rows, with a gutter
// time of 0, without a known gutter house or without holes per gutter or
// plants per tray shows one message naming what is missing and writes
// nothing; the message is shown once for the crop (TDevData::
// CropFigureWarningDue), not at each step that works the matrix out. A
// crop without a standard deviation is computed without a seasonal
// increase, without a message. The gutter count is the RannAnt of the
// crop's gutter house (Klt.HusID).
//
// CalcNormPlantor: the normal batch size (thousands of plants) of a batch
// of the current crop that stays DagIR days in the gutters and is harvested
// in the plan's period HarvestPeriod (a period code): a day's harvest in a
// plan of days, the harvest days of the week or month in a plan of weeks or
// months (HarvestDaysOfPeriod; 0 counts one day); 0 with one message naming
// the crop when it cannot be computed (0 days, no gutter house, no plants
// per tray). NormalBatchSize: the same, but nothing (after that message)
// when it cannot be computed, so that a size that rounds to 0 trays is told
// from one that cannot be had.
//
// NormalTraysText: the text of "Beräkna normalantal" for the lane view's
// current batch: trays per harvest day by its stored days and, when they
// differ, by its development-time row.

#include <QString>

#include <optional>

namespace brumeo {

class TDevData;

// True when the matrix was computed and the LP figures written. Without
// Tell nothing is told of a crop that cannot have its matrix (the rows are
// being typed): its figures stay as they were.
bool CalcUtvMat(TDevData &Data, bool Calculate, bool Tell = true);
// NormalQuantityAt: the normal quantity of a new batch of the current crop
// harvested in the period HarvestPeriod, its days in the gutters from the
// crop's development-time row of the harvest week, as the new-batch dialog
// proposes it; nothing, without a message, when the row, the gutter house
// or the plants per tray are missing or the quantity comes to no tray.
double CalcNormPlantor(TDevData &Data, int DagIR, int HarvestPeriod = 0);
std::optional<double> NormalBatchSize(TDevData &Data, int DagIR, int HarvestPeriod = 0);
QString NormalTraysText(TDevData &Data);
struct NormalQuantity {
    double Thousands = 0;
    int Trays = 0;
};
std::optional<NormalQuantity> NormalQuantityAt(TDevData &Data, int HarvestPeriod);

} // namespace brumeo
