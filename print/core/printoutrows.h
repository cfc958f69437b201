#pragma once

// The printouts that have a row in the printout settings table
// (Utskrifter), with the row each one reads its options from.
//
// The installed settings rows and the printouts' own numbers disagree: the
// rows carry the names "Bidragskalkyl per 1000" (3), "Bidragskalkyl per
// omgång" (4), "Analys försäljningspriser" (5), "Ekonomisk planöversikt"
// (6), while the menu captions number the same printouts 5, 6, 7 and 4.
// This table settles it once: every printout reads the installed row that
// carries its name, which is also the row whose SkrivUt mark puts it in the
// batch print. So the marks a user sets beside a name in the settings
// window act on the printout of that name, whichever way it is started.
// The menu number stays the number shown in the menu caption.

#include <QString>

namespace brumeo {

enum class Printout {
    Contents,            // SkrivInnehall
    AreaPlan,            // PlottaHusGraf
    FreeAreas,           // DispYta
    GrossMarginPer1000,  // SkrivBidrKalkT
    GrossMarginPerBatch, // SkrivBidrKalkV
    PriceAnalysis,       // SkrivPrisAnalys
    KeyFigures,          // SkrivNyckelTal
    LabourChart,         // ArbetsPlot
    OperatingBudget,     // Operatingbudget
    CashFlowBudget,      // Likvidbudget
    WeeklyWorkList,      // VeckoArbetsLista
    InventoryList,       // InventeringsLista
    PlantingPerCrop,     // StartPerCrop
    CropChart,           // KulturDiagram
    SalesForecastWeek,   // MasterGronLista
    SalesForecast4Weeks, // MasterGronLista4
    PlantingList,        // PlanteringsLista
    SalesPerCrop,        // SalesPerCrop
    FuelChart,           // the fuel chart
    HouseBatches,        // PrintHouseUse
    HouseProducts,       // PrintProdHouseUse
    SowingAndPlanting,   // the sowing and planting list
    WeekSheet,           // Veckoblad
    SprayAndWaterBook,   // the diary's spray and water book
    MaterialPlan,        // the material plans
    // Line production; started from the line-production printout menu.
    SowingListPerCrop,        // SaddListaMarvoKlt
    SowingOverviewPerProduct, // SaddListaMarvoProd
    SowingOverviewPerLane,    // SaddOversikt
    HarvestOverviewPerLane,   // SkordeOversikt
    ProductHarvestOverview,   // ProduktOversikt
    LaneUtilisation,          // OdlingsOversikt
    LanePlanStatus,           // PlanStatus
    CropOverview,             // KulturOversikt
    ProductOverview,          // MarvoProduktOversikt
    LaneTexts,                // MarvoTextUtskrift
    ProductionForecastWeek,   // ProdPrognosVecka
    ProductionForecastList,   // ProdPrognosLista
    LpCropInput,              // LPKultIndata
};

struct PrintoutRow {
    Printout printout;
    int row;              // Nr of its settings row
    int menuNumber;       // number in its menu caption; -1 when it has none
    const char *routine;  // name of the print form's method
    const char16_t *name; // the row's installed name
};

// Every printout with a settings row, in row order.
const PrintoutRow *PrintoutRows(int *count);

// The settings row a printout reads; also its row in the batch print.
int SettingsRowOf(Printout printout);

// The number in a printout's menu caption, which its page header shows;
// -1 when it has none.
int MenuNumberOf(Printout printout);

// The printout whose settings row is Nr; null when no printout has it.
const PrintoutRow *PrintoutOfRow(int Nr);

// Highest row number of the batch print and of the contents page.
inline constexpr int LastBatchRow = 18;

} // namespace brumeo
