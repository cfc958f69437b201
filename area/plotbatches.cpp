/*
 * Shows a window whose TAreaPlot chart draws from the window's own PlanAreaChartData, built on the
 * calculation state. The chart is drawn each time the window is shown.
 */
#include "area/plotbatches.h"

#include "area/diagramchoice.h"
#include "core/planfile/globsettings.h"

#include <QVBoxLayout>

namespace brumeo {

FormInstance<TfrmPlotBatches> frmPlotBatches;

TfrmPlotBatches::TfrmPlotBatches(const CalcState &State, QWidget *parent)
    : Form(parent), data_(State)
{
    setObjectName(QStringLiteral("frmPlotBatches"));
    resize(716, 480);
    auto *layout = new QVBoxLayout(this);
    // Room below the chart as the window was laid out.
    layout->setContentsMargins(0, 0, 0, 30);
    Chart = new TAreaPlot(this);
    Chart->SetData(&data_);
    Chart->SetEtikettY(true);
    layout->addWidget(Chart);
}

void TfrmPlotBatches::FormShow()
{
    setWindowTitle(ProgramText("Alla omgångar", "All batches"));
    // The chosen index is zero-based and DrawIt takes it plus one, so with no choice window the
    // chart draws house 1.
    Chart->DrawIt((DiagramChoice ? DiagramChoice->ChosenIndex() : 0) + 1);
}

} // namespace brumeo
