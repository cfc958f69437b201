/*
 * Writes the operating or liquidity budget sheet from the computed budget matrix, three months to
 * a block, each block starting with its own heading. The writer first totals each account over the
 * whole period, then writes the blocks in month order. Within a block, the section sum rows fill
 * per-column balance and revenue vectors. Later rows of the same block read these vectors: the
 * balance, the margin and the funds. In the accumulated variant, running totals per account, per
 * sum label and for the balance carry from one block to the next, so the blocks must be written in
 * order.
 */
#include "print/budget/budgetsheet.h"

#include "core/model/budgetmatrix.h"
#include "core/planfile/planheader.h"
#include "core/time/periodlabels.h"
#include "core/time/periods.h"
#include "print/budget/fittedcells.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/economic/reportcells.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace brumeo {

using namespace Qt::StringLiterals;

namespace {

constexpr double kLabelCell = 400;
constexpr double kHeadingLabelCell = 500;
constexpr double kPlainColumn = 370;
constexpr double kAccumulatedColumn = 460;
constexpr double kAccumulatedValue = 180;
constexpr double kAccumulatedSpacer = 100;
constexpr int kLabelLength = 60; // label and full stops together
constexpr int kPageLines = 60;   // a class that ends below this starts a new page
constexpr int kHeaderLines = 10;
const QString kOutcomeBlank = QStringLiteral(" ___________");

// The accounts of one selection as slots of the chart, in the order of
// their class texts (AccountClassText), which the selections compare with
// the classes' four-digit bounds.
using Selection = std::vector<int>;
using AccountTest = std::function<bool(const QString &number, const BudAccountRec &)>;

bool PaysIn(const BudAccountRec &a)
{
    return a.Inbetalning == u'J';
}

// The values of a block's three months, and a whole-period value (plain) or
// a running total (accumulated) beside them.
struct BlockValues {
    std::array<double, 3> month{};
    double whole = 0;
};

class BudgetSheetWriter {
public:
    BudgetSheetWriter(TUtskrifter &form, const BudgetType &budget, const BudgetSheetOptions &o)
        : form_(form), budget_(budget), o_(o), cells_(form),
          operating_(o.kind == BudgetSheetKind::Operating),
          accumulated_(operating_ && o.accumulated)
    {
        // Whole-period totals per account over the printed months, computed before any block so
        // the first block can print them and skip empty accounts.
        for (int k = 1; k <= std::min(budget_.BudAccountCount, MaxBudAccounts); ++k)
            for (int c = 1; c <= o_.months; ++c)
                total_[k] += Amount(k, c);
        // The last block can reach two columns past the printed months (7 months: blocks at 1, 4
        // and 7, the last covering 7 to 9), so the vectors hold columns 0 to months + 3.
        const int columns = o_.months + 3;
        bal_.assign(columns + 1, 0.0);
        rev_.assign(columns + 1, 0.0);
        liq_.assign(columns + 1, 0.0);
        // In liq_ column 0 is the funds before the first month, where the running funds start; in
        // bal_ and rev_ column 0 holds the whole period instead.
        liq_[0] = o_.openingFunds;
    }

    void Write(int Mode, bool PrSetup)
    {
        form_.OpenVPEDoc(Mode, false);
        // Blocks start at columns 1, 4, 7 and so on; 12 months give four blocks.
        for (int p = 1; p <= o_.months; p += 3) {
            if (operating_)
                OperatingBlock(p);
            else
                LiquidityBlock(p);
        }
        form_.CloseVPEDoc(Mode, PrSetup);
    }

private:
    // Column c of the sheet is budget record first + c - 1; nothing is read
    // past the printed months.
    double Amount(int slot, int c) const
    {
        // Columns past the printed months read as 0, so the last block's spare columns add nothing
        // to sums or running totals.
        if (c < 1 || c > o_.months || slot < 1 || slot > MaxBudAccounts)
            return 0;
        const BudgetMonthRec &m = budget_.BudgetMatrix[o_.first + c - 1];
        // The operating sheet reads Fakt, the liquidity sheet Bet.
        return operating_ ? m.Fakt[slot] : m.Bet[slot];
    }

    bool Printed(int c) const { return c >= 1 && c <= o_.months; }

    Selection Select(const AccountTest &test) const
    {
        std::vector<std::pair<QString, int>> found; // class text, slot
        for (int k = 1; k <= std::min(budget_.BudAccountCount, MaxBudAccounts); ++k) {
            const BudAccountRec &a = budget_.BudAccounts[k];
            if (QString n = AccountClassText(a.Konto); test(n, a))
                found.emplace_back(std::move(n), k);
        }
        // stable_sort keeps slot order among accounts whose class texts are equal.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto &x, const auto &y) { return x.first < y.first; });
        Selection out;
        for (const auto &f : found)
            out.push_back(f.second);
        return out;
    }

    // Strictly between two bounds, as the printouts' classes are.
    static AccountTest Between(const char *above, const char *below)
    {
        return [=](const QString &n, const BudAccountRec &) {
            // Class texts compare as strings, so a bound itself, such as "4000", falls in neither
            // neighbouring Between class.
            return n > QLatin1StringView(above) && n < QLatin1StringView(below);
        };
    }
    static AccountTest Above(const char *above)
    {
        return
            [=](const QString &n, const BudAccountRec &) { return n > QLatin1StringView(above); };
    }

    // +1 when the account's direction matches the section's, else -1.
    double Sign(int slot, bool section) const
    {
        // Example: in a revenue section (true) a paying-in account counts +1 and any other -1; in
        // a cost section (false) the reverse.
        return PaysIn(budget_.BudAccounts[slot]) == section ? 1.0 : -1.0;
    }

    // ---- Page header and column headings ----

    void Heading()
    {
        const Printout printout =
            operating_ ? Printout::OperatingBudget : Printout::CashFlowBudget;
        form_.Headline(operating_ ? QStringLiteral("Resultatbudget")
                                  : QStringLiteral("Likviditetsbudget"),
                       MenuNumberOf(printout), page_);
        cells_.Font(QStringLiteral("Arial Narrow"), 9);
        form_.VPEngine1.TextBold(false);
        form_.VPEngine1.TextUnderlined(false);
        cells_.Row({LeftCell(150)});
        // The accumulated variant has three month columns, each a budget and a running total, and
        // no whole-year column; the plain one has four, each a budget and an outcome blank.
        const double column = accumulated_ ? kAccumulatedColumn : kPlainColumn;
        cells_.Row({LeftCell(kHeadingLabelCell, QStringLiteral("MÅNAD"))});
        for (int c = p_; c < p_ + 3; ++c)
            cells_.Append(LeftCell(column, Printed(c) ? Caption(c) : QStringLiteral(" ")));
        if (!accumulated_)
            cells_.Append(LeftCell(column, QStringLiteral("Hela året")));
        cells_.Rule();
        cells_.Row({LeftCell(kHeadingLabelCell, QStringLiteral(" "))});
        const QString sub = accumulated_ ? QStringLiteral("  Budget    Ackumulerat ")
                                         : QStringLiteral("  Budget     Utfall     ");
        for (int i = 0; i < (accumulated_ ? 3 : 4); ++i)
            cells_.Append(LeftCell(column, sub));
        // Line counting restarts after the heading; PageCheck compares the count with kPageLines.
        lines_ = kHeaderLines;
    }

    // The month and the plan's periods in it: its weeks in a plan of weeks,
    // its days in a plan of days.
    QString Caption(int c) const
    {
        const BudgetMonthRec &m = budget_.BudgetMatrix[o_.first + c - 1];
        return PeriodCodeToText(m.MonthCode)
               + MonthPeriodsNote(m.FirstPeriod, m.LastPeriod, Gnd.PeriodsPerYear);
    }

    void PageCheck()
    {
        // Called only after a whole class has been written, so a new heading comes between
        // classes.
        if (lines_ > kPageLines)
            Heading();
    }

    // ---- Rows ----

    QString Label(const QString &text) const
    {
        QString label = text;
        // Operating labels get two trailing spaces; liquidity labels get one, and only when
        // shorter than 28 characters.
        if (operating_) {
            if (!label.isEmpty())
                label += QStringLiteral("  ");
        } else if (!label.isEmpty() && label.size() < 28) {
            label += QLatin1Char(' ');
        }
        return label;
    }

    void ValueRow(const QString &text, const BlockValues &v, bool bold)
    {
        TVPEngine &e = form_.VPEngine1;
        e.TextBold(bold);
        FittedLabel(form_, kLabelCell, Label(text), kLabelLength);
        for (int i = 0; i < 3; ++i) {
            const int c = p_ + i;
            if (accumulated_) {
                // In the accumulated variant an unprinted column gets no cells at all, while the
                // plain variant gives it a blank cell.
                if (!Printed(c))
                    continue;
                cells_.Append({{kAccumulatedValue, GroupedNumber(v.month[i], 0)},
                               {kAccumulatedValue, GroupedNumber(running_[i], 0)},
                               LeftCell(kAccumulatedSpacer, QStringLiteral(" "))});
            } else {
                cells_.Append({kPlainColumn, Printed(c) ? GroupedNumber(v.month[i], 0) + kOutcomeBlank
                                                        : QStringLiteral(" ")});
            }
        }
        if (!accumulated_)
            cells_.Append({kPlainColumn, GroupedNumber(v.whole, 0) + kOutcomeBlank});
        e.TextAlignment(AlignLeft);
        e.TextBold(false);
        // Each value row counts one line toward the page check.
        ++lines_;
    }

    // Running totals of a row of the accumulated variant: total is the
    // row's own, increased by each printed month.
    void Accumulate(double &total, const BlockValues &v)
    {
        // Example: a total of 100 from earlier blocks and months of 10, 20 and 30 give running
        // totals of 110, 130 and 160, and 160 carries to the next block; an unprinted column
        // repeats the last total, but ValueRow skips it.
        for (int i = 0; i < 3; ++i) {
            if (Printed(p_ + i))
                total += v.month[i];
            running_[i] = total;
        }
    }

    void AccountRow(int slot, bool section)
    {
        // Accounts with nothing over the whole period are left out unless all accounts were asked
        // for; the unsigned total is tested, since a sign cannot make it nonzero.
        if (!o_.allAccounts && total_[slot] == 0)
            return;
        const BudAccountRec &a = budget_.BudAccounts[slot];
        const double sign = Sign(slot, section);
        BlockValues v;
        for (int i = 0; i < 3; ++i)
            v.month[i] = sign * Amount(slot, p_ + i);
        v.whole = sign * total_[slot];
        if (accumulated_)
            Accumulate(runAcc_[slot], v);
        ValueRow(a.Konto.trimmed() + QStringLiteral("   ") + a.Namn.trimmed(), v, false);
    }

    void AccountRows(const Selection &s, bool section)
    {
        for (const int slot : s)
            AccountRow(slot, section);
    }

    // The sums of a selection over the block's months and the whole
    // period; a factor other than 0 adds them to the balance (and, in the
    // revenue section, to the revenues).
    BlockValues Sums(const Selection &s, bool section, double factor)
    {
        BlockValues sum;
        for (const int slot : s) {
            const double sign = Sign(slot, section);
            for (int i = 0; i < 3; ++i)
                sum.month[i] += sign * Amount(slot, p_ + i);
            sum.whole += sign * total_[slot];
        }
        // The class sum rows pass 0, so only the section totals reach the balance: revenue with +1
        // and costs with -1, which makes the balance revenue minus costs.
        if (factor != 0) {
            for (int i = 0; i < 3; ++i) {
                bal_[p_ + i] += factor * sum.month[i];
                // rev_ takes only the revenue section; the margin of the accumulated variant reads
                // it.
                if (section)
                    rev_[p_ + i] += factor * sum.month[i];
            }
            bal_[0] += factor * sum.whole;
            if (section)
                rev_[0] += factor * sum.whole;
        }
        return sum;
    }

    void SumRow(const QString &label, const BlockValues &v)
    {
        // Keyed by label, so the same sum row in successive blocks continues one running total.
        if (accumulated_)
            Accumulate(runSum_[label], v);
        ValueRow(label, v, true);
    }

    BlockValues SumRow(const QString &label, const Selection &s, bool section, double factor)
    {
        const BlockValues v = Sums(s, section, factor);
        SumRow(label, v);
        return v;
    }

    void BlankLine()
    {
        cells_.Row({LeftCell(kHeadingLabelCell, QStringLiteral(" "))});
        ++lines_;
    }

    void SectionTitle(const QString &title)
    {
        TVPEngine &e = form_.VPEngine1;
        e.TextUnderlined(true);
        cells_.Row({LeftCell(kHeadingLabelCell, title)});
        e.TextUnderlined(false);
    }

    struct CostClass {
        AccountTest test;
        const char16_t *sumLabel; // printed before the accounts; null: none
        bool blankAfter;
        bool pageCheck;
    };

    void CostClasses(const std::vector<CostClass> &classes)
    {
        for (const CostClass &k : classes) {
            const Selection s = Select(k.test);
            // A null label writes the class's accounts without a sum row.
            if (k.sumLabel)
                SumRow(QString::fromUtf16(k.sumLabel), s, false, 0);
            AccountRows(s, false);
            if (k.blankAfter)
                BlankLine();
            if (k.pageCheck)
                PageCheck();
        }
    }

    BlockValues BlockOf(double whole, const std::vector<double> &byColumn) const
    {
        BlockValues v;
        for (int i = 0; i < 3; ++i)
            v.month[i] = byColumn[p_ + i];
        v.whole = whole;
        return v;
    }

    // ---- Operating budget ----

    void OperatingBlock(int p)
    {
        p_ = p;
        // Each block writes its own columns, but element 0, the whole period, is rebuilt by every
        // block's sums, so it is cleared first.
        bal_[0] = 0;
        rev_[0] = 0;
        Heading();

        SectionTitle(QStringLiteral("INTÄKTER"));
        const Selection revenue = Select(Between("3000", "4000"));
        AccountRows(revenue, true);
        cells_.Rule();
        SumRow(QStringLiteral("SUMMA INTÄKTER"), revenue, true, 1);
        BlankLine();

        SectionTitle(QStringLiteral("KOSTNADER"));
        CostClasses({
            {Between("4000", "5000"), u"SUMMA Kontoklass 4", true, false},
            {Between("5000", "6000"), u"SUMMA Kontoklass 5", true, false},
            {Between("6000", "7000"), u"SUMMA Kontoklass 6", true, true},
            {Between("7000", "7700"), u"SUMMA Personal", true, true},
            {[](const QString &n, const BudAccountRec &) {
                 // Unlike Between, this class includes its lower bound 7700.
                 return n >= "7700"_L1 && n < "8000"_L1;
             },
             nullptr, true, true},
            {Between("8000", "8500"), nullptr, true, true},
        });
        cells_.Rule();
        // Selected on its own as every account above 4000, regardless of the class bounds above;
        // it is the only cost sum that enters the balance.
        SumRow(QStringLiteral("SUMMA KOSTNADER"), Select(Above("4000")), false, -1);

        Balance();
        StockValues();
        if (accumulated_)
            SpecialCostsAndMargin();
    }

    void Balance()
    {
        const BlockValues v = BlockOf(bal_[0], bal_);
        if (accumulated_) {
            Accumulate(runBalance_, v);
            ValueRow(QStringLiteral("SALDO "), v, true);
        } else {
            ValueRow(QStringLiteral("SALDO  "), v, true);
        }
    }

    // A bold line of a label and one value to its right.
    void StockLine(const QString &label, double valueWidth, const QString &value)
    {
        TVPEngine &e = form_.VPEngine1;
        e.TextBold(true);
        FittedLabel(form_, kLabelCell, label, int(label.size()));
        cells_.Append({valueWidth, value});
        e.TextAlignment(AlignLeft);
        e.TextBold(false);
    }

    void StockValues()
    {
        if (!o_.wholeMonths) {
            cells_.Row({LeftCell(1800, QStringLiteral("Ingående och utgående lagervärden kan ej "
                                                      "beräknas p.g.a. planeringsperioden ej "
                                                      "utgörs av hela månader"))});
            return;
        }
        // Example: a whole-period balance of 500, a closing stock of 300 and an opening stock of
        // 200 give a result of 600.
        const double result = bal_[0] + o_.closingStock - o_.openingStock;
        if (!accumulated_) {
            StockLine(QStringLiteral("INGÅENDE LAGERVÄRDE ..........."), 1480,
                      GroupedNumber(o_.openingStock, 0) + kOutcomeBlank);
            StockLine(QStringLiteral("UTGÅENDE LAGERVÄRDE ........."), 1480,
                      GroupedNumber(o_.closingStock, 0) + kOutcomeBlank);
            StockLine(QStringLiteral("RESULTAT ....................."), 1480,
                      GroupedNumber(result, 0) + kOutcomeBlank);
            return;
        }
        // Accumulated: the opening stock shows only under the first block. The closing stock and
        // the result show only under the last block, which starts above months - 3 (with 12 months
        // the block at 10, with 7 the block at 7).
        if (p_ == 1)
            StockLine(QStringLiteral("INGÅENDE LAGERVÄRDE ................"), 180,
                      GroupedNumber(o_.openingStock, 0));
        if (p_ > o_.months - 3) {
            StockLine(QStringLiteral("UTGÅENDE LAGERVÄRDE ........"), 1280,
                      GroupedNumber(o_.closingStock, 0));
            StockLine(QStringLiteral("RESULTAT ............................."), 1280,
                      GroupedNumber(result, 0));
        }
    }

    void SpecialCostsAndMargin()
    {
        PageCheck();
        cells_.Rule();
        // Factor 0: the special costs change neither the balance nor the revenues.
        const BlockValues special = SumRow(QStringLiteral("SUMMA SÄRKOSTNADER ............."),
                                           Select([](const QString &n, const BudAccountRec &a) {
                                               return n > "4000"_L1 && a.Sarkost;
                                           }),
                                           false, 0);
        BlockValues margin;
        // The month's revenue minus its special costs; whole stays 0, as the accumulated variant
        // prints no whole-period column.
        for (int i = 0; i < 3; ++i)
            margin.month[i] = rev_[p_ + i] - special.month[i];
        SumRow(QStringLiteral("TB  "), margin);
    }

    // ---- Liquidity budget ----

    void LiquidityBlock(int p)
    {
        p_ = p;
        bal_[0] = 0;
        Heading();

        SectionTitle(QStringLiteral("INBETALNINGAR"));
        Selection in = Select(Between("3000", "4000"));
        const Selection below = Select(
            [](const QString &n, const BudAccountRec &a) { return n < "3000"_L1 && PaysIn(a); });
        // Paying-in accounts below 3000 follow the revenue class instead of being sorted in with
        // it.
        in.insert(in.end(), below.begin(), below.end());
        AccountRows(in, true);
        cells_.Rule();
        SumRow(QStringLiteral("SUMMA INBETALNINGAR"), in, true, 1);
        BlankLine();

        SectionTitle(QStringLiteral("UTBETALNINGAR"));
        const auto paysOutBetween = [](const char *above, const char *below) {
            return [=](const QString &n, const BudAccountRec &a) {
                return n > QLatin1StringView(above) && n < QLatin1StringView(below) && !PaysIn(a);
            };
        };
        CostClasses({
            {Between("4000", "5000"), u"SUMMA Kontoklass 4", true, false},
            {Between("5000", "6000"), u"SUMMA Kontoklass 5", true, false},
            {Between("6000", "7000"), u"SUMMA Kontoklass 6", true, true},
            {Between("7000", "7700"), u"SUMMA Personal", true, true},
            {paysOutBetween("1000", "2000"), nullptr, true, true},
            {Between("8000", "8500"), nullptr, true, true},
            {paysOutBetween("2000", "2100"), nullptr, true, true},
            {paysOutBetween("2600", "2700"), nullptr, false, false},
        });
        cells_.Rule();
        // Every payment account below 3000 and every account above 4000, with -1, so the change of
        // funds is payments in minus payments out.
        SumRow(QStringLiteral("SUMMA UTBETALNINGAR"),
               Select([](const QString &n, const BudAccountRec &a) {
                   return (n < "3000"_L1 && !PaysIn(a)) || n > "4000"_L1;
               }),
               false, -1);
        BlankLine();

        // Running funds: each column adds its change to the one before. Example: opening funds of
        // 1000 and changes of 200, -50 and 30 give 1200, 1150 and 1180, so the opening row shows
        // 1000, 1200 and 1150.
        for (int c = p; c < p + 3; ++c)
            liq_[c] = liq_[c - 1] + bal_[c];
        ValueRow(QStringLiteral("Förändring likvida medel    "), BlockOf(bal_[0], bal_), false);
        BlockValues opening;
        for (int i = 0; i < 3; ++i)
            opening.month[i] = liq_[p + i - 1];
        opening.whole = o_.openingFunds;
        ValueRow(QStringLiteral("Ingående   likvida medel    "), opening, false);
        // The closing whole-period figure is the opening funds plus the change over the whole
        // period.
        ValueRow(QStringLiteral("Utgående   likvida medel    "),
                 BlockOf(o_.openingFunds + bal_[0], liq_), true);
    }

    TUtskrifter &form_;
    const BudgetType &budget_;
    const BudgetSheetOptions o_;
    ReportCells cells_;
    const bool operating_;
    const bool accumulated_;

    std::array<double, MaxBudAccounts + 1> total_{}; // whole period, per slot
    // Running totals of the accumulated variant, kept across blocks: per account slot here, per
    // sum label and for the balance below.
    std::array<double, MaxBudAccounts + 1> runAcc_{};
    QHash<QString, double> runSum_;
    double runBalance_ = 0;
    std::array<double, 3> running_{}; // running totals of the row being written
    // By sheet column; element 0 the whole period. bal_ is the balance of
    // the operating budget and the change of funds of the liquidity budget.
    std::vector<double> bal_, rev_, liq_;
    int p_ = 1; // first column of the block
    // Lines written since the last heading.
    int lines_ = 0;
    int page_ = 0;
};

} // namespace

void WriteBudgetSheet(TUtskrifter &form, const BudgetType &budget, const BudgetSheetOptions &o,
                      int Mode, bool PrSetup)
{
    // Each sheet gets a new writer, so its running totals and column vectors start from zero.
    BudgetSheetWriter(form, budget, o).Write(Mode, PrSetup);
}

} // namespace brumeo
