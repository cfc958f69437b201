#pragma once

// What a planning form sets up for the lane (house group) it is shown on,
// without widgets: the statements of its batch views and development-time
// rows by filter, the four lane houses, and the defaults of the lane's LP
// lock and planned-until points. Lane "0" means every house: the
// statements then have no lane condition. Every value is bound.

#include "crops/rules/cropformrules.h"          // BatchFilter, FilterStatement
#include "devplan/charts/calc/lanechartdata.h" // LaneHouses
#include "platform/db/connection.h"

#include <QString>

#include <array>

namespace brumeo {

class Dataset;
class TDevData;

// The lane's houses by their role (house numbers, 0 = none; the lane
// charts' LaneHouses): a house with a gross area is the gutter house when
// it has gutters and the nursery when it holds nursery trays (one house
// may be both); a house without gross area is the gutter spill house when
// its ID is "S" and the nursery spill house when it is "BS". A later house
// (by number) replaces an earlier one of the same role.
LaneHouses FindLaneHouses(Connection &Conn, const QString &Lane);

// The house rows (phases 1, 2, 3) proposed for a crop new to Lane, made or
// copied there: the germination chamber "GK" where the plan has a house of
// that ID, else the lane's nursery; the nursery and its spill house; the
// gutter house and its spill house. Each by its house ID, one blank apart;
// a house the lane lacks is left out, so that no proposal names a house
// the plan does not have.
std::array<QString, 3> LaneHouseRows(Connection &Conn, const QString &Lane);

// The batches of Lane by Filter from the plan start PlanStart (a period
// text); Deviating keeps those whose planned quantity differs from the LP
// solution, or that the solution does not hold (no LP value), from the
// plan start on, whatever the filter.
FilterStatement LaneBatchStatement(BatchFilter Filter, const QString &Lane,
                                   const QString &PlanStart, bool Deviating = false);
// The development-time rows of Lane: all (Current false) or from the week
// StartWeek ("YYYY-WW") on.
FilterStatement DevRowStatement(bool Current, const QString &Lane, const QString &StartWeek);

// The plan start's period text and its ISO week text.
QString PlanStartText();
QString PlanStartWeekText();

// The weeks ("YYYY-WW") the harvest and sowing overviews of the planning
// grid run over: from today's week to the week of the last day of the
// plan's last period (the plan start and PlanLength periods, held to the
// axis), in a plan of days, weeks or months alike. Empty without an axis.
struct WeekSpan {
    QString From, To;
};
WeekSpan LaneOverviewWeeks();

// Reopens the module's batch views on Filter: the crop's batches, and the
// lane view too when LaneView. Each view stays on the batch (Rnum) it
// stood on where it still holds it.
void FilterLaneBatches(TDevData &Data, const QString &Lane, BatchFilter Filter, bool LaneView);
// Reopens the lane view on the deviating batches (or all from the plan
// start again); the crop's batches stay as they are.
void ShowDeviatingBatches(TDevData &Data, const QString &Lane, bool Deviating);
// Reopens the development-time rows on their filter.
void FilterDevRows(TDevData &Data, const QString &Lane, bool Current);

// The lane row HusGr stands on gets defaults for the time points it lacks:
// the LP lock and the planned-until point the plan start, the end of the
// lock the period after the plan (the axis' last period when the plan
// reaches the axis' end); the row is posted at once. Whether anything was
// set.
bool StoreLaneDefaults(Dataset &HusGr);

} // namespace brumeo
