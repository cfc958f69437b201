#include "print/economic/grossmarginbatches.h"

#include "core/db/maindatamodule.h"
#include "core/model/calchelpers.h"
#include "core/model/cropnames.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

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

// The result columns the reports read, in the order of CostLines 8..31
// after the others.
const char *const kResultColumns[] = {
    "Antal",      "NoSoldInPer", "NoSoldTotalt",  "Pris1",       "Pris2",       "Proc1",
    "Utfall",     "Intakt",      "IntaktExt",     "TB",          "NettoTB",     "BruttoTB",
    "IngLager",   "UtgLager",    "ArealSummaPer", "ArealSummaN", "ArealSummaB", "EgnaPlant",
    "IntSell",    "Arbete",      "BransleKost",   "BelysKost",   "PlantKost",   "RoyaltyKost",
    "KrukKost",   "JordKost",    "GodselKost",    "CO2Kost",     "KemikalKost", "RetardKost",
    "BioBekKost", "UppbindKost", "AnnatmatKost",  "MaskinKost",  "DrKapKost",   "EtikettKost",
    "EmbKost",    "PasKost",     "FraktKost",     "DivforsKost", "OmgspecKost", "ForsKost",
    "BelysnKWH",  "OmgDiv",
};
// Cost line of each cost column from "Arbete" on (line 10 has none).
constexpr int kCostLineOfColumn[] = {8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                     21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
constexpr int kFirstCostColumn = 19;
constexpr int kLightingColumn = kFirstCostColumn + 23;

// The stored results of every batch of the plan, in one statement, and
// where each stands by its row (the index holds small entries, so that it
// grows without moving the large results).
struct StoredResults {
    std::vector<BatchResults> batches;
    QHash<int, qsizetype> byRow;
};

StoredResults ReadStoredResults(Connection &conn)
{
    QStringList columns{QStringLiteral("Recnum"),   QStringLiteral("HGrupp"),
                        QStringLiteral("IDK"),      QStringLiteral("ID"),
                        QStringLiteral("TmSStart"), QStringLiteral("TmSSlut")};
    for (const char *c : kResultColumns)
        columns << QLatin1String(c);
    Statement st = conn.prepare(QStringLiteral("SELECT ") + columns.join(QLatin1Char(','))
                                + QStringLiteral(" FROM Omg"));
    StoredResults out;
    // Room for every row at once: the results are large, and a list grown
    // row by row would move them and touch twice their memory.
    Statement count = conn.prepare(QStringLiteral("SELECT COUNT(*) FROM Omg"));
    if (count.step()) {
        out.batches.reserve(std::size_t(std::max<std::int64_t>(0, count.columnInt(0))));
        out.byRow.reserve(qsizetype(out.batches.capacity()));
    }
    while (st.step()) {
        BatchResults s;
        GrossMarginBatch &b = s.batch;
        b.HGrupp = st.columnText(1).trimmed();
        b.IDK = st.columnText(2).trimmed();
        b.ID = st.columnText(3).trimmed();
        s.TmSStart = st.columnText(4).trimmed();
        s.TmSSlut = st.columnText(5).trimmed();
        const auto real = [&](int i) { return st.columnDouble(6 + i); };
        b.Antal = real(0);
        b.NoSoldInPer = real(1);
        b.NoSoldTotalt = real(2);
        b.Pris1 = real(3);
        b.Pris2 = real(4);
        b.Proc1 = real(5);
        b.Utfall = real(6);
        b.Intakt = real(7);
        b.IntaktExt = real(8);
        b.TB = real(9);
        b.NettoTB = real(10);
        b.BruttoTB = real(11);
        b.IngLager = real(12);
        b.UtgLager = real(13);
        b.ArealSummaPer = real(14);
        b.ArealSummaN = real(15);
        b.ArealSummaB = real(16);
        b.EgnaPlant = st.columnInt(6 + 17) != 0;
        b.IntSell = st.columnInt(6 + 18) != 0;
        for (std::size_t i = 0; i < std::size(kCostLineOfColumn); ++i)
            b.Cost[kCostLineOfColumn[i]] = real(kFirstCostColumn + int(i));
        b.BelysnKWh = real(kLightingColumn);
        b.OmgDiv = real(kLightingColumn + 1);
        // The table keeps no mark of a missing forecast price; the
        // calculation then stores both prices as 0.
        b.PrisOK = b.Pris1 != 0 || b.Pris2 != 0;
        out.byRow.insert(int(st.columnInt(0)), qsizetype(out.batches.size()));
        out.batches.push_back(std::move(s));
    }
    return out;
}

// Crop type and work-row count of every crop, by its key.
struct CropFacts {
    QHash<QString, int> type;
    QHash<QString, int> workRows;
};

CropFacts ReadCropFacts(Connection &conn)
{
    CropFacts f;
    Statement crops = conn.prepare(QStringLiteral("SELECT HGrupp, IDK, KulturTyp FROM Klt"));
    while (crops.step())
        f.type.insert(CropKeyText(crops.columnText(0), crops.columnText(1)), int(crops.columnInt(2)));
    Statement rows = conn.prepare(
        QStringLiteral("SELECT HGrupp, IDK, COUNT(*) FROM ArbRad GROUP BY HGrupp, IDK"));
    while (rows.step())
        f.workRows.insert(CropKeyText(rows.columnText(0), rows.columnText(1)), int(rows.columnInt(2)));
    return f;
}

// Reads the reported batches of the plan's batch list, each by its own
// running number: as a run computed them (Run), else as stored; each named
// by its crop as the loaded name list names it.
class ReportedBatches {
public:
    explicit ReportedBatches(const ComputedBatches *Run)
        : plan_(CurrentPlanSpan()), run_(Run), crops_(ReadCropFacts(MastData->ADOConn))
    {}

    // The batch of BatchList entry i as a report line; false when the
    // batch has no stored row, or the run did not compute it.
    bool Read(int i, GrossMarginBatch &out) const
    {
        const BatchListType &e = BatchList[i];
        const BatchResults *s = Find(e.Recnum);
        if (!s)
            return false;
        const QString crop = CropKeyText(s->batch.HGrupp, s->batch.IDK);
        out = s->batch;
        out.Crop = names_(out.HGrupp, out.IDK);
        out.KulturTyp = crops_.type.value(crop);
        out.RunningAtPlanStart = e.Status == 3;
        const int start = PeriodTextToIndex(s->TmSStart);
        out.StartsInPlan = start > 0 && start >= plan_.first && start <= plan_.last;
        out.EndsAfterPlan = LastPoint(i, crops_.workRows.value(crop), s->TmSSlut) > plan_.last;
        return true;
    }

    std::vector<GrossMarginBatch> Read(const std::vector<int> &listIndices) const
    {
        std::vector<GrossMarginBatch> out;
        out.reserve(listIndices.size());
        // Each read in its place, without a copy.
        for (const int i : listIndices) {
            out.emplace_back();
            if (!Read(i, out.back()))
                out.pop_back();
        }
        return out;
    }

private:
    // The largest time-axis index of a batch: the last of its rows (up to
    // its crop's work-row count) whose time point is on the axis, or its end
    // when that is on the axis and later.
    static int LastPoint(int i, int workRows, const QString &TmSSlut)
    {
        int last = 0;
        for (int r = std::min(workRows, MaxRowNumber); r >= 1 && last == 0; --r)
            last = PeriodTextToIndex(BatchRowList[i].Rows[r].TmSTPkt.trimmed());
        return std::max(last, PeriodTextToIndex(TmSSlut));
    }

    // The batch as the run computed it; without a run, as stored (all
    // stored rows are read the first time one is needed). A batch the run
    // refused has only what an earlier run stored: it is not found.
    const BatchResults *Find(int Recnum) const
    {
        if (run_) {
            const auto computed = run_->constFind(Recnum);
            return computed != run_->constEnd() ? &*computed : nullptr;
        }
        if (!stored_)
            stored_ = ReadStoredResults(MastData->ADOConn);
        const auto it = stored_->byRow.constFind(Recnum);
        return it == stored_->byRow.constEnd() ? nullptr : &stored_->batches[*it];
    }

    PlanSpan plan_;
    const ComputedBatches *run_;
    mutable std::optional<StoredResults> stored_;
    CropFacts crops_;
    ListedCropNames names_;
};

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

BatchResults ResultsOfCurrentBatch(int ListIndex)
{
    const OmgType &c = CurrentBatch;
    BatchResults s;
    s.TmSStart = c.TmSStart.trimmed();
    s.TmSSlut = c.TmSSlut.trimmed();
    GrossMarginBatch &b = s.batch;
    b.IDK = c.IDK.trimmed();
    b.ID = c.ID.trimmed();
    // The batch readers leave CurrentBatch's group empty.
    b.HGrupp = BatchList[ListIndex].HGrupp.trimmed();
    b.Antal = c.Antal;
    b.NoSoldInPer = c.NoSoldInPer;
    b.NoSoldTotalt = c.NoSoldTotalt;
    b.Pris1 = c.Pris1;
    b.Pris2 = c.Pris2;
    b.Proc1 = c.Proc1;
    b.Utfall = c.Utfall;
    b.Intakt = c.Intakt;
    b.IntaktExt = c.IntaktExt;
    b.TB = c.TB;
    b.NettoTB = c.NettoTB;
    b.BruttoTB = c.BruttoTB;
    b.IngLager = c.IngLager;
    b.UtgLager = c.UtgLager;
    b.ArealSummaPer = c.ArealSummaPer;
    b.ArealSummaN = c.ArealSummaN;
    b.ArealSummaB = c.ArealSummaB;
    b.EgnaPlant = c.EgnaPlant;
    b.IntSell = c.IntSell;
    // The cost columns in the order of kCostLineOfColumn.
    const double costs[] = {c.Arbete,      c.BransleKost, c.BelysKost,    c.PlantKost,
                            c.RoyaltyKost, c.KrukKost,    c.JordKost,     c.GodselKost,
                            c.CO2Kost,     c.KemikalKost, c.RetardKost,   c.BioBekKost,
                            c.UppbindKost, c.AnnatmatKost, c.MaskinKost,  c.DrKapKost,
                            c.EtikettKost, c.EmbKost,     c.PasKost,      c.FraktKost,
                            c.DivforsKost, c.OmgforsKost, c.ForsKost};
    static_assert(std::size(costs) == std::size(kCostLineOfColumn));
    for (std::size_t i = 0; i < std::size(costs); ++i)
        b.Cost[kCostLineOfColumn[i]] = costs[i];
    b.BelysnKWh = c.BelysnKWh;
    b.OmgDiv = c.OmgDiv;
    b.PrisOK = c.PrisOK;
    return s;
}

std::function<void(int ListIndex)> KeepComputedBatches(ComputedBatches &Into)
{
    return [&Into](int ListIndex) {
        // Room for every batch of the list at once: the results are large,
        // and a table grown batch by batch would move them as it grows.
        if (Into.isEmpty())
            Into.reserve(BatchCount);
        Into.emplace(CurrentBatch.Recnum, ResultsOfCurrentBatch(ListIndex));
    };
}

namespace {

GrossMarginReport GroupBatches(GrossMarginKind kind, bool All, bool PerProduct,
                               const ComputedBatches *Run)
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

    // The reported batches of the current house group, in list order, by
    // product code or by crop key.
    QHash<QString, std::vector<int>> byGroup;
    for (const int i : CurrentGroupBatches()) {
        const BatchListType &e = BatchList[i];
        if (Reported(e))
            byGroup[PerProduct ? e.IDP.trimmed() : CropKeyText(e.HGrupp, e.IDK)].push_back(i);
    }
    const ReportedBatches batches(Run);

    if (PerProduct) {
        const int products = std::min<int>(Gnd.GN[kGNProducts].N, MaxProducts);
        for (int p = 1; p <= products; ++p) {
            const ProductListType &product = ProductList[p];
            if (!Chosen(All, product.ValdMark))
                continue;
            const QString code = product.ProduktKod.trimmed();
            GrossMarginGroup g{product.ProduktNamn.trimmed(), code,
                               batches.Read(byGroup.value(code))};
            if (Printed(kind, g.Batches))
                r.Groups.push_back(std::move(g));
        }
        return r;
    }

    // A crop whose code another listed lane's crop has is named with its
    // lane, its name and its code alike.
    const ListedCropNames names;
    const int crops = std::clamp(CropCount, 0, MaxBatchEntries - 1);
    for (int j = 1; j <= crops; ++j) {
        if (!Chosen(All, CropList[j].ValdMark) || !DataModule3->ReadKlt(CropList[j].Rnum))
            continue;
        const QString &group = CropList[j].HGrupp, &code = CropList[j].IDK;
        GrossMarginGroup g{names.Named(group, code, CurrentCrop.Namn), names(group, code),
                           batches.Read(byGroup.value(CropKeyText(group, code)))};
        if (Printed(kind, g.Batches))
            r.Groups.push_back(std::move(g));
    }
    return r;
}

} // namespace

GrossMarginReport GroupReportedBatches(GrossMarginKind kind, bool All, bool PerProduct)
{
    return GroupBatches(kind, All, PerProduct, nullptr);
}

GrossMarginReport GroupReportedBatches(GrossMarginKind kind, bool All, bool PerProduct,
                                       const ComputedBatches &Run)
{
    return GroupBatches(kind, All, PerProduct, &Run);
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
