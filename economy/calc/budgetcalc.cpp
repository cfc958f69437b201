/*
 * Builds the plan's budget matrix from the batches: each month holds an invoiced amount (Fakt) and
 * a paid amount (Bet) per budget account. BudBer marks the header, then in one
 * ChangeDatabaseAndHeader call loads the matrix and runs BerBudMat (batch series, labour, social
 * costs, tax and fuel booked to headline accounts), MomsBer (VAT reduction), LikvBer (payment
 * months, paid VAT, cash flow and interest) and PlanTotals before storing it. The steps hand over
 * through the flags kBudgetMatrixDue, kBudgetVatDue and kBudgetLiquidityDue and share the account
 * slots, harvest hours and monthly balances kept in the object.
 */
#include "economy/calc/budgetcalc.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/calchelpers.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/budgettotals.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/budgetstore.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/silentabort.h"
#include "platform/notify/usernotices.h"
#include "platform/text/clock.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

// Calculation headlines that the budget books; the others (2..7, 10, 13,
// 19..21) only have their accounts cleared, and 24 has no account.
constexpr int kBookedHeadlines[] = {1,  8,  9,  11, 12, 14, 15, 16, 17, 18,
                                    22, 23, 25, 26, 27, 28, 29, 30, 31};

// Linear search of kBookedHeadlines; CheckAccounts demands an account only for these headlines.
bool IsBooked(int Headline)
{
    return std::find(std::begin(kBookedHeadlines), std::end(kBookedHeadlines), Headline)
           != std::end(kBookedHeadlines);
}

// The interest iteration stops once the opening adjustment moves less than
// this; it gives up after this many passes.
constexpr double kInterestTolerance = 10;
constexpr int kMaxInterestPasses = 100;
constexpr int kBudgetStatusInterval = 100; // ms between status texts of the batches

// One month's VAT: Output on the revenue accounts, Input on all the others.
struct Vat {
    double Output = 0, Input = 0;
};

// VAT of one month's amounts (invoiced or paid): output VAT of the revenue
// accounts, input VAT of the others, each signed by the account's direction.
Vat VatOf(const BudgetType &Budget, const IndexedArray<double, 1, MaxBudAccounts> &Amounts)
{
    Vat vat;
    for (int k = 1; k <= Budget.BudAccountCount; ++k) {
        const BudAccountRec &account = Budget.BudAccounts[k];
        // MomsRegel is the account's VAT percent: at 25 on 1000 the part is 250. It counts + for a
        // revenue account paid in (J) or another account paid out (N), and - otherwise.
        const double part = account.MomsRegel * Amounts[k] / 100;
        if (IsRevenueAccount(account.Konto))
            vat.Output += (account.Inbetalning == u'J' ? 1 : -1) * part;
        else
            vat.Input += (account.Inbetalning == u'N' ? 1 : -1) * part;
    }
    return vat;
}

// Shown when GetKonto cannot find a number; the calling check then fails.
void MissingAccount(const QString &Number)
{
    ShowInfo(0, QStringLiteral("Konto nr ") + Number + QStringLiteral(" saknas i kontoplanen."));
}

} // namespace

// Uses the main data module's loader and connection.
BudgetCalc::BudgetCalc(CalcState &State) : BudgetCalc(State, MastData->Loader(), MastData->ADOConn)
{}

// bud_ refers to State.Budget, so the matrix built here is the state's own.
BudgetCalc::BudgetCalc(CalcState &State, TDataModule3 &Loader, Connection &Conn)
    : state_(State), bud_(State.Budget), loader_(Loader), conn_(Conn)
{}

// Besides the shared status line, a caller may hook StatusBar to receive the same texts.
void BudgetCalc::Status(const QString &Text)
{
    ShowStatus(Text);
    if (StatusBar)
        StatusBar(Text);
}

// A zero divisor yields 0 instead of inf or NaN. The notice is shown once per BudBer run, since
// BudBer clears zeroReported_.
double BudgetCalc::Divide(double a, double b)
{
    if (b != 0)
        return a / b;
    if (!zeroReported_) {
        zeroReported_ = true;
        ShowInfo(
            0, ProgramText("Budgeten delar med 0 (energiinnehåll, verkningsgrad, sociala kostnader "
                           "eller antal på en arbetsrad saknas); de delarna räknas som 0.",
                           "The budget divides by 0 (energy content, efficiency, social costs or "
                           "the number on a work row missing); those parts count as 0."));
    }
    return 0;
}

// With one batch or none no area planning is needed; with two or more the area plan must already
// be done.
bool BudgetCalc::AllowedByAreaPlanning()
{
    return Gnd.GN[kGNBatches].N < 2 || IsCalcFlag(kAreaPlanDone);
}

bool BudgetCalc::BudBer()
{
    // refused_ tells the caller the budget was not made for a reason already shown to the user, as
    // against an exception.
    refused_ = false;
    if (!AllowedByAreaPlanning()) {
        ShowInfo(0, AreaPlanningFirstText());
        Status(QString());
        refused_ = true;
        return false;
    }
    bool built = false;
    zeroReported_ = false;
    // The header says the budget is to be computed before its rows change:
    // a program killed after the commit of the new budget and before the
    // header's write leaves a header that asks for the budget again, and
    // the next run makes the header and the rows agree. A run that fails
    // puts the header back as it was.
    const GndType before = Gnd;
    // putBack restores the header held before the run. A FileError while writing it is swallowed,
    // so the caller sees the original abort or error.
    const auto putBack = [&] {
        Gnd = before;
        try {
            WritePlanHeader();
        } catch (const FileError &) {
            // The header keeps asking for the budget: still true of the plan.
        }
    };
    // If this write fails, only the header in memory is restored and the error passes on; nothing
    // else has changed yet.
    SetCalcFlag(kBudgetMatrixDue);
    try {
        WritePlanHeader();
    } catch (...) {
        Gnd = before;
        throw;
    }
    try {
        ChangeDatabaseAndHeader(conn_, [&] {
            // A failed load ends the run as a silent abort: the header is put back and refused_ is
            // set.
            if (!LoadBudMat(conn_, bud_))
                throw SilentAbort{};
            // With no batches nothing is built: built and refused_ both stay false, and Gnd keeps
            // kBudgetMatrixDue set.
            if (Gnd.GN[kGNBatches].N < 1)
                return;
            // A false return from BerBudMat has already shown which account is missing.
            if (!BerBudMat()) {
                refused_ = true;
                return;
            }
            Status(QStringLiteral("Beräknar likviditetsbudgeten"));
            // BerBudMat sets the VAT flag and MomsBer sets the liquidity flag, so after a
            // successful BerBudMat both steps run, in this order.
            if (IsCalcFlag(kBudgetVatDue))
                MomsBer();
            if (IsCalcFlag(kBudgetLiquidityDue))
                LikvBer();
            // The totals read the finished matrix, so they follow VAT and liquidity.
            PlanTotals();
            Status(QStringLiteral("Lagrar budgeten"));
            StoreBudMat(conn_, bud_);
            built = true;
        });
    } catch (const SilentAbort &) {
        // SilentAbort comes from a failed load, from MonthOfPeriod or from LikvBer, each of which
        // ends the run.
        built = false;
        refused_ = true;
        putBack();
    } catch (...) {
        // Any other error also restores the header, then passes on.
        putBack();
        throw;
    }
    Status(QString());
    return built;
}

bool BudgetCalc::CheckAccounts()
{
    // Each slot starts at 0. A headline left at 0 (24, or one with no account that is not booked)
    // is one BerBudMat neither clears nor books.
    for (int i = 1; i <= 31; ++i) {
        headlineSlot_[i] = 0;
        if (i == 24)
            continue;
        const QString number = Gnd.KalkRubKonto[i].str().trimmed();
        if (number.isEmpty()) {
            if (!IsBooked(i))
                continue; // nothing to book and nothing to clear
            ShowInfo(0, ProgramText("Kalkylrubrik %1 (%2) saknar konto.",
                                    "Calculation heading %1 (%2) has no account.")
                            .arg(i)
                            .arg(Gnd.KalkRubNamn[i].str().trimmed()));
            return false;
        }
        // GetKonto gives the account's column in the matrix, or 0 when the plan has no such
        // account.
        headlineSlot_[i] = bud_.GetKonto(number);
        if (headlineSlot_[i] == 0) {
            MissingAccount(number);
            return false;
        }
    }
    // The references let one loop fill the six slot members; numbers are looked up untrimmed but
    // shown trimmed.
    struct SystemAccount {
        const ShortString<8> &number;
        int &slot;
    };
    for (const SystemAccount &a :
         {SystemAccount{Gnd.KontoSkatt, skatter_}, SystemAccount{Gnd.KontoSociala, sociala_},
          SystemAccount{Gnd.KontoUtgMoms, utgMoms_}, SystemAccount{Gnd.KontoIngMoms, ingMoms_},
          SystemAccount{Gnd.KontoMomsRed, momsRed_}, SystemAccount{Gnd.KontoRanta, ranta_}}) {
        a.slot = bud_.GetKonto(a.number.str());
        if (a.slot == 0) {
            MissingAccount(a.number.str().trimmed());
            return false;
        }
    }
    return true;
}

// The invoiced amount of month m on the headline's account, as resolved by CheckAccounts.
double &BudgetCalc::Fakt(int m, int Headline)
{
    return bud_.BudgetMatrix[m].Fakt[headlineSlot_[Headline]];
}

void BudgetCalc::Book(int m, int Headline, double Amount)
{
    Fakt(m, Headline) += Amount;
}

// Every budget period must fall in a budget month; one that does not stops the whole run after
// telling the user to lengthen the time axis.
int BudgetCalc::MonthOfPeriod(int p)
{
    const int m = bud_.GetM(TimeAxis[p].M);
    if (m == 0) {
        ShowInfo(0, QStringLiteral("Tidpunkt som ej accepteras 3 ") + TimeAxis[p].TmSM
                        + QStringLiteral("  Förläng tidsaxeln!!!!"));
        throw SilentAbort{};
    }
    return m;
}

bool BudgetCalc::BerBudMat()
{
    if (!CheckAccounts())
        return false;
    // Only headlines with a slot are cleared. The system accounts are set outright later, by
    // SocialCostsAndTax, MomsBer and InterestAndPayments.
    for (int m = 1; m <= bud_.MonthCount; ++m)
        for (int i = 1; i <= 31; ++i)
            if (headlineSlot_[i] > 0)
                Fakt(m, i) = 0;
    // A batch adds to every period of its life, inside the budget or not:
    // the whole axis starts from 0, or the totals outside the budget periods
    // would grow with every run.
    axisTotals_.Clear();
    // BokOmg sums harvest hours per plan period over all batches; LabourSplit spends them.
    std::fill(harvestHours_.begin(), harvestHours_.end(), 0.0);

    const int count = Gnd.GN[kGNBatches].N;
    int done = 0;
    QElapsedTimer sinceStatus;
    sinceStatus.start();
    TGMCalc1 calc(state_, loader_, conn_);
    calc.TellMissingPrices = TellMissingPrices;
    calc.ForEachBatch([&](int) {
        ++done;
        BokOmg();
        // The status shows the first batch and then at most one text per kBudgetStatusInterval ms,
        // so many batches do not flood it.
        if (done == 1 || sinceStatus.elapsed() >= kBudgetStatusInterval) {
            sinceStatus.restart();
            Status(TxtKultur + QStringLiteral(" ") + QString::number(done) + QStringLiteral(" ")
                   + TxtAv + QString::number(count) + QStringLiteral(": ") + CurrentBatch.IDK
                   + QStringLiteral(" ") + CurrentBatch.ID);
        }
    });

    // LabourSplit only adds to these plan totals, so they start from 0 on each run.
    FastKulturKost() = EgenKulturKost() = TillfKost() = FastTotKost() = EgenTotKost() = 0;
    // LabourSplit needs the harvest hours of every batch, so it runs after the batch loop.
    LabourSplit();
    CalcEmptyAreaFuel(state_);
    // SocialCostsAndTax splits the wages that LabourSplit leaves on headline 8, so it must come
    // after it.
    SocialCostsAndTax();
    FuelCost();
    UsedAreaTime();
    StoreTidMat(conn_);
    ClearCalcFlag(kBudgetMatrixDue);
    SetCalcFlag(kBudgetVatDue);
    return true;
}

void BudgetCalc::BokOmg()
{
    const OmgType &b = CurrentBatch;
    const KltType &crop = CurrentCrop;
    const GMResultType &g = state_.GMResult;
    // A count of 0, a negative count or NaN books nothing, since !(A > 0) also catches NaN.
    const double A = b.Antal;
    if (!(A > 0))
        return;
    // S is the batch's total sold quantity per unit of Antal, in thousands; only type 2's
    // spreading of sales costs uses it.
    double S = 0;
    for (const double v : g.SerSalt)
        S += v;
    S /= 1000;
    double f = 1;
    const int type = crop.KulturTyp;
    // f scales the sales costs by the outcome and by the shrink from the first to the last work
    // row. For example, Utfall 80 with AktAntal 1000 then 900 gives 100/80 * 1000/900, about 1.39.
    // Type 7 leaves each period before these costs, so only types 1 and 8 feel f.
    if ((type == 1 || type == 7 || type == 8) && b.Utfall > 0) {
        const int rows = Gnd.GN[kGNWorkRows].N;
        const double first = rows >= 1 ? CurrentWorkRows[1].AktAntal : 0;
        const double last = rows >= 1 ? CurrentWorkRows[rows].AktAntal : 0;
        f = 100 / b.Utfall * Divide(first, last);
    }
    const int planStart = PeriodCodeToIndex(Gnd.PlanStart);
    const double salesCosts[] = {b.EtikettKost, b.EmbKost,     b.PasKost,
                                 b.FraktKost,   b.DivforsKost, b.OmgforsKost};
    axisTotals_.Add(g, A);

    for (int q = 0; q <= g.LastIdx - g.FirstIdx; ++q) {
        const int p = g.FirstIdx + q;
        const int r = p - planStart;
        // Harvest hours are kept for every plan period in range, even outside the budget months.
        if (r >= RlView::low() && r <= RlView::high())
            harvestHours_[r] += A * g.SerSkordArbete[q];
        const TimeAxisType &period = TimeAxis[p];

        const int m = bud_.GetM(period.M);
        if (m == 0)
            continue;
        // Type 7 books only its first-quality revenue, and a batch sold internally books no
        // revenue.
        if (type == 7)
            Book(m, 1, g.SerIntaktKval1[q] * A);
        else if (!b.IntSell)
            Book(m, 1, g.SerIntakt[q] * A);
        Book(m, 11, g.SerBelysKost[q] * A);
        Book(m, 17, g.SerCO2Kost[q] * A);
        // Type 7 takes packaging, freight and misc rates from the crop per 1000 of first-quality
        // quantity, plus a selling percent, instead of the batch's six sales costs.
        if (type == 7) {
            Book(m, 26, g.SerSaltKval1[q] * crop.Emballage * A / 1000);
            Book(m, 28, g.SerSaltKval1[q] * crop.Frakt * A / 1000);
            Book(m, 31, g.SerIntaktKval1[q] * A * crop.Forsaljning / 100);
            Book(m, 29, g.SerSaltKval1[q] * crop.Diverse * A / 1000);
            continue;
        }
        if (b.IntSell)
            continue;
        // Type 2 spreads each whole-batch cost by the period's share of sales: selling 500 of 2000
        // books a quarter of cost times A, as f is 1 here. Other types book the cost per 1000
        // sold.
        if (type == 2) {
            if (S > 0) {
                const double w = g.SerSalt[q] / S;
                for (int h = 0; h < 6; ++h)
                    Book(m, 25 + h, w * salesCosts[h] * f * A / 1000);
            }
        } else {
            for (int h = 0; h < 6; ++h)
                Book(m, 25 + h, g.SerSalt[q] * salesCosts[h] * f * A / 1000);
        }
        // Headline 31 is Forsaljning percent of the period's revenue.
        Book(m, 31, g.SerIntakt[q] * A * crop.Forsaljning / 100);
    }

    // Start costs go to the month of the batch's start; a start off the axis or outside the budget
    // books none of them.
    const int start = PeriodTextToIndex(b.TmSStart);
    const int m = start > 0 ? bud_.GetM(TimeAxis[start].M) : 0;
    if (m == 0)
        return;
    // A batch with its own plants books no plant purchase.
    if (!b.EgnaPlant)
        Book(m, 12, A * b.PlantKost);
    Book(m, 14, A * b.KrukKost);
    Book(m, 15, A * b.JordKost);
    Book(m, 16, A * b.GodselKost);
    Book(m, 18, A * b.KemikalKost);
    Book(m, 22, A * b.AnnatmatKost);
    Book(m, 23, A * g.MaskinKost);
}

void BudgetCalc::LabourSplit()
{
    const int first = PeriodCodeToIndex(Gnd.BudStart);
    const int last = PeriodCodeToIndex(Gnd.BudEnd);
    const int planStart = PeriodCodeToIndex(Gnd.PlanStart);
    for (int p = first; p <= last; ++p) {
        const TimeAxisType &period = TimeAxis[p];
        const int m = MonthOfPeriod(p);
        const bool inPlan = planStart > 0 && p >= planStart && p < planStart + Gnd.PlanLength;
        // N is the hours needed, F the fixed staff's hours and O the own hours. Fixed staff work
        // first, then own staff, then temporary: N 100, F 60 and O 30 give FT 60, OT 30 and TT 10.
        const double N = period.Arbete, F = period.FastArbete, O = period.EgetArbete;
        const double FT = std::min(N, F);
        double OT = 0, TT = 0;
        if (N > F) {
            OT = std::min(N - F, O);
            TT = std::max(N - F - O, 0.0);
        }
        const int r = p - planStart;
        // H is the period's harvest hours across batches, consumed by cost below.
        double H = r >= RlView::low() && r <= RlView::high() ? harvestHours_[r] : 0;
        const EAPrisRowType &prices = EAPrisRows[EAPrisRowOfPeriod(period.TmSW)];
        const double rate = prices.Karbete, harvestRate = prices.SkArbete;

        // Headline 8 takes the period's ArbKost plus the idle fixed hours at the normal rate; F 60
        // with N 50 adds 10 hours.
        Book(m, 8, period.ArbKost);
        if (F - N > 0)
            Book(m, 8, (F - N) * rate);
        // Harvest hours are priced first, worked by temporary, fixed and own
        // staff in that order.
        const auto cost = [&](double T) {
            if (H > T) {
                H -= T;
                return T * harvestRate;
            }
            // With H 15, temporary 10 costs 10 at the harvest rate and leaves 5; fixed 60 then
            // costs 5 at the harvest rate and 55 at the normal rate, and own hours see H 0.
            const double c = H * harvestRate + (T - H) * rate;
            H = 0;
            return c;
        };
        const double temporary = cost(TT);
        const double fixed = cost(FT);
        const double own = cost(OT);
        // The plan totals count only periods inside the plan. Their Tot totals also price the
        // fixed and own hours not worked in the crops at the normal rate.
        if (inPlan) {
            TillfKost() += temporary;
            FastKulturKost() += fixed;
            FastTotKost() += fixed;
            if (FT < F)
                FastTotKost() += (F - FT) * rate;
            EgenKulturKost() += own;
            EgenTotKost() += own;
            if (OT < O)
                EgenTotKost() += (O - OT) * rate;
        }
        // Own labour is not paid as wages.
        Fakt(m, 8) -= own;
        // Near-zero leftovers of the subtraction are cleared, so the headline holds exactly 0.
        if (std::fabs(Fakt(m, 8)) < 1e-6)
            Fakt(m, 8) = 0;
    }
}

void BudgetCalc::SocialCostsAndTax()
{
    for (int m = 1; m <= bud_.MonthCount; ++m) {
        BudgetMonthRec &month = bud_.BudgetMatrix[m];
        // W includes social costs. At W 12500 with 25 % social costs, SC is 12500*25/125 = 2500; a
        // 30 % tax on the remaining 10000 is 3000, leaving 7000 net on headline 8.
        const double W = Fakt(m, 8);
        const double SC = Divide(W * Gnd.SocialaKostnader, Gnd.SocialaKostnader + 100);
        month.Fakt[sociala_] = SC;
        const double T = (W - SC) * Gnd.ASkattesats / 100;
        Fakt(m, 8) = W - SC - T;
        month.Fakt[skatter_] = T;
    }
}

void BudgetCalc::FuelCost()
{
    const int first = PeriodCodeToIndex(Gnd.BudStart);
    const int last = PeriodCodeToIndex(Gnd.BudEnd);
    for (int p = first; p <= last; ++p) {
        const TimeAxisType &period = TimeAxis[p];
        const int m = MonthOfPeriod(p);
        // The period's fuel and empty-area fuel are priced by its price row, then divided by
        // Energiinnehall and by Verkningsgrad as a percent: 8000 with 10 and 80 books
        // 8000/10/80*100 = 1000.
        const double price = EAPrisRows[EAPrisRowOfPeriod(period.TmSW)].Bransle;
        const double energy = (double(period.Bransle) + double(period.TomBransle)) * price;
        // A period without fuel books nothing and cannot raise the zero notice.
        if (energy != 0)
            Book(m, 9, Divide(Divide(energy, Gnd.Energiinnehall), Gnd.Verkningsgrad) * 100);
    }
}

void BudgetCalc::UsedAreaTime()
{
    const int planStart = PeriodCodeToIndex(Gnd.PlanStart);
    double sum = 0;
    // Period length times each house's used area, summed over the plan's periods. The sum stops at
    // the plan length, the end of the RlView range or the end of the axis, whichever comes first,
    // and counts at most MaxHouses houses.
    if (planStart > 0)
        for (int l = 0;
             l < Gnd.PlanLength && l <= RlView::high() && planStart + l <= TimeAxisCount(); ++l)
            for (int h = 1; h <= std::min<int>(Gnd.GN[kGNHouses].N, MaxHouses); ++h)
                sum += TimeAxis[planStart + l].PerLgd * state_.HouseUsedArea[h][l];
    UtnyttjadYtTid() = sum;
}

void BudgetCalc::PlanTotals()
{
    // Totals cover only the printed months PrintFirst..PrintLast.
    BudIntakter() = BudResultat() = Sarkostnader() = Samkostnader() = Personalkostnader() = 0;
    OvrRbudKostnader() = 0;
    for (int m = bud_.PrintFirst(); m <= bud_.PrintLast(); ++m)
        for (int k = 1; k <= bud_.BudAccountCount; ++k) {
            const BudAccountRec &account = bud_.BudAccounts[k];
            const double amount = bud_.BudgetMatrix[m].Fakt[k];
            // Amounts paid in (J) count +, all others -. Costs are subtracted, so a paid-out cost
            // adds to direct or common costs.
            const double s = account.Inbetalning == u'J' ? 1 : -1;
            if (IsRevenueAccount(account.Konto)) {
                BudResultat() += s * amount;
                BudIntakter() += s * amount;
            }
            if (IsCostAccount(account.Konto)) {
                BudResultat() += s * amount;
                (account.Sarkost ? Sarkostnader() : Samkostnader()) -= s * amount;
                // OvrRbudKostnader and Personalkostnader take the raw amount, without the
                // direction sign.
                if (account.MedIRbud == u'T' && !account.Sarkost)
                    OvrRbudKostnader() += amount;
            }
            if (IsPersonnelAccount(account.Konto))
                Personalkostnader() += amount;
        }
    // From LabourSplit's totals, common costs gain the fixed staff cost outside the crops and lose
    // the own staff's crop cost.
    Samkostnader() = FastTotKost() - FastKulturKost() + Samkostnader() - EgenKulturKost();
    SumFastKost() = Samkostnader();
}

void BudgetCalc::MomsBer()
{
    Status(QStringLiteral("      MOMS - Beräkning      "));
    for (int m = 1; m <= bud_.MonthCount; ++m) {
        BudgetMonthRec &month = bud_.BudgetMatrix[m];
        // The VAT accounts are zeroed first so they add nothing to their own VAT; the reduction
        // account gets output less input.
        month.Fakt[ingMoms_] = month.Fakt[utgMoms_] = 0;
        const Vat vat = VatOf(bud_, month.Fakt);
        month.Fakt[momsRed_] = vat.Output - vat.Input;
    }
    ClearCalcFlag(kBudgetVatDue);
    SetCalcFlag(kBudgetLiquidityDue);
}

void BudgetCalc::CashFlow(bool WithInterest)
{
    const int n = bud_.MonthCount;
    for (int m = 1; m <= n; ++m) {
        // balance_[m] is the running total of paid amounts to the end of month m, signed by
        // direction. Without interest, the interest account is left out.
        balance_[m] = 0;
        for (int k = 1; k <= bud_.BudAccountCount; ++k) {
            if (k == ranta_ && !WithInterest)
                continue;
            const double bet = bud_.BudgetMatrix[m].Bet[k];
            balance_[m] += bud_.BudAccounts[k].Inbetalning == u'J' ? bet : -bet;
        }
        if (m > 1)
            balance_[m] += balance_[m - 1];
    }
}

double BudgetCalc::OpeningAdjustment()
{
    // The balance at the end of the month before the first budget month is
    // the opening liquid funds.
    const int P = bud_.GetM(Gnd.PlanStartMonth);
    // P below 2 (the first budget month, or not found) takes the opening funds as the shift. With
    // funds of 50000 and a balance of 20000 at month P-1, the shift is 30000, so month P-1 ends at
    // 50000.
    return P < 2 ? Gnd.IngLikvida : Gnd.IngLikvida - balance_[P - 1];
}

void BudgetCalc::InterestAndPayments(double Adj)
{
    const int n = bud_.MonthCount;
    // Month 1 opens at Adj, the shifted balance before any payment.
    double previous = Adj;
    for (int m = 1; m <= n; ++m) {
        const double average = (balance_[m] + previous) / 2;
        previous = balance_[m];
        // Interest is on the mean of the opening and closing balance, at the yearly percent over
        // 12: a mean of 120000 at 6 books -600. A mean of 0 or below uses the debt rate.
        const double rate = average > 0 ? Gnd.RantaLikvida : Gnd.RantaSkulder;
        bud_.BudgetMatrix[m].Fakt[ranta_] = -average * rate / 1200;
    }
    for (int m = 1; m <= n; ++m)
        bud_.BudgetMatrix[m].Bet[ranta_] = 0;
    for (int m = 1; m <= n; ++m) {
        // Each month's interest is paid in its BetManad month; a payment month outside the budget
        // leaves it unpaid there.
        const int p = bud_.GetM(bud_.BudgetMatrix[m].BetManad[ranta_]);
        if (p > 0)
            bud_.BudgetMatrix[p].Bet[ranta_] += bud_.BudgetMatrix[m].Fakt[ranta_];
    }
}

void BudgetCalc::LikvBer()
{
    Status(QStringLiteral("    LIKVID - Beräkning     "));
    const int n = bud_.MonthCount;
    // All paid amounts are rebuilt from 0, over every possible account column.
    for (int m = 1; m <= n; ++m)
        for (int k = 1; k <= MaxBudAccounts; ++k)
            bud_.BudgetMatrix[m].Bet[k] = 0;
    for (int k = 1; k <= bud_.BudAccountCount; ++k)
        for (int m = 1; m <= n; ++m) {
            // An invoiced amount moves to the month its account pays in; a payment month outside
            // the budget drops it.
            const int p = bud_.GetM(bud_.BudgetMatrix[m].BetManad[k]);
            if (p > 0)
                bud_.BudgetMatrix[p].Bet[k] += bud_.BudgetMatrix[m].Fakt[k];
        }
    // VAT of the amounts paid in each month.
    for (int m = 1; m <= n; ++m) {
        BudgetMonthRec &month = bud_.BudgetMatrix[m];
        const Vat vat = VatOf(bud_, month.Bet);
        // Paid VAT is also written as the invoiced VAT, replacing the zeros MomsBer left on these
        // accounts.
        month.Fakt[ingMoms_] = month.Bet[ingMoms_] = vat.Input;
        month.Fakt[utgMoms_] = month.Bet[utgMoms_] = vat.Output;
    }

    // The first cash flow leaves interest out, as none is computed yet; each later pass includes
    // the interest of the pass before.
    CashFlow(false);
    double adj = OpeningAdjustment();
    for (int m = 1; m <= n; ++m)
        balance_[m] += adj;
    InterestAndPayments(adj);
    // Interest changes the balances, which change the opening shift, which changes the interest.
    // The loop ends once the shift moves less than kInterestTolerance, or aborts with a message
    // after kMaxInterestPasses.
    for (int pass = 1;; ++pass) {
        if (pass > kMaxInterestPasses) {
            ShowInfo(0, QStringLiteral("Kan ej beräkna ränta på likvida medel"));
            throw SilentAbort{};
        }
        CashFlow(true);
        const double old = adj;
        adj = OpeningAdjustment();
        for (int m = 1; m <= n; ++m)
            balance_[m] += adj;
        InterestAndPayments(adj);
        if (std::fabs(old - adj) < kInterestTolerance)
            break;
    }
    ClearCalcFlag(kBudgetLiquidityDue);
    // Records when the liquidity budget was last made.
    Stamp();
}

void BudgetCalc::Stamp()
{
    // Stamps[2] takes the current time as yyyy-MM-dd hh:mm.
    Gnd.Stamps[2] = Now().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

} // namespace brumeo
