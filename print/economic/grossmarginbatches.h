#pragma once

// What the two gross-margin reports print, read from the open plan: the
// reported batches with the results the run before the report computed
// (or, for a batch it did not compute, the stored ones), grouped by crop or
// by product. The page and CSV writers take the result and nothing else, so a
// test can hand them a report it filled itself.

#include "print/economic/grossmarginvalues.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace brumeo {

struct CalcState;

// One crop or product with its reported batches in running-number order.
struct GrossMarginGroup {
    QString Name; // crop name or product name
    QString Code; // crop code or product code
    std::vector<GrossMarginBatch> Batches;
};

struct GrossMarginReport {
    GrossMarginKind Kind = GrossMarginKind::PerBatch;
    bool All = true;         // every crop or product, else the chosen ones
    bool PerProduct = false; // groups are products, else crops
    bool AreaPlanningDone = false;
    double EmptyAreaFuel = 0; // fuel cost of empty house area (per-batch report)
    int Produktionstyp = 0;
    int ComparisonDays = 1;
    QString ComparisonUnit;
    // Short heading lines 1 and 2 of calculation rows 1..31.
    std::array<QString, 32> Heading1, Heading2;
    std::vector<GrossMarginGroup> Groups; // the groups that are printed
};

// One batch with its results, as a report takes it: without its crop type
// and plan flags, with the period texts that set them.
struct BatchResults {
    GrossMarginBatch batch;
    QString TmSStart, TmSSlut;
};
// Batches with their results by their rows (Recnum): two lanes that number
// their batches each on its own share running numbers.
using ComputedBatches = QHash<int, BatchResults>;

// CurrentBatch, BatchList entry ListIndex, with the results the
// gross-margin engine has just computed and stored for it (for
// TGMCalc1::Computed).
BatchResults ResultsOfCurrentBatch(int ListIndex);
// A run's Computed that keeps each batch's results in Into by its row.
std::function<void(int ListIndex)> KeepComputedBatches(ComputedBatches &Into);

// The reported batches of the current house group, on the loaded plan and
// name lists: those running at the plan start or starting within the plan,
// grouped by the chosen (or All) crops or products, each group's batches in
// running-number order, each read by its own keys with its stored results.
GrossMarginReport GroupReportedBatches(GrossMarginKind kind, bool All, bool PerProduct);
// The same after a run, with the batches as the run computed them (Run). A
// batch the run did not compute (it refused it, or a time point of it is
// off the time axis; the run's closing message named it) is left out: what
// the plan stores of it is of an earlier run, no figure of the plan as it
// stands.
GrossMarginReport GroupReportedBatches(GrossMarginKind kind, bool All, bool PerProduct,
                                       const ComputedBatches &Run);

// Sum over the plan's periods of the fuel cost of empty house area, after
// the empty-area calculation on the plan's calculation state; 0 when the
// fuel's energy content or the heating efficiency is not set.
double EmptyAreaFuelCost(CalcState &Calc);

} // namespace brumeo
