#include "print/economic/grossmarginbatches.h"

#include "core/model/calchelpers.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"

#include <algorithm>

namespace brumeo {

namespace {

// Time classes of the reported batches: running at the plan start, or
// starting within the plan.
bool Reported(const BatchListType &e)
{
    return e.Status == 3 || e.Status == 4;
}

struct PlanSpan {
    int first = 0; // time-axis index of the plan start
    int last = 0;  // of the plan's last period
};

PlanSpan CurrentPlanSpan()
{
    const int first = PeriodCodeToIndex(Gnd.PlanStart);
    return {first, first + int(Gnd.PlanLength) - 1};
}

// The largest time-axis index of the loaded batch: the last of its rows
// (up to the crop's work-row count) whose time point is on the axis, or
// its end when that is on the axis and later.
int LastPointOfCurrentBatch()
{
    int last = 0;
    const int rows = std::min<int>(Gnd.GN[kGNWorkRows].N, MaxRowNumber);
    for (int r = rows; r >= 1 && last == 0; --r)
        last = PeriodTextToIndex(CurrentBatchRows[r].TmSTPkt.trimmed());
    return std::max(last, PeriodTextToIndex(CurrentBatch.TmSSlut.trimmed()));
}

// The loaded batch (CurrentBatch with its crop and rows) as a report line.
GrossMarginBatch CurrentReportBatch(const PlanSpan &plan, const BatchListType &entry)
{
    const OmgType &o = CurrentBatch;
    GrossMarginBatch b;
    b.IDK = o.IDK.trimmed();
    b.ID = o.ID.trimmed();
    b.KulturTyp = CurrentCrop.KulturTyp;
    b.RunningAtPlanStart = entry.Status == 3;
    const int start = PeriodTextToIndex(o.TmSStart.trimmed());
    b.StartsInPlan = start >= plan.first && start <= plan.last && start > 0;
    b.EndsAfterPlan = LastPointOfCurrentBatch() > plan.last;
    b.Antal = o.Antal;
    b.NoSoldInPer = o.NoSoldInPer;
    b.NoSoldTotalt = o.NoSoldTotalt;
    b.Pris1 = o.Pris1;
    b.Pris2 = o.Pris2;
    b.Proc1 = o.Proc1;
    b.Utfall = o.Utfall;
    b.Intakt = o.Intakt;
    b.IntaktExt = o.IntaktExt;
    b.Cost = CostLinesOf(o);
    b.TB = o.TB;
    b.NettoTB = o.NettoTB;
    b.BruttoTB = o.BruttoTB;
    b.IngLager = o.IngLager;
    b.UtgLager = o.UtgLager;
    b.ArealSummaPer = o.ArealSummaPer;
    b.ArealSummaN = o.ArealSummaN;
    b.ArealSummaB = o.ArealSummaB;
    b.EgnaPlant = o.EgnaPlant;
    b.IntSell = o.IntSell;
    return b;
}

// Reads the listed batches by their running numbers, in list order.
std::vector<GrossMarginBatch> ReadBatches(const std::vector<int> &listIndices, const PlanSpan &plan)
{
    std::vector<GrossMarginBatch> out;
    out.reserve(listIndices.size());
    for (const int i : listIndices) {
        const BatchListType &e = BatchList[i];
        if (!DataModule3->ReadOmgR(e.Rnum))
            continue; // not in the current group's query
        out.push_back(CurrentReportBatch(plan, e));
    }
    return out;
}

// A group is printed in the per-batch report when its batches have a
// quantity, in the per-unit report when it has any batch.
bool Printed(GrossMarginKind kind, const std::vector<GrossMarginBatch> &batches)
{
    if (kind == GrossMarginKind::Per1000)
        return !batches.empty();
    double quantity = 0;
    for (const GrossMarginBatch &b : batches)
        quantity += b.Antal;
    return quantity > 0;
}

bool Chosen(bool All, QChar mark)
{
    return All || mark == u'X';
}

} // namespace

GrossMarginReport GroupReportedBatches(GrossMarginKind kind, bool All, bool PerProduct)
{
    GrossMarginReport r;
    r.Kind = kind;
    r.All = All;
    r.PerProduct = PerProduct;
    r.Produktionstyp = Gnd.Produktionstyp;
    r.ComparisonDays = Gnd.ComparisonDays;
    r.ComparisonUnit = ComparisonUnit;
    for (int i = 1; i <= 31; ++i) {
        r.Heading1[i] = Gnd.KalkRubDel1[i].str();
        r.Heading2[i] = Gnd.KalkRubDel2[i].str();
    }
    const PlanSpan plan = CurrentPlanSpan();

    if (PerProduct) {
        std::vector<int> reported;
        for (const int i : CurrentGroupBatches())
            if (Reported(BatchList[i]))
                reported.push_back(i);
        const int products = std::min<int>(Gnd.GN[kGNProducts].N, MaxProducts);
        for (int p = 1; p <= products; ++p) {
            const ProductListType &product = ProductList[p];
            if (!Chosen(All, product.ValdMark))
                continue;
            const QString code = product.ProduktKod.trimmed();
            std::vector<int> mine;
            for (const int i : reported)
                if (BatchList[i].IDP.trimmed() == code)
                    mine.push_back(i);
            GrossMarginGroup g{product.ProduktNamn.trimmed(), code, ReadBatches(mine, plan)};
            if (Printed(kind, g.Batches))
                r.Groups.push_back(std::move(g));
        }
        return r;
    }

    const int crops = std::clamp(CropCount, 0, MaxBatchEntries - 1);
    for (int j = 1; j <= crops; ++j) {
        if (!Chosen(All, CropList[j].ValdMark) || !DataModule3->ReadKlt(CropList[j].Rnum))
            continue;
        const QString name = CurrentCrop.Namn.trimmed();
        const QString code = CurrentCrop.ID.trimmed();
        // The crop's batches in its own house group (one code may be used
        // in several groups).
        DataModule3->FindKOmg(CurrentCrop.ID);
        std::vector<int> mine;
        for (int n = 1; n <= Gnd.GN[kGNCropBatchIndex].N; ++n) {
            const int i = CropBatchIndex[n];
            if (InCurrentGroup(BatchList[i]) && Reported(BatchList[i]))
                mine.push_back(i);
        }
        GrossMarginGroup g{name, code, ReadBatches(mine, plan)};
        if (Printed(kind, g.Batches))
            r.Groups.push_back(std::move(g));
    }
    return r;
}

double EmptyAreaFuelCost(CalcState &Calc)
{
    if (Gnd.Energiinnehall == 0 || Gnd.Verkningsgrad == 0)
        return 0;
    CalcEmptyAreaFuel(Calc);
    const PlanSpan plan = CurrentPlanSpan();
    double sum = 0;
    for (int i = std::max(plan.first, 1); i <= std::min(plan.last, TimeAxisCount()); ++i) {
        const int row = EAPrisRowOfPeriod(TimeAxis[i].TmSW);
        sum += TimeAxis[i].TomBransle / Gnd.Energiinnehall / Gnd.Verkningsgrad * 100.0
               * EAPrisRows[row].Bransle;
    }
    return sum;
}

} // namespace brumeo
