// The operating and liquidity budget sheets on a small budget worked out by
// hand: the account classes and their bounds, the sign rule, the sum rows,
// the balance and result, the running totals of the accumulated variant,
// the liquid funds carried across blocks, and the printed months checked
// against the loaded budget.

#include "print/budget/budgetprintouts.h"
#include "print/budget/budgetsheet.h"

#include "core/db/maindatamodule.h"
#include "core/model/budgetmatrix.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/silentabort.h"
#include "print/batchprint.h"
#include "print/budget/fuelchart.h"
#include "print/choicedialogs.h"
#include "print/printoutentries.h"
#include "tests/print/budget/sheetrows.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brumeo {
namespace {

using test::HasRow;
using test::RowCells;

// One entry for the fixture's chart of accounts: in becomes Inbetalning as 'J' or 'N', and special
// becomes Sarkost, which only 4010 sets.
struct Account {
    const char *Konto;
    const char *Namn;
    bool in;
    bool special;
};

// Amounts by account and month 1..6 (the same invoiced and paid, except
// the two balance accounts, which only pay).
double Amount(const QString &konto, int m)
{
    // Accounts absent here and not handled below (2500, 1500) get 0 from value(), so they carry
    // only the payments SetUp adds.
    static const QHash<QString, double> flat{{"3020", 100}, {"3000", 7},  {"4010", 200},
                                             {"5000", 50},  {"5010", 300}, {"7700", 10},
                                             {"8500", 5}};
    // Sales grow by 1000 a month, so the first four months sum to 10000, the whole-period figure
    // the sheet tests expect.
    if (konto == QLatin1String("3010"))
        return 1000.0 * m;
    // Over three months its row totals 100 - 100 + 0 = 0, yet it still adds 100 to class 4 in
    // month 1 and takes 100 off in month 2.
    if (konto == QLatin1String("4020")) // +100, -100: nothing over the period
        return m == 1 ? 100 : m == 2 ? -100 : 0;
    return flat.value(konto);
}

// Builds a six-month budget in memory and prints it straight through WriteBudgetSheet, so no plan,
// loader or time axis feeds these sheets.
class BudgetSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order fixes each account's 1-based slot: 2500 Lån is slot 9 and 1500 Inventarier
        // slot 10, which the payments at the end of SetUp index by number.
        const Account accounts[] = {
            {"3010", "Försäljning", true, false}, {"3020", "Återbetalning", false, false},
            {"3000", "Exakt tretusen", true, false}, {"4010", "Plantor", false, true},
            {"5000", "Exakt femtusen", false, false}, {"5010", "Hyra", false, false},
            {"7700", "Övrigt", false, false},       {"8500", "Skatt", false, false},
            {"2500", "Lån", true, false},           {"1500", "Inventarier", false, false},
            {"4020", "Plus och minus", false, false},
        };
        for (const Account &a : accounts) {
            // The count is raised before indexing, so slots start at 1 and the count ends at 11.
            BudAccountRec &r = budget.BudAccounts[++budget.BudAccountCount];
            r.Konto = QLatin1String(a.Konto);
            r.Namn = QString::fromUtf8(a.Namn);
            r.Inbetalning = a.in ? u'J' : u'N';
            r.Sarkost = a.special;
        }
        budget.MonthCount = 6;
        for (int m = 1; m <= 6; ++m) {
            BudgetMonthRec &month = budget.BudgetMatrix[m];
            // Codes hold the year in the upper 16 bits and the number in the lower; month m spans
            // weeks 4m-3..4m, so month 2 is captioned "(v. 005-008)".
            month.MonthCode = (2011 << 16) | m;
            month.FirstPeriod = (2011 << 16) | (4 * m - 3);
            month.LastPeriod = (2011 << 16) | (4 * m);
            for (int k = 1; k <= budget.BudAccountCount; ++k) {
                // Invoiced and paid are equal here, so the operating and liquidity sheets differ
                // only by the two payments below and by how each classes accounts.
                month.Fakt[k] = month.Bet[k] = Amount(budget.BudAccounts[k].Konto, m);
            }
        }
        // Paid only, never invoiced: month 2's payments in are 1900 + 400 = 2300, while its
        // operating revenue stays 1900.
        month(2).Bet[9] = 400; // the loan comes in
        // Paid only: month 1's payments out are 665 + 250 = 915, which turns its funds change to
        // 900 - 915 = -15.
        month(1).Bet[10] = 250; // equipment paid
    }

    BudgetMonthRec &month(int m) { return budget.BudgetMatrix[m]; }

    // Prints with the given options on the fixture's recording backend and fails the test, listing
    // them, if any texts were cut.
    const PrintDocument &Write(BudgetSheetOptions o)
    {
        WriteBudgetSheet(*f.form, budget, o, 0, true);
        const PrintDocument *doc = f.recorder->Document();
        EXPECT_TRUE(test::CutTexts(*doc).isEmpty()) << test::CutTexts(*doc).join(u'\n').toStdString();
        return *doc;
    }

    // With opening stock 2000 and closing stock 5000 the result is the balance plus 3000, e.g.
    // 7340 + 3000 = 10340 over four months.
    static BudgetSheetOptions Operating(int months, bool accumulated)
    {
        BudgetSheetOptions o;
        o.accumulated = accumulated;
        o.months = months;
        o.openingStock = 2000;
        o.closingStock = 5000;
        return o;
    }

    // The expected amounts use its digit grouping, as in "1 000" and "10 340".
    test::SwedishFormatGuard swedish;
    test::PrintFixture f;
    // Filled only by SetUp and by the tests themselves.
    BudgetType budget;
};

TEST_F(BudgetSheet, PlainOperatingBudgetSumsClassesAndResultOverFourMonths)
{
    const PrintDocument &doc = Write(Operating(4, false));
    ASSERT_EQ(doc.pages.size(), 2u) << "three months to a block, a block to a page";
    const PrintPage &first = doc.pages[0];

    EXPECT_EQ(RowCells(first, "MÅNAD"),
              (QStringList{"2011-001   (v. 001-004)", "2011-002   (v. 005-008)",
                           "2011-003   (v. 009-012)", "Hela året"}));
    // The whole-period cell sums all four months (1000 + 2000 + 3000 + 4000), although this block
    // shows only three.
    EXPECT_EQ(RowCells(first, "3010   Försäljning  ..."),
              (QStringList{"1 000", "2 000", "3 000", "10 000"}));
    EXPECT_EQ(RowCells(first, "3020   Återbetalning"), (QStringList{"-100", "-100", "-100", "-400"}))
        << "a revenue account that does not bring money in is negated";
    // 900 = 1000 - 100 in month 1; the 7 of account 3000 is not counted, and 9600 = 10000 - 400.
    EXPECT_EQ(RowCells(first, "SUMMA INTÄKTER"), (QStringList{"900", "1 900", "2 900", "9 600"}));
    EXPECT_EQ(RowCells(first, "SUMMA Kontoklass 4"), (QStringList{"300", "100", "200", "800"}));
    EXPECT_EQ(RowCells(first, "SUMMA Kontoklass 6"), (QStringList{"0", "0", "0", "0"}))
        << "a class without accounts still sums";
    // Month 1: 4010 200 + 4020 100 + 5000 50 + 5010 300 + 7700 10 + 8500 5 = 665.
    EXPECT_EQ(RowCells(first, "SUMMA KOSTNADER"), (QStringList{"665", "465", "565", "2 260"}))
        << "5000 and 8500 are counted though never listed";
    for (const char *unlisted : {"3000 ", "5000 ", "8500 ", "4020 "})
        EXPECT_FALSE(HasRow(first, QLatin1String(unlisted))) << unlisted;
    EXPECT_TRUE(HasRow(first, "7700   Övrigt"));
    // Revenue less costs: 900 - 665 = 235 in month 1, and 9600 - 2260 = 7340 over the period.
    EXPECT_EQ(RowCells(first, "SALDO"), (QStringList{"235", "1 435", "2 335", "7 340"}));
    EXPECT_EQ(RowCells(first, "RESULTAT"), QStringList{"10 340"})
        << "balance plus closing minus opening stock";

    const PrintPage &second = doc.pages[1];
    EXPECT_EQ(RowCells(second, "MÅNAD"), (QStringList{"2011-004   (v. 013-016)", "Hela året"}));
    // Month 4: revenue 4000 - 100 = 3900, less costs 565, gives 3335.
    EXPECT_EQ(RowCells(second, "SALDO"), (QStringList{"3 335", "7 340"}))
        << "the other columns of the last block are blank, the whole period the same";
    EXPECT_EQ(RowCells(second, "INGÅENDE LAGERVÄRDE"), QStringList{"2 000"});
}

// Account numbers of other lengths are classed by their leading digits, as
// the numbers compare as text: a five-digit "30101" and a three-digit "350"
// are revenue, a two-digit "45" a cost of class 4 and "10000" an account of
// class 1, outside the operating budget. Counted by hand for month 1: the
// revenue 900 + 20 + 1 = 921, the costs 665 + 3 = 668, the balance 253 and
// the result 253 + 5000 - 2000 = 3253.
TEST_F(BudgetSheet, AccountsOfAnyLengthAreClassedByTheirLeadingDigits)
{
    const Account added[] = {{"30101", "Delkonto", true, false},
                             {"350", "Kort", true, false},
                             {"45", "Tvåsiffrigt", false, false},
                             {"10000", "Bank", false, false}};
    const double amounts[] = {20, 1, 3, 1000};
    // The new accounts take slots 12..15 after the eleven from SetUp; only their month 1 invoiced
    // amounts are set, and payments stay 0.
    for (int i = 0; i < 4; ++i) {
        BudAccountRec &r = budget.BudAccounts[++budget.BudAccountCount];
        r.Konto = QLatin1String(added[i].Konto);
        r.Namn = QString::fromUtf8(added[i].Namn);
        r.Inbetalning = added[i].in ? u'J' : u'N';
        month(1).Fakt[budget.BudAccountCount] = amounts[i];
    }
    const PrintPage &page = Write(Operating(1, false)).pages[0];
    EXPECT_EQ(RowCells(page, "30101   Delkonto"), (QStringList{"20", "20"}));
    EXPECT_EQ(RowCells(page, "350   Kort"), (QStringList{"1", "1"}));
    EXPECT_EQ(RowCells(page, "SUMMA INTÄKTER"), (QStringList{"921", "921"}));
    EXPECT_EQ(RowCells(page, "45   Tvåsiffrigt"), (QStringList{"3", "3"}));
    // Class 4 in month 1: the base 300 plus 3 from account "45".
    EXPECT_EQ(RowCells(page, "SUMMA Kontoklass 4"), (QStringList{"303", "303"}));
    EXPECT_EQ(RowCells(page, "SUMMA KOSTNADER"), (QStringList{"668", "668"}));
    EXPECT_FALSE(HasRow(page, "10000 "));
    EXPECT_EQ(RowCells(page, "SALDO"), (QStringList{"253", "253"}));
    EXPECT_EQ(RowCells(page, "RESULTAT"), QStringList{"3 253"});
    // The budget's own steps class them alike.
    EXPECT_TRUE(IsRevenueAccount(u"30101") && IsRevenueAccount(u" 350 "));
    EXPECT_TRUE(IsCostAccount(u"45") && !IsRevenueAccount(u"45"));
    EXPECT_FALSE(IsResultAccount(u"10000"));
    // Personnel accounts are likewise matched by digits, so "76999" counts and "770" does not.
    EXPECT_TRUE(IsPersonnelAccount(u"76999") && !IsPersonnelAccount(u"770"));
}

TEST_F(BudgetSheet, AccumulatedVariantRunsTotalsAcrossBlocksWithStockAtTheEnds)
{
    const PrintDocument &doc = Write(Operating(4, true));
    ASSERT_EQ(doc.pages.size(), 2u);
    const PrintPage &first = doc.pages[0];
    const PrintPage &second = doc.pages[1];
    // Each month is followed by its running total: 1000, then 1000 + 2000 = 3000, then 3000 + 3000
    // = 6000.
    EXPECT_EQ(RowCells(first, "3010   Försäljning"),
              (QStringList{"1 000", "1 000", "2 000", "3 000", "3 000", "6 000"}));
    // The running total carries into the second block: 6000 + 4000 = 10000.
    EXPECT_EQ(RowCells(second, "3010   Försäljning"), (QStringList{"4 000", "10 000"}));
    EXPECT_EQ(RowCells(second, "SUMMA INTÄKTER"), (QStringList{"3 900", "9 600"}));
    EXPECT_EQ(RowCells(second, "SALDO"), (QStringList{"3 335", "7 340"}));
    // 4010 is the only special-cost account, at 200 a month, so its running totals are 200, 400
    // and 600.
    EXPECT_EQ(RowCells(first, "SUMMA SÄRKOSTNADER"),
              (QStringList{"200", "200", "200", "400", "200", "600"}));
    // Revenue less special costs: 900 - 200 = 700, then 1900 - 200 = 1700 (running 2400), then
    // 2900 - 200 = 2700 (running 5100).
    EXPECT_EQ(RowCells(first, "TB"), (QStringList{"700", "700", "1 700", "2 400", "2 700", "5 100"}));

    // The opening stock belongs to the first block only, and the closing stock to the last.
    EXPECT_TRUE(HasRow(first, "INGÅENDE LAGERVÄRDE"));
    EXPECT_FALSE(HasRow(first, "UTGÅENDE LAGERVÄRDE"));
    EXPECT_FALSE(HasRow(second, "INGÅENDE LAGERVÄRDE"));
    EXPECT_EQ(RowCells(second, "UTGÅENDE LAGERVÄRDE"), QStringList{"5 000"});
    EXPECT_EQ(RowCells(second, "RESULTAT"), QStringList{"10 340"});
}

TEST_F(BudgetSheet, OneMonthIsOneBlockWithBothStockValues)
{
    for (const bool accumulated : {false, true}) {
        const PrintDocument &doc = Write(Operating(1, accumulated));
        ASSERT_EQ(doc.pages.size(), 1u);
        const PrintPage &page = doc.pages[0];
        EXPECT_EQ(RowCells(page, "SALDO"), (QStringList{"235", "235"}))
            << "the month and its whole period, or its running total";
        EXPECT_TRUE(HasRow(page, "INGÅENDE LAGERVÄRDE")) << accumulated;
        // 235 + 5000 - 2000 = 3235 in both variants.
        EXPECT_EQ(RowCells(page, "RESULTAT"), QStringList{"3 235"}) << accumulated;
        // Closed so that the next variant's Write opens a fresh document.
        f.form->VPEngine1.CloseDoc();
    }
}

TEST_F(BudgetSheet, WithoutWholeMonthsTheStockValuesAreExplained)
{
    BudgetSheetOptions o = Operating(2, false);
    // Without whole months no result is printed; an explanation row stands where the stock values
    // would go.
    o.wholeMonths = false;
    const PrintDocument &doc = Write(o);
    EXPECT_FALSE(HasRow(doc.pages[0], "RESULTAT"));
    EXPECT_TRUE(HasRow(doc.pages[0], "Ingående och utgående lagervärden kan ej beräknas"));
}

TEST_F(BudgetSheet, UnusedAccountsAreListedOnlyWhenAsked)
{
    BudgetSheetOptions o = Operating(3, false);
    // Unused accounts, such as 4020 whose period total is 0, appear only with this option.
    o.allAccounts = true;
    const PrintDocument &doc = Write(o);
    EXPECT_EQ(RowCells(doc.pages[0], "4020   Plus och minus"),
              (QStringList{"100", "-100", "0", "0"}));
}

TEST_F(BudgetSheet, LiquidityBudgetCarriesTheFundsFromBlockToBlock)
{
    // Everything not set here, the opening stock values among them, keeps its default, which these
    // rows do not use.
    BudgetSheetOptions o;
    o.kind = BudgetSheetKind::Liquidity;
    o.months = 4;
    o.openingFunds = 1000;
    const PrintDocument &doc = Write(o);
    ASSERT_EQ(doc.pages.size(), 2u);
    const PrintPage &first = doc.pages[0];
    const PrintPage &second = doc.pages[1];

    const QStringList rows = test::CellRows(first);
    // Gives the index of the first row starting with the label, or -1 if none, so the asserts
    // below check row order.
    const auto at = [&](const char *label) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].startsWith(QString::fromUtf8(label)))
                return i;
        return -1;
    };
    EXPECT_LT(at("3020 "), at("2500   Lån")) << "paying-in accounts below 3000 come last";
    EXPECT_LT(at("2500   Lån"), at("SUMMA INBETALNINGAR"));
    EXPECT_GT(at("1500   Inventarier"), at("UTBETALNINGAR"));
    EXPECT_EQ(at("3000 "), -1);
    // Month 2 includes the 400 loan: 1900 + 400 = 2300; the total is 9600 + 400 = 10000.
    EXPECT_EQ(RowCells(first, "SUMMA INBETALNINGAR"),
              (QStringList{"900", "2 300", "2 900", "10 000"}));
    // Month 1 adds the 250 of equipment to 665; the total is 2260 + 250 = 2510.
    EXPECT_EQ(RowCells(first, "SUMMA UTBETALNINGAR"),
              (QStringList{"915", "465", "565", "2 510"}));
    EXPECT_EQ(RowCells(first, "Förändring likvida medel"),
              (QStringList{"-15", "1 835", "2 335", "7 490"}));
    // Each month opens with the last month's closing funds: 1000, then 1000 - 15 = 985, then 985 +
    // 1835 = 2820; the whole-period column opens with 1000.
    EXPECT_EQ(RowCells(first, "Ingående   likvida medel"),
              (QStringList{"1 000", "985", "2 820", "1 000"}));
    // 2820 + 2335 = 5155 after month 3; the whole period closes at 1000 + 7490 = 8490.
    EXPECT_EQ(RowCells(first, "Utgående   likvida medel"),
              (QStringList{"985", "2 820", "5 155", "8 490"}));
    EXPECT_EQ(RowCells(second, "Ingående   likvida medel"), (QStringList{"5 155", "1 000"}))
        << "the closing funds of one block open the next";
    // Month 4: 5155 + (3900 - 565) = 8490, which equals the whole period's close.
    EXPECT_EQ(RowCells(second, "Utgående   likvida medel"), (QStringList{"8 490", "8 490"}));
}

TEST_F(BudgetSheet, ReadsAsTextInAPdf)
{
    const PrintDocument &doc = Write(Operating(3, false));
    // The expected texts have single spaces where the sheet's rows have three.
    const QString text = test::PdfText(doc, f.programFolder.file("budget.pdf"));
    for (const char *expected : {"Resultatbudget", "SUMMA INTÄKTER", "3010 Försäljning",
                                 "Hela året", "RESULTAT"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Closed before the liquidity sheet is written on the same form.
    f.form->VPEngine1.CloseDoc();

    BudgetSheetOptions o;
    o.kind = BudgetSheetKind::Liquidity;
    o.months = 3;
    const QString cash = test::PdfText(Write(o), f.programFolder.file("cash.pdf"));
    for (const char *expected : {"Likviditetsbudget", "SUMMA INBETALNINGAR", "2500 Lån",
                                 "Utgående likvida medel"})
        EXPECT_TRUE(cash.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(BudgetSheet, PrintedMonthsMustLieWithinTheLoadedBudget)
{
    // Each case: plan start month, number of months printed, and the expected 1-based budget month
    // to start from, or 0 when refused.
    struct Case {
        int startMonth;
        int months;
        int first;
    } cases[] = {
        {3, 4, 3},  // months 3..6
        {3, 5, 0},  // past the last loaded month
        {9, 1, 0},  // start month not loaded
        {1, 6, 1},
    };
    for (const Case &c : cases) {
        // The start month uses the same year-and-number packing as the matrix's MonthCode.
        Gnd.PlanStartMonth = (2011 << 16) | c.startMonth;
        // Refused (0) when the start month is not loaded or the last printed month passes month 6:
        // start 3 with 5 months would reach month 7.
        EXPECT_EQ(PrintedBudgetStart(budget, c.months), c.first) << c.startMonth << " " << c.months;
    }
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

// The printouts as started: the budget loaded from the plan (a plan without
// batches keeps the amounts entered by hand) and the printed months checked.
class BudgetPrintouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One rent account that pays out; the header and six stored budget months below give these
        // tests their amounts.
        f.plan.Insert(QStringLiteral("Kontoplan"), {{"Konto", "5010"},
                                                   {"Namn", "Hyra"},
                                                   {"Inbetalning", false},
                                                   {"MomsRegel", 0},
                                                   {"KreditTid", 0},
                                                   {"Sarkost", false}});
        GndType &g = f.plan.Header();
        // The stored budget spans slots 1..26, which covers months 1 to 6 of 2011.
        g.BudStart = TimeAxis[1].W;
        g.BudEnd = TimeAxis[26].W;
        g.PlanStartMonth = TimeAxis[10].M; // March 2011
        // Opening liquid funds, from which the cash flow budget's closing funds are counted down.
        g.IngLikvida = 500;
        f.plan.WriteHeader();
        // Month m is invoiced 100m and paid 10m, so invoiced and paid amounts can be told apart in
        // the printouts.
        for (int m = 1; m <= 6; ++m)
            f.plan.Insert(QStringLiteral("LikvBud"),
                          {{"Konto", "5010"},
                           {"TmSMonth", QStringLiteral("2011-%1").arg(m, 3, 10, QLatin1Char('0'))},
                           {"Fakt", 100.0 * m},
                           {"Bet", 10.0 * m},
                           {"BetManad", QStringLiteral("2011-%1").arg(m, 3, 10, QLatin1Char('0'))}});
    }

    // A plan of Length weeks from its start in March 2011 (slot 10); its
    // printed months are its own, whatever count the header was stored
    // with.
    void PlanLength(int Length)
    {
        f.plan.Header().PlanLength = static_cast<std::uint16_t>(Length);
        // Stored as 12 whatever the plan's length, so the printouts have to find the plan's own
        // months themselves.
        f.plan.Header().BudPerioder = 12;
        f.plan.WriteHeader();
        // Reloads the plan's data after the header is rewritten.
        DataModule3->ReadAccessData();
    }

    test::SwedishFormatGuard swedish;
    test::PrintFixture f;
    test::ScriptedMessages messages;
};

TEST_F(BudgetPrintouts, PrintTheStoredBudgetFromThePlanStartMonth)
{
    // 12 weeks from slot 10 end at slot 21, in May: March, April and May are printed.
    PlanLength(12); // to 2011-021, in May: three months
    EXPECT_EQ(PeriodCodeToText(TimeAxis[21].M), QStringLiteral("2011-005"));
    Operatingbudget(*f.form, false, 0, true);
    ASSERT_NE(f.recorder->Document(), nullptr);
    const PrintPage &page = f.recorder->Document()->pages.at(0);
    // Invoiced rent for months 3..5: 300 + 400 + 500 = 1200.
    EXPECT_EQ(RowCells(page, "5010   Hyra"), (QStringList{"300", "400", "500", "1 200"}));
    f.form->VPEngine1.CloseDoc();

    Likvidbudget(*f.form, QStringLiteral("per omgång"), false, true, false, 0, true);
    const PrintPage &cash = f.recorder->Document()->pages.at(0);
    // Payments of 30, 40 and 50 bring 500 down to 470, 430 and 380.
    EXPECT_EQ(RowCells(cash, "Utgående   likvida medel"), (QStringList{"470", "430", "380", "380"}));
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(BudgetPrintouts, MonthsPastTheLoadedBudgetAreRefused)
{
    // 52 weeks run past June, the last stored month, so the printout shows its months-outside
    // message and opens no document.
    PlanLength(52); // a plan past the stored budget's end in June
    Operatingbudget(*f.form, true, 0, true);
    EXPECT_EQ(f.recorder->OpenCount(), 0) << "no document";
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, BudgetMonthsOutsideText());
}

TEST_F(BudgetPrintouts, ABudgetThatCannotBeLoadedIsReportedOnce)
{
    // Set before PlanLength so the rewritten header carries it; the loader's refusal comes out as
    // SilentAbort.
    f.plan.Header().BudStart = 0; // off the time axis
    PlanLength(12);
    EXPECT_THROW(Likvidbudget(*f.form, QStringLiteral("per omgång"), false, true, false, 0, true),
                 SilentAbort);
    EXPECT_EQ(f.recorder->OpenCount(), 0);
    ASSERT_EQ(messages.Count(), 1) << "the loader's refusal only";
    EXPECT_NE(messages.Last().text, BudgetMonthsOutsideText());
}

// With a batch in the plan the budget is built anew, and a calculation
// heading without an account, or with one the chart of accounts lacks,
// refuses it. Every printout that works from the budget then stops with
// the budget's own message, from its menu entry and from the batch print
// alike: nothing of the budget stored before (the rent of 300, 400 and 500
// a month, the closing funds 470, 430, 380), of the time axis's labour and
// fuel or of the plan totals is printed as the plan's. The key figures
// print, their budget part saying why it is not printed and the figures
// the budget computes left empty; the batch print goes on past the
// printouts that stop.
TEST_F(BudgetPrintouts, ARefusedBudgetStopsEveryPrintoutThatWorksFromIt)
{
    PlanLength(12);
    // Settings rows for the batch print: it runs the printouts that follow them, five lines in
    // all.
    f.AddSettingsRows({5, 6, 7, 9, 10});
    // One batch in the plan makes the budget be rebuilt rather than read from the stored months.
    f.plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 1});
    f.plan.AddWorkRow({.IDK = QStringLiteral("K"), .RadNr = 1});
    f.plan.AddBatch({.IDK = QStringLiteral("K"),
                     .TmSStart = TimeAxis[12].TmSW,
                     .TmSSlut = TimeAxis[16].TmSW,
                     .RowTimes = {TimeAxis[12].TmSW}});
    // Each refusal pairs a heading account with the exact message the rebuilt budget is expected
    // to give.
    const struct {
        const char *account;
        const char *message;
    } refusals[] = {
        {"", "Kalkylrubrik 1 () saknar konto."},
        {"3999", "Konto nr 3999 saknas i kontoplanen."},
    };
    const Printout printouts[] = {Printout::OperatingBudget, Printout::CashFlowBudget,
                                  Printout::LabourChart, Printout::PriceAnalysis,
                                  Printout::FuelChart};
    for (const auto &refusal : refusals) {
        GndType &g = f.plan.Header();
        // What the key figures' calculation divides by.
        g.NormBelaggning = 365;
        g.Energiinnehall = 10;
        g.Verkningsgrad = 90;
        g.KalkRubKonto[1] = QString::fromLatin1(refusal.account);
        g.KalkRubNamn[1] = QString();
        // Forces a rebuild each round, so the second refusal does not reuse the first round's
        // outcome.
        SetCalcFlag(kBudgetMatrixDue);
        f.plan.WriteHeader();
        DataModule3->ReadAccessData();
        // Checks one start: it throws SilentAbort, opens no new document, gives exactly the
        // refusal's message once and leaves no fuel CSV behind.
        const auto expectStopped = [&](const char *what, const std::function<void()> &start) {
            SCOPED_TRACE(std::string(refusal.message) + " " + what);
            messages.Clear();
            const int opened = f.recorder->OpenCount();
            EXPECT_THROW(start(), SilentAbort);
            EXPECT_EQ(f.recorder->OpenCount(), opened) << "no document";
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text, QString::fromUtf8(refusal.message));
            EXPECT_FALSE(QFile::exists(FuelCsvPath(PlanFile)));
        };
        for (const Printout p : printouts) {
            PrintoutCall call;
            call.nr = SettingsRowOf(p);
            expectStopped(qPrintable(PrintoutLine(p)),
                          [&] { f.form->RunPrintout([&] { StartOf(p).entry(*f.form, call); }); });
        }
        {
            SCOPED_TRACE(std::string(refusal.message) + " key figures");
            messages.Clear();
            PrintoutCall call;
            call.nr = SettingsRowOf(Printout::KeyFigures);
            // Unlike the printouts above, the key figures do not throw: one message, and the text
            // that explains why the budget part is left out.
            f.form->RunPrintout([&] { StartOf(Printout::KeyFigures).entry(*f.form, call); });
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text, QString::fromUtf8(refusal.message));
            EXPECT_TRUE(f.recorder->FindText("Budget skrivs ej ut eftersom planeringsperioden inte "
                                             "består av hela månader och budgeten inte är aktuell"));
            // Closed so that the batch print below starts without an open document.
            f.form->VPEngine1.CloseDoc();
        }
        // The batch print goes on past each printout that stops: the key
        // figures print.
        SCOPED_TRACE(refusal.message);
        messages.Clear();
        TUtskrValForm periods;
        BatchPrintResult r;
        // The batch print must not throw, even though four of its printouts stop.
        ASSERT_NO_THROW(r = RunBatchPrint(*f.form, periods));
        EXPECT_EQ(r.printed, QStringList{PrintoutLine(Printout::KeyFigures)});
        EXPECT_EQ(r.stopped, (QStringList{PrintoutLine(Printout::PriceAnalysis),
                                          PrintoutLine(Printout::LabourChart),
                                          PrintoutLine(Printout::OperatingBudget),
                                          PrintoutLine(Printout::CashFlowBudget)}));
        // One message for each of the four stopped printouts and one from the key figures: 4 + 1 =
        // 5.
        EXPECT_EQ(messages.Count(), 5) << "each printout's budget says why";
    }
}

} // namespace
} // namespace brumeo
