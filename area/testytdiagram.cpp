/*
 * Builds a window with one bar chart whose axes are fixed, with automatic scaling switched off,
 * and with no legend. DrawDiagram fills its single bar series from a table of five constant points
 * and then repaints the chart. None of the values come from a plan.
 */
#include "area/testytdiagram.h"

#include "platform/chart/chartseries.h"

#include <QVBoxLayout>

namespace brumeo {

FormInstance<TTestYtdiagram> TestYtdiagram;

TTestYtdiagram::TTestYtdiagram(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("TestYtdiagram"));
    setWindowTitle(QStringLiteral("TestYtdiagram"));
    resize(520, 360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Chart1 = new Chart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->LegendVisible = false;
    ChartAxis &bottom = Chart1->BottomAxis();
    // With automatic scaling off on both axes, the ranges stay 1..30 and 0..800 whatever is added.
    bottom.Automatic = bottom.AutomaticMinimum = bottom.AutomaticMaximum = false;
    bottom.Minimum = 1;
    bottom.Maximum = 30;
    ChartAxis &left = Chart1->LeftAxis();
    left.Automatic = left.AutomaticMinimum = left.AutomaticMaximum = false;
    left.Minimum = 0;
    left.Maximum = 800;
    layout->addWidget(Chart1);
    Series1 = Chart1->AddBarSeries();
    Series1->BarWidthPercent = 95;
}

void TTestYtdiagram::DrawDiagram()
{
    static const double points[5][2] = {{1, 200}, {2, 300}, {5, 200}, {10, 300}, {20, 150}};
    // Every x of 1 to 20 lies inside 1..30 and every y of at most 300 lies under 800, so all five
    // bars show.
    for (const auto &p : points)
        Series1->AddXY(p[0], p[1]);
    Chart1->update();
}

} // namespace brumeo
