#pragma once

// "Ekonomisk planöversikt": the plan summed over its planning period. The
// figures are computed here from plain inputs (the planning periods, the
// houses and the counted batches), so that the ratios can be checked by
// hand; SkrivNyckelTal collects the inputs from the open plan, brings the
// gross margins up to date and writes the document.

#include "print/economic/grossmarginvalues.h"

#include <vector>

namespace brumeo {

class TUtskrifter;

struct KeyFigurePeriod {
    double days = 0;                  // PerLgd
    double own = 0, permanent = 0;    // EgetArbete, FastArbete (hours available)
    double need = 0;                  // Arbete (hours)
    double heat = 0, emptyHeat = 0;   // Bransle, TomBransle (MWh)
    double spillArea = 0;             // SlaskYta (m²)
};

struct KeyFigureHouse {
    double net = 0, gross = 0; // YtaN, YtaB (m²)
};

struct KeyFigureInput {
    std::vector<KeyFigurePeriod> periods; // the planning period
    std::vector<KeyFigureHouse> houses;
    std::vector<GrossMarginBatch> batches; // the counted batches
    double energyContent = 0;             // MWh per unit of fuel
    double efficiency = 0;                // per cent
    double emptyFuelCost = 0;             // all batches only
    double usedAreaDays = 0;              // of the budget
    double grossNetRatio = 0;             // Gnd.BruttoNettoKvot
};

struct KeyFigures {
    double Days = 0, EgetAvail = 0, FastAvail = 0, FastUsed = 0, EgetUsed = 0, Temp = 0;
    double FuelCrops = 0, FuelEmpty = 0, SpillDays = 0, EmptyFuelCost = 0;
    double SumAntal = 0, Rev = 0, LightKWh = 0;
    CostLines C{}; // by cost line 8..31
    double Labour = 0, Energy = 0, Material = 0, Sales = 0, StockChange = 0, Expenses = 0, TB = 0;
    double N = 0, B = 0, S = 0, NDays = 0, NSDays = 0, BDays = 0;
    double U = 0, UB = 0, UNoSpill = 0;
    double TBperU = 0, TBperUB = 0, TBperB = 0, UtilSpill = 0, TBperN = 0, UtilNoSpill = 0,
           Util = 0;
};

KeyFigures ComputeKeyFigures(const KeyFigureInput &in);

// Mode 0 shows the preview, any other value prints (the printer dialog
// first when PrSetup). The options come from the printout's settings row.
void SkrivNyckelTal(TUtskrifter &form, int Mode, bool PrSetup);

// Writes the document of figures already computed: All (every batch)
// or the chosen ones by product or by crop.
struct KeyFigureOptions {
    bool All = true;
    bool ByProduct = false;
    bool AreaPlanningDone = false;
    bool BudgetShown = false; // the budget is up to date over whole months
    bool WholeMonths = true;
    // The budget is up to date: the figures it computes (the area used and
    // its utilisation, the labour costs) are printed; otherwise they stay
    // empty and the budget part says why.
    bool BudgetCurrent = true;
    bool AreasNotChecked = false; // why it is not: the budget may not be computed yet
};
void WriteKeyFigures(TUtskrifter &form, const KeyFigures &k, const KeyFigureOptions &o, int Mode,
                     bool PrSetup);

} // namespace brumeo
