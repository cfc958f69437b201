// Planned production and labour per product: the planned columns of Utfall
// and Pris worked out by hand for a small plan, the recompute buttons' reset
// and house-group handling, and an error that must leave everything as it
// was.
#include "economy/calc/productplan.h"

#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/dberror.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace brumeo {
namespace {

using Columns = std::vector<std::pair<QString, QVariant>>;

// The planned columns in the order the expectations list them.
const QStringList kUtfallColumns{"PlanSlutOdl", "PlanSalj", "PlanKval1", "PlanKval2",
                                 "SkordeArb",   "PassArb",  "StartArb",  "KrukArb",
                                 "GlesArb",     "ToppArb",  "AnnatArb"};
const QStringList kPrisColumns{"PlanKval1", "PlanKval2", "SkordeArb", "PassArb", "StartArb",
                               "KrukArb",   "GlesArb",   "ToppArb",   "AnnatArb"};

using Planned = std::map<int, std::vector<double>>; // by time-axis slot

// A week plan of 200 periods from 2011-001, the plan starting at slot 10.
//
// Product P: two batches of crop K (pot plant, type 1) with two work rows:
//   row 1: start work (kind 1) 2 h per 1000, tending 0.5 h per period;
//   row 2: kind 3, 1 h per 1000, tending 0.2 h, harvests 100 % with 80 %
//          first quality at 50 units an hour, 10 % waste before it, so
//          900 plants of 1000 are left there.
//   A: 2000 plants, outcome 90 %, rows at slots 12 and 15, start 12, end 17.
//   B: 1000 plants, outcome 100 %, rows at slots 14 and 16, start 14, end 16.
// Product Q: one batch C of crop G (vegetable, type 2):
//   row 1: kind 2, 3 h per 1000, tending 7 h, routine work 1 + 0.5 h;
//   row 2: kind 4, 0.5 h per 1000, harvests 100 % first quality at 1000
//          units an hour.
//   C: 4000 plants, outcome 80 %, relative yield 2, rows at slots 20 and 21,
//      start 20, end 22.
class ProductPlanTest : public ::testing::Test {
protected:
    static constexpr int kPlanStart = 10;

    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 200, 53, kPlanStart);
        for (const char *code : {"P", "Q", "R"})
            plan.AddProduct(QString::fromLatin1(code));
        plan.AddCrop({.IDK = "K", .KulturTyp = 1, .Sista = 2});
        Row("K", 1, {{"MomTyp", 1}, {"Timmar", 2.0}, {"Passning", 0.5}});
        Row("K", 2,
            {{"MomTyp", 3},
             {"Timmar", 1.0},
             {"Passning", 0.2},
             {"Skord", 100.0},
             {"Ettor", 80.0},
             {"SkPrest", 50.0},
             {"Svinn", 10.0}});
        plan.AddCrop({.IDK = "G", .KulturTyp = 2, .Sista = 2});
        Row("G", 1,
            {{"MomTyp", 2},
             {"Timmar", 3.0},
             {"Passning", 7.0},
             {"RutArb1", 1.0},
             {"RutArb2", 0.5}});
        Row("G", 2,
            {{"MomTyp", 4},
             {"Timmar", 0.5},
             {"Skord", 100.0},
             {"Ettor", 100.0},
             {"SkPrest", 1000.0}});
        Batch("K", "P", 2, 90, 1, {12, 15}, 12, 17);
        batchB = Batch("K", "P", 1, 100, 1, {14, 16}, 14, 16);
        Batch("G", "Q", 4, 80, 2, {20, 21}, 20, 22);
    }

    static QString T(int slot) { return TimeAxis[slot].TmSW; }

    void Row(const QString &crop, int radNr, const Columns &fields)
    {
        Columns row{{"HGrupp", QStringLiteral("0")}, {"IDK", crop}, {"RadNr", radNr}};
        row.insert(row.end(), fields.begin(), fields.end());
        plan.Insert(QStringLiteral("ArbRad"), row);
    }
    // Returns the batch's Recnum; the stored plants per row are left
    // wrong on purpose, the computation works them out itself.
    int Batch(const QString &crop, const QString &product, double antal, double utfall,
              double relAvk, const std::vector<int> &rows, int start, int end)
    {
        test::BatchSpec spec{.IDK = crop,
                             .IDP = product,
                             .TmSStart = T(start),
                             .TmSSlut = T(end),
                             .Antal = antal,
                             .Utfall = utfall};
        for (const int slot : rows)
            spec.RowTimes.push_back(T(slot));
        const int recnum = plan.AddBatch(spec);
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET RelAvk = ? WHERE Recnum = ?"),
                            {relAvk, recnum});
        plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET AktAntal = 1"));
        return recnum;
    }

    void Load()
    {
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);
    }

    // The planned columns of a product's rows, by slot (rows off the axis
    // under slot 0 and below).
    Planned Stored(const QString &table, const QString &product)
    {
        const QStringList &columns = table == u"Utfall" ? kUtfallColumns : kPrisColumns;
        Statement q = plan.Conn().prepare(
            QStringLiteral("SELECT TmSPeriod, %1 FROM %2 WHERE ProduktKod = ? ORDER BY TmSPeriod")
                .arg(columns.join(", "), table));
        q.bindText(1, product);
        Planned rows;
        while (q.step()) {
            std::vector<double> values;
            for (int c = 1; c <= columns.size(); ++c)
                values.push_back(q.columnDouble(c));
            rows[PeriodTextToIndex(q.columnText(0))] = values;
        }
        return rows;
    }

    static void ExpectPlanned(const Planned &actual, const Planned &expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (const auto &[slot, values] : expected) {
            ASSERT_TRUE(actual.contains(slot)) << "slot " << slot;
            for (std::size_t c = 0; c < values.size(); ++c)
                EXPECT_NEAR(actual.at(slot)[c], values[c], 1e-9)
                    << "slot " << slot << " column " << c;
        }
    }

    void SetHouseGroup(const QString &group)
    {
        const int house = plan.AddHouse({.ID = "H1"});
        plan.AddHouseGroup(group);
        plan.AddGroupMember(group, house, 1);
        Gnd.AktHusGrupp = group;
        plan.WriteHeader();
    }

    test::FixturePlan plan;
    CalcState state;
    test::ScriptedMessages messages;
    int batchB = 0;
};

// P worked out by hand (columns as kUtfallColumns):
// - production: A harvests its 900 pots per 1000 over slots 15..17 (300 a
//   period, 80 % first quality), x 2 = 540 sold, 600 at the end of growing
//   (outcome 90 %); B its 900 in slot 16, x 1.
// - tending: A row 1 slots 12..14 at 2 x 0.5 = 1, row 2 slots 15..17 at
//   2 x 0.2 x 900 / 1000 = 0.36; B row 1 slots 14..15 at 0.5, row 2 slot 16
//   at 0.18.
// - harvest: A 2 x 90 x 1000 x 100 / (100 x 50 x 1) = 3600 in each period
//   of its row (type 1), B 2000 in slot 16.
// - one-off: start work 4 (A) and 2 (B), kind 3 as potting 2 and 1.
const Planned kP{
    {12, {0, 0, 0, 0, 0, 1, 4, 0, 0, 0, 0}},
    {13, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    {14, {0, 0, 0, 0, 0, 1.5, 2, 0, 0, 0, 0}},
    {15, {600, 540, 432, 108, 3600, 0.86, 0, 2, 0, 0, 0}},
    {16, {1500, 1440, 1152, 288, 5600, 0.54, 0, 1, 0, 0, 0}},
    {17, {600, 540, 432, 108, 3600, 0.36, 0, 0, 0, 0, 0}},
};
// Q: 80 % of 1000 units x 4 in slot 21, all first quality; routine work
// replaces tending for type 2 (1.5 x 4 = 6 in slot 20, nothing on row 2);
// harvest 4 x 80 x 1000 x 100 / (1 x 1000 x 2) = 16000 at the row's point;
// kind 2 as spacing 12, kind 4 as 2. Slot 22 gets a row and nothing else.
const Planned kQ{
    {20, {0, 0, 0, 0, 0, 6, 0, 0, 12, 0, 0}},
    {21, {320000, 320000, 320000, 0, 16000, 0, 0, 0, 0, 2, 0}},
    {22, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST_F(ProductPlanTest, RecomputeAllWritesTheHandWorkedPlanAndASecondRunTheSame)
{
    // Stale values: a product without batches, and a period after the
    // batches; before the plan start nothing is touched.
    plan.Insert("Utfall", {{"ProduktKod", "R"},
                           {"TmSPeriod", T(30)},
                           {"PlanSalj", 7.0},
                           {"PlanSlutOdl", 7.0},
                           {"PlanKval1", 5.0},
                           {"AnnatArb", 1.0}});
    plan.Insert("Utfall",
                {{"ProduktKod", "P"}, {"TmSPeriod", T(40)}, {"PlanKval1", 3.0}, {"PlanSalj", 4.0}});
    plan.Insert("Utfall", {{"ProduktKod", "P"}, {"TmSPeriod", T(5)}, {"PlanKval1", 9.0}});
    Load();

    TProductPlan(state).RecomputeAll(ProductPlanTable::Utfall);

    Planned p = kP;
    p[40] = std::vector<double>(11, 0.0);
    p[5] = {0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0};
    ExpectPlanned(Stored("Utfall", "P"), p);
    ExpectPlanned(Stored("Utfall", "Q"), kQ);
    ExpectPlanned(Stored("Utfall", "R"), {{30, std::vector<double>(11, 0.0)}});
    // The plants per row are stored as computed.
    EXPECT_DOUBLE_EQ(plan.Conn()
                         .queryValue("SELECT AktAntal FROM ArbRad WHERE IDK = 'K' AND RadNr = 2")
                         .toDouble(),
                     900.0);

    TProductPlan(state).RecomputeAll(ProductPlanTable::Utfall);
    ExpectPlanned(Stored("Utfall", "P"), p);
    ExpectPlanned(Stored("Utfall", "Q"), kQ);
    for (const MessageRequest &m : messages.Shown())
        ADD_FAILURE() << m.text.toStdString();
}

TEST_F(ProductPlanTest, RecomputeProductResetsAndComputesThatProductOnly)
{
    Load();
    TProductPlan(state).RecomputeAll(ProductPlanTable::Utfall);
    plan.Conn().execute("UPDATE Omg SET Antal = 3 WHERE Recnum = ?", {batchB});
    plan.Conn().execute("UPDATE Utfall SET PlanPlant = 5, PlanSlutOdl = 5, PlanSalj = 5 "
                        "WHERE TmSPeriod = ?",
                        {T(13)});

    TProductPlan(state).RecomputeProduct(ProductPlanTable::Utfall, QStringLiteral(" P "));

    Planned p = kP;
    // B three times over: 2700 more pots in slot 16, tending and one-off
    // labour three times, harvest 6000.
    p[14] = {0, 0, 0, 0, 0, 2.5, 6, 0, 0, 0, 0};
    p[15] = {600, 540, 432, 108, 3600, 1.86, 0, 2, 0, 0, 0};
    p[16] = {3300, 3240, 2592, 648, 9600, 0.9, 0, 3, 0, 0, 0};
    ExpectPlanned(Stored("Utfall", "P"), p);
    EXPECT_EQ(
        plan.Conn()
            .queryValue("SELECT PlanPlant FROM Utfall WHERE ProduktKod = 'P' AND TmSPeriod = ?",
                        {T(13)})
            .toDouble(),
        0.0);
    ExpectPlanned(Stored("Utfall", "Q"), kQ);
}

TEST_F(ProductPlanTest, AnErrorInTheMiddleLeavesThePreviousValuesAndTheHouseGroup)
{
    Load();
    TProductPlan(state).RecomputeAll(ProductPlanTable::Utfall);
    SetHouseGroup(QStringLiteral("2"));
    Load();
    plan.Conn().execute("UPDATE Omg SET Antal = 3 WHERE Recnum = ?", {batchB});
    // Q is computed after P: its write fails once P's values are written.
    plan.Conn().execute("CREATE TEMP TRIGGER Fail BEFORE UPDATE ON Utfall "
                        "WHEN NEW.ProduktKod = 'Q' AND NEW.PlanKval1 > 0 "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    QStringList status;
    TProductPlan run(state);
    run.OnStatus = [&](const QString &text) { status << text; };
    EXPECT_THROW(run.RecomputeAll(ProductPlanTable::Utfall), DbError);

    ExpectPlanned(Stored("Utfall", "P"), kP);
    ExpectPlanned(Stored("Utfall", "Q"), kQ);
    EXPECT_EQ(Gnd.AktHusGrupp.str(), QStringLiteral("2"));
    EXPECT_EQ(ReadPlanHeaderFile(plan.HeaderPath()).AktHusGrupp.str(), QStringLiteral("2"));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.first(), QStringLiteral("Bana sätts till 0 - Vänta ...................."));

    // Once the table takes the values again the run goes through and puts
    // the group back the same way.
    plan.Conn().execute("DROP TRIGGER Fail");
    status.clear();
    run.RecomputeAll(ProductPlanTable::Utfall);
    EXPECT_DOUBLE_EQ(Stored("Utfall", "P").at(16)[1], 3240.0);
    EXPECT_EQ(Gnd.AktHusGrupp.str(), QStringLiteral("2"));
    EXPECT_EQ(ReadPlanHeaderFile(plan.HeaderPath()).AktHusGrupp.str(), QStringLiteral("2"));
    EXPECT_TRUE(status.contains(QStringLiteral("Bana sätts till 2 - Vänta ....................")));
    EXPECT_TRUE(
        status.contains(QStringLiteral("Beräknar planerad försäljning för Q  VÄNTA.........")));
    EXPECT_EQ(status.last(), QString());
}

TEST_F(ProductPlanTest, LineProductionWritesPriceRowsAndBooksKindTwoAsPotting)
{
    Gnd.Linjeproduktion = true;
    plan.WriteHeader();
    plan.AddPrice("P", T(13), 4.5); // a row with its own price that the plan fills
    Load();

    TProductPlan(state).RecomputeAll(ProductPlanTable::Pris);

    // Pris has no end-of-growing or sales column; kinds 2 and 3 swap.
    auto priced = [](const Planned &general) {
        Planned rows;
        for (const auto &[slot, v] : general)
            rows[slot] = {v[2], v[3], v[4], v[5], v[6], v[8], v[7], v[9], v[10]};
        return rows;
    };
    ExpectPlanned(Stored("Pris", "P"), priced(kP));
    ExpectPlanned(Stored("Pris", "Q"), priced(kQ));
    EXPECT_DOUBLE_EQ(
        plan.Conn()
            .queryValue("SELECT Pris1 FROM Pris WHERE ProduktKod = 'P' AND TmSPeriod = ?", {T(13)})
            .toDouble(),
        4.5);
    EXPECT_DOUBLE_EQ(
        plan.Conn()
            .queryValue("SELECT MaxSale FROM Pris WHERE ProduktKod = 'P' AND TmSPeriod = ?",
                        {T(16)})
            .toDouble(),
        999999.0);
    // The price rows in memory hold the computed product's planned values.
    TProductPlan(state).RecomputeProduct(ProductPlanTable::Pris, "Q");
    ASSERT_EQ(PriceRowsProduct.ProduktKod.trimmed(), QStringLiteral("Q"));
    ASSERT_EQ(Gnd.GN[kGNPriceRows].N, 3);
    EXPECT_DOUBLE_EQ(PriceRows[2].PlanKval1, 320000.0);
    EXPECT_DOUBLE_EQ(PriceRows[1].KrukArb, 12.0);
}

TEST_F(ProductPlanTest, AFailedLineProductionRunLeavesThePriceRowsAsStored)
{
    Load();
    TProductPlan(state).RecomputeAll(ProductPlanTable::Pris);
    plan.Conn().execute("UPDATE Omg SET Antal = 3 WHERE Recnum = ?", {batchB});
    plan.Conn().execute("CREATE TEMP TRIGGER Fail BEFORE UPDATE ON Pris "
                        "WHEN NEW.ProduktKod = 'Q' AND NEW.PlanKval1 > 0 "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(TProductPlan(state).RecomputeAll(ProductPlanTable::Pris), DbError);

    // The next reader sees the rows as the database holds them.
    DataModule3->LoadPri("P");
    ASSERT_EQ(Gnd.GN[kGNPriceRows].N, 6);
    EXPECT_DOUBLE_EQ(PriceRows[5].PlanKval1, 1152.0); // slot 16
    EXPECT_DOUBLE_EQ(PriceRows[3].StartArb, 2.0);     // slot 14
}

// Batches of their own products for the cases the hand-worked plan lacks.
class ProductPlanCaseTest : public ProductPlanTest {
protected:
    Planned Run(ProductPlanTable table, const QString &product)
    {
        Load();
        TProductPlan(state).RecomputeProduct(table, product);
        return Stored(table == ProductPlanTable::Utfall ? "Utfall" : "Pris", product);
    }
};

TEST_F(ProductPlanCaseTest, RowsSharingAPointTendOnlyOnce)
{
    // Row 1 shares slot 20 with row 2: no tending of its own, its harvest
    // and one-off labour still count; row 2 tends slots 20 and 21 and
    // harvests there.
    plan.AddProduct("S");
    plan.AddCrop({.IDK = "SP", .KulturTyp = 1, .Sista = 2});
    Row("SP", 1,
        {{"MomTyp", 1},
         {"Timmar", 1.0},
         {"Passning", 1.0},
         {"Skord", 50.0},
         {"Ettor", 100.0},
         {"SkPrest", 10.0}});
    Row("SP", 2, {{"Passning", 1.0}, {"Skord", 25.0}, {"Ettor", 100.0}, {"SkPrest", 10.0}});
    Batch("SP", "S", 1, 100, 1, {20, 20}, 20, 21);

    // Shares 50 + 25 + 25 of 1000 pots: 750 in slot 20, 250 in slot 21.
    // Harvest 100 x 1000 x share / (100 x 10): 5000 for row 1 at its point,
    // 2500 a period for row 2.
    ExpectPlanned(Run(ProductPlanTable::Utfall, "S"),
                  {{20, {750, 750, 750, 0, 7500, 1, 1, 0, 0, 0, 0}},
                   {21, {250, 250, 250, 0, 2500, 1, 0, 0, 0, 0, 0}}});
}

TEST_F(ProductPlanCaseTest, TypeEightCountsPerPlantOfTheOutcome)
{
    plan.AddProduct("E");
    plan.AddCrop({.IDK = "EI", .KulturTyp = 8, .Sista = 1});
    Row("EI", 1, {{"Passning", 1.0}, {"Skord", 100.0}, {"Ettor", 100.0}});
    Batch("EI", "E", 2, 80, 1, {20}, 20, 20);

    // 100 % of 1000 plants x the type's factor 10 / 100 x 80 x (100 / 80)
    // = 1000 per 1000, x 2 sold; at the end of growing 2000 x 100 / 80;
    // tending 2 x 1 x 1000 x 1.25 / 1000.
    ExpectPlanned(Run(ProductPlanTable::Utfall, "E"),
                  {{20, {2500, 2000, 2000, 0, 0, 2.5, 0, 0, 0, 0, 0}}});
}

TEST_F(ProductPlanCaseTest, BeforeThePlanStart)
{
    plan.AddProduct("O");
    plan.AddCrop({.IDK = "OK", .KulturTyp = 2, .Sista = 2});
    Row("OK", 1, {{"MomTyp", 1}, {"Timmar", 1.0}, {"RutArb1", 1.0}});
    Row("OK", 2, {{"MomTyp", 5}, {"Timmar", 1.0}});
    Batch("OK", "O", 1, 100, 1, {3, 6}, 3, 7);

    // The general edition keeps no rows before the plan start.
    EXPECT_TRUE(Run(ProductPlanTable::Utfall, "O").empty());
    // Line production does: routine work is booked there, the one-off
    // labour of rows before the plan start is not.
    ExpectPlanned(Run(ProductPlanTable::Pris, "O"), {{3, {0, 0, 0, 1, 0, 0, 0, 0, 0}},
                                                     {4, {0, 0, 0, 1, 0, 0, 0, 0, 0}},
                                                     {5, {0, 0, 0, 1, 0, 0, 0, 0, 0}},
                                                     {6, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                                     {7, {0, 0, 0, 0, 0, 0, 0, 0, 0}}});
}

// A day plan's batches of 100, 321 and 400 days, each of 1000 plants sold
// whole at its last row (80 % first quality): every batch's 1000 plants
// are planned on its last day, the one longer than the 321 periods of one
// sales series too, in both editions.
TEST(ProductPlanLongBatches, EveryBatchIsPlannedOnItsLastDay)
{
    for (const ProductPlanTable table : {ProductPlanTable::Utfall, ProductPlanTable::Pris}) {
        const bool general = table == ProductPlanTable::Utfall;
        SCOPED_TRACE(general ? "Utfall" : "Pris");
        test::FixturePlan plan;
        CalcState state;
        test::ScriptedMessages messages;
        plan.AddTimeAxis(2026, 1, 800, 366, 1);
        plan.AddProduct("P");
        plan.AddCrop({.IDK = "K", .KulturTyp = 1, .Sista = 2});
        plan.AddWorkRow({.IDK = "K", .RadNr = 1});
        plan.AddWorkRow({.IDK = "K", .RadNr = 2, .Skord = 100, .Ettor = 80});
        const std::pair<int, int> spans[] = {{100, 199}, {1, 321}, {1, 400}};
        for (const auto &[start, last] : spans)
            plan.AddBatch({.IDK = "K",
                           .IDP = "P",
                           .TmSStart = TimeAxis[start].TmSW,
                           .TmSSlut = TimeAxis[last].TmSW,
                           .RowTimes = {TimeAxis[start].TmSW, TimeAxis[last].TmSW}});
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);

        TProductPlan(state).RecomputeProduct(table, "P");

        std::map<QString, std::pair<double, double>> planned; // PlanKval1, PlanKval2
        Statement q = plan.Conn().prepare(
            QStringLiteral("SELECT TmSPeriod, PlanKval1, PlanKval2 FROM %1 WHERE ProduktKod = 'P' "
                           "AND (PlanKval1 <> 0 OR PlanKval2 <> 0)")
                .arg(general ? "Utfall" : "Pris"));
        while (q.step())
            planned[q.columnText(0)] = {q.columnDouble(1), q.columnDouble(2)};
        const std::map<QString, std::pair<double, double>> expected{
            {QStringLiteral("2026-199"), {800, 200}},
            {QStringLiteral("2026-321"), {800, 200}},
            {QStringLiteral("2027-035"), {800, 200}}};
        EXPECT_EQ(planned, expected);
        if (general) {
            EXPECT_DOUBLE_EQ(plan.Conn()
                                 .queryValue("SELECT PlanSalj FROM Utfall WHERE TmSPeriod = "
                                             "'2027-035'")
                                 .toDouble(),
                             1000.0);
        }
        EXPECT_EQ(messages.Count(), 0);
    }
}

} // namespace
} // namespace brumeo
