#pragma once

// The lane charts of line production, each a window created once at
// start-up that draws what the lane area calculation left in the plan's
// calculation state:
//
//   RannDiag   "Ytutnyttjande av rännor"       gutters used against capacity
//   BKDiag     "Ytutnyttjande av barnkammare"  nursery trays used
//   TotDiag    "Ungefärlig total ytbeläggning" nursery plus gutters
//   BrickDiag  "Skörd, brickor per dag"        trays harvested per day
//
// Entry points for the planning windows' chart buttons and their batch
// events (Overview: true spans the screen periods from the plan start, false
// the chosen batch and as long again after its end):
//
//   ShowLaneUseChart(Kind, Houses, Batch, Overview)
//       shows the gutter, nursery or total chart and draws it. Run the lane
//       area calculation for the batch first (TYtCalcSnabb::YtInKalk with
//       its Rnum): the charts read its tables and the batch's need.
//   ShowHarvestChart(Batch, Overview)
//       shows the harvest chart of the current lane (Gnd.AktHusGrupp) and
//       draws it; it rebuilds the lane's crop and batch lists itself.
//   RedrawVisibleLaneCharts(Houses, Batch)
//       after a batch change and a new lane area calculation: redraws the
//       lane and harvest charts that are visible, in the range they were
//       last drawn with.
//
// The chart texts are Swedish only. Bottom-axis labels show the day of the
// year of the date they stand for.

#include "devplan/charts/calc/harvestchartdata.h"
#include "devplan/charts/calc/lanechartdata.h"
#include "platform/chart/chart.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TMastData;

// The common window of the three lane use charts.
class LaneUseDiag : public Form {
public:
    LaneUseDiag(TMastData &Mast, LaneUseKind Kind, QWidget *parent = nullptr);

    // Rebuilds every series from the calculation state: the gutter chart
    // reads the gutter house and its spill house, the nursery chart the
    // nursery and its spill house, the total chart all four.
    void DrawDiagram(const LaneHouses &Houses, const LaneChartBatch &Batch, bool Overview);
    // The range of the last drawing.
    bool LastOverview() const { return overview_; }

    Chart *Chart1 = nullptr;
    LineSeries *Series1 = nullptr;
    LineSeries *Series2 = nullptr;
    BarSeries *Series3 = nullptr;
    LineSeries *Series4 = nullptr; // total chart only
    LineSeries *Series5 = nullptr; // total chart only

private:
    TMastData &mast_;
    LaneUseKind kind_;
    bool overview_ = true;
};

class TRannDiag : public LaneUseDiag {
public:
    explicit TRannDiag(TMastData &Mast, QWidget *parent = nullptr);
};

class TBKDiag : public LaneUseDiag {
public:
    explicit TBKDiag(TMastData &Mast, QWidget *parent = nullptr);
};

class TTotDiag : public LaneUseDiag {
public:
    explicit TTotDiag(TMastData &Mast, QWidget *parent = nullptr);
};

class TBrickDiag : public Form {
public:
    explicit TBrickDiag(TMastData &Mast, QWidget *parent = nullptr);

    void DrawDiagram(const LaneChartBatch &Batch, bool Overview);
    bool LastOverview() const { return overview_; }

    Chart *Chart1 = nullptr;
    BarSeries *Series1 = nullptr; // holidays
    BarSeries *Series2 = nullptr; // Christmas, New Year, Walpurgis Eve and May Day
    BarSeries *Series3 = nullptr; // month-end weekends
    LineSeries *Series4 = nullptr; // never filled
    BarSeries *Series5 = nullptr;  // trays per day
    BarSeries *Series6 = nullptr;  // the batch's end day

    // The colour of the day bars by the number of crops summed.
    static QColor TotalColor(int Crops);
    static QString TooManyCropsText(const QStringList &Left);

private:
    TMastData &mast_;
    bool overview_ = true;
};

// The windows of the program (each made when first used).
extern FormInstance<TRannDiag> RannDiag;
extern FormInstance<TBKDiag> BKDiag;
extern FormInstance<TTotDiag> TotDiag;
extern FormInstance<TBrickDiag> BrickDiag;

void ShowLaneUseChart(LaneUseKind Kind, const LaneHouses &Houses, const LaneChartBatch &Batch,
                      bool Overview);
void ShowHarvestChart(const LaneChartBatch &Batch, bool Overview);
void RedrawVisibleLaneCharts(const LaneHouses &Houses, const LaneChartBatch &Batch);

// The bottom-axis label of a date axis: the day of the year (1..366) of the
// date the label stands for.
void DayOfYearAxisLabel(ChartAxis &Axis, double Value, QString &LabelText);

} // namespace brumeo
