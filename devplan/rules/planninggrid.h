#pragma once

// What the planning grids of the line-production and LP planning forms
// decide without widgets: which column the cursor may stand in, which
// field a key command changes, the steps of whole trays, and the shade of
// each cell of the planning grid.

#include <QString>

#include <optional>

namespace brumeo {

// Columns of the planning grid (the lane's batch view).
enum PlanningGridColumn {
    kPlanRad = 0,
    kPlanRnum,
    kPlanIDK,
    kPlanID,
    kPlanStartdat,
    kPlanStartdag,
    kPlanAntal,
    kPlanBrickor,
    kPlanLPAntal,
    kPlanLPBrickor,
    kPlanSlutdat,
    kPlanSlutdag,
    kPlanMarknMin,
    kPlanMinBrickor,
    kPlanMarknMax,
    kPlanMaxBrickor,
    kPlanOrgAntal,
    kPlanMallTid,
    kPlanUtvTid,
    kPlanBkTid,
    kPlanBkMall,
};

// The column the cursor goes to when it enters Column: below the
// quantity the quantity, the end day's columns the LP trays, past the
// market maximum (its trays in the LP form) the market maximum.
int PlanningColumnClamp(int Column, bool LineProduction);
// The field the key commands of Column change (the quantity, the market
// minimum or maximum, each with its tray column); empty for the others.
QString PlanningKeyField(int Column);

// Columns of the development-time grid: the week and the read-only weeks
// are left for the times.
int DevRowColumnClamp(int Column);
// The field the key commands of the development-time grid change in
// Column (UtvTid, UtvTidUtfall, UtvInnanRannor, PlanteringUtfall,
// TidIGro); empty for the others.
QString DevRowKeyField(int Column);
// The development-time grid's Shift+Right and Shift+Left step the times
// of Column; the outcome columns take only the copy to the next row.
bool DevRowStepsInColumn(int Column);

// One step of whole trays of PerTray plants from Value (thousands of
// plants): a whole number of trays goes one tray up or down; otherwise up
// to the nearest whole number of trays, or down to the nearest below one
// tray less (halves to the even number). A tray count within 0.0001 of a
// whole number counts as whole. None without plants per tray.
std::optional<double> TrayStep(double Value, double PerTray, bool Up);

// How a cell of the planning grid is shaded; Column keeps the column's own
// colour.
enum class CellShade { Column, Window, Silver, InactiveCaptionText, Fuchsia, Red, Orange, Yellow, Lime };

// The texts of one row of the planning grid the shades are read from.
struct PlanningRowTexts {
    QString ID, Brickor, LPBrickor, Slutdag, MallTid, BkTid, BkMall;
};
// The lane's time points in short form (YYPPP): the LP lock, the period
// after the end of the lock and the period after the planned-until point
// (empty when not set or past the axis).
struct LanePointsShort {
    QString Lock, AfterLockFrom, AfterPlanTill;
};
CellShade PlanningCellShade(int Column, const PlanningRowTexts &Row, const LanePointsShort &Lane,
                            bool LineProduction);

// Days between the first days of the start and the end periods a batch
// identifier names (YYPPP·YYPPP in the open plan's periods: in a plan of
// days the days themselves); none when it names no periods.
std::optional<int> IdentifierDays(const QString &ID);

} // namespace brumeo
