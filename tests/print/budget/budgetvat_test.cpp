// The cash flow and operating budgets of a month plan with the installed
// chart of accounts, against a count by hand: sales and purchases at 25 %
// and 12 % VAT entered by hand in the budget of January to March 2027, no
// interest, opening funds 10 000. Output VAT comes in with the sales, input
// VAT goes out with the purchases, and the settlement pays the difference
// invoiced in the month (its account has no credit time): the VAT nets out
// of the change of the liquid funds, and the operating budget counts the
// amounts without it.

#include "print/budget/budgetprintouts.h"

#include "core/db/schemamodule.h"
#include "core/model/planloader.h"
#include "core/planfile/calcheadings.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "economy/calc/budgetstore.h"
#include "tests/print/budget/sheetrows.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <vector>

namespace brumeo {
namespace {

using test::HasRow;
using test::RowCells;

constexpr int kJanuary2027 = 13; // axis slot of 2027-001 on a month axis from 2026-001

// An amount invoiced by hand on an account in month 1..3 of 2027.
struct Entry {
    const char *konto;
    int month;
    double fakt;
};

class BudgetVat : public ::testing::Test {
protected:
    BudgetVat() : f(test::PrintAxis{2026, 1, 60, 12, kJanuary2027, 3}) {}

    void SetUp() override
    {
        TDataModule2 schema(f.plan.Conn());
        schema.CreateTableKpl();
        ASSERT_GT(schema.WriteKontoplan(test::sourceDataDir()), 50);
        // Goods bought for resale at the lower rate.
        f.plan.Conn().execute(
            QStringLiteral("UPDATE Kontoplan SET MomsRegel = 12 WHERE Konto = '4510'"));
        ReadKalkRub(test::sourceDataDir());
        // One batch of no plants: the budget is built, the batch books
        // nothing.
        f.plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 1});
        f.plan.AddWorkRow({.IDK = QStringLiteral("K"), .RadNr = 1});
        f.plan.AddBatch({.IDK = QStringLiteral("K"),
                         .TmSStart = TimeAxis[kJanuary2027].TmSW,
                         .TmSSlut = TimeAxis[kJanuary2027 + 2].TmSW,
                         .Antal = 0,
                         .RowTimes = {TimeAxis[kJanuary2027].TmSW}});
        f.plan.AddEAPris(TimeAxis[1].TmSW, 0);
        GndType &g = f.plan.Header();
        g.BudStart = TimeAxis[kJanuary2027].W;
        g.BudEnd = TimeAxis[kJanuary2027 + 2].W;
        g.PlanStartMonth = TimeAxis[kJanuary2027].M;
        g.BudPerioder = 3;
        g.WholeMonths = true;
        g.NormBelaggning = 365;
        g.Energiinnehall = 10;
        g.Verkningsgrad = 90;
        g.IngLikvida = 10000;
        SetNewPlanSystemAccounts(g);
        f.plan.WriteHeader();
        DataModule3->ReadAccessData();
        // The budget rows, with the payment months of the accounts' credit
        // times, as the budget form makes them.
        ASSERT_TRUE(LoadBudMat(f.plan.Conn(), MastData->Calc().Budget));
    }

    void Enter(const std::vector<Entry> &entries)
    {
        f.plan.Conn().execute(QStringLiteral("UPDATE LikvBud SET Fakt = 0"));
        for (const Entry &e : entries)
            f.plan.Conn().execute(
                QStringLiteral("UPDATE LikvBud SET Fakt = ? WHERE Konto = ? AND TmSMonth = ?"),
                {e.fakt, QString::fromLatin1(e.konto),
                 TimeAxis[kJanuary2027 + e.month - 1].TmSM});
        SetCalcFlag(kBudgetMatrixDue);
        f.plan.WriteHeader();
    }

    const PrintPage &CashFlow()
    {
        Likvidbudget(*f.form, QStringLiteral("per omgång"), false, true, false, 0, true);
        return f.recorder->Document()->pages.at(0);
    }
    const PrintPage &Operating()
    {
        f.form->VPEngine1.CloseDoc();
        Operatingbudget(*f.form, false, 0, true);
        return f.recorder->Document()->pages.at(0);
    }

    test::SwedishFormatGuard swedish;
    test::PrintFixture f;
    test::ScriptedMessages messages;
};

// January: rent of 5 000 (25 %) paid at once and 10 000 of vegetables
// (12 %) paid in February, repairs for 2 000 (25 %) paid in February;
// goods for resale of 1 000 (12 %) in February, paid in March. (The
// accounts of the calculation headings, pots among them, take the
// batches' amounts: the grower's go on the others.)
//
// VAT invoiced: January output 1 250 + 1 200, input 500, settlement 1 950
// paid out in January; February input 120, settlement -120 (comes back).
// Paid: January 5 000 in with its VAT 1 250, 1 950 out: +4 300. February
// 10 000 in with its VAT 1 200, 2 000 out with its VAT 500, 120 back:
// +8 820. March 1 000 out with its VAT 120: -1 120. Over the three months
// +12 000, the sales less the purchases without VAT.
TEST_F(BudgetVat, CashFlowAndOperatingBudgetCountedByHand)
{
    Enter({{"3910", 1, 5000}, {"3040", 1, 10000}, {"5500", 1, 2000}, {"4510", 2, 1000}});
    const PrintPage &cash = CashFlow();
    const struct {
        const char *label;
        QStringList cells; // January, February, March, the whole period
    } rows[] = {
        {"3040   Försäljning grönsaker", {"0", "10 000", "0", "10 000"}},
        {"3910   Hyresintäkter", {"5 000", "0", "0", "5 000"}},
        {"2611   Utg. moms", {"1 250", "1 200", "0", "2 450"}},
        {"SUMMA INBETALNINGAR", {"6 250", "11 200", "0", "17 450"}},
        {"SUMMA Kontoklass 4", {"0", "0", "1 000", "1 000"}},
        {"4510   Inköpta handelsvaror", {"0", "0", "1 000", "1 000"}},
        {"SUMMA Kontoklass 5", {"0", "2 000", "0", "2 000"}},
        {"5500   Reparation och underhåll", {"0", "2 000", "0", "2 000"}},
        {"2641   Ing. Moms", {"0", "500", "120", "620"}},
        {"2650   Momsredovisning", {"1 950", "-120", "0", "1 830"}},
        {"SUMMA UTBETALNINGAR", {"1 950", "2 380", "1 120", "5 450"}},
        {"Förändring likvida medel", {"4 300", "8 820", "-1 120", "12 000"}},
        {"Utgående   likvida medel", {"14 300", "23 120", "22 000", "22 000"}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(RowCells(cash, QString::fromUtf8(row.label)), row.cells) << row.label;

    // The operating budget counts the amounts without their VAT.
    const PrintPage &operating = Operating();
    EXPECT_EQ(RowCells(operating, QStringLiteral("SUMMA INTÄKTER")),
              (QStringList{"15 000", "0", "0", "15 000"}));
    EXPECT_EQ(RowCells(operating, QStringLiteral("SUMMA KOSTNADER")),
              (QStringList{"2 000", "1 000", "0", "3 000"}));
    EXPECT_EQ(RowCells(operating, QStringLiteral("SALDO")),
              (QStringList{"13 000", "-1 000", "0", "12 000"}));
    EXPECT_FALSE(HasRow(operating, QStringLiteral("2611")));
    EXPECT_FALSE(HasRow(operating, QStringLiteral("2650")));
    EXPECT_EQ(messages.Count(), 0);
}

// One sale or one purchase at a time: the month's change of the liquid
// funds is the amount without VAT, whatever the rate; the VAT passes
// through the VAT accounts in the month it is paid and leaves with the
// settlement.
TEST_F(BudgetVat, TheVatOfOneSaleOrPurchaseNetsOut)
{
    const struct Case {
        const char *name;
        Entry entry;
        QStringList change;
    } cases[] = {
        // Paid at once: in with its VAT, the VAT settled the same month.
        {"rent 25 %", {"3910", 1, 5000}, {"5 000", "0", "0", "5 000"}},
        // Paid a month later: the VAT is settled when invoiced.
        {"vegetables 12 %", {"3040", 1, 10000}, {"-1 200", "11 200", "0", "10 000"}},
        {"repairs 25 %", {"5500", 1, 2000}, {"500", "-2 500", "0", "-2 000"}},
        {"goods 12 %", {"4510", 2, 1000}, {"0", "120", "-1 120", "-1 000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Enter({c.entry});
        if (f.form->VPEngine1.IsOpen())
            f.form->VPEngine1.CloseDoc();
        EXPECT_EQ(RowCells(CashFlow(), QStringLiteral("Förändring likvida medel")), c.change);
    }
}

} // namespace
} // namespace brumeo
