#pragma once

// The figures of the two gross-margin reports (per batch and per 1000
// plants), without output: one reported batch as the reports read it, its
// values, the sums of a group of batches (a crop or a product) and the sums
// of a whole pass. The page writers and the CSV writers only format these.

#include "core/model/quantitytext.h"

#include <QString>

#include <array>
#include <vector>

namespace brumeo {

// Which of the two reports.
enum class GrossMarginKind {
    PerBatch, // "Bidr.kalk/omg": values times the batch's quantity, with sums
    Per1000,  // "Bidr.kalk/1000": values per unit of quantity, no sums
};

// Cost lines 8..31 of a batch; line k belongs to calculation row k. Line 10
// is always 0.
using CostLines = std::array<double, 32>;
inline constexpr int FirstCostLine = 8;
inline constexpr int LastCostLine = 31;
// The material cost lines a batch that started before the plan does not
// bear in the per-batch report.
inline constexpr int FirstMaterialLine = 12;
inline constexpr int LastMaterialLine = 22;
// The line of the bought plants, left out of the sums for own plants.
inline constexpr int PlantLine = 12;

// One reported batch: its stored gross-margin results (all per 1000 units
// of Antal), its crop type and where it lies against the plan.
struct GrossMarginBatch {
    QString IDK, ID;
    // The crop as the report's lines name it: its code, with its lane beside
    // it where another listed lane's crop has the code ("ROS (bana 1)");
    // empty: the code alone.
    QString Crop;
    int KulturTyp = 0;
    bool RunningAtPlanStart = false; // time class 3: flag "<"
    bool StartsInPlan = false;       // its start lies within the plan's periods
    bool EndsAfterPlan = false;      // its last row or end lies after them: flag ">"
    double Antal = 0;                // thousands
    double NoSoldInPer = 0, NoSoldTotalt = 0;
    double Pris1 = 0, Pris2 = 0, Proc1 = 0, Utfall = 0;
    double Intakt = 0, IntaktExt = 0;
    CostLines Cost{}; // the stored cost fields of lines 8..31
    double TB = 0, NettoTB = 0, BruttoTB = 0;
    double IngLager = 0, UtgLager = 0;
    double ArealSummaPer = 0, ArealSummaN = 0, ArealSummaB = 0;
    bool EgnaPlant = false; // own plants
    bool IntSell = false;   // internal sale
    // Read for the key figures and the price analysis.
    QString HGrupp;         // the batch's house group (its crop's key with IDK)
    double BelysnKWh = 0;   // lighting electricity, kWh
    double OmgDiv = 0;      // the batch's own miscellaneous sales cost
    // Every period the batch harvests in had a forecast price when its
    // gross margin was computed.
    bool PrisOK = true;
};

// The crop of a report line: Crop, else the code.
inline const QString &CropOf(const GrossMarginBatch &b)
{
    return b.Crop.isEmpty() ? b.IDK : b.Crop;
}

// The values of one batch as a report line shows them.
struct BatchFigures {
    double Quantity = 0;
    double QuantityInPlan = 0;
    double SoldInPeriod = 0;
    double Price1Value = 0, Price2Value = 0, ShareValue = 0;
    double SoldTotal = 0;
    double Revenue = 0;
    double OwnUseRevenue = 0;
    CostLines Cost{};
    double DirectCosts = 0;
    double Margin = 0;
    double AreaTime = 0;
    bool PerAreaComputed = false; // crop types 1..7
    double NetPerArea = 0, GrossPerArea = 0;
    double OpeningStock = 0, ClosingStock = 0;
    bool OwnUse = false; // the "för eget bruk" line follows
    // Σ Antal × ArealSummaN and Σ Antal × ArealSummaB of the batch.
    double AreaN = 0, AreaB = 0;
};

// The yield of a sold quantity per unit of the batch quantity, in the
// crop type's yield unit (CropTypeUnitTexts): the per cent sold of pot and
// nursery plants, the per cent of good plants of covered-root forest
// plants, kg or pieces per m², ha or bed metre, cuttings per mother plant.
// The gross-margin engine stores the sold quantity per 1000 units as the
// yield times the crop type's quantity factor; a type outside 1..8 counts
// per cent. 0 without quantity.
double SoldYield(double SoldTotal, double Quantity, int KulturTyp);

// ComparisonDays is the plan's area-time unit in days.
BatchFigures FiguresOf(const GrossMarginBatch &b, GrossMarginKind kind, int ComparisonDays);

// The sums of one group's batches and the values derived from them.
struct GroupTotals {
    double Quantity = 0, QuantityInPlan = 0;
    double AreaN = 0, AreaB = 0;
    CostLines Cost{};
    double SoldInPeriod = 0, ShareValue = 0, SoldTotal = 0;
    double Price1Value = 0, Price2Value = 0, Revenue = 0;
    double DirectCosts = 0, Margin = 0, AreaTime = 0, OpeningStock = 0, ClosingStock = 0;
    // Derived.
    double AveragePrice1 = 0, AveragePrice2 = 0, AverageShare = 0;
    double PercentSold = 0; // SoldYield of the group's crop type
    int CropType = 0; // of the group's last batch
    bool PerAreaComputed = false;
    double NetPerArea = 0, GrossPerArea = 0;
    // A product's batches may count in different units: the quantities in
    // the plan and the sold quantities per unit. Averages over sold
    // quantities of more than one unit, and the per cent sold over
    // quantities or sales of more than one unit, are not formed (0).
    UnitTotals QuantityInPlanByUnit{UnitTotals::Of::BatchQuantity};
    UnitTotals QuantityByUnit{UnitTotals::Of::BatchQuantity};
    UnitTotals SoldByUnit{UnitTotals::Of::HarvestCount};
};

// The per-batch figures of each of a group's batches, in its order, so
// that a report that sums a group and prints its lines works them out once.
std::vector<BatchFigures> PerBatchFigures(const std::vector<GrossMarginBatch> &batches,
                                          int ComparisonDays);

// The sums of the batches, figures being their PerBatchFigures.
GroupTotals TotalsOf(const std::vector<GrossMarginBatch> &batches,
                     const std::vector<BatchFigures> &figures);

// The sums of a pass over all groups and the values derived from them.
struct GrandTotals {
    double Quantity = 0;
    CostLines Cost{};
    double AreaN = 0, AreaB = 0;
    double SoldInPeriod = 0, Price1Value = 0, Price2Value = 0, Revenue = 0;
    double ShareValue = 0, SoldTotal = 0;
    double DirectCosts = 0;
    double Margin = 0, AreaTime = 0, OpeningStock = 0, ClosingStock = 0;
    // Derived. PercentSold is the SoldYield of the plan's type.
    double AveragePrice1 = 0, AveragePrice2 = 0, AverageShare = 0, PercentSold = 0;
    double NetPerArea = 0, GrossPerArea = 0;
    double NetAfterEmpty = 0, GrossAfterEmpty = 0; // after the empty-area fuel cost
    // The quantities and the sold quantities per unit, with the same rule
    // for averages and the per cent sold as a group's.
    UnitTotals QuantityByUnit{UnitTotals::Of::BatchQuantity};
    UnitTotals SoldByUnit{UnitTotals::Of::HarvestCount};
};

// Adds a group's batches, with their PerBatchFigures, to the grand sums.
void AddGroup(GrandTotals &g, const std::vector<GrossMarginBatch> &batches,
              const std::vector<BatchFigures> &figures);
// Forms the derived grand values. EmptyAreaFuel is the fuel cost of the
// empty house area over the plan.
void FinishGrandTotals(GrandTotals &g, int Produktionstyp, int ComparisonDays,
                       double EmptyAreaFuel);

// ---- Texts by plan type (Gnd.Produktionstyp) ----

struct PlanTypeLabels {
    QString Quantity1, Quantity2, AreaMargin, Yield, Unit;
};
// Produktionstyp outside 0..7 gets the labels of type 0.
PlanTypeLabels LabelsOf(int Produktionstyp, const QString &ComparisonUnit);

// Caption of the title by plan type and whether area planning is done.
QString TitleCaption(int Produktionstyp, bool AreaPlanningDone);

// The area-time format: one decimal for a unit of 14 days or more.
int AreaTimeDecimals(int ComparisonDays);

// Whether the yield of a crop or plan type is a per cent (pot plants,
// covered-root forest plants, nursery plants and mixed plans).
bool YieldInPerCent(int Type);

} // namespace brumeo
