// The budget on a small month plan: two batches whose budget by month and
// account is worked out by hand below, the plan totals in their header
// slots, a rebuild, and the refusals that leave everything as it was.
#include "economy/calc/budgetcalc.h"
#include "economy/calc/budgetpayments.h"
#include "economy/calc/budgetstore.h"

#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/planfile/budgettotals.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brumeo {
namespace {

struct Account {
    const char *Konto;
    bool Inbetalning;
    int MomsRegel;
    int KreditTid;
    bool Sarkost = false;
    bool MedIRbud = false;
};

// A month axis from January 2011 on (long enough for the loader); the plan and the budget
// are the twelve months of 2012 (slots 13..24), all of them printed.
// A small chart of accounts: one sales account with 25 % VAT paid a month
// later, plants with 25 % VAT, one account for every other batch cost,
// rent of 1000 a month entered by the user, wages, tax (paid a month
// later), social costs, the three VAT accounts (output VAT paid in with the
// sales, input VAT paid out with the purchases, the settlement paid in its
// month) and the interest account, whose interest is paid only a year
// later (outside the budget).
// Labour: 80 hours of fixed staff and 40 of own labour every month at 150
// an hour. Opening funds 100000, 6 % on a positive balance, 12 % on a debt.
class BudgetTest : public ::testing::Test {
protected:
    static constexpr int kJan2012 = 13;

    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 140, 12, kJan2012);
        const Account accounts[] = {
            {"2611", true, 0, 0},
            {"2641", false, 0, 0},
            {"2650", false, 0, 0},
            {"3010", true, 25, 1},
            {"4010", false, 25, 0, true},
            {"4090", false, 0, 0, true},
            {"5010", false, 0, 0, false, true},
            {"7010", false, 0, 0},
            {"7299", false, 0, 1},
            {"7510", false, 0, 0},
            {"8413", false, 0, 12},
        };
        for (const Account &a : accounts)
            plan.Insert(QStringLiteral("Kontoplan"), {{"Konto", a.Konto},
                                                      {"Namn", a.Konto},
                                                      {"Inbetalning", a.Inbetalning},
                                                      {"MomsRegel", a.MomsRegel},
                                                      {"KreditTid", a.KreditTid},
                                                      {"Sarkost", a.Sarkost},
                                                      {"MedIRbud", a.MedIRbud}});
        Transaction tx(plan.Conn());
        for (int p = kJan2012; p < kJan2012 + 12; ++p)
            plan.Insert(QStringLiteral("LikvBud"), {{"Konto", "5010"},
                                                    {"TmSMonth", TimeAxis[p].TmSM},
                                                    {"Fakt", 1000.0},
                                                    {"Bet", 0.0},
                                                    {"BetManad", TimeAxis[p].TmSM}});
        plan.AddProduct(QStringLiteral("P"));
        for (int p = 1; p <= 140; ++p)
            plan.AddPrice(QStringLiteral("P"), TimeAxis[p].TmSW, 5);
        tx.commit();
        plan.Insert(QStringLiteral("EAPris"), {{"TmSPeriod", TimeAxis[1].TmSW},
                                               {"Karbete", 150.0},
                                               {"SkArbete", 120.0},
                                               {"Bransle", 500.0}});

        // Type 1: 5 per plant, all harvested on the second row; 5 hours of
        // tending per 1000 plants and period on the first row.
        plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 1});
        plan.Conn().execute(QStringLiteral(
            "UPDATE Klt SET Plantor = 100, Krukor = 50, Forsaljning = 10 WHERE IDK = 'K'"));
        Row(1, {{"Passning", 5.0}});
        Row(2, {{"Skord", 100.0}, {"Ettor", 100.0}});
        // 2000 plants from February to April, 3000 from June to August.
        Batch(1, 14, 16, 2);
        Batch(2, 18, 20, 3);

        GndType &g = plan.Header();
        g.PlanLength = 12;
        g.BudStart = TimeAxis[kJan2012].W;
        g.BudEnd = TimeAxis[kJan2012 + 11].W;
        g.PlanStartMonth = TimeAxis[kJan2012].M;
        g.BudPerioder = 12;
        g.IngLikvida = 100000;
        g.RantaLikvida = 6;
        g.RantaSkulder = 12;
        g.SocialaKostnader = 25;
        g.ASkattesats = 30;
        g.Energiinnehall = 10;
        g.Verkningsgrad = 90;
        SetNewPlanSystemAccounts(g); // the numbers padded as a plan stores them
        // Headings without a booked amount may lack an account.
        for (const int i :
             {1, 8, 9, 11, 12, 14, 15, 16, 17, 18, 22, 23, 25, 26, 27, 28, 29, 30, 31})
            g.KalkRubKonto[i] = QStringLiteral("4090");
        g.KalkRubKonto[1] = QStringLiteral("3010");
        g.KalkRubKonto[8] = QStringLiteral("7010");
        g.KalkRubKonto[12] = QStringLiteral("4010");
        g.KalkRubKonto[13] = QStringLiteral("4010");
        for (const int bit : {kAreaPlanDone, kBudgetMatrixDue, kBudgetVatDue, kBudgetLiquidityDue})
            SetCalcFlag(static_cast<std::uint8_t>(bit));
        plan.WriteHeader();
    }

    void Row(int radNr, std::vector<std::pair<QString, QVariant>> fields)
    {
        fields.insert(fields.begin(), {{QStringLiteral("HGrupp"), QStringLiteral("0")},
                                       {QStringLiteral("IDK"), QStringLiteral("K")},
                                       {QStringLiteral("RadNr"), radNr},
                                       {QStringLiteral("AktAntal"), 1000.0}});
        plan.Insert(QStringLiteral("ArbRad"), fields);
    }
    void Batch(int rnum, int start, int end, double antal)
    {
        plan.AddBatch({.IDK = QStringLiteral("K"),
                       .Rnum = rnum,
                       .IDP = QStringLiteral("P"),
                       .TmSStart = TimeAxis[start].TmSW,
                       .TmSSlut = TimeAxis[end].TmSW,
                       .Antal = antal,
                       .RowTimes = {TimeAxis[start].TmSW, TimeAxis[end].TmSW}});
    }

    // Loads the plan; weather that needs no heating.
    void Load()
    {
        DataModule3->ReadAccessData();
        // The weather below replaces what the axis's sun times give.
        EnsureSunTimes();
        for (int p = 1; p <= TimeAxisCount(); ++p)
            TimeAxis[p].TempDag = TimeAxis[p].TempNatt = 30;
    }
    bool Run()
    {
        Load();
        return BudgetCalc(*state).BudBer();
    }

    // Stored amount of an account in month 1..12 of 2012.
    double Fakt(const char *konto, int month) { return Stored("Fakt", konto, month); }
    double Bet(const char *konto, int month) { return Stored("Bet", konto, month); }
    double Stored(const char *column, const char *konto, int month)
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT %1 FROM LikvBud WHERE Konto = ? AND TmSMonth = ?")
                            .arg(QLatin1String(column)),
                        {QString::fromLatin1(konto), TimeAxis[kJan2012 + month - 1].TmSM})
            .toDouble();
    }
    QStringList Dump()
    {
        QStringList rows;
        Statement q = plan.Conn().prepare(QStringLiteral(
            "SELECT Konto, TmSMonth, Fakt, Bet, BetManad FROM LikvBud ORDER BY Konto, TmSMonth"));
        while (q.step())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(q.columnText(0), q.columnText(1))
                        .arg(q.columnDouble(2), 0, 'f', 6)
                        .arg(q.columnDouble(3), 0, 'f', 6)
                        .arg(q.columnText(4));
        Statement t = plan.Conn().prepare(
            QStringLiteral("SELECT W, Arbete, ArbKost, Bransle FROM TidAxel ORDER BY W"));
        while (t.step())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(t.columnInt(0))
                        .arg(t.columnDouble(1))
                        .arg(t.columnDouble(2))
                        .arg(t.columnDouble(3));
        return rows;
    }

    test::FixturePlan plan;
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
    test::ScriptedMessages messages;
};

TEST_F(BudgetTest, TwoBatchesBookedByMonthAndAccount)
{
    ASSERT_TRUE(Run());

    // Revenue 5 x 1000 per 1000 plants in the harvest month, payable a
    // month later; 10 % sales commission on the common cost account.
    EXPECT_DOUBLE_EQ(Fakt("3010", 4), 5000 * 2);
    EXPECT_DOUBLE_EQ(Fakt("3010", 8), 5000 * 3);
    EXPECT_DOUBLE_EQ(Bet("3010", 5), 10000);
    EXPECT_DOUBLE_EQ(Bet("3010", 9), 15000);
    // Plants and pots in the start month.
    EXPECT_DOUBLE_EQ(Fakt("4010", 2), 100 * 2);
    EXPECT_DOUBLE_EQ(Fakt("4010", 6), 100 * 3);
    EXPECT_DOUBLE_EQ(Fakt("4090", 2), 50 * 2);
    EXPECT_DOUBLE_EQ(Fakt("4090", 4), 10000 * 0.1);
    EXPECT_DOUBLE_EQ(Fakt("4090", 8), 15000 * 0.1);
    EXPECT_DOUBLE_EQ(Fakt("4090", 6), 50 * 3);

    // Labour: fixed staff 80 h x 150 a month whether needed or not (in
    // February and March 10 of them tend the first batch); own labour is
    // not paid. 25 % social costs inside the wage, 30 % tax on the rest.
    for (const int m : {1, 2, 3, 12}) {
        EXPECT_DOUBLE_EQ(Fakt("7510", m), 12000.0 * 25 / 125) << m;
        EXPECT_DOUBLE_EQ(Fakt("7299", m), (12000 - 2400) * 0.3) << m;
        EXPECT_DOUBLE_EQ(Fakt("7010", m), 12000 - 2400 - 2880) << m;
    }
    EXPECT_DOUBLE_EQ(Bet("7299", 1), 0);
    EXPECT_DOUBLE_EQ(Bet("7299", 2), 2880);

    // VAT: output on the invoiced sales, input on the plants; on payments
    // the same rates land on the input and output VAT accounts.
    EXPECT_DOUBLE_EQ(Fakt("2650", 4), 2500);
    EXPECT_DOUBLE_EQ(Fakt("2650", 2), -50);
    EXPECT_DOUBLE_EQ(Fakt("2650", 6), -75);
    EXPECT_DOUBLE_EQ(Bet("2611", 5), 2500);
    EXPECT_DOUBLE_EQ(Bet("2611", 9), 3750);
    EXPECT_DOUBLE_EQ(Bet("2641", 2), 50);
    EXPECT_DOUBLE_EQ(Fakt("2641", 6), 75);

    // Liquidity: the flows of each month (rent 1000, wages 6720, social
    // costs 2400, tax 2880 from February, and the amounts above) from
    // 100000 give the balances at the end of each month below. The VAT
    // nets out: February pays the plants 200 with their VAT 50 and gets the
    // 50 back at the settlement (-13300); April pays the settlement 2500 on
    // the sales invoiced, May gets the sales 10000 with their VAT 2500
    // (-13000 + 12500 = -500); June as February (-13450), August and
    // September as April and May (-18250, +5750). The interest of a month
    // is on the mean of its opening and closing balance, an income
    // (negative) while positive.
    const double balance[] = {100000, 89880, 76580, 63580, 47080,  46580, 33130,
                              20130,  1880,  7630,  -5370, -18370, -31370};
    const double interest[] = {-474.7,  -416.15, -350.4, -276.65, -234.15, -199.275,
                               -133.15, -55.025, -23.775, -5.65,  118.7,   248.7};
    for (int m = 1; m <= 12; ++m) {
        const double mean = (balance[m - 1] + balance[m]) / 2;
        EXPECT_NEAR(interest[m - 1], -mean * (mean > 0 ? 6 : 12) / 1200, 1e-9) << m;
        EXPECT_NEAR(Fakt("8413", m), interest[m - 1], 1e-9) << m;
        EXPECT_DOUBLE_EQ(Bet("8413", m), 0) << m; // paid a year later
    }
    // The user's rent stays as entered and is paid in its month.
    EXPECT_DOUBLE_EQ(Fakt("5010", 7), 1000);
    EXPECT_DOUBLE_EQ(Bet("5010", 7), 1000);

    // Labour hours and cost of the budget periods on the time axis.
    const double hours = plan.Conn()
                             .queryValue(QStringLiteral("SELECT Arbete FROM TidAxel WHERE W = ?"),
                                         {TimeAxis[kJan2012 + 1].W})
                             .toDouble();
    EXPECT_DOUBLE_EQ(hours, 5 * 2);

    EXPECT_FALSE(IsCalcFlag(kBudgetMatrixDue));
    EXPECT_FALSE(IsCalcFlag(kBudgetVatDue));
    EXPECT_FALSE(IsCalcFlag(kBudgetLiquidityDue));
    for (const auto &m : messages.Shown())
        ADD_FAILURE() << m.text.toStdString();
}

TEST_F(BudgetTest, PlanTotalsInTheirHeaderSlots)
{
    ASSERT_TRUE(Run());
    const GndType stored = ReadPlanHeaderFile(plan.HeaderPath());

    const double interest = -474.7 - 416.15 - 350.4 - 276.65 - 234.15 - 199.275 - 133.15
                            - 55.025 - 23.775 - 5.65 + 118.7 + 248.7;
    const double wages = 12 * 6720.0, tax = 12 * 2880.0, social = 12 * 2400.0;
    const double special = 500 + 250 + 2500; // plants, pots, commission
    const double common = 12 * 1000 + wages + tax + social + interest;
    // Fixed staff tends the batches 10 hours in February and March, 15 in
    // June and July.
    const double fixedTotal = 12 * 80 * 150.0, fixedCrop = (2 * 10 + 2 * 15) * 150.0;
    EXPECT_DOUBLE_EQ(stored.BudSummor[1], 25000);                            // revenue
    EXPECT_NEAR(stored.BudSummor[2], 25000 - special - common, 1e-6);        // result
    EXPECT_DOUBLE_EQ(stored.BudSummor[4], special);                          // special costs
    EXPECT_NEAR(stored.BudSummor[5], fixedTotal - fixedCrop + common, 1e-6); // common costs
    EXPECT_DOUBLE_EQ(stored.BudSummor[6], wages + tax + social);             // personnel
    EXPECT_DOUBLE_EQ(stored.BudSummor[8], fixedCrop);
    EXPECT_DOUBLE_EQ(stored.BudSummor[9], 0);  // own labour on crops
    EXPECT_DOUBLE_EQ(stored.BudSummor[10], 0); // temporary staff
    EXPECT_DOUBLE_EQ(stored.BudSummor[11], fixedTotal);
    EXPECT_DOUBLE_EQ(stored.BudSummor[12], 12 * 40 * 150.0); // own labour, idle
    EXPECT_DOUBLE_EQ(stored.BudSummor[13], 12 * 1000);       // rent: operating budget
    EXPECT_NEAR(stored.BudSumma1, fixedTotal - fixedCrop + common, 1e-6);
    EXPECT_DOUBLE_EQ(stored.BudSummor[3], 0);
    EXPECT_EQ(stored.Stamps[2].str().size(), 16);
    EXPECT_DOUBLE_EQ(BudIntakter(), stored.BudSummor[1]);
    EXPECT_DOUBLE_EQ(SumFastKost(), stored.BudSumma1);
}

TEST_F(BudgetTest, ARebuildGivesTheSameFigures)
{
    ASSERT_TRUE(Run());
    const QStringList first = Dump();
    const GndType header = ReadPlanHeaderFile(plan.HeaderPath());
    ASSERT_TRUE(Run());
    EXPECT_EQ(Dump(), first);
    const GndType again = ReadPlanHeaderFile(plan.HeaderPath());
    for (int i = 1; i <= 13; ++i)
        EXPECT_DOUBLE_EQ(again.BudSummor[i], header.BudSummor[i]) << i;
}

// A program killed after the commit of a new budget and before the write
// of the header leaves a header that asks for the budget again (and that
// reads as a plan header), beside the new rows; the next run makes both
// what an uninterrupted run makes.
TEST_F(BudgetTest, AKillBetweenTheBudgetAndItsHeaderIsRepairedByTheNextRun)
{
    ASSERT_TRUE(Run());
    ASSERT_FALSE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kBudgetMatrixDue));
    // The rent is raised: the next budget differs from the stored one.
    plan.Conn().execute(QStringLiteral("UPDATE LikvBud SET Fakt = 2500 WHERE Konto = '5010'"));
    auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QByteArray killedHeader;
    QByteArray killedDatabase;
    BetweenCommitAndHeader = [&] {
        killedHeader = bytes(plan.HeaderPath());
        killedDatabase = bytes(plan.DatabasePath());
    };
    const bool built = Run();
    BetweenCommitAndHeader = nullptr;
    ASSERT_TRUE(built);
    const QStringList whole = Dump();
    const GndType wholeHeader = ReadPlanHeaderFile(plan.HeaderPath());
    ASSERT_FALSE(killedDatabase.isEmpty());

    // The files as the kill left them.
    plan.Mast().CloseConn();
    for (const auto &[path, content] : {std::pair{plan.HeaderPath(), killedHeader},
                                        std::pair{plan.DatabasePath(), killedDatabase}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }
    plan.Mast().OpenConn(plan.DatabasePath());
    EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    const GndType killed = ReadPlanHeaderFile(plan.HeaderPath());
    EXPECT_TRUE(killed.CalcFlags.contains(kBudgetMatrixDue));

    ASSERT_TRUE(Run());
    EXPECT_EQ(Dump(), whole);
    const GndType repaired = ReadPlanHeaderFile(plan.HeaderPath());
    EXPECT_FALSE(repaired.CalcFlags.contains(kBudgetMatrixDue));
    for (int i = 1; i <= 13; ++i)
        EXPECT_DOUBLE_EQ(repaired.BudSummor[i], wholeHeader.BudSummor[i]) << i;
}

TEST_F(BudgetTest, RefusalsLeaveDatabaseAndHeaderAsTheyWere)
{
    struct Case {
        const char *name;
        std::function<void()> spoil;
        QString message;
    };
    const Case cases[] = {
        {"budget end off the axis", [] { Gnd.BudEnd = (2030 << 16) + 1; },
         QStringLiteral("Tidpunkt som ej accepteras 3 2030-001  Förläng tidsaxeln!!!!")},
        {"area planning not done", [] { ClearCalcFlag(kAreaPlanDone); },
         QStringLiteral("Definiera hus och antal först!")},
    };
    const GndType original = Gnd;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Gnd = original;
        plan.WriteHeader();
        Load();
        c.spoil();
        plan.WriteHeader();
        const QByteArray header = EncodePlanHeader(ReadPlanHeaderFile(plan.HeaderPath()));
        const QStringList rows = Dump();
        messages.Clear();
        EXPECT_FALSE(BudgetCalc(*state).BudBer());
        ASSERT_GE(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, c.message);
        EXPECT_EQ(Dump(), rows);
        EXPECT_EQ(EncodePlanHeader(ReadPlanHeaderFile(plan.HeaderPath())), header);
    }
}

// An empty house kept at 40 degrees in 30-degree weather: its heat is
// priced at 500 a unit of 10 energy at 90 % efficiency in the month of each
// period; without an energy content the fuel counts 0, said once.
TEST_F(BudgetTest, FuelOfTheEmptyHouseAreaPricedByTheMonth)
{
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 1000, .YtaB = 1100});
    plan.Conn().execute(QStringLiteral("UPDATE Hus SET TomTemp = 40, KVarde = 5, GyBy = 1"));
    plan.Insert(QStringLiteral("Kontoplan"), {{"Konto", "5020"}});
    Gnd.KalkRubKonto[9] = QStringLiteral("5020");
    plan.WriteHeader();
    auto heat = [&](int month) {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT TomBransle FROM TidAxel WHERE W = ?"),
                        {TimeAxis[kJan2012 + month - 1].W})
            .toDouble();
    };

    ASSERT_TRUE(Run());
    for (const int m : {1, 7, 12}) {
        ASSERT_GT(heat(m), 0) << m;
        EXPECT_NEAR(Fakt("5020", m), heat(m) * 500 / 10 / 90 * 100, 1e-6) << m;
    }

    Gnd.Energiinnehall = 0;
    plan.WriteHeader();
    messages.Clear();
    ASSERT_TRUE(Run());
    EXPECT_DOUBLE_EQ(Fakt("5020", 7), 0);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("Budgeten delar med 0")));
}

// Three accounts added to the chart after a first budget: one numbered 0,
// one whose only figure is a credit of 300 in March, one without any
// figure. The credit lowers the common costs by 300 and, paid in March,
// raises the balance by 150 on the mean of March and by 300 on each later
// month's: 6 % in March..October, 12 % from November (still in debt).
TEST_F(BudgetTest, AZeroAccountACreditAndAnEmptyAccountByMonthAndAccount)
{
    ASSERT_TRUE(Run());
    const double before = SumFastKost();
    for (const char *konto : {"0", "6010", "6020"})
        plan.Insert(QStringLiteral("Kontoplan"), {{"Konto", konto}, {"Namn", konto}});
    plan.Insert(QStringLiteral("LikvBud"), {{"Konto", "6010"},
                                            {"TmSMonth", TimeAxis[kJan2012 + 2].TmSM},
                                            {"Fakt", -300.0},
                                            {"Bet", 0.0},
                                            {"BetManad", TimeAxis[kJan2012 + 2].TmSM}});
    SetCalcFlag(kBudgetMatrixDue);
    plan.WriteHeader();
    ASSERT_TRUE(Run());

    EXPECT_DOUBLE_EQ(Fakt("6010", 3), -300);
    EXPECT_DOUBLE_EQ(Bet("6010", 3), -300);
    const double interest = -(150 * 6 + 7 * 300 * 6 + 2 * 300 * 12) / 1200.0;
    EXPECT_NEAR(SumFastKost(), before - 300 + interest, 1e-6);
    const QString rows =
        QStringLiteral("SELECT COUNT(*) FROM LikvBud WHERE Konto = ? AND TmSMonth = ?");
    for (int m = 1; m <= 12; ++m)
        for (const char *konto : {"0", "6020"}) {
            SCOPED_TRACE(konto);
            const SqlParams key{QString::fromLatin1(konto), TimeAxis[kJan2012 + m - 1].TmSM};
            EXPECT_EQ(plan.Conn().queryValue(rows, key).toInt(), 1);
            EXPECT_DOUBLE_EQ(Fakt(konto, m), 0);
            EXPECT_DOUBLE_EQ(Bet(konto, m), 0);
        }
    for (const auto &m : messages.Shown())
        ADD_FAILURE() << m.text.toStdString();
}

TEST_F(BudgetTest, AMissingAccountStopsTheBuildButStoresTheNewRows)
{
    Gnd.KalkRubKonto[12] = QStringLiteral("4011");
    plan.WriteHeader();
    EXPECT_FALSE(Run());
    EXPECT_EQ(messages.Last().text, QStringLiteral("Konto nr 4011 saknas i kontoplanen."));
    // The budget rows were made, nothing was computed, the flags stand.
    EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM LikvBud")).toInt(),
              11 * 12);
    EXPECT_DOUBLE_EQ(Fakt("3010", 4), 0);
    EXPECT_TRUE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kBudgetMatrixDue));

    // A booked heading without any account is named.
    Gnd.KalkRubKonto[12] = QString();
    Gnd.KalkRubNamn[12] = QStringLiteral("Plantor");
    plan.WriteHeader();
    EXPECT_FALSE(Run());
    EXPECT_EQ(messages.Last().text, QStringLiteral("Kalkylrubrik 12 (Plantor) saknar konto."));
}

TEST_F(BudgetTest, AccountSlotsAndMonthRecords)
{
    Load();
    ASSERT_TRUE(LoadBudMat(plan.Conn(), state->Budget));
    BudgetType &b = state->Budget;
    EXPECT_EQ(b.BudAccountCount, 11);
    EXPECT_EQ(b.MonthCount, 12);
    EXPECT_EQ(Gnd.GN[kGNBudgetMonths].N, 12);
    EXPECT_EQ(b.GetKonto(u"  3010  "), b.GetKonto(u"3010"));
    EXPECT_EQ(b.BudAccounts[b.GetKonto(u"3010")].Konto, QStringLiteral("3010"));
    EXPECT_EQ(b.GetKonto(u""), 0);
    EXPECT_EQ(b.GetKonto(u"9999"), 0);
    // A month rests in its record; months outside the budget have none.
    EXPECT_EQ(b.GetM(TimeAxis[kJan2012 + 4].M), 5);
    EXPECT_EQ(b.GetM(TimeAxis[kJan2012 + 4].M), 5);
    EXPECT_EQ(b.GetM(TimeAxis[kJan2012 - 1].M), 0);
    EXPECT_EQ(b.GetM(TimeAxis[kJan2012 + 12].M), 0);
    EXPECT_EQ(b.GetM(TimeAxis[kJan2012].M), 1);
    EXPECT_EQ(b.BudgetMatrix[3].FirstPeriod, TimeAxis[kJan2012 + 2].W);
    // New rows pay their credit time later; the user's rows keep theirs.
    const int sales = b.GetKonto(u"3010");
    EXPECT_EQ(b.BudgetMatrix[1].BetManad[sales], TimeAxis[kJan2012 + 1].M);
    EXPECT_DOUBLE_EQ(b.BudgetMatrix[1].Fakt[b.GetKonto(u"5010")], 1000);

    // A chart with an account number that is not a number is refused, and
    // so is a budget period that leaves the axis; the budget is emptied.
    for (const bool badAccount : {true, false}) {
        messages.Clear();
        if (badAccount)
            plan.Insert(QStringLiteral("Kontoplan"), {{"Konto", "KASSA"}});
        else {
            plan.Conn().execute(QStringLiteral("DELETE FROM Kontoplan WHERE Konto = 'KASSA'"));
            Gnd.BudStart = (2010 << 16) + 12;
        }
        EXPECT_FALSE(LoadBudMat(plan.Conn(), b));
        EXPECT_EQ(messages.Count(), 1);
        EXPECT_EQ(b.BudAccountCount, 0);
        EXPECT_EQ(b.GetKonto(u"3010"), 0);
    }
}

// The sales headings 25..31 each on an account of their own, and the
// crop's sales costs: packaging 2, freight 3 and sundries 4 per 1000 units
// sold, 10 % commission. Each case changes the plan one way and names the
// amounts it gives in months 2, 4, 6 and 8 (batch 1 starts in February and
// is harvested in April, batch 2 starts in June and is harvested in August).
TEST_F(BudgetTest, SalesBranchesBeyondTheCropThatSellsEverything)
{
    for (int h = 25; h <= 31; ++h) {
        const QString konto = QStringLiteral("40%1").arg(h);
        plan.Insert(QStringLiteral("Kontoplan"), {{"Konto", konto}, {"Namn", konto}});
        Gnd.KalkRubKonto[h] = konto;
    }
    plan.WriteHeader();
    plan.Conn().execute(
        QStringLiteral("UPDATE Klt SET Emballage = 2, Frakt = 3, Diverse = 4 WHERE IDK = 'K'"));
    struct Amount {
        const char *konto;
        int month;
        double fakt;
    };
    struct Case {
        const char *name;
        const char *change;
        std::vector<Amount> amounts;
    };
    const Case cases[] = {
        // Batch 1 sold internally: no revenue, commission or packaging,
        // but its plants; batch 2 sells 1000 units per 1000 plants, packed
        // at 2 per 1000 units of its cost of 2 per 1000 plants.
        {"sold internally", "UPDATE Omg SET IntSell = 1 WHERE Rnum = 1",
         {{"3010", 4, 0},
          {"4031", 4, 0},
          {"4026", 4, 0},
          {"4010", 2, 100 * 2},
          {"3010", 8, 5000 * 3},
          {"4031", 8, 1500},
          {"4026", 8, 1000 * 2 * 3 / 1000.0}}},
        // Greenhouse vegetables harvested 40 % on the first row and 60 % on
        // the second: 100 000 units per 1000 m2, packaging cost 200 per
        // 1000 m2, spread by the share sold in each month.
        {"greenhouse vegetables",
         "UPDATE Klt SET KulturTyp = 2; "
         "UPDATE ArbRad SET Skord = 40, Ettor = 100 WHERE RadNr = 1; "
         "UPDATE ArbRad SET Skord = 60 WHERE RadNr = 2",
         {{"4026", 2, 0.4 * 200 * 2},
          {"4026", 4, 0.6 * 200 * 2},
          {"4026", 6, 0.4 * 200 * 3},
          {"4026", 8, 0.6 * 200 * 3}}},
        // Type 7 sells its first quality, 80 % of 100 000 units per 1000 at
        // 5: revenue 400 000 per 1000, packaging, freight and sundries on
        // the units of the first quality from the crop's costs, commission
        // on the revenue; no labels.
        {"first quality only",
         "UPDATE Klt SET KulturTyp = 7; UPDATE ArbRad SET Ettor = 80 WHERE RadNr = 2",
         {{"3010", 4, 400000 * 2},
          {"4026", 4, 80000 * 2 * 2 / 1000.0},
          {"4028", 4, 80000 * 3 * 2 / 1000.0},
          {"4029", 4, 80000 * 4 * 2 / 1000.0},
          {"4031", 4, 400000 * 2 * 0.1},
          {"4025", 4, 0}}},
    };
    // Each case starts from the fixture's crop and batches.
    const char *fixture = "UPDATE Klt SET KulturTyp = 1; UPDATE Omg SET IntSell = 0; "
                          "UPDATE ArbRad SET Skord = 0, Ettor = 0 WHERE RadNr = 1; "
                          "UPDATE ArbRad SET Skord = 100, Ettor = 100 WHERE RadNr = 2";
    const auto run = [this](const char *statements) {
        for (const QString &statement : QString::fromLatin1(statements).split(QLatin1Char(';')))
            plan.Conn().execute(statement.trimmed());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(fixture);
        run(c.change);
        ASSERT_TRUE(Run());
        for (const Amount &a : c.amounts)
            EXPECT_NEAR(Fakt(a.konto, a.month), a.fakt, 1e-6) << a.konto << " month " << a.month;
    }
}

// The first batch's plants have no price in their sale month, April: its
// income counts 0 in the budget, and the budget computed for the grower
// names the product and the month; computed for a printout that does not
// count the income it says nothing.
TEST_F(BudgetTest, ASaleMonthWithoutAPriceIsNamedWithItsProduct)
{
    plan.Conn().execute(QStringLiteral("DELETE FROM Pris WHERE TmSPeriod = ?"),
                        {TimeAxis[kJan2012 + 3].TmSW});
    for (const bool tell : {false, true}) {
        SCOPED_TRACE(tell);
        messages.Clear();
        Load();
        BudgetCalc budget(*state);
        budget.TellMissingPrices = tell;
        ASSERT_TRUE(budget.BudBer());
        EXPECT_DOUBLE_EQ(Fakt("3010", 4), 0);
        EXPECT_DOUBLE_EQ(Fakt("3010", 8), 5000 * 3);
        ASSERT_EQ(messages.Count(), tell ? 1 : 0);
    }
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Intäkten räknas som 0 för omgångar vars försäljning saknar pris:\n"
                             "Pris saknas för månad 2012-004  P"));
}

// Harvest hours of 10 units an hour (100 hours per 1000 plants in the
// harvest month) are priced at the harvest rate of 120 first, worked first
// by temporary staff, then fixed, then own. April: 200 hours needed, 80
// fixed and 40 own: 80 temporary, 80 fixed and 40 own hours, all harvest
// hours. August: 300 hours, 180 temporary, the same fixed and own hours.
TEST_F(BudgetTest, HarvestHoursArePricedFirstWithTemporaryStaffFirst)
{
    plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET SkPrest = 10 WHERE RadNr = 2"));
    ASSERT_TRUE(Run());
    const GndType stored = ReadPlanHeaderFile(plan.HeaderPath());
    EXPECT_DOUBLE_EQ(stored.BudSummor[10], (80 + 180) * 120.0);      // temporary staff
    EXPECT_DOUBLE_EQ(stored.BudSummor[9], 2 * 40 * 120.0);           // own labour on crops
    EXPECT_DOUBLE_EQ(stored.BudSummor[8], (2 * 10 + 2 * 15) * 150.0  // tending
                                              + 2 * 80 * 120.0);     // harvest
    // Wages: the hours at the harvest rate less the own labour's share,
    // then 25 % social costs inside and 30 % tax on the rest.
    const double april = 200 * 120.0 - 40 * 120.0, august = 300 * 120.0 - 40 * 120.0;
    EXPECT_NEAR(Fakt("7010", 4), april * 0.8 * 0.7, 1e-9);
    EXPECT_NEAR(Fakt("7010", 8), august * 0.8 * 0.7, 1e-9);
}

// Interest paid in its own month and the opening funds given for March:
// every pass moves the balance of February, and with it the opening
// adjustment, by the interest of January and February, until it moves
// less than 10. The amounts, worked out pass by pass from the monthly
// flows of the plan (-10120, -13300, -13000, -16500, -500, -13450,
// -13000, -18250, 5750, -13000, -13000, -13000): adjustment 123420 at
// first, 122294.95 after the first pass, 122300.43 after the second, which
// ends the iteration.
TEST_F(BudgetTest, InterestPaidInItsMonthIsIteratedUntilTheOpeningFundsSettle)
{
    plan.Conn().execute(QStringLiteral("UPDATE Kontoplan SET KreditTid = 0 WHERE Konto = '8413'"));
    Gnd.PlanStartMonth = TimeAxis[kJan2012 + 2].M;
    Gnd.BudPerioder = 10;
    plan.WriteHeader();
    ASSERT_TRUE(Run());
    const double interest[] = {-587.67128,      -531.9202078125, -468.671671875, -397.0860234375,
                               -356.4697890625, -323.2939460937, -258.6233171875, -181.5982445313,
                               -151.1793304688, -133.7655828125, -69.2717984375,  -4.4544125};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_NEAR(Fakt("8413", m), interest[m - 1], 1e-6) << m;
        EXPECT_NEAR(Bet("8413", m), interest[m - 1], 1e-6) << m;
    }
}

struct InterestCase {
    int interval, paymentMonth;
    const char *month, *paid;
};

class InterestPaymentMonth : public BudgetTest,
                             public ::testing::WithParamInterface<InterestCase> {};

TEST_P(InterestPaymentMonth, PaidInTheFirstPaymentMonthAfterIt)
{
    const InterestCase c = GetParam();
    Load();
    Gnd.RanteManader = static_cast<std::uint8_t>(c.interval);
    Gnd.RanteManad = static_cast<std::uint8_t>(c.paymentMonth);
    EXPECT_EQ(RanteBetManad(QString::fromLatin1(c.month)), QString::fromLatin1(c.paid));
}

INSTANTIATE_TEST_SUITE_P(
    Months, InterestPaymentMonth,
    ::testing::Values(
        InterestCase{3, 1, "2012-001", "2012-004"}, InterestCase{3, 1, "2012-003", "2012-004"},
        InterestCase{3, 1, "2012-004", "2012-007"}, InterestCase{12, 1, "2012-001", "2013-001"},
        InterestCase{12, 1, "2012-007", "2013-001"}, InterestCase{6, 3, "2012-002", "2012-003"},
        // An interval that is no divisor of the year counts as 12.
        InterestCase{5, 1, "2012-006", "2013-001"}));

TEST_F(BudgetTest, PaymentMonthsFollowTheCreditTimesAndInterestSchedule)
{
    Load();
    ASSERT_TRUE(LoadBudMat(plan.Conn(), state->Budget));
    plan.Conn().execute(QStringLiteral("UPDATE LikvBud SET BetManad = '2030-001'"));
    Gnd.RanteManader = 3;
    Gnd.RanteManad = 1;
    ClearCalcFlag(kBudgetMatrixDue);
    FixPaymentMonths(plan.Conn(), QStringLiteral("3010"));
    auto paid = [&](const char *konto, const char *month) {
        return plan.Conn()
            .queryValue(
                QStringLiteral("SELECT BetManad FROM LikvBud WHERE Konto = ? AND TmSMonth = ?"),
                {QString::fromLatin1(konto), QString::fromLatin1(month)})
            .toString();
    };
    EXPECT_EQ(paid("3010", "2012-005"), QStringLiteral("2012-006"));
    EXPECT_EQ(paid("4010", "2012-005"), QStringLiteral("2030-001")); // another account
    EXPECT_EQ(paid("8413", "2012-005"), QStringLiteral("2012-007")); // the interest schedule
    EXPECT_TRUE(IsCalcFlag(kBudgetMatrixDue));

    FixPaymentMonths(plan.Conn());
    EXPECT_EQ(paid("4010", "2012-005"),
              QStringLiteral("2012-005")); // no credit time: its own month

    EXPECT_EQ(DeleteBudgetRowsBefore(plan.Conn(), QStringLiteral("2012-003 ")), 2 * 11);
    EXPECT_EQ(
        plan.Conn().queryValue(QStringLiteral("SELECT MIN(TmSMonth) FROM LikvBud")).toString(),
        QStringLiteral("2012-003"));
}

} // namespace
} // namespace brumeo
