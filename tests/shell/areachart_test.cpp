// The area chart of the whole growing follows batch changes while it shows:
// the batch rules' redraw runs the crop-form area calculation on the open
// plan's calculation state and draws the chart again.
#include "area/odldiag.h"
#include "core/db/maindatamodule.h"
#include "crops/rules/cropruleevents.h"
#include "tests/shell/shellfixture.h"

namespace brumeo {
namespace {

using AreaChartTest = test::ShellFixture;

TEST_F(AreaChartTest, BatchChangeRecomputesAndRedrawsTheChartOnlyWhileItShows)
{
    StartProgram();
    NewPlan(File(QStringLiteral("Ros.teu")));
    CalcState &calc = MastData->Calc();
    calc.GMResult.BatchAreaSeries[0] = 40; // left by an earlier run
    emit CropEvents().BatchAreaChanged(1, 0, QStringLiteral("2011-010"), QStringLiteral("2011-020"));
    EXPECT_EQ(calc.GMResult.BatchAreaSeries[0], 40) << "nothing while the chart is hidden";

    OdlDiag->show();
    emit CropEvents().BatchAreaChanged(1, 0, QStringLiteral("2011-010"), QStringLiteral("2011-020"));
    EXPECT_EQ(calc.GMResult.BatchAreaSeries[0], 0);
    EXPECT_EQ(OdlDiag->Chart1->Title, QStringLiteral("Omgång  2011-010 - 2011-020"));
    OdlDiag->hide();
}

} // namespace
} // namespace brumeo
