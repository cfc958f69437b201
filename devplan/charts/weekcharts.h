#pragma once

// The week charts of line production, each a window created once at
// start-up:
//
//   ProgProdDiag  "Prognos och produktion (tusen krukor)"  per week the sales
//                 prognosis and the planned production of one product, the
//                 chosen batch's end week picked out
//   UtvDiagram    "UtvDiagram"  the development times of a crop's rows over
//                 the screen horizon
//   LPDiag        "LPDiag"      the computed minimal use of the lane per week
//                 1..53 against the trays its houses hold
//
// Entry points for the planning windows:
//
//   ShowPrognosisChart(Data, Batch, Overview)
//       fills the lane's weekly sales and prognosis (Data.KalkVeckoSalj,
//       Data.FetchSalesProg), shows the prognosis chart and draws it for
//       product Batch.IDP (Overview: the screen periods, else the batch and
//       as long again after it).
//   RedrawPrognosisChartIfVisible(Data, Batch)
//       the same for a batch event, only while the chart is visible.
//   ShowDevTimeChart(Data)
//       shows the development-time chart of the crop Data.TbUtvTid stands
//       on; it draws itself whenever it is shown.
//   ShowMinimalUseChart(Data)
//       shows the minimal-use chart of the last development-time matrix
//       (CalcUtvMat) and the trays of Data.TbUtvTid; it redraws itself when
//       shown. DrawMinimalUseChart(Data) draws it without showing it.
//
// Their texts are Swedish only.

#include "devplan/charts/calc/weekchartdata.h"
#include "platform/chart/chart.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TDevData;

// A window with one week chart.
class WeekChartDiag : public Form {
public:
    explicit WeekChartDiag(QWidget *parent = nullptr);

    Chart *Chart1 = nullptr;

protected:
    // Puts the chart data into the first three series present.
    void Show(const WeekChart &C, std::initializer_list<ChartSeries *> Series);
    int refSunday_ = 0;
};

class TProgProdDiag : public WeekChartDiag {
public:
    explicit TProgProdDiag(QWidget *parent = nullptr);
    void DrawDiagram(const LaneResults &Lane, const LaneChartBatch &Batch, bool Overview);
    bool LastOverview() const { return overview_; }

    BarSeries *Series1 = nullptr; // sales prognosis
    BarSeries *Series2 = nullptr; // planned production
    BarSeries *Series3 = nullptr; // the batch's end week

private:
    void Chart1GetAxisLabel(ChartAxis &Axis, double Value, QString &LabelText) const;
    bool overview_ = true;
};

class TUtvDiagram : public WeekChartDiag {
public:
    explicit TUtvDiagram(QWidget *parent = nullptr);
    // The module whose development-time header the chart shows.
    void SetData(TDevData *Data) { data_ = Data; }
    void DrawDiagram();
    void FormShow() override { DrawDiagram(); }

    LineSeries *Series1 = nullptr; // UtvTid
    LineSeries *Series2 = nullptr; // TidIGro
    LineSeries *Series3 = nullptr; // UtvInnanRannor

private:
    void Chart1GetAxisLabel(ChartAxis &Axis, double Value, QString &LabelText) const;
    TDevData *data_ = nullptr;
};

class TLPDiag : public WeekChartDiag {
public:
    explicit TLPDiag(QWidget *parent = nullptr);
    void SetData(TDevData *Data) { data_ = Data; }
    void DrawDiagram();
    void FormShow() override { DrawDiagram(); }

    LineSeries *Series1 = nullptr; // trays of the lane's houses
    LineSeries *Series2 = nullptr; // minimal use

private:
    TDevData *data_ = nullptr;
};

extern FormInstance<TProgProdDiag> ProgProdDiag;
extern FormInstance<TUtvDiagram> UtvDiagram;
extern FormInstance<TLPDiag> LPDiag;

void ShowPrognosisChart(TDevData &Data, const LaneChartBatch &Batch, bool Overview);
void RedrawPrognosisChartIfVisible(TDevData &Data, const LaneChartBatch &Batch);
void ShowDevTimeChart(TDevData &Data);
void ShowMinimalUseChart(TDevData &Data);
void DrawMinimalUseChart(TDevData &Data);

} // namespace brumeo
