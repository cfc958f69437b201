/*
 * Shows the area use of every house as stacked bands in one chart and turns a press on a band into
 * a choice in the "Diagram choice" window. The constructor points the plot at data_ before any
 * series exists. ReadData then clears the plot and adds three value rows per house from the
 * calculation state's booking tables. Drawing the plot is left to the caller after ReadData.
 */
#include "area/allhouses.h"

#include "area/diagramchoice.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"

#include <QStatusBar>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TAllHouses> AllHouses;

TAllHouses::TAllHouses(const CalcState &State, QWidget *parent)
    : Form(parent), state_(State), data_(State)
{
    setObjectName(QStringLiteral("AllHouses"));
    setWindowTitle(ProgramText("Alla ytor", "All areas"));
    resize(420, 625);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Diagram = new TAllAreasPlot(this);
    Diagram->SetData(&data_);
    Diagram->SetEtikettY(false);
    Diagram->OnMouseDown = [this](Qt::MouseButton, int, int y) { DiagramMouseDown(y); };
    StatusBar1 = new QStatusBar(this);
    layout->addWidget(Diagram, 1);
    layout->addWidget(StatusBar1);
}

void TAllHouses::ReadData()
{
    Diagram->ClearSeries();
    const std::vector<TAreas> areas = HouseAreaList();
    const int periods = Gnd.ScreenPeriods;
    const QString planStart = PeriodCodeToText(Gnd.PlanStart);
    // Start periods are compared as period texts, so a batch starting exactly at the plan start
    // counts as in the plan.
    const auto startsInPlan = [&](const RlViewOmg &b) { return !(b.TmSStart < planStart); };
    // i counts houses from 1 because HouseBatchViews and HouseUsedArea are indexed from 1, while
    // areas is indexed from 0, hence the i - 1.
    for (int i = 1; i <= static_cast<int>(areas.size()); ++i) {
        const double s = areas[static_cast<size_t>(i - 1)].Skala;
        const std::vector<RlViewOmg> &list = state_.HouseBatchViews[i];
        const RlView &used = state_.HouseUsedArea[i];
        // The current batch by its own row: two lanes' batches may share a
        // number.
        const bool currentLast = !list.empty() && list.back().Recnum == CurrentBatch.Recnum;
        std::vector<double> values(static_cast<size_t>(periods)), last(values.size()),
            lastLast(values.size());
        // The loop stops at whichever is smaller, periods or RlView::high(), so screen periods
        // past the view's range stay 0 in all three rows.
        for (int q = 0; q < periods && q <= RlView::high(); ++q) {
            const size_t k = static_cast<size_t>(q);
            values[k] = s * used[q];
            // For example, with s = 2, used[q] = 10 and the current batch booking 3 in q, values
            // is 20 and last is 14.
            last[k] = currentLast ? s * (used[q] - list.back().Antal[q]) : values[k];
            double inPlan = 0;
            for (const RlViewOmg &b : list)
                if (startsInPlan(b))
                    inPlan += b.Antal[q];
            // With the same numbers and in-plan batches booking 4 in q, lastLast is 20 - 2 * 4 =
            // 12.
            lastLast[k] = values[k] - s * inPlan;
        }
        const bool startInPlan = !list.empty() && startsInPlan(list.back());
        const bool predStartInPlan = list.size() >= 2 && startsInPlan(list[list.size() - 2]);
        Diagram->AddSerie(QStringLiteral("NoName"), values, last, lastLast,
                          static_cast<int>(areas[static_cast<size_t>(i - 1)].Area),
                          static_cast<int>(s), startInPlan, predStartInPlan);
    }
}

void TAllHouses::DiagramMouseDown(int y)
{
    if (!DiagramChoice)
        return;
    // SerieAt gives a negative index when y lies on no band; the choice window still gets its
    // click and keeps its earlier choice.
    const int index = Diagram->SerieAt(y);
    if (index >= 0)
        DiagramChoice->Choose(index);
    DiagramChoice->ListBox1Click();
}

// The caption in the language of the moment the window is shown.
void TAllHouses::FormShow()
{
    setWindowTitle(ProgramText("Alla ytor", "All areas"));
}

} // namespace brumeo
