#pragma once

// What the lane charts of line production draw, worked out without
// windows from the open plan (Gnd, the time axis, Houses) and from the
// tables the lane area calculation left in the calculation state. The
// chart windows (devplan/charts) only put these values into their series.
//
// The charts count days: a period of a plan of days is its day; a period of
// a plan of weeks or months stands for its first day (Period::FirstDay).
// X values are dates as chart values (days since 30 December 1899,
// platform/chart/chartaxis.h).
//
// Range of the lane use charts and the harvest chart: in overview the
// screen periods from the plan start, its first period included; in detail
// the chosen batch from its start and as long again after its end. Each day
// shows its own period: the day of axis index X reads column X - the plan
// start's index of the lane tables (the harvest chart: its harvest row
// X - PS + 1), and the batch's need of that period (its series from
// TmSStart); each bar stands over its own period. Columns outside the
// tables (-320..500) and needs outside the batch's series (0..320) read as
// 0. The use a chart draws is what the lane calculation booked in the
// lane's houses plus what it could not place there (HouseOverfill), so an
// overfilled lane shows above its capacity. The gutter chart counts
// gutters; the nursery chart trays; the total chart gutters, the nursery's
// trays counted as the gutters their plants fill.

#include "core/model/calcstate.h"

#include <QString>

#include <vector>

namespace brumeo {

// The four houses of a lane (house numbers, 0 = none).
struct LaneHouses {
    int RannHus = 0;   // gutter house
    int RannSlask = 0; // gutter spill house
    int BarnHus = 0;   // nursery
    int BarnSlask = 0; // nursery spill house
};

// The batch a chart picks out: its crop and product codes and its start,
// end and planting (second move, TmSDel2) period texts; for the total
// chart also its crop's plants per tray and per gutter.
struct LaneChartBatch {
    QString HGrupp{}; // the batch's lane (with IDK its crop's key)
    QString IDK{};
    QString IDP{};
    QString TmSStart{};
    QString TmSSlut{};
    QString TmSPlantering{};
    double PlantsPerTray = 0;
    double PlantsPerGutter = 0;
};

// The periods a lane or harvest chart spans: the axis indices First ..
// Last - 1, in overview from the plan start (PS), in detail from the chosen
// batch's start (StartIndex, 0 when off the axis).
struct LaneChartFrame {
    int PS = 0;
    int First = 0, Last = 0;
    int StartIndex = 0;
    int TopIncrement = 30, BottomIncrement = 30; // days between labels
};
LaneChartFrame MakeLaneChartFrame(bool Overview, const LaneChartBatch &Batch);

// The date of the period with axis index X as a chart value (its first
// day); nothing (false) when X is not on the axis or its text is no period.
bool DayChartValue(int X, double &Value);

// The periods a chart draws, each under itself: the frame's axis indices
// (up to the end of the time axis), the date each starts on (X) and the
// middle of each (BarX), where a bar as wide as the period covers that
// period (a period past the axis is taken as long as the one before it).
struct ChartDays {
    std::vector<int> Index;
    std::vector<double> X;
    std::vector<double> BarX;
};
ChartDays MakeChartDays(const LaneChartFrame &Frame);

// The nearest whole number of x, a half to the even neighbour, times 100.
double NearestHundreds(double x);

enum class LaneUseKind {
    Gutters, // "Ytutnyttjande av rännor": gutters of the gutter house and its spill house
    Nursery, // "... barnkammare": trays of the nursery and its spill house
    Total,   // nursery plus gutters in gutter equivalents
};

struct LaneUseChart {
    QString Caption; // the window's caption, with the lane
    QString Title;   // crop code, start and end of the batch
    double AxisMax = 0;
    int TopIncrement = 30, BottomIncrement = 30;
    std::vector<double> X;        // one date per day
    std::vector<double> Capacity; // the capacity line (Series1)
    std::vector<double> Use;      // the use stairs (Series2)
    // The batch's bars (Series3): in the gutter chart from planting (or its
    // start) to its end, in the nursery and total charts from its start to
    // the period before planting. Each bar stands at the middle of its
    // period (BarX), as wide as the period.
    std::vector<double> Need;
    std::vector<double> BarX;
    // The total chart only: the gutter capacity (Series4) and the gutters
    // used (Series5).
    std::vector<double> GutterCapacity;
    std::vector<double> GutterUse;
};

LaneUseChart MakeLaneUseChart(LaneUseKind Kind, const CalcState &State, const LaneHouses &Houses,
                              const LaneChartBatch &Batch, bool Overview);

} // namespace brumeo
