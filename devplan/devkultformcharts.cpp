// The chart buttons of the planning windows and the charts' redrawing when
// the lane view's batch changes.

#include "devplan/devkultform.h"

#include "core/model/planloader.h"
#include "devplan/charts/lanecharts.h"
#include "devplan/charts/weekcharts.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimematrix.h"
#include "devplan/laneformfields.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/openedits.h"

#include <QPushButton>

namespace brumeo {
namespace {

// The lane view's current batch as the charts take it: its time points cut
// to period texts; nothing when the view has no row.
LaneChartBatch KultFormChartBatch(const Dataset &Lane)
{
    LaneChartBatch b;
    if (!laneform::HasRow(Lane))
        return b;
    b.HGrupp = laneform::FieldText(Lane, "HGrupp");
    b.IDK = laneform::FieldText(Lane, "IDK");
    b.IDP = laneform::FieldText(Lane, "IDP");
    b.TmSStart = laneform::FieldText(Lane, "TmSStart").left(8);
    b.TmSSlut = laneform::FieldText(Lane, "TmSSlut").left(8);
    b.TmSPlantering = laneform::FieldText(Lane, "TmSDel2").left(8);
    return b;
}

// A chart that was never created counts as not shown, so callers can test charts that may still be
// null.
bool KultFormChartVisible(const QWidget *Chart)
{
    return Chart && Chart->isVisible();
}

// Closing a null chart does nothing, so the close commands can name every chart whether or not it
// was ever opened.
void KultFormCloseChart(QWidget *Chart)
{
    if (Chart)
        Chart->close();
}

} // namespace

void TDevKultForm::ConnectCharts()
{
    // A chart is worked out from the plan as stored: the edits not stored
    // are asked about first, and Avbryt shows nothing.
    const auto button = [this](QPushButton *Button, auto Action) {
        // A button the form does not have is skipped. The action is copied into the slot, so it
        // outlives this call.
        if (Button)
            connect(Button, &QPushButton::clicked, this, [Action] {
                if (SettleOpenEdits())
                    Action();
            });
    };
    // In line production SpeedButton8 and SpeedButton11 open the three lane-use charts as overview
    // or not; otherwise the same two buttons open the gutters chart with the harvest and prognosis
    // charts.
    if (LineProduction()) {
        button(SpeedButton8, [this] { ShowLaneUseCharts(true); });
        button(SpeedButton11, [this] { ShowLaneUseCharts(false); });
        button(SpeedButton4, [this] { ShowLaneAndSalesCharts(true); });
        button(SpeedButton19, [this] { ShowDevTimeChart(Data); });
        button(SpeedButton2, [this] { SpeedButton2Click(); });
        button(Button7, [this] { Button7Click(); });
    } else {
        button(SpeedButton8, [this] { ShowLaneAndSalesCharts(true); });
        button(SpeedButton11, [this] { ShowLaneAndSalesCharts(false); });
    }
    // Closing needs no settling of edits, since nothing is worked out from the plan.
    if (SpeedButton7)
        connect(SpeedButton7, &QPushButton::clicked, this, [this] { CloseCharts(); });
    // The LP figures that change the minimal use redraw its chart on leaving
    // their field while the chart is shown.
    if (!LineProduction())
        return;
    // Each field is looked up by object name on DevPage, and a field not found is passed over. The
    // hook costs little while the chart is closed, because RedrawMinimalUseChart returns at once
    // then.
    for (const char *field : {"BrickorIHus", "UtvStdAvik", "Snabbast", "SimLPLowBound", "SommarOkn"})
        if (auto *edit = DevPage->findChild<DbEdit *>(QString::fromLatin1(field)))
            edit->OnExit = [this] {
                RedrawMinimalUseChart();
                return true;
            };
}

LaneHouses TDevKultForm::ChartHouses() const
{
    // A new value is built on each call, so a chart always gets the four house fields as they
    // stand now.
    return {.RannHus = RannHus, .RannSlask = RannSlask, .BarnHus = BarnHus,
            .BarnSlask = BarnSlask};
}

void TDevKultForm::ShowLaneUseCharts(bool Overview)
{
    const LaneChartBatch batch = KultFormChartBatch(Data.TBHusOmg);
    // UsedYtaSnabb(true) runs before any chart is shown. The three charts that follow get the same
    // houses and batch, in the order gutters, nursery, total.
    UsedYtaSnabb(true);
    for (LaneUseKind kind : {LaneUseKind::Gutters, LaneUseKind::Nursery, LaneUseKind::Total})
        ShowLaneUseChart(kind, ChartHouses(), batch, Overview);
}

void TDevKultForm::ShowLaneAndSalesCharts(bool Overview)
{
    const LaneChartBatch batch = KultFormChartBatch(Data.TBHusOmg);
    UsedYtaSnabb(true);
    ShowLaneUseChart(LaneUseKind::Gutters, ChartHouses(), batch, Overview);
    ShowHarvestChart(batch, Overview);
    ShowPrognosisChart(Data, batch, Overview);
}

void TDevKultForm::Button7Click()
{
    // The 1BKOmg names are loaded for the nursery chart. The Marvo names are loaded back
    // afterwards, on both the normal and the exception path.
    TDataModule3 &loader = Data.Mast().Loader();
    loader.Load1BKOmgNames(true);
    try {
        const LaneChartBatch batch = KultFormChartBatch(Data.TBHusOmg);
        UsedYtaSnabb(true);
        ShowLaneUseChart(LaneUseKind::Nursery, ChartHouses(), batch, true);
    } catch (...) {
        loader.LoadMarvoOmgNames(true);
        throw;
    }
    loader.LoadMarvoOmgNames(true);
}

void TDevKultForm::SpeedButton2Click()
{
    // The chart is shown first, then the matrix is worked out with CalcUtvMat(Data, true), and the
    // chart is drawn last from that result.
    ShowMinimalUseChart(Data);
    CalcUtvMat(Data, true);
    DrawMinimalUseChart(Data);
}

void TDevKultForm::CloseCharts()
{
    CloseLaneCharts();
    if (LineProduction())
        KultFormCloseChart(TotDiag);
}

void TDevKultForm::CloseLaneCharts()
{
    KultFormCloseChart(RannDiag);
    // BKDiag, like TotDiag in CloseCharts, is closed only in line production.
    if (LineProduction())
        KultFormCloseChart(BKDiag);
    KultFormCloseChart(BrickDiag);
    KultFormCloseChart(ProgProdDiag);
}

void TDevKultForm::RedrawVisibleCharts(const QString &Start, const QString &Slut,
                                       const QString &IDP, bool Recomputed)
{
    // The figures are worked out again when any lane-use chart is shown, or when Recomputed is set
    // and the form itself is visible. Unlike the chart buttons, this call passes no argument.
    const bool laneUse = KultFormChartVisible(RannDiag) || KultFormChartVisible(BKDiag) ||
                         KultFormChartVisible(TotDiag);
    if ((Recomputed && isVisible()) || laneUse)
        UsedYtaSnabb();
    LaneChartBatch batch = KultFormChartBatch(Data.TBHusOmg);
    // The passed points replace the view's, so the charts follow the batch being changed even
    // before the view shows it. A Start of ten characters keeps its first eight.
    batch.TmSStart = Start.left(8);
    batch.TmSSlut = Slut.left(8);
    batch.IDP = IDP;
    RedrawVisibleLaneCharts(ChartHouses(), batch);
    RedrawPrognosisChartIfVisible(Data, batch);
}

void TDevKultForm::RedrawMinimalUseChart()
{
    // Nothing happens outside line production or while LPDiag is not shown.
    if (!LineProduction() || !KultFormChartVisible(LPDiag))
        return;
    // This call passes false and the crop matrix choice, where SpeedButton2Click passes true.
    CalcUtvMat(Data, false, TellsCropMatrix());
    DrawMinimalUseChart(Data);
}

} // namespace brumeo
