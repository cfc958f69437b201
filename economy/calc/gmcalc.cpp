/*
 * Computes the gross margin of one batch period by period and stores it. CalcOne fixes the batch's
 * window of time-axis periods, clears the series, checks the work rows' time points and then fills
 * the series in a fixed order: labour, sales, start and sales costs, CO2, net outlay and sold
 * quantities. The series live in state_.GMResult and are indexed by k = period index − first_; the
 * batch's totals go into CurrentBatch. MakeCalc wraps one CalcOne in a transaction, and
 * ReportOverfull shows the overfull batches collected meanwhile.
 */
#include "economy/calc/gmcalc.h"

#include "area/calc/arearunmessages.h"
#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/calchelpers.h"
#include "core/model/calcstate.h"
#include "core/model/croptypes.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchtimes.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmsteps.h"
#include "platform/db/connection.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace brumeo {

// Takes the loader and the connection from MastData.
TGMCalc1::TGMCalc1(CalcState &State) : TGMCalc1(State, MastData->Loader(), MastData->ADOConn)
{}

TGMCalc1::TGMCalc1(CalcState &State, TDataModule3 &Loader, Connection &Conn)
    : state_(State), loader_(Loader), conn_(Conn)
{}

TGMCalc1::~TGMCalc1()
{
    // Skipped while an exception unwinds, so a failed operation shows no overfull box.
    if (std::uncaught_exceptions() == 0)
        ReportOverfull();
}

bool TGMCalc1::MakeCalc(int OmgNrInt, std::int64_t Recnum)
{
    bool tidOK = false, prisOK = false, skordOK = false;
    Transaction tx(conn_);
    // Done inside the transaction and before computing, so the stored-results check and the crop
    // reread see the database this operation will write.
    CheckStoredResults();
    ForgetLoadedCrop();
    // Emptied so that the box at the end names only what this batch found.
    overfull_.Clear();
    CalcOne(OmgNrInt, false, tidOK, prisOK, skordOK, Recnum);
    // A throw from CalcOne skips the commit and KeepStoredResults alike, so results are marked
    // kept only for a committed change.
    tx.commit();
    KeepStoredResults();
    ReportOverfull();
    return tidOK;
}

void TGMCalc1::ReportOverfull()
{
    if (overfull_.IsEmpty())
        return;
    // One line per batch (no two alike): only the lines the box shows are
    // made, the rest counted.
    const QString text =
        AreaRunMessages::Text(overfull_.Lines({}, AreaRunMessages::kShownLines), overfull_.Count());
    // Emptied before the box is shown, so a later call (the destructor's) finds nothing and the
    // same lines never appear twice.
    overfull_.Clear();
    ShowInfo(0, text);
}

void TGMCalc1::CalcOne(int Og, bool Period, bool &TidOK, bool &PrisOK, bool &SkordOK,
                       std::int64_t Recnum)
{
    state_.GMResult.Rnum = 0; // until the calculation has gone through
    LoadBatch(Og, Recnum);
    // While the flag is set, CalcAntIHus leaves the start count to be stored later: with the
    // written-back results, or by StoreStartAnt on the early return.
    deferStartAnt_ = true; // stored with the results
    CalcAntIHus();
    deferStartAnt_ = false;
    const int type = CurrentCrop.KulturTyp;
    // Only crop type 8 scales by 100 / Utfall: an Utfall of 80 gives 1.25. An Utfall of 0 gives 0
    // through Divide, which reports it once.
    f_ = type == 8 ? Divide(100, CurrentBatch.Utfall) : 1.0;
    SetWindow();
    p0_ = PeriodCodeToIndex(Gnd.PlanStart);
    // A PlanStart at index 10 with PlanLength 12 gives plan periods 10..21; SoldQuantities counts
    // sales in this range.
    p1_ = p0_ + Gnd.PlanLength - 1;
    // Must follow SetWindow, whose first_ and last_ it records as the span to clear next time.
    ClearResults();
    TidOK = CheckTimePoints();
    PrisOK = true;
    SkordOK = false;
    if (!TidOK) {
        // Nothing computed: the stored results stay as they are.
        StoreStartAnt();
        return;
    }

    CalcRelAvk();
    // Area fuel is booked in the houses only when area planning is done and the batch has plants.
    if (IsCalcFlag(kAreaPlanDone) && CurrentBatch.Antal > 0)
        CalcAreaFuelInHouse(type);
    else
        CalcAreaFuel(type);
    RowLabour();
    // Runs before SalesCosts and NetOutlay, which read the sold-quantity and income series it
    // fills.
    SalesValue(PrisOK, SkordOK);
    CurrentBatch.UtvTid = DaysBetween(CurrentBatch.TmSStart, CurrentBatch.TmSSlut);
    StartCosts();
    SalesCosts();
    SpreadCO2Cost();
    NetOutlay();
    SoldQuantities();
    SumResults(Period);
    WriteBack();
    // Set only at the end: a throw anywhere before this leaves Rnum at 0.
    state_.GMResult.Rnum = Og;
}

void TGMCalc1::ForgetLoadedCrop()
{
    // A plan reloaded since the crop and prices were read has replaced the
    // header's row counters: they are read afresh (from the rows kept while
    // their tables are unchanged).
    loader_.ReadCropAfresh();
    PriceCacheKey.clear();
}

void TGMCalc1::LoadBatch(int Og, std::int64_t Recnum)
{
    // An Og/Recnum pair with no row in the current house group stops with a ModelError naming the
    // batch.
    if (!loader_.ReadOmgR(Og, Recnum))
        throw ModelError(QStringLiteral("Omgång %1 finns inte i den valda husgruppen").arg(Og));
    cropHouse_ = FindHouseByName(CurrentCrop.HusID);
    // A result beyond any real margin is a damaged value: it counts as 0.
    if (std::fabs(CurrentBatch.TB) > 999999)
        CurrentBatch.TB = 0;
}

void TGMCalc1::SetWindow()
{
    OmgType &b = CurrentBatch;
    const int rows = WorkRowCount();
    s_ = PeriodTextToIndex(b.TmSStart);
    e_ = PeriodTextToIndex(b.TmSSlut);
    // Work rows are numbered from 1. The window starts at the first row's period, or at the batch
    // start when that is earlier or the first row is off the axis. With the first row at 12 and
    // the start at 10, first is 10.
    int first = rows >= 1 ? PeriodTextToIndex(CurrentBatchRows[1].TmSTPkt) : 0;
    if (s_ > 0 && (s_ < first || first == 0))
        first = s_;
    int last = 0;
    // Scans back to the last row whose time point lies on the axis; an end (e_) that is later then
    // extends the window.
    for (int i = rows; i >= 1; --i) {
        last = PeriodTextToIndex(CurrentBatchRows[i].TmSTPkt);
        if (last > 0)
            break;
    }
    if (e_ > 0 && e_ > last)
        last = e_;
    // Refused, never an end of the program: a run collects the reasons and
    // reports them once; a batch computed alone is reported now.
    const auto refuse = [this](const QString &Text) {
        if (inRun_)
            throw BatchRefused{Text};
        ShowInfo(0, Text);
        throw SilentAbort{};
    };
    // The span is last − first. A window from 5 to 330 has span 325 and is refused if that exceeds
    // GMSeries::high().
    if (first > 0 && last - first > GMSeries::high())
        refuse(BatchTooLongText(BatchName()));
    // Without work rows (whose time points are checked later) the series
    // start at the batch start: off the axis there is nowhere to put them.
    if (first == 0 && rows == 0)
        refuse(TextInLanguage("Omgången har inga arbetsrader och startar utanför tidsaxeln: ",
                              "The batch has no work rows and starts outside the time axis: ")
               + BatchName());
    GMResultType &g = state_.GMResult;
    g.FirstIdx = first;
    // A window with no later point on the axis collapses to the single period first.
    g.LastIdx = std::max(first, last);
    first_ = g.FirstIdx;
    last_ = g.LastIdx;
    // Blank delivery points are skipped. Others are clamped into the window: with a window of
    // 5..20, a point at 3 becomes period 5's text. A window off the axis (0) leaves them as they
    // are.
    for (QString *point : {&b.TmSDel1, &b.TmSDel2}) {
        if (point->trimmed().isEmpty())
            continue;
        if (PeriodTextToIndex(*point) < first_ && first_ > 0)
            *point = TimeAxis[first_].TmSW;
        if (PeriodTextToIndex(*point) > last_ && last_ > 0)
            *point = TimeAxis[last_].TmSW;
    }
}

void TGMCalc1::ClearResults()
{
    GMResultType &g = state_.GMResult;
    g.SkordArbKost = g.ArbetsSumma = 0;
    g.PricesMissing.clear();
    g.KrukKost = g.JordKost = g.PlantKost = g.RoyaltyKost = g.UppbindKost = g.AnnatmatKost =
        g.MaskinKost = g.DrKapKost = 0;
    OmgType &b = CurrentBatch;
    for (double *field :
         {&b.Intakt,       &b.IntaktExt,    &b.Arbete,      &b.BransleKost,   &b.BelysKost,
          &b.BelysnKWh,    &b.BransleSumma, &b.CO2Kost,     &b.MaskinKost,    &b.EmbKost,
          &b.EtikettKost,  &b.PasKost,      &b.FraktKost,   &b.DivforsKost,   &b.OmgforsKost,
          &b.ForsKost,     &b.GodselKost,   &b.BioBekKost,  &b.KemikalKost,   &b.RetardKost,
          &b.KrukKost,     &b.JordKost,     &b.PlantKost,   &b.RoyaltyKost,   &b.UppbindKost,
          &b.AnnatmatKost, &b.ArealSummaN,  &b.ArealSummaB, &b.ArealSummaPer, &b.IngLager,
          &b.UtgLager})
        *field = 0;
    b.UtvTid = 0;
    b.BkTid = 0;
    // Only the periods of the batch computed before can hold values.
    const int dirty = std::min(dirtySpan_, GMSeries::high());
    // Positions 0..dirty are cleared. dirtySpan_ starts at high(), so the first batch clears whole
    // series.
    for (int n = 0; n < GMResultType::SeriesCount; ++n)
        std::fill_n(g.Series(n).begin(), dirty + 1, 0.0);
    dirtySpan_ = last_ - first_;
}

QString TGMCalc1::BatchName() const
{
    return BatchNameIn(conn_, CurrentBatch.HGrupp, CurrentBatch.IDK, CurrentBatch.ID);
}

bool TGMCalc1::CheckTimePoints()
{
    QStringList missing;
    for (int i = 1; i <= WorkRowCount(); ++i)
        if (PeriodTextToIndex(CurrentBatchRows[i].TmSTPkt) == 0)
            missing << QStringLiteral("Tidpunkt saknas på omgång ") + BatchName()
                           + QStringLiteral(" rad ") + QString::number(i)
                           + QStringLiteral(" ! ");
    // Never a box per row: a batch computed alone names its rows in one,
    // a run names them with the batches it refused, once at its end.
    if (missing.isEmpty())
        return true;
    // Inside a run the messages wait in refused_ to be reported with the refused batches.
    if (inRun_)
        refused_ << missing;
    else
        ShowInfo(0, missing.join(QLatin1Char('\n')));
    return false;
}

void TGMCalc1::RowLabour()
{
    GMResultType &g = state_.GMResult;
    const int type = CurrentCrop.KulturTyp;
    for (int i = 1; i <= WorkRowCount(); ++i) {
        const int p = PeriodTextToIndex(CurrentBatchRows[i].TmSTPkt);
        const int k = p - first_;
        // Rows off the axis, or outside the series, add nothing.
        if (p == 0 || !InSeries(k))
            continue;
        const EAPrisRowType &price = EAPrisRows[EAPrisRowOfPeriod(CurrentBatchRows[i].TmSTPkt)];
        const WorkRowType &row = CurrentWorkRows[i];
        g.SerArbete[k] += row.Timmar;
        g.SerArbKost[k] += row.Timmar * price.Karbete;
        // Machine cost per row applies only to crop types 4–6: RutArb3 times the period's
        // TraktorKost.
        if (type == 4 || type == 5 || type == 6)
            g.SerMaskinKost[k] += row.RutArb3 * price.TraktorKost;
    }
}

void TGMCalc1::SalesValue(bool &PrisOK, bool &SkordOK)
{
    GMResultType &g = state_.GMResult;
    OmgType &b = CurrentBatch;
    const double r = SalesValueOverAxis(18, false, true, b.Pris1, b.Pris2, b.Proc1, f_, PrisOK,
                                        SkordOK, g.SerIntakt, g.SerIntaktKval1, g.SerSalt,
                                        g.SerSaltKval1, first_, last_, &g.PricesMissing);
    const int type = CurrentCrop.KulturTyp;
    // Crop types outside 1..8 get no income. Otherwise Intakt = r × Utfall × the type's unit
    // factor.
    b.Intakt = r * b.Utfall * (type >= 1 && type <= 8 ? RevenueUnitFactor[type] : 0);
    b.PrisOK = PrisOK;
    if (!g.PricesMissing.empty())
        missingPrices_.Add(BatchProductText(), g.PricesMissing);
}

void TGMCalc1::StartCosts()
{
    GMResultType &g = state_.GMResult;
    const KltType &c = CurrentCrop;
    const OmgType &b = CurrentBatch;
    const QString &tp = b.TmSStart;
    // Each start cost is the material set's cost at the start period plus the crop's fixed amount.
    // These totals are added to the start period's net by NetOutlay.
    g.KrukKost = CalcCost(c.KrukSats, tp) + c.Krukor;
    g.JordKost = CalcCost(c.JordSats, tp) + c.Jord;
    g.PlantKost = CalcCost(c.PlantSats, tp) + b.Plantor + c.Plantor + CalcCost(b.PlantSats, tp);
    g.RoyaltyKost = CalcCost(b.RoyaltySats, tp) + b.Royalty + c.Royalty;
    g.UppbindKost = CalcCost(c.UppbindSats, tp) + c.UppBind;
    g.AnnatmatKost = CalcCost(c.MaterialSats, tp) + c.Material;
    g.MaskinKost = CalcCost(c.MaskinKSats, tp) + c.MaskinK;
    const int k = s_ - first_;
    const double godsel = CalcCost(c.GodselSats, tp) + c.Godsel;
    const double bioBek = CalcCost(c.BioBekSats, tp) + c.BioBek;
    const double kemikal = CalcCost(c.KemikalSats, tp) + c.Kemikal;
    const double retard = CalcCost(c.RetardSats, tp) + c.Retard;
    // The totals above are kept even when the start is off the axis; only the four per-period
    // costs need a slot.
    if (s_ == 0 || !InSeries(k))
        return;
    g.SerGodselKost[k] += godsel;
    g.SerBioBekKost[k] += bioBek;
    g.SerKemikalKost[k] += kemikal;
    g.SerRetardKost[k] += retard;
}

void TGMCalc1::SalesCosts()
{
    GMResultType &g = state_.GMResult;
    const KltType &c = CurrentCrop;
    const OmgType &b = CurrentBatch;
    const int type = c.KulturTyp;
    // Crop types 1–6 that do not sell internally cost by total sales and income. Type 7 costs by
    // quality-1 sales and income. Every other case books no sales costs.
    const bool byAll = type >= 1 && type <= 6 && !b.IntSell;
    if (!byAll && type != 7)
        return;
    const GMSeries &quantity = byAll ? g.SerSalt : g.SerSaltKval1;
    const GMSeries &value = byAll ? g.SerIntakt : g.SerIntaktKval1;
    for (int k = 0; k <= last_ - first_; ++k) {
        // Periods without total sales are skipped, also for type 7.
        if (!(g.SerSalt[k] > 0))
            continue;
        const QString &tp = TimeAxis[first_ + k].TmSW;
        // Costs are per thousand sold: 2500 sold at 4 per thousand costs 10.
        const double q = quantity[k] / 1000;
        g.SerEtikettKost[k] += (CalcCost(c.EtikettSats, tp) + c.Etikett) * q;
        g.SerEmbKost[k] += (CalcCost(c.EmballageSats, tp) + c.Emballage) * q;
        g.SerPasKost[k] += (CalcCost(c.PasarSats, tp) + c.Pasar) * q;
        g.SerFraktKost[k] += (CalcCost(c.FraktSats, tp) + c.Frakt) * q;
        g.SerDivforsKost[k] += (CalcCost(c.DiverseSats, tp) + c.Diverse) * q;
        g.SerOmgforsKost[k] += quantity[k] * b.OmgDiv / 1000;
        // Forsaljning is a percentage of the period's sales value.
        g.SerForsKost[k] += value[k] * c.Forsaljning / 100;
    }
}

void TGMCalc1::SpreadCO2Cost()
{
    GMResultType &g = state_.GMResult;
    double total = 0;
    for (int k = 0; k <= last_ - first_; ++k)
        total += g.SerYtTid[k];
    // No area-time means no CO2 cost is booked.
    if (!(total > 0))
        return;
    for (int k = 0; k <= last_ - first_; ++k)
        g.SerCO2Kost[k] += CurrentCrop.CO2 * g.SerYtTid[k] / total;
}

void TGMCalc1::NetOutlay()
{
    GMResultType &g = state_.GMResult;
    const int type = CurrentCrop.KulturTyp;
    const bool sellsAll = type >= 1 && type <= 6 && !CurrentBatch.IntSell;
    for (int k = 0; k <= last_ - first_; ++k) {
        // A period's net is its cost less the same income that SalesCosts used for the crop type.
        double n = PeriodCost(g, k);
        if (sellsAll)
            n -= g.SerIntakt[k];
        else if (type == 7)
            n -= g.SerIntaktKval1[k];
        g.SerNetto[k] = n;
    }
    const int k = s_ - first_;
    // The start costs held as totals land in the start period only, and only when it lies within
    // the series.
    if (s_ > 0 && InSeries(k))
        g.SerNetto[k] += g.PlantKost + g.RoyaltyKost + g.KrukKost + g.JordKost + g.UppbindKost
                         + g.AnnatmatKost + g.MaskinKost;
}

void TGMCalc1::SoldQuantities()
{
    const GMResultType &g = state_.GMResult;
    OmgType &b = CurrentBatch;
    b.NoSoldTotalt = 0;
    b.NoSoldInPer = 0;
    for (int k = 0; k <= last_ - first_; ++k) {
        b.NoSoldTotalt += g.SerSalt[k];
        const int p = first_ + k;
        // Only sales in the plan periods p0_..p1_ count toward NoSoldInPer.
        if (p >= p0_ && p <= p1_)
            b.NoSoldInPer += g.SerSalt[k];
    }
}

double TGMCalc1::Divide(double a, double b)
{
    if (b != 0)
        return a / b;
    // A zero divisor gives 0. The message about it appears once per engine object.
    if (!zeroReported_) {
        zeroReported_ = true;
        ShowInfo(0, ProgramText("Bidragskalkylen delar med 0 (normbeläggning, energiinnehåll, "
                                "verkningsgrad eller utfall saknas); de delarna räknas som 0.",
                                "The gross-margin calculation divides by 0 (standard occupancy, "
                                "energy content, efficiency or yield missing); those parts count "
                                "as 0."));
    }
    return 0;
}

void TGMCalc1::ShowOnce(const QString &Text, bool ErrorBox)
{
    // Each distinct text is shown once per engine; ErrorBox sends it through ShowErrorAbort
    // instead of ShowInfo.
    if (shown_.contains(Text))
        return;
    shown_.insert(Text, true);
    if (ErrorBox)
        ShowErrorAbort(Text);
    else
        ShowInfo(0, Text);
}

} // namespace brumeo
