#include "lp/model/lpcollect.h"

#include "core/messages.h"
#include "core/model/calcstate.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periodorder.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "lp/model/lperrors.h"
#include "lp/model/lpvectors.h"
#include "platform/db/connection.h"
#include "platform/db/writestamp.h"

#include <QHash>

#include <cmath>
#include <numbers>
#include <optional>

namespace brumeo {

namespace {

// Mother-material codes the model has room for.
constexpr int kMotherCodeSlots = 10;
// Model periods the cuttings storage has room for, twice over.
constexpr int kStorageSlots = 405;

std::uint8_t AreaTypeBits(const QString &ArealTyp)
{
    std::uint8_t bits = 0;
    for (int t = 1; t <= 5; ++t)
        if (ArealTyp.contains(QChar(u'0' + t)))
            bits |= static_cast<std::uint8_t>(1u << t);
    return bits;
}

void CollectAreas(LpModel &M)
{
    const int houses = std::min<int>(Gnd.GN[kGNHouses].N, MaxHouses);
    for (int h = 1; h <= houses; ++h) {
        const HouseType &house = Houses[h];
        if (house.YtaB > 0) {
            M.T[0] += house.GruppYta;
            for (int t = 1; t <= 5; ++t)
                if (house.Arealtyp.contains(QChar(u'0' + t)))
                    M.T[static_cast<std::size_t>(t)] += house.GruppYta;
            continue;
        }
        M.T[6] += house.GruppYta;
        for (QChar ch : house.Arealtyp.trimmed())
            if (!M.S.contains(ch) && M.S.size() < 6)
                M.S += ch;
        if (!M.S.contains(u'0') && M.S.size() < 6)
            M.S += u'0';
    }
}

void CollectPeriods(LpModel &M)
{
    const int axis = TimeAxisCount();
    for (int i = 0; i <= 2 * M.N + 1 && M.Base + i <= axis; ++i)
        M.PeriodTexts.push_back(TimeAxis[static_cast<std::size_t>(M.Base + i)].TmSW);
    for (int p = 1; p <= M.N; ++p) {
        const int c = M.Base + p - 1;
        M.LabourAvailable.push_back(
            c <= axis ? double(TimeAxis[static_cast<std::size_t>(c)].EgetArbete)
                            + double(TimeAxis[static_cast<std::size_t>(c)].FastArbete)
                      : 0.0);
    }
}

// The mother-material codes of the group's batches in list order, with
// the storage time of each code's cuttings.
std::vector<LpMotherCode> ScanMotherCodes(TDataModule3 &Loader, Connection &Conn,
                                          const std::vector<int> &Group, int N)
{
    // By each batch's own row: two lanes' batches may share a number.
    QHash<int, QString> moderMat;
    Statement q =
        Conn.prepare(QStringLiteral("SELECT Recnum, ModerMat FROM Omg WHERE ModerMat <> ''"));
    while (q.step())
        moderMat.insert(static_cast<int>(q.columnInt(0)), q.columnText(1).trimmed());
    std::vector<LpMotherCode> codes;
    bool storable = false;
    for (int i : Group) {
        const QString code = moderMat.value(BatchList[i].Recnum).left(8);
        if (code.isEmpty())
            continue;
        if (std::any_of(codes.begin(), codes.end(),
                        [&](const LpMotherCode &c) { return c.Code == code; }))
            continue;
        if (static_cast<int>(codes.size()) == kMotherCodeSlots)
            throw LpExportRefused(QStringLiteral("För många modermaterialsartiklar"));
        Loader.LoadPri(code);
        codes.push_back({code, PriceRowsProduct.StickLagerTid});
        // The ninth code is warned of; the model still has room up to the
        // tenth.
        if (codes.size() == 9)
            ShowInfo(0, QStringLiteral("För många modermaterialsartiklar"));
        if (PriceRowsProduct.StickLagerTid > 0) {
            if (storable)
                ShowInfo(0, QStringLiteral("Högst en typ av sticklingar kan lagras"));
            storable = true;
        }
    }
    if (storable && 2 * N > kStorageSlots)
        throw LpExportRefused(
            QStringLiteral("För många perioder på bildskärmen för sticklingslagring"));
    return codes;
}

// The batches of a number that another batch of the model has too (two
// lanes that number their batches each on its own, exported together) are
// named by their rows, so that each has a variable of its own and the
// solution goes back to each.
void NameSharedNumbersByRow(std::vector<LpBatch> &Batches)
{
    QHash<int, int> count;
    for (const LpBatch &b : Batches)
        ++count[b.Rnum];
    for (LpBatch &b : Batches)
        b.ByRow = count.value(b.Rnum) > 1;
}

LpAxisSeries KeepSeries(const GMSeries &Series, int First, int Last)
{
    LpAxisSeries s;
    if (First <= 0)
        return s;
    s.First = First;
    const int count = std::clamp(Last - First + 1, 0, GMSeries::high() + 1);
    s.Values.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        s.Values.push_back(Series[k]);
    return s;
}

// Time points compared as texts; an empty one lies before every period.
bool AtOrBefore(const QString &Point, const QString &Period)
{
    return Point.isEmpty() || Point <= Period;
}

// The rows' periods and the area types of the work row in effect in each.
void KeepRowWindow(LpBatch &B)
{
    const int batchRows = std::min<int>(Gnd.GN[kGNBatchRows].N, MaxRowNumber);
    const int workRows = std::min<int>(Gnd.GN[kGNWorkRows].N, MaxRowNumber);
    B.RowsFirst = 0;
    B.RowsLast = -1;
    if (batchRows < 1)
        return;
    const QString &lastPoint = CurrentBatchRows[batchRows].TmSTPkt;
    B.RowsFirst = PeriodTextToIndex(CurrentBatchRows[1].TmSTPkt);
    B.RowsLast =
        PeriodTextToIndex(lastPoint < CurrentBatch.TmSSlut ? CurrentBatch.TmSSlut : lastPoint);
    if (B.RowsFirst <= 0 || B.RowsLast < B.RowsFirst) {
        B.RowsFirst = 0;
        B.RowsLast = -1;
        return;
    }
    B.AreaTypes.assign(static_cast<std::size_t>(B.RowsLast - B.RowsFirst + 1), 0);
    if (workRows < 1)
        return;
    const int rows = std::min(workRows, batchRows);
    int k = 1;
    for (int c = B.RowsFirst; c <= B.RowsLast; ++c) {
        const QString &period = TimeAxis[static_cast<std::size_t>(c)].TmSW;
        if (!AtOrBefore(CurrentBatchRows[1].TmSTPkt, period))
            continue;
        while (k < rows && AtOrBefore(CurrentBatchRows[k + 1].TmSTPkt, period))
            ++k;
        const WorkRowType &row = CurrentWorkRows[k];
        B.AreaTypes[static_cast<std::size_t>(c - B.RowsFirst)] =
            AreaTypeBits(row.ArealTyp) | (row.MomTyp == 3 ? kSpacingRowBit : 0);
    }
}

// Line production: the batch's spacing rows stand in gutters, and the
// gross-margin engine counts their area by the crop's gutter house (its
// gutters over its net area) and the crop's plants per gutter. When one of
// those is missing the area is 0 and the model could plan the batch without
// end; the gap is kept when a spacing row is in effect in a model period.
void KeepGutterGap(LpBatch &B, const LpModel &M)
{
    const KltType &crop = CurrentCrop;
    if (!Gnd.Linjeproduktion || (crop.KulturTyp != 1 && crop.KulturTyp != 8))
        return;
    bool inModel = false;
    for (int c = B.RowsFirst; c <= B.RowsLast && !inModel; ++c)
        inModel = (B.AreaTypes[static_cast<std::size_t>(c - B.RowsFirst)] & kSpacingRowBit)
                  && M.ModelPeriodOf(c) != 0;
    if (!inModel)
        return;
    B.GutterHouse = crop.HusID.trimmed();
    const int house = FindHouseByName(B.GutterHouse);
    if (house == 0)
        B.GutterGap = LpGutterGap::NoHouse;
    else if (!(Houses[house].RannAnt > 0))
        B.GutterGap = LpGutterGap::NoGutters;
    else if (!(crop.HalPerRanna > 0))
        B.GutterGap = LpGutterGap::NoPlantsPerGutter;
}

// The quadratic entry values and the lower bound of the batch just computed.
void KeepMinimums(LpBatch &B, bool Quadratic)
{
    const OmgType &b = CurrentBatch;
    const KltType &crop = CurrentCrop;
    const SeasonalMinimum season =
        RaiseBySeason(b.MarknMin, b.TmSSlut, crop.Snabbast, crop.SommarOkn, crop.UtvStdAvik);
    B.BoundMin = Quadratic && season.Applies(1e-7, true) ? season.Raised : b.MarknMin;
    B.EntryB = crop.StraffPris > 0.001 ? 1 / (2 * crop.StraffPris) : 0;
    B.EntryC = b.MarknMin;
    if (!Quadratic || !season.Applies(0.001, false))
        return;
    const int rows = std::min<int>(Gnd.GN[kGNWorkRows].N, MaxRowNumber);
    const double plants = rows >= 2 ? CurrentWorkRows[rows - 1].AktAntal : 0.0;
    if (plants == 0)
        throw LpExportRefused(
            QStringLiteral("Kulturen %1 saknar antal plantor i näst sista arbetsraden. "
                           "Den kvadratiska modellen kan inte skrivas.")
                .arg(crop.ID.trimmed()));
    B.EntryC = season.Raised * 1000 / plants;
}

QString ProgressName(const OmgType &B)
{
    return CalculatingBatchText(B.IDK, B.ID);
}

// The price rows (of 1..Rows) that the sales rows of model periods
// First..Last can meet: those of the periods, and the last row before them
// and the first after them. The sales rows walk the list in step with the
// periods and never pass a row later than every period, so that no row
// after the first such one is met; on a list in period order the rows
// before the last one ahead of the first period change nothing either. A
// plan's price list may run over the whole time axis, many times the
// model's length, and a product's batches sell in a few of the model's
// periods. A list out of order is kept whole.
std::pair<int, int> RowsTheModelMeets(int Rows, const LpModel &M, int First, int Last)
{
    int last = std::min({Last, M.N, static_cast<int>(M.PeriodTexts.size())});
    while (last >= First && M.PeriodText(last - 1).isEmpty())
        --last;
    if (last < First)
        return {1, Rows};
    const CodedPeriod first(M.PeriodText(First - 1));
    const CodedPeriod end(M.PeriodText(last - 1));
    int from = Rows + 1; // the first row at or after the first period
    for (int r = 1; r <= Rows; ++r) {
        const CodedPeriod &at = PriceRows[r].TmSPeriod;
        if (r > 1 && at < PriceRows[r - 1].TmSPeriod)
            return {1, Rows};
        if (from > Rows && at >= first)
            from = r;
        if (at > end)
            return {std::max(from - 1, 1), r};
    }
    return {std::max(from - 1, 1), Rows};
}

// The model periods (first, last) in which each product's batches sell:
// its sales rows are written for no other.
QHash<QString, std::pair<int, int>> SalesPeriods(const LpModel &M)
{
    QHash<QString, std::pair<int, int>> periods;
    for (const LpBatch &b : M.Batches) {
        auto at = periods.find(b.IDP);
        if (at == periods.end())
            at = periods.insert(b.IDP, {M.N + 1, 0});
        std::pair<int, int> &span = at.value();
        ForEachSale(M, b, [&span](int q, double) {
            span.first = std::min(span.first, q);
            span.second = std::max(span.second, q);
        });
    }
    return periods;
}

void CollectProducts(LpModel &M, TDataModule3 &Loader)
{
    const QHash<QString, std::pair<int, int>> sold = SalesPeriods(M);
    Loader.LoadPriNames(true);
    const int products = std::min<int>(Gnd.GN[kGNProducts].N, MaxProducts);
    for (int i = 1; i <= products; ++i) {
        const QString code = ProductList[i].ProduktKod.trimmed();
        const auto periods = sold.constFind(code);
        if (periods == sold.cend())
            continue;
        Loader.LoadPri(code);
        LpProduct product{code, {}};
        if (const auto [first, last] = *periods; first <= last) {
            const auto [from, to] =
                RowsTheModelMeets(std::min<int>(Gnd.GN[7].N, MaxPriceRows), M, first, last);
            product.Prices.reserve(static_cast<std::size_t>(std::max(to - from + 1, 0)));
            for (int r = from; r <= to; ++r)
                product.Prices.push_back(
                    {PriceRows[r].TmSPeriod, PriceRows[r].MinSale, PriceRows[r].MaxSale});
        }
        M.Products.push_back(std::move(product));
    }
}

LpLockRule LockRuleOf(Connection &Conn, LpExportForm Form)
{
    LpLockRule rule;
    rule.Form = Form;
    rule.LineProduction = Gnd.Linjeproduktion;
    rule.PlanStart = PeriodCodeToText(Gnd.PlanStart);
    if (!rule.LineProduction)
        return rule;
    Statement q =
        Conn.prepare(QStringLiteral("SELECT LpLockTpkt, LpLockFrom FROM HusGrupp WHERE ID = ?"));
    q.bindText(1, CurrentHouseGroup());
    if (q.step()) {
        rule.LockFrom = q.columnText(0).trimmed();
        rule.LockTo = q.columnText(1).trimmed();
    }
    return rule;
}

} // namespace

QString CalculatingBatchText(const QString &IDK, const QString &ID)
{
    return (QStringLiteral("Beräknar ") + IDK).left(25).append(ID).left(37);
}

bool LpLockRule::Fixed(const QString &TmSUtv0, int Status) const
{
    if (!LineProduction)
        return Status <= 3;
    // An empty lower end lies before every period. A batch without a first
    // time point starts in no period: it lies before no bound and after
    // none, so the lock never fixes it.
    const bool windowFromLock = !LockFrom.isEmpty() && LockFrom >= PlanStart;
    if (!windowFromLock)
        return PeriodTimeIs(TmSUtv0, PeriodOrder::Before, PlanStart);
    if (PeriodTimeIs(TmSUtv0, PeriodOrder::Before, LockFrom))
        return true;
    // The line-production form's own export also keeps what starts after
    // the window's upper end; an empty upper end lies before every period,
    // so then every batch of the lane that has a start keeps its size.
    return Form == LpExportForm::LineProduction
           && PeriodTimeIs(TmSUtv0, PeriodOrder::After, LockTo);
}

bool SeasonalMinimum::Applies(double Floor, bool Inclusive) const
{
    return F1 > 0 && (Inclusive ? F1 >= Floor : F1 > Floor);
}

SeasonalMinimum RaiseBySeason(double MarknMin, const QString &TmSSlut, int Snabbast, int SommarOkn,
                              int UtvStdAvik)
{
    SeasonalMinimum m{MarknMin, 0};
    if (UtvStdAvik <= 0)
        return m;
    const double s = UtvStdAvik;
    const auto f = [s](double x) {
        return std::exp(-x * x / (2 * s * s)) / (s * std::sqrt(2 * std::numbers::pi));
    };
    // Snabbast and the spread count periods of the plan's own kind: the
    // harvest period's number within its year, not wrapped at the new year.
    const double d = Period::OfPlanText(TmSSlut).Number() - Snabbast;
    m.F1 = f(1);
    if (m.F1 > 0)
        m.Raised = MarknMin + MarknMin * SommarOkn / 100.0 * f(d) / m.F1;
    return m;
}

LpCollected CollectLpModel(CalcState &Calc, TDataModule3 &Loader, Connection &Conn,
                           LpExportForm Form, const LpProgress &Progress)
{
    Loader.ReadAccessData();
    Loader.LoadOmgNames(true);
    // The export recomputes only the LP batches: the area planning counts
    // as not done afterwards, and the engine books no area into the houses
    // (where the batches stand booked already).
    SetCalcFlag(kCalcRun);
    ClearCalcFlag(kAreaPlanDone);
    ClearCalcFlag(kCalcOnAreaPlan);
    LpCollected result;
    LpModel &m = result.Model;
    m.ExportForm = Form;
    LpOptions &o = m.Options;
    for (int i = 0; i <= 5; ++i)
        o.Straffpris[static_cast<std::size_t>(i)] = Gnd.Straffpris[i];
    for (int i = 0; i <= 9; ++i)
        o.LPVal[static_cast<std::size_t>(i)] = Gnd.LPVal[i];
    o.Kvadratisk = Gnd.LPKvadratisk;
    o.Forsaljning = Gnd.LPForsaljning;
    o.Arbete = Gnd.LPArbete;
    o.Linear = Gnd.Linjar;
    o.PlanLength = Gnd.PlanLength;
    m.N = Gnd.Linjar ? Gnd.ScreenPeriods : Gnd.PlanLength;
    m.Base = PeriodCodeToIndex(Gnd.PlanStart);
    m.PeriodsPerYear = Gnd.PeriodsPerYear;
    if (m.Base <= 0)
        throw LpExportRefused(MsgUtanforTidsaxeln);
    CollectPeriods(m);
    CollectAreas(m);

    const std::vector<int> group = CurrentGroupBatches();
    result.GroupBatchCount = static_cast<int>(group.size());
    m.MotherCodes = ScanMotherCodes(Loader, Conn, group, m.N);
    // The scan has read products of its own: the engine reads each crop and
    // price list afresh.
    Loader.ReadCropAfresh();
    PriceCacheKey.clear();

    const LpLockRule lock = LockRuleOf(Conn, Form);
    TGMCalc1 engine(Calc, Loader, Conn);
    const GMResultType &g = Calc.GMResult;
    // The engine stores only the batches' results, which the batch list
    // does not hold: the list stays current through them, so that the next
    // export (or run) need not build it again.
    const std::optional<WriteStamp> listBefore = Loader.CurrentBatchListStamp();
    // Room for every batch of the group, so that the list is not moved as
    // it grows.
    m.Batches.reserve(group.size());
    for (int i : group) {
        const BatchListType &entry = BatchList[i];
        const bool lp = Gnd.Linjar ? entry.Status == 3 || entry.Status == 4 : entry.Status == 4;
        if (!lp)
            continue;
        bool tidOK = false, prisOK = false, skordOK = false;
        engine.CalcOne(entry.Rnum, Gnd.Linjar, tidOK, prisOK, skordOK, entry.Recnum);
        const OmgType &cb = CurrentBatch;
        Progress.Often(ProgressName(cb), true);
        LpBatch b;
        b.Rnum = entry.Rnum;
        b.Recnum = entry.Recnum;
        b.HGrupp = cb.HGrupp.trimmed();
        b.IDK = cb.IDK.trimmed();
        b.IDP = cb.IDP.trimmed();
        b.ID = cb.ID.trimmed();
        b.ModerMat = cb.ModerMat.trimmed().left(8);
        b.AntalSticklingar = cb.AntalSticklingar;
        b.TB = cb.TB;
        b.Antal = cb.Antal;
        b.MarknMin = cb.MarknMin;
        b.MarknMax = cb.MarknMax;
        b.Fixed = lock.Fixed(entry.TmSUtv0, entry.Status);
        KeepMinimums(b, o.Kvadratisk);
        if (tidOK) {
            b.Area = KeepSeries(g.BatchAreaSeries, g.FirstIdx, g.LastIdx);
            b.Labour = KeepSeries(g.SerArbete, g.FirstIdx, g.LastIdx);
            b.Sales = KeepSeries(g.SerSalt, g.FirstIdx, g.LastIdx);
        }
        KeepRowWindow(b);
        KeepGutterGap(b, m);
        b.StartIndex = PeriodTextToIndex(cb.TmSStart);
        b.Revenue = cb.Intakt;
        b.Utfall = cb.Utfall;
        b.HasHarvest = skordOK;
        m.Batches.push_back(std::move(b));
    }
    if (listBefore)
        Loader.KeepBatchListThrough(*listBefore, engine.BatchRowsWritten());
    NameSharedNumbersByRow(m.Batches);
    if (o.Forsaljning && !m.Batches.empty())
        CollectProducts(m, Loader);
    return result;
}

} // namespace brumeo
