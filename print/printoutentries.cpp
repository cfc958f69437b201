#include "print/printoutentries.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "print/budget/budgetprintouts.h"
#include "print/budget/fuelchart.h"
#include "print/budget/keyfigures.h"
#include "print/budget/labourchart.h"
#include "print/budget/priceanalysis.h"
#include "print/core/utskrifter.h"
#include "print/economic/grossmarginrun.h"
#include "print/work/veckoarbetslista.h"

#include <stdexcept>

namespace brumeo {

namespace {

void StartContents(TUtskrifter &form, const PrintoutCall &call)
{
    form.SkrivInnehall(call.nr, call.Mode, call.PrSetup);
}

void StartGrossMarginPer1000(TUtskrifter &form, const PrintoutCall &call)
{
    SkrivBidrKalkT(form, QStringLiteral("Per 1000"), true, call.Mode, call.PrSetup, false);
}

void StartGrossMarginPerBatch(TUtskrifter &form, const PrintoutCall &call)
{
    SkrivBidrKalkV(form, QStringLiteral("per omgång"), false, call.Mode, call.PrSetup, false);
}

void StartWeeklyWorkList(TUtskrifter &form, const PrintoutCall &call)
{
    VeckoArbetsLista(form, call.VBeg, call.VEnd, call.nr, call.Mode, call.PrSetup, false);
}

void StartOperatingBudget(TUtskrifter &form, const PrintoutCall &call)
{
    Operatingbudget(form, Gnd.BudAckumulerad, call.Mode, call.PrSetup);
}

void StartCashFlowBudget(TUtskrifter &form, const PrintoutCall &call)
{
    Likvidbudget(form, QStringLiteral("per omgång"), false, true, false, call.Mode, call.PrSetup);
}

void StartLabourChart(TUtskrifter &form, const PrintoutCall &call)
{
    ReloadPlanAndOutdatedBudget();
    ArbetsPlot(form, call.Mode, call.PrSetup);
}

// The budget is brought up to date only where its calculation is allowed;
// otherwise the user has chosen to print anyway.
void StartPriceAnalysis(TUtskrifter &form, const PrintoutCall &call)
{
    if (GuardedStartAllowed())
        ReloadPlanAndOutdatedBudget();
    SkrivPrisAnalys(form, call.Mode, call.PrSetup);
}

void StartKeyFigures(TUtskrifter &form, const PrintoutCall &call)
{
    ReloadPlanAndOutdatedBudget();
    SkrivNyckelTal(form, call.Mode, call.PrSetup);
}

void StartFuelChart(TUtskrifter &form, const PrintoutCall &call)
{
    RefreshFuelAxis();
    BranslePlot(form, call.Mode, call.PrSetup, true);
}

// In settings-row order. The key-figure printout reloads the plan and
// recomputes the budget itself before it writes.
PrintoutStart kStarts[] = {
    {Printout::Contents, false, nullptr, true, false, StartContents},
    {Printout::AreaPlan, false, nullptr, true, false, {}},
    {Printout::FreeAreas, false, nullptr, true, false, {}},
    {Printout::GrossMarginPer1000, false, nullptr, true, false, StartGrossMarginPer1000},
    {Printout::GrossMarginPerBatch, false, nullptr, true, false, StartGrossMarginPerBatch},
    {Printout::PriceAnalysis, false, nullptr, false, false, StartPriceAnalysis},
    {Printout::KeyFigures, false, nullptr, false, false, StartKeyFigures},
    {Printout::LabourChart, false, nullptr, false, false, StartLabourChart},
    {Printout::OperatingBudget, true, nullptr, false, false, StartOperatingBudget},
    {Printout::CashFlowBudget, true, nullptr, false, false, StartCashFlowBudget},
    {Printout::WeeklyWorkList, true, u"Veckoarbetslista", false, true, StartWeeklyWorkList},
    {Printout::InventoryList, true, u"Inventeringslista", false, false, {}},
    {Printout::PlantingPerCrop, true, u"Plantering per kultur", false, false, {}},
    {Printout::CropChart, true, nullptr, false, false, {}},
    {Printout::SalesForecastWeek, true, u"Säljprognos per kultur", false, false, {}},
    {Printout::SalesForecast4Weeks, true, u"Säljprognos per fyraveckorsperiod", false, false, {}},
    {Printout::PlantingList, true, u"Planteringslista", false, false, {}},
    {Printout::SalesPerCrop, true, u"Försäljning per kultur", false, false, {}},
    // Started from its menu only.
    {Printout::FuelChart, false, nullptr, false, false, StartFuelChart},
};

} // namespace

AreaNeedEntry UsedYtaEntry;
ProductPrintoutEntry UtfallQuorvelEntry;
ProductPrintoutEntry UtfallEntry;
ProductPrintoutEntry KastListaQuorvelEntry;
ProductPrintoutEntry KastListaEntry;
ProductPrintoutEntry ProdPrognosListaEntry;

PrintoutStart *BatchStartOfRow(int Nr)
{
    const PrintoutRow *row = PrintoutOfRow(Nr);
    if (!row || Nr > LastBatchRow)
        return nullptr;
    return &StartOf(row->printout);
}

PrintoutStart *FindStart(Printout printout)
{
    for (PrintoutStart &s : kStarts)
        if (s.printout == printout)
            return &s;
    return nullptr;
}

PrintoutStart &StartOf(Printout printout)
{
    if (PrintoutStart *start = FindStart(printout))
        return *start;
    throw std::logic_error("printout without a start");
}

bool GuardedStartAllowed()
{
    return Gnd.GN[kGNBatches].N < 2 || IsCalcFlag(3);
}

QString AreaPlanningFirstText()
{
    return QStringLiteral("Definiera hus och antal först!");
}

QString PrintoutLine(Printout printout)
{
    int n = 0;
    const PrintoutRow *rows = PrintoutRows(&n);
    for (int i = 0; i < n; ++i)
        if (rows[i].printout == printout)
            return QStringLiteral("%1 - %2").arg(rows[i].row).arg(QString::fromUtf16(rows[i].name));
    return QString();
}

QString NotBuiltMessage(const QStringList &lines)
{
    return ProgramText("Dessa utskrifter finns inte i programmet ännu och skrevs inte ut:\n",
                       "These printouts are not part of the program yet and were not printed:\n")
           + lines.join(QLatin1Char('\n'));
}

} // namespace brumeo
