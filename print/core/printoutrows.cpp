/*
 * Keeps one constant table that joins each printout to its settings row, menu number, print
 * routine name and installed row name. Every lookup is a linear scan of that table and returns its
 * first match. Printouts without an entry, the line-production ones among them, get -1 or null
 * from the lookups.
 */
#include "print/core/printoutrows.h"

#include <iterator>

namespace brumeo {

namespace {

// The entries are listed by row, and no entry has row 8. Menu numbers 1 and 2 each appear twice,
// so a menu number cannot be used to find a printout.
const PrintoutRow kRows[] = {
    {Printout::Contents, 0, 0, "SkrivInnehall", u"Innehållsförteckning"},
    {Printout::AreaPlan, 1, 1, "PlottaHusGraf", u"Arealplan"},
    {Printout::FreeAreas, 2, 3, "DispYta", u"Lediga ytor"},
    {Printout::GrossMarginPer1000, 3, 5, "SkrivBidrKalkT", u"Bidragskalkyl per 1000"},
    {Printout::GrossMarginPerBatch, 4, 6, "SkrivBidrKalkV", u"Bidragskalkyl per omgång"},
    {Printout::PriceAnalysis, 5, 7, "SkrivPrisAnalys", u"Analys försäljningspriser"},
    {Printout::KeyFigures, 6, 4, "SkrivNyckelTal", u"Ekonomisk planöversikt"},
    {Printout::LabourChart, 7, 8, "ArbetsPlot", u"Arbetsåtgång per vecka"},
    {Printout::OperatingBudget, 9, 16, "Operatingbudget", u"Resultatbudget"},
    {Printout::CashFlowBudget, 10, 15, "Likvidbudget", u"Likviditetsbudget"},
    {Printout::WeeklyWorkList, 11, 9, "VeckoArbetsLista", u"Veckoarbetslista"},
    {Printout::InventoryList, 12, 1, "InventeringsLista", u"Inventeringslista"},
    {Printout::PlantingPerCrop, 13, 11, "StartPerCrop", u"Plantering per kultur"},
    {Printout::CropChart, 14, 2, "KulturDiagram", u"Kulturdiagram"},
    {Printout::SalesForecastWeek, 15, 12, "MasterGronLista", u"Säljprognos per kultur"},
    {Printout::SalesForecast4Weeks, 16, 13, "MasterGronLista4",
     u"Säljprognos per fyraveckorsperiod"},
    {Printout::PlantingList, 17, 10, "PlanteringsLista", u"Planteringslista"},
    {Printout::SalesPerCrop, 18, 14, "SalesPerCrop", u"Försäljning per kultur"},
    {Printout::FuelChart, 19, 2, "BransleFil", u"Bränsleåtgång"},
    {Printout::HouseBatches, 20, -1, "PrintHouseUse", u"Omgångar i hus"},
    {Printout::HouseProducts, 21, -1, "PrintProdHouseUse", u"Produkter i hus"},
    {Printout::SowingAndPlanting, 22, -1, "PlanteringsLista2", u"Sådd- och planteringslista"},
    {Printout::WeekSheet, 23, -1, "Veckoblad", u"Veckoblad"},
    {Printout::SprayAndWaterBook, 24, -1, "SkrivDagbok", u"Växtskydd och näring"},
    {Printout::MaterialPlan, 25, -1, "MaterialPlan", u"Materialplan"},
};

} // namespace

const PrintoutRow *PrintoutRows(int *count)
{
    // Callers that only need the first entry may pass a null count.
    if (count)
        *count = static_cast<int>(std::size(kRows));
    return kRows;
}

int SettingsRowOf(Printout printout)
{
    for (const PrintoutRow &r : kRows)
        if (r.printout == printout)
            return r.row;
    // A printout with no entry, such as any line-production printout, has no settings row.
    return -1;
}

int MenuNumberOf(Printout printout)
{
    for (const PrintoutRow &r : kRows)
        if (r.printout == printout)
            return r.menuNumber;
    // This -1 is different from the -1 stored for printouts that have a row but no menu number;
    // both tell the caller there is no caption number.
    return -1;
}

const PrintoutRow *PrintoutOfRow(int Nr)
{
    for (const PrintoutRow &r : kRows)
        if (r.row == Nr)
            return &r;
    // Row 8 and any number outside 0 to 25 give null.
    return nullptr;
}

} // namespace brumeo
