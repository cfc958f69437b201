#pragma once

// "Analys försäljningspriser": per crop or per product a group block summed
// over its batches and one line per batch with the prices at which they
// break even (print/budget/priceformulas.h), beside the planted amount, the
// share sold or the yield, the quantity to sell, the first-quality share,
// the forecast prices and the gross margin per gross area-time. A product
// grown as crops of several types has a block for each type: no sum adds
// plants to square metres or hectares.

#include "print/budget/priceformulas.h"

#include <QString>

#include <vector>

namespace brumeo {

class TUtskrifter;

struct PriceAnalysisBatch {
    // The crop as the line names it (with its lane where lanes share its
    // code) and the batch's identifier.
    QString IDK, ID;
    PriceBatch figures;
    bool before = false; // running at the plan start: "<"
    bool after = false;  // ends after the plan's last period: ">"
    bool pricesOK = true; // a forecast price was found
    double BruttoTB = 0, TB = 0, NettoTB = 0, ArealSummaN = 0;
};

struct PriceAnalysisGroup {
    QString name, code;
    int KT = 1;   // the crop type of its batches (a product of several types has a group each)
    double S = 0; // its sales cost in per cent
    std::vector<PriceAnalysisBatch> batches;
};

struct PriceAnalysis {
    bool byProduct = false;
    bool areaPlanningDone = false;
    int Produktionstyp = 0;
    QString currency;       // trimmed
    QString comparisonUnit; // "dygn", "vecka", "år"
    PriceRates rates;
    std::vector<PriceAnalysisGroup> groups;
};

// The plan's fixed-cost figures: all 0 while the budget is out of date
// (status bit 7, 8 or 9) or no area-time is used; the area rate when the
// gross area is not 0; the rate of the plan's own type from 2, 4, 5 and 6
// when plants were counted.
PriceRates PlanPriceRates();

void WritePriceAnalysis(TUtskrifter &form, const PriceAnalysis &a, int Mode, bool PrSetup);

// Mode 0 shows the preview, any other value prints (the printer dialog
// first when PrSetup). The options come from the printout's settings row.
void SkrivPrisAnalys(TUtskrifter &form, int Mode, bool PrSetup);

} // namespace brumeo
