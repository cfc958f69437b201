/*
 * Starts each printout of the settings rows and menus through one table, kStarts, which holds per
 * printout its start function, guard flag, period-dialog title, printer-dialog and flag-clearing
 * choices. Callers find an entry by printout with StartOf or by settings row with BatchStartOfRow,
 * then call its entry with the form and a PrintoutCall. Each start function passes the call's
 * fields to that printout's own writer, and some bring shared state up to date first: the plan and
 * budget, the access data or the fuel axis. The file also binds the area-need, product and
 * material entry objects, and builds the period title and the closing texts of a run.
 */
#include "print/printoutentries.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "economy/calc/budgetcalc.h"
#include "print/budget/budgetprintouts.h"
#include "print/budget/fuelchart.h"
#include "print/budget/keyfigures.h"
#include "print/budget/labourchart.h"
#include "print/budget/priceanalysis.h"
#include "print/core/utskrifter.h"
#include "print/diary/skrivdagbok.h"
#include "print/economic/grossmarginrun.h"
#include "print/house/areachart.h"
#include "print/house/areatables.h"
#include "print/house/houseprint.h"
#include "print/lineprod/banoversikt.h"
#include "print/lineprod/marvotextutskrift.h"
#include "devplan/data/devdatamodule.h"
#include "print/lineprod/lpkultindata.h"
#include "print/lineprod/odlingsoversikt.h"
#include "print/lineprod/prodprognos.h"
#include "print/lineprod/produktoversikt.h"
#include "print/lineprod/saddlistor.h"
#include "print/lineprod/statuslistor.h"
#include "print/lists/cropchart.h"
#include "print/lists/inventorylist.h"
#include "print/lists/plantingfollowup.h"
#include "print/lists/salesfollowup.h"
#include "print/lists/salesforecast.h"
#include "print/lists/sowingplans.h"
#include "print/lists/weeksheet.h"
#include "print/material/materialplan.h"
#include "print/product/kastlista.h"
#include "print/product/productfollowup.h"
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
    // This start and the per-batch one differ in the writer, the label and the third argument,
    // true here and false there; both pass false last.
    SkrivBidrKalkT(form, QStringLiteral("Per 1000"), true, call.Mode, call.PrSetup, false);
}

void StartGrossMarginPerBatch(TUtskrifter &form, const PrintoutCall &call)
{
    SkrivBidrKalkV(form, QStringLiteral("per omgång"), false, call.Mode, call.PrSetup, false);
}

void StartWeeklyWorkList(TUtskrifter &form, const PrintoutCall &call)
{
    // Only the weekly work list and the spray-and-water book take the chosen periods among the
    // budget-area starts; the spray book uses VBeg alone.
    VeckoArbetsLista(form, call.VBeg, call.VEnd, call.nr, call.Mode, call.PrSetup, false);
}

void StartSprayAndWaterBook(TUtskrifter &form, const PrintoutCall &call)
{
    SkrivDagbok(form, call.VBeg, call.Mode, call.PrSetup);
}

void StartOperatingBudget(TUtskrifter &form, const PrintoutCall &call)
{
    // Whether the budget is accumulated comes from Gnd.BudAckumulerad at the moment of printing,
    // not from the call.
    Operatingbudget(form, Gnd.BudAckumulerad, call.Mode, call.PrSetup);
}

void StartCashFlowBudget(TUtskrifter &form, const PrintoutCall &call)
{
    // The cash-flow budget is always written per batch with fixed flags; nothing in the call but
    // Mode and PrSetup reaches it.
    Likvidbudget(form, QStringLiteral("per omgång"), false, true, false, call.Mode, call.PrSetup);
}

void StartLabourChart(TUtskrifter &form, const PrintoutCall &call)
{
    // The plan and any outdated budget are reloaded before plotting, and this happens without the
    // GuardedStartAllowed check that the price analysis makes.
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

// The key figures print whatever becomes of the budget: where it may not
// be computed (the areas not checked) or refuses, their budget part says
// why it is not printed.
void StartKeyFigures(TUtskrifter &form, const PrintoutCall &call)
{
    // The access data is read on every start, even when the budget step below is skipped.
    DataModule3->ReadAccessData();
    if (BudgetCalc::AllowedByAreaPlanning()) {
        try {
            // Only BudgetRefused is caught; any other exception from the budget leaves this
            // function before the key figures are written.
            BudgetForPrintout(BudgetRun::WhenDue);
        } catch (const BudgetRefused &) {
            // Told by the budget; the key figures say it too.
        }
    }
    SkrivNyckelTal(form, call.Mode, call.PrSetup);
}

void StartFuelChart(TUtskrifter &form, const PrintoutCall &call)
{
    // The fuel axis is refreshed on every start, so the plot never draws on the axis left by an
    // earlier run.
    RefreshFuelAxis();
    BranslePlot(form, call.Mode, call.PrSetup, true);
}

// The line-production printouts take no settings row; their callers pass
// nr 0 and AllaDagar false.
void StartSowingListPerCrop(TUtskrifter &form, const PrintoutCall &call)
{
    // Lista is passed as it stands, "alla" meaning every crop list.
    SaddListaMarvoKlt(form, call.VBeg, call.Lista, call.nr, false, call.Mode, call.PrSetup);
}

void StartSowingOverviewPerProduct(TUtskrifter &form, const PrintoutCall &call)
{
    SaddListaMarvoProd(form, call.VBeg, call.VEnd, call.nr, false, call.Mode, call.PrSetup);
}

void StartSowingOverviewPerLane(TUtskrifter &form, const PrintoutCall &call)
{
    SaddOversikt(form, call.VBeg, call.VEnd, call.Bana, call.nr, false, call.Mode, call.PrSetup);
}

void StartHarvestOverviewPerLane(TUtskrifter &form, const PrintoutCall &call)
{
    SkordeOversikt(form, call.VBeg, call.VEnd, call.Bana, call.nr, false, call.Mode,
                   call.PrSetup);
}

void StartProductHarvestOverview(TUtskrifter &form, const PrintoutCall &call)
{
    // Landscape reaches only this printout; every other start ignores it.
    ProduktOversikt(form, call.VBeg, call.VEnd, call.ProdKod, call.nr, false, call.Mode,
                    call.PrSetup, call.Landscape);
}

void StartLaneUtilisation(TUtskrifter &form, const PrintoutCall &call)
{
    OdlingsOversikt(form, call.VBeg, call.VEnd, call.nr, false, call.Mode, call.PrSetup);
}

void StartInventoryList(TUtskrifter &form, const PrintoutCall &call)
{
    InventeringsLista(form, call.VBeg, call.VEnd, call.Mode, call.PrSetup);
}

void StartPlantingFollowUp(TUtskrifter &form, const PrintoutCall &call)
{
    StartPerCrop(form, call.VBeg, call.VEnd, call.Mode, call.PrSetup);
}

void StartCropChart(TUtskrifter &form, const PrintoutCall &call)
{
    // The number given to the crop chart comes from MenuNumberOf(Printout::CropChart), not from
    // call.nr, so it is the same from the batch print and from the menu.
    KulturDiagram(form, MenuNumberOf(Printout::CropChart), call.Mode, call.PrSetup);
}

void StartSalesFollowUp(TUtskrifter &form, const PrintoutCall &call)
{
    SalesPerCrop(form, call.VBeg, call.VEnd, call.Mode, call.PrSetup);
}

void StartSalesForecastWeek(TUtskrifter &form, const PrintoutCall &call)
{
    MasterGronLista(form, call.VBeg, call.VEnd, call.Mode, call.PrSetup);
}

void StartSalesForecast4Weeks(TUtskrifter &form, const PrintoutCall &call)
{
    MasterGronLista4(form, call.VBeg, call.VEnd, call.Mode, call.PrSetup);
}

void StartPlantingList(TUtskrifter &form, const PrintoutCall &call)
{
    PlanteringsLista(form, call.VBeg, call.VEnd, call.Mode, call.PrSetup);
}

void StartSowingPlan(TUtskrifter &form, const PrintoutCall &call)
{
    PlanteringsLista2(form, call.VBeg, call.VEnd, call.Mode, call.PrSetup);
}

void StartWeekSheet(TUtskrifter &form, const PrintoutCall &call)
{
    Veckoblad(form, call.VBeg, call.Mode, call.PrSetup);
}

void StartLanePlanStatus(TUtskrifter &form, const PrintoutCall &call)
{
    // The plan status reads only VBeg, which holds its day rather than a week range.
    PlanStatus(form, call.VBeg, call.nr, false, call.Mode, call.PrSetup);
}

void StartCropOverview(TUtskrifter &form, const PrintoutCall &call)
{
    KulturOversikt(form, call.nr, false, call.Mode, call.PrSetup);
}

void StartProductOverview(TUtskrifter &form, const PrintoutCall &call)
{
    MarvoProduktOversikt(form, call.nr, false, call.Mode, call.PrSetup);
}

void StartLaneTexts(TUtskrifter &form, const PrintoutCall &call)
{
    MarvoTextUtskrift(form, call.Mode, call.PrSetup);
}

void StartProductionForecastWeek(TUtskrifter &form, const PrintoutCall &call)
{
    ProdPrognosVecka(form, call.VBeg, call.VEnd, call.nr, false, call.Mode, call.PrSetup);
}

void StartProductionForecastList(TUtskrifter &form, const PrintoutCall &call)
{
    ProdPrognosLista(form, call.VBeg, call.VEnd, call.ProdKod, call.nr, false, call.Mode,
                     call.PrSetup);
}

// The crop shown in the line-production planning window.
void StartLpCropInput(TUtskrifter &form, const PrintoutCall &call)
{
    // Throws instead of dereferencing, so the line-production data module must exist before this
    // printout is started.
    if (!MarvoData)
        throw std::logic_error("the line-production data module is not made");
    LPKultIndata(form, *MarvoData, call.KultID, call.nr, call.Mode, call.PrSetup);
}

void StartAreaPlan(TUtskrifter &form, const PrintoutCall &call)
{
    // The area plan reads from the calculation that MastData holds at the time of the call.
    PlottaHusGraf(form, MastData->Calc(), call.nr, call.Mode, call.PrSetup);
}

void StartFreeAreas(TUtskrifter &form, const PrintoutCall &call)
{
    DispYta(form, call.Mode, call.PrSetup);
}

HousePrintoutCall HouseCallOf(const PrintoutCall &call)
{
    // The braced list follows the member order of HousePrintoutCall (VBeg, VEnd, HusNr, Mode,
    // PrSetup, AndraHus, ShowOmg); a change of that order must be mirrored here.
    return {call.VBeg, call.VEnd, call.HusNr, call.Mode, call.PrSetup, call.AndraHus, call.ShowOmg};
}

void StartHouseBatches(TUtskrifter &form, const PrintoutCall &call)
{
    PrintHouseUse(form, MastData->Calc(), HouseCallOf(call));
}

void StartHouseProducts(TUtskrifter &form, const PrintoutCall &call)
{
    PrintProdHouseUse(form, MastData->Calc(), HouseCallOf(call));
}

// In settings-row order. The key-figure printout reloads the plan and
// recomputes the budget itself before it writes.
PrintoutStart kStarts[] = {
    {Printout::Contents, false, nullptr, nullptr, true, false, StartContents},
    {Printout::AreaPlan, false, nullptr, nullptr, true, false, StartAreaPlan},
    {Printout::FreeAreas, false, nullptr, nullptr, true, false, StartFreeAreas},
    {Printout::GrossMarginPer1000, false, nullptr, nullptr, true, false, StartGrossMarginPer1000},
    {Printout::GrossMarginPerBatch, false, nullptr, nullptr, true, false, StartGrossMarginPerBatch},
    {Printout::PriceAnalysis, false, nullptr, nullptr, false, false, StartPriceAnalysis},
    {Printout::KeyFigures, false, nullptr, nullptr, false, false, StartKeyFigures},
    {Printout::LabourChart, false, nullptr, nullptr, false, false, StartLabourChart},
    {Printout::OperatingBudget, true, nullptr, nullptr, false, false, StartOperatingBudget},
    {Printout::CashFlowBudget, true, nullptr, nullptr, false, false, StartCashFlowBudget},
    {Printout::WeeklyWorkList, true, "Veckoarbetslista", "Labor each week", false, true,
     StartWeeklyWorkList},
    {Printout::InventoryList, true, "Inventeringslista", "Inventory list", false, false,
     StartInventoryList},
    {Printout::PlantingPerCrop, true, "Plantering per kultur", "Planting per crop", false, false,
     StartPlantingFollowUp},
    {Printout::CropChart, true, nullptr, nullptr, false, false, StartCropChart},
    {Printout::SalesForecastWeek, true, "Säljprognos per kultur", "Sales forecast per crop", false,
     false, StartSalesForecastWeek},
    {Printout::SalesForecast4Weeks, true, "Säljprognos per fyraveckorsperiod",
     "Sales forecast per four-week period", false, false, StartSalesForecast4Weeks},
    {Printout::PlantingList, true, "Planteringslista", "Planting list", false, false,
     StartPlantingList},
    {Printout::SalesPerCrop, true, "Försäljning per kultur", "Sales per crop", false, false,
     StartSalesFollowUp},
    // Started from its menu only.
    {Printout::FuelChart, false, nullptr, nullptr, false, false, StartFuelChart},
    // Line production.
    {Printout::SowingListPerCrop, false, nullptr, nullptr, false, false, StartSowingListPerCrop},
    {Printout::SowingOverviewPerProduct, false, nullptr, nullptr, false, false,
     StartSowingOverviewPerProduct},
    {Printout::SowingOverviewPerLane, false, nullptr, nullptr, false, false,
     StartSowingOverviewPerLane},
    {Printout::HarvestOverviewPerLane, false, nullptr, nullptr, false, false,
     StartHarvestOverviewPerLane},
    {Printout::ProductHarvestOverview, false, nullptr, nullptr, false, false,
     StartProductHarvestOverview},
    {Printout::LaneUtilisation, false, nullptr, nullptr, false, false, StartLaneUtilisation},
    {Printout::SowingAndPlanting, false, "Planteringslista", "Planting list", false, true,
     StartSowingPlan},
    {Printout::WeekSheet, false, nullptr, nullptr, false, true, StartWeekSheet},
    {Printout::LanePlanStatus, false, nullptr, nullptr, false, false, StartLanePlanStatus},
    {Printout::CropOverview, false, nullptr, nullptr, false, false, StartCropOverview},
    {Printout::ProductOverview, false, nullptr, nullptr, false, false, StartProductOverview},
    {Printout::ProductionForecastWeek, false, nullptr, nullptr, false, false,
     StartProductionForecastWeek},
    {Printout::ProductionForecastList, false, nullptr, nullptr, false, false,
     StartProductionForecastList},
    {Printout::LpCropInput, false, nullptr, nullptr, false, false, StartLpCropInput},
    // The current lane's texts, started by the line-production planning window.
    {Printout::LaneTexts, false, nullptr, nullptr, false, false, StartLaneTexts},
    {Printout::SprayAndWaterBook, false, nullptr, nullptr, false, false, StartSprayAndWaterBook},
    // The house printouts, after the house dialog.
    {Printout::HouseBatches, false, nullptr, nullptr, false, true, StartHouseBatches},
    {Printout::HouseProducts, false, nullptr, nullptr, false, true, StartHouseProducts},
};

} // namespace

// Bound straight to UsedYta, so UsedYta must keep the AreaNeedEntry signature.
AreaNeedEntry UsedYtaEntry = UsedYta;
// The two outcome entries forward neither Orsak nor AllaDagar; only the discard-list entries below
// pass them on.
ProductPrintoutEntry UtfallQuorvelEntry = [](TUtskrifter &form, const ProductPrintoutCall &c) {
    UtfallQuorvel(form, c.VBeg, c.VEnd, c.Product, c.nr, c.Mode, c.PrSetup);
};
ProductPrintoutEntry UtfallEntry = [](TUtskrifter &form, const ProductPrintoutCall &c) {
    Utfall(form, c.VBeg, c.VEnd, c.Product, c.nr, c.Mode, c.PrSetup);
};
ProductPrintoutEntry KastListaQuorvelEntry = [](TUtskrifter &form, const ProductPrintoutCall &c) {
    KastListaQuorvel(form, c.VBeg, c.VEnd, c.Orsak, c.Product, c.nr, c.AllaDagar, c.Mode,
                     c.PrSetup);
};
ProductPrintoutEntry KastListaEntry = [](TUtskrifter &form, const ProductPrintoutCall &c) {
    KastLista(form, c.VBeg, c.VEnd, c.Orsak, c.Product, c.nr, c.AllaDagar, c.Mode, c.PrSetup);
};
// The article plan also takes the stocktaking period, the opening stock and the waste per cent;
// the group balance takes only the periods, the group code and nr.
MaterialPrintoutEntry MaterialEntry = [](TUtskrifter &form, const MaterialPrintoutCall &c) {
    Material(form, c.InvDag, c.IngLager, c.VBeg, c.VEnd, c.Code, c.SvinnProc, c.nr, c.Mode,
             c.PrSetup);
};
MaterialPrintoutEntry MaterialSummaEntry = [](TUtskrifter &form, const MaterialPrintoutCall &c) {
    MaterialSumma(form, c.VBeg, c.VEnd, c.Code, c.nr, c.Mode, c.PrSetup);
};

// Yields null when no settings row has this number or when Nr lies beyond LastBatchRow, even if a
// row exists there; otherwise it yields the table entry of that row's printout.
PrintoutStart *BatchStartOfRow(int Nr)
{
    const PrintoutRow *row = PrintoutOfRow(Nr);
    if (!row || Nr > LastBatchRow)
        return nullptr;
    // StartOf throws for a row whose printout is missing from kStarts, so the table must hold
    // every printout reachable by row.
    return &StartOf(row->printout);
}

// Searches kStarts in order and returns the first match; the table is not const, so a change made
// through the returned reference lasts for every later lookup.
PrintoutStart &StartOf(Printout printout)
{
    for (PrintoutStart &s : kStarts)
        if (s.printout == printout)
            return s;
    throw std::logic_error("printout without a start");
}

bool GuardedStartAllowed()
{
    // With N at 0 or 1 a guarded printout always starts; with N at 5 it starts only when
    // calculation flag 3 is set.
    return Gnd.GN[kGNBatches].N < 2 || IsCalcFlag(3);
}

QString PeriodTitleOf(const PrintoutStart &start)
{
    // A null periodTitle gives an empty string; otherwise ProgramText chooses between the Swedish
    // and English titles.
    return start.periodTitle ? ProgramText(start.periodTitle, start.periodTitleEnglish) : QString();
}

QString PrintoutLine(Printout printout)
{
    // PrintoutRows reports its row count through n, and the loop stops at the first row naming the
    // printout: row 7 gives "7 - " followed by its name, while a printout without a row gives an
    // empty string.
    int n = 0;
    const PrintoutRow *rows = PrintoutRows(&n);
    for (int i = 0; i < n; ++i)
        if (rows[i].printout == printout)
            return QStringLiteral("%1 - %2").arg(rows[i].row).arg(QString::fromUtf16(rows[i].name));
    return QString();
}

QString NotBuiltMessage(const QStringList &lines)
{
    // The lines come after the heading, one per line; with an empty list the heading alone is
    // returned, ending in its newline.
    return ProgramText("Dessa utskrifter finns inte i programmet ännu och skrevs inte ut:\n",
                       "These printouts are not part of the program yet and were not printed:\n")
           + lines.join(QLatin1Char('\n'));
}

} // namespace brumeo
