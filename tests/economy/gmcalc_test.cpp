// The gross-margin engine on small plans: figures of one batch worked out
// by hand, its results in the database, and the runs over the plan.
#include "area/calc/arearunmessages.h"
#include "economy/calc/gmcalc.h"
#include "economy/calc/gmsteps.h"

#include "core/model/calchelpers.h"
#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/statementwatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace brumeo {
namespace {

using Columns = std::vector<std::pair<QString, QVariant>>;

// Weekly axis of 400 periods from 2011-001, the plan starting at slot 60
// (52 plan periods: slots 60..111); one product whose price is 5 in every
// period; labour, tractor, electricity, CO2 and fuel prices from the
// first period.
class GMCalcTest : public ::testing::Test {
protected:
    static constexpr int kPlanStart = 60;

    // The plan's axis: Count periods of a plan of PerYear periods a year
    // from period First of Year, the plan starting at slot PlanStart.
    struct Axis {
        int Year, First, Count, PerYear, PlanStart;
    };
    virtual Axis PlanAxis() const { return {2011, 1, 400, 53, kPlanStart}; }

    void SetUp() override
    {
        const Axis axis = PlanAxis();
        plan.AddTimeAxis(axis.Year, axis.First, axis.Count, axis.PerYear, axis.PlanStart);
        plan.AddProduct(QStringLiteral("P"));
        Transaction tx(plan.Conn());
        for (int p = 1; p <= axis.Count; ++p)
            plan.AddPrice(QStringLiteral("P"), T(p), 5);
        tx.commit();
        plan.Insert(QStringLiteral("EAPris"), {{"TmSPeriod", T(1)},
                                               {"Karbete", 100.0},
                                               {"SkArbete", 80.0},
                                               {"TraktorKost", 300.0},
                                               {"El", 1.0},
                                               {"CO2Pris", 2.0},
                                               {"Bransle", 500.0}});
    }

    static QString T(int slot) { return TimeAxis[slot].TmSW; }

    void Crop(int type, const Columns &fields = {}, const QString &code = QStringLiteral("K"))
    {
        plan.AddCrop({.IDK = code, .KulturTyp = type});
        Update(QStringLiteral("Klt"), QStringLiteral("IDK"), code, fields);
    }
    // Lanes 1 and 2 each grow a vegetable K of one work row (an hour of
    // tending a period).
    void LanesGrowingK()
    {
        for (const char *lane : {"1", "2"}) {
            plan.AddCrop({.HGrupp = QString::fromLatin1(lane), .IDK = QStringLiteral("K"),
                          .KulturTyp = 2});
            plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", QString::fromLatin1(lane)},
                                                   {"IDK", QStringLiteral("K")},
                                                   {"RadNr", 1},
                                                   {"Passning", 1.0}});
        }
    }
    void Row(int radNr, const Columns &fields, const QString &code = QStringLiteral("K"))
    {
        Columns row{{QStringLiteral("HGrupp"), QStringLiteral("0")},
                    {QStringLiteral("IDK"), code},
                    {QStringLiteral("RadNr"), radNr}};
        row.insert(row.end(), fields.begin(), fields.end());
        plan.Insert(QStringLiteral("ArbRad"), row);
    }
    int Batch(test::BatchSpec spec, const Columns &fields = {})
    {
        if (spec.IDK.isEmpty())
            spec.IDK = QStringLiteral("K");
        if (spec.IDP.isEmpty())
            spec.IDP = QStringLiteral("P");
        const int recnum = plan.AddBatch(spec);
        Update(QStringLiteral("Omg"), QStringLiteral("Recnum"), recnum, fields);
        return recnum;
    }
    void Update(const QString &table, const QString &key, const QVariant &value,
                const Columns &fields)
    {
        for (const auto &[column, v] : fields)
            plan.Conn().execute(
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key),
                {v, value});
    }
    // Loads the plan; weather that needs no heating, no interest.
    void Load()
    {
        DataModule3->ReadAccessData();
        // The weather below replaces what the axis's sun times give.
        EnsureSunTimes();
        for (int p = 1; p <= TimeAxisCount(); ++p) {
            TimeAxis[p].TempDag = TimeAxis[p].TempNatt = 30;
            TimeAxis[p].SolUpp = 6;
            TimeAxis[p].SolNed = 18;
        }
        Gnd.Ranta = 0;
        Gnd.BruttoNettoKvot = 1.2;
        Gnd.NormBelaggning = 365;
        Gnd.Energiinnehall = 10;
        Gnd.Verkningsgrad = 90;
    }
    OmgType Calc(int rnum, bool period = false)
    {
        bool tidOK = false, prisOK = false, skordOK = false;
        TGMCalc1 calc(*state);
        calc.CalcOne(rnum, period, tidOK, prisOK, skordOK);
        EXPECT_TRUE(tidOK);
        return CurrentBatch;
    }
    // Counts the updates of a table from now on.
    int CountUpdates(const QString &table)
    {
        plan.Conn().execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Updates (n)"));
        plan.Conn().execute(QStringLiteral("DELETE FROM Updates"));
        plan.Conn().execute(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS Count%1 AFTER UPDATE "
                                           "ON %1 BEGIN INSERT INTO Updates VALUES (1); END")
                                .arg(table));
        return 0;
    }
    int Updates()
    {
        return plan.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Updates")).toInt();
    }
    // Labour hours of time-axis slot p as stored in table TidAxel.
    double StoredHours(int p)
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT Arbete FROM TidAxel WHERE W = ?"), {TimeAxis[p].W})
            .toDouble();
    }
    double Stored(const QString &column, int recnum)
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT %1 FROM Omg WHERE Recnum = ?").arg(column), {recnum})
            .toDouble();
    }

    test::FixturePlan plan;
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
    test::ScriptedMessages messages;
};

struct TypeCase {
    int type;
    double intakt;      // 5 a harvest share x Utfall 100 x the type's revenue factor
    double hours;       // tending and routine hours of 7 periods + 3 row hours
    double tractorCost; // 300 per routine hour 3 on each row (types 4, 5, 6)
};

class GMTypeFigures : public GMCalcTest, public ::testing::WithParamInterface<TypeCase> {};

// Two rows: the first from slot 40 to 43, the second (harvesting all) from
// slot 44 to the end at 46. Each row tends 2 h a period with routine hours
// 1 + 1 + 1; the first has 3 hours of row labour.
TEST_P(GMTypeFigures, RevenueLabourAndTractorCostOfEachCropType)
{
    const TypeCase c = GetParam();
    Crop(c.type);
    for (int r = 1; r <= 2; ++r)
        Row(r, {{"Passning", 2.0},
                {"Timmar", r == 1 ? 3.0 : 0.0},
                {"RutArb1", 1.0},
                {"RutArb2", 1.0},
                {"RutArb3", 1.0},
                {"Yta", 50.0},
                {"Skord", r == 2 ? 100.0 : 0.0},
                {"Ettor", 100.0}});
    Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(46), .RowTimes = {T(40), T(44)}});
    Load();

    const OmgType b = Calc(1);
    EXPECT_DOUBLE_EQ(b.Intakt, c.intakt);
    EXPECT_DOUBLE_EQ(b.ArbetsSumma, c.hours);
    EXPECT_DOUBLE_EQ(b.Arbete, c.hours * 100);
    EXPECT_DOUBLE_EQ(b.MaskinKost, c.tractorCost);
    EXPECT_DOUBLE_EQ(b.TB, c.intakt - c.hours * 100 - c.tractorCost);
    EXPECT_DOUBLE_EQ(Stored(QStringLiteral("TB"), 1), b.TB);
}

// Hours: type 1 and 8 tend 2 h x 1000 plants / 1000 over 7 periods (14);
// types 2 and 3 add all three routine hours (5 x 7 = 35), type 5 the first
// (3 x 7 = 21); + 3 row hours. Revenue factors 10, 1000, 1000, 1, 10,
// 1000, 1000, 10.
INSTANTIATE_TEST_SUITE_P(AllTypes, GMTypeFigures,
                         ::testing::Values(TypeCase{1, 5000, 17, 0}, TypeCase{2, 500000, 38, 0},
                                           TypeCase{3, 500000, 38, 0}, TypeCase{4, 500, 17, 600},
                                           TypeCase{5, 5000, 24, 600}, TypeCase{6, 500000, 17, 600},
                                           TypeCase{7, 500000, 17, 0}, TypeCase{8, 5000, 17, 0}));

TEST_F(GMCalcTest, StartCostsFromCropBatchAndMaterialSetsAtTheStart)
{
    Crop(2, {{"Krukor", 10.0},
             {"KrukSats", QStringLiteral("S1")},
             {"Jord", 20.0},
             {"Plantor", 30.0},
             {"Royalty", 5.0},
             {"UppBind", 1.0},
             {"Material", 2.0},
             {"MaskinK", 3.0},
             {"Godsel", 4.0}});
    Row(1, {});
    Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}},
          {{"Plantor", 7.0}, {"Royalty", 6.0}});
    // Set S1: 2 of article A (1.5 from slot 30, 99 only from slot 41) and 3
    // of article B, whose first price holds only from slot 45.
    plan.Insert(QStringLiteral("MaterialSats"), {{"Kod", "S1"}});
    plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", "A"}});
    plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", "B"}});
    plan.Insert(QStringLiteral("MaterialRad"),
                {{"SatsKod", "S1"}, {"ArtKod", "A"}, {"ArtAntal", 2.0}});
    plan.Insert(QStringLiteral("MaterialRad"),
                {{"SatsKod", "S1"}, {"ArtKod", "B"}, {"ArtAntal", 3.0}});
    plan.Insert(QStringLiteral("MaterialPris"),
                {{"MatKod", "A"}, {"TmSTPkt", T(30)}, {"Pris", 1.5}});
    plan.Insert(QStringLiteral("MaterialPris"),
                {{"MatKod", "A"}, {"TmSTPkt", T(41)}, {"Pris", 99.0}});
    plan.Insert(QStringLiteral("MaterialPris"),
                {{"MatKod", "B"}, {"TmSTPkt", T(45)}, {"Pris", 4.0}});
    Load();
    messages.Answer(ModalResult::Ok);

    const OmgType b = Calc(1);
    EXPECT_DOUBLE_EQ(b.KrukKost, 2 * 1.5 + 10);
    EXPECT_DOUBLE_EQ(b.JordKost, 20);
    EXPECT_DOUBLE_EQ(b.PlantKost, 30 + 7);
    EXPECT_DOUBLE_EQ(b.RoyaltyKost, 5 + 6);
    EXPECT_DOUBLE_EQ(b.UppbindKost + b.AnnatmatKost + b.MaskinKost, 1 + 2 + 3);
    EXPECT_DOUBLE_EQ(b.GodselKost, 4);
    EXPECT_DOUBLE_EQ(state->GMResult.SerNetto[0], 13 + 20 + 37 + 11 + 6 + 4);
    EXPECT_DOUBLE_EQ(b.TB, -(13 + 20 + 37 + 11 + 6 + 4));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Prisuppgift saknas för B vecka ") + T(40));
}

struct SalesCostCase {
    int type;
    bool intSell;
    double labels;     // 10 per 1000 units sold (type 7: of the first quality)
    double commission; // 10 % of the sales value (type 7: of the first quality)
};

class GMSalesCosts : public GMCalcTest, public ::testing::WithParamInterface<SalesCostCase> {};

// One harvest at slot 44, 60 % first quality (price 5), the second quality
// without price: 100 000 units, 60 000 of them first quality, sold for
// 300 000.
TEST_P(GMSalesCosts, FollowTheQuantityAndValueTheCropTypeSells)
{
    const SalesCostCase c = GetParam();
    Crop(c.type, {{"Etikett", 10.0}, {"Forsaljning", 10.0}});
    Row(1, {{"Yta", 1.0}, {"Skord", 100.0}, {"Ettor", 60.0}});
    Batch({.Rnum = 1, .TmSStart = T(44), .TmSSlut = T(44), .RowTimes = {T(44)}},
          {{"IntSell", c.intSell}});
    Load();

    const OmgType b = Calc(1);
    EXPECT_DOUBLE_EQ(b.EtikettKost, c.labels);
    EXPECT_DOUBLE_EQ(b.ForsKost, c.commission);
}

INSTANTIATE_TEST_SUITE_P(Types, GMSalesCosts,
                         ::testing::Values(SalesCostCase{2, false, 1000, 30000},
                                           SalesCostCase{2, true, 0, 0},
                                           SalesCostCase{7, false, 600, 30000},
                                           SalesCostCase{8, false, 0, 0}));

// A price line is typed through the price window's rule for the harvest
// week of a batch selling product Q: the period's one text is stored and
// the margin finds the price; any other form of week 44 (blanks, signs,
// letters, fewer digits) is refused where it is typed, so that no line stands
// under a text that the duplicate check and the margin's lookup would not
// know as that week.
TEST_F(GMCalcTest, APriceTypedInAnyFormIsStoredAsItsPeriodOrRefused)
{
    plan.AddProduct(QStringLiteral("Q"));
    Crop(2);
    Row(1, {{"Skord", 100.0}, {"Ettor", 100.0}});
    Batch({.Rnum = 1,
           .IDP = QStringLiteral("Q"),
           .TmSStart = T(44),
           .TmSSlut = T(46),
           .RowTimes = {T(44)}});
    ASSERT_EQ(T(44), QStringLiteral("2011-044"));
    Load(); // the time axis the price rule looks periods up on
    Dataset &prod = plan.Mast().TbProd;
    Dataset &pris = plan.Mast().TbPris;
    prod.Open();
    pris.Open();
    const struct {
        const char *typed;
        bool stored;
    } cases[] = {
        {"2011-044", true},  {"2011- 44", false}, {"2011-+44", false}, {"2011x044", false},
        {"2011--44", false}, {"2011-44", false},  {" 2011-44", false}, {"2011-44 ", false},
        {"2011-04a", false}, {"+011-044", false}, {"ÅÅÅÅ-044", false}, {"  11-044", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        plan.Conn().execute(QStringLiteral("DELETE FROM Pris WHERE ProduktKod = 'Q'"));
        prod.Requery();
        ASSERT_TRUE(prod.Locate(QStringLiteral("ProduktKod"), QStringLiteral("Q")));
        pris.Append();
        if (c.stored) {
            pris.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QString::fromUtf8(c.typed));
            pris.FieldByName(QStringLiteral("Pris1")).SetValue(7.0);
            pris.Post();
        } else {
            EXPECT_THROW(
                pris.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QString::fromUtf8(c.typed)),
                DbError);
            pris.Cancel();
        }
        EXPECT_EQ(test::ColumnTexts(plan.Conn(), QStringLiteral("SELECT TmSPeriod FROM Pris WHERE "
                                                                "ProduktKod = 'Q'")),
                  c.stored ? QStringList{QStringLiteral("2011-044")} : QStringList{});

        // A second line for the week is refused as its duplicate.
        if (c.stored) {
            pris.Append();
            pris.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("2011-044"));
            messages.Clear();
            EXPECT_THROW(pris.Post(), SilentAbort);
            EXPECT_EQ(messages.Last().text, QStringLiteral("Pris för denna vecka finns redan!"));
            pris.Cancel();
        }

        Load();
        messages.Clear();
        bool tidOK = false, prisOK = false, skordOK = false;
        TGMCalc1(*state).CalcOne(1, false, tidOK, prisOK, skordOK);
        EXPECT_EQ(prisOK, c.stored);
        EXPECT_EQ(CurrentBatch.Intakt > 0, c.stored);
    }
}

TEST_F(GMCalcTest, NoHarvestRowMeansNoSalesAndNoHarvestFlag)
{
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}});
    Load();

    bool tidOK = false, prisOK = false, skordOK = true;
    TGMCalc1(*state).CalcOne(1, false, tidOK, prisOK, skordOK);
    EXPECT_FALSE(skordOK);
    EXPECT_TRUE(prisOK);
    EXPECT_EQ(CurrentBatch.Intakt, 0);
    EXPECT_EQ(CurrentBatch.NoSoldTotalt, 0);
    EXPECT_DOUBLE_EQ(CurrentBatch.TB, -300);
}

// A week plan across 2026/27 whose product has price rows in 2026-049,
// 2027-001, 2027-010 and 2027-012 only.
class GMMissingPrices : public GMCalcTest {
protected:
    Axis PlanAxis() const override { return {2026, 1, 200, 53, 40}; }
    void SetUp() override
    {
        GMCalcTest::SetUp();
        plan.Conn().execute(QStringLiteral("DELETE FROM Pris"));
        for (const char *period : {"2026-049", "2027-001", "2027-010", "2027-012"})
            plan.AddPrice(QStringLiteral("P"), QString::fromLatin1(period), 5);
    }
};

// A pot plant sold in 2027-004..2027-007, where no period has a price row
// of its own, and one sold in 2026-050: their income counts 0, as the
// calculation counts it, and the periods without a price are named: in the
// result block of the batch, and once, by product, at the end of a run that
// counts the income. A run that does not count it, and one batch computed
// alone (its window shows it), say nothing.
TEST_F(GMMissingPrices, SalePeriodsWithoutAPriceRowAreNamedWithTheirProduct)
{
    Crop(1);
    Row(1, {{"Skord", 100.0}, {"Ettor", 100.0}});
    Batch({.Rnum = 1,
           .TmSStart = QStringLiteral("2027-001"),
           .TmSSlut = QStringLiteral("2027-007"),
           .Antal = 2,
           .RowTimes = {QStringLiteral("2027-004")}});
    Batch({.Rnum = 2,
           .TmSStart = QStringLiteral("2026-045"),
           .TmSSlut = QStringLiteral("2026-050"),
           .RowTimes = {QStringLiteral("2026-050")}});
    Load();
    const OmgType b = Calc(1);
    EXPECT_FALSE(b.PrisOK);
    EXPECT_EQ(b.Intakt, 0);
    const int first = PeriodTextToIndex(QStringLiteral("2027-004"));
    EXPECT_EQ(state->GMResult.PricesMissing,
              (std::vector<int>{first, first + 1, first + 2, first + 3}));
    EXPECT_EQ(messages.Count(), 0);

    for (const bool tell : {false, true}) {
        SCOPED_TRACE(tell);
        messages.Clear();
        TGMCalc1 calc(*state);
        calc.TellMissingPrices = tell;
        calc.InKalk(false);
        if (!tell) {
            EXPECT_EQ(messages.Count(), 0);
            continue;
        }
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Intäkten räknas som 0 för omgångar vars försäljning saknar pris:\n"
                                 "Pris saknas för vecka 2026-050, 2027-004 - 2027-007  P"));
    }
}

// One period of a greenhouse vegetable (1000 m2 per 1000 plants) with
// lighting 10 h and CO2 8 h a day at 800 ppm, heated from 5 to 18 °C at
// night and from 10 to 20 °C by day, on the plan's average greenhouse.
TEST_F(GMCalcTest, LightingCO2AndHeatOnThePlanAverages)
{
    Crop(2);
    Row(1, {{"NatTemp", 18.0}, {"DagTemp", 20.0}});
    plan.Insert(QStringLiteral("Belysn"), {{"HGrupp", "0"},
                                           {"IDK", "K"},
                                           {"Vecka", 1},
                                           {"tim1", 10.0},
                                           {"CO2tim1", 8.0},
                                           {"ppm1", 800}});
    Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(40), .RowTimes = {T(40)}},
          {{"TmSBel1b", T(40)}, {"TmSBel1s", T(40)}});
    Load();
    Gnd.Belysningseffekt = 50;
    Gnd.CO2Upptag = 2;
    Gnd.Luftvolym = 4;
    Gnd.Luftbyten = 0.5;
    Gnd.MedelVarmefaktor = 6;
    Gnd.Vavbesparing = 20;
    Gnd.MantelBotten = 1.5;
    Gnd.VarmeandelBelysning = 50;
    TimeAxis[40].TempNatt = 5;
    TimeAxis[40].TempDag = 10;

    const OmgType b = Calc(1);
    const double B = 1.2, A = 1000, days = 7, sun = TimeAxis[40].SolkWh;
    const double kWh = days * 10 * B * 50 * A / 1000; // 4200
    EXPECT_DOUBLE_EQ(b.BelysnKWh, kWh);
    EXPECT_DOUBLE_EQ(b.BelysKost, kWh * 1);
    // The plants take up more than ventilation brings in: the balance level is 0.
    const double fill = 0.001839 * 4 * 800;
    const double vent = 0.001839 * 4 * (800 - 330) * 0.5;
    const double co2 = days * ((2 / B + vent) * 8 + fill) * B * A / 1000;
    EXPECT_NEAR(b.CO2Kost, co2 * 2, 1e-9);
    const double night = 13 + SpreadCorrection(13);
    const double day = 10 + SpreadCorrection(10);
    const double qN = A * night * days * 12 / 1e6 * 6 * 0.8 * 1.5 * B;
    const double qD = A * day * days * 12 / 1e6 * 6 * 1.5 * B - 0.4 * sun * A / 1000;
    const double heat = qN + qD - 50 * kWh / 100 / 1000;
    EXPECT_NEAR(b.BransleSumma, heat, 1e-9);
    EXPECT_NEAR(b.BransleKost, heat / 10 / 90 * 100 * 500, 1e-9);
}

struct PlanKindCase {
    const char *name;
    int perYear;
    int count;    // periods on the axis, from the first of 2026
    int lastOf26; // slot of the last period of 2026
    double days;  // length of each of the batch's periods
};

class GMPlanKinds : public GMCalcTest, public ::testing::WithParamInterface<PlanKindCase> {
protected:
    Axis PlanAxis() const override { return {2026, 1, GetParam().count, GetParam().perYear, 1}; }
};

// A pot plant over the last two periods of 2026 and the first two of 2027
// (weeks 52, 53, 1 and 2 in a week plan): row 1 loses 10 % and stands 20 a
// m2, tended 2 h a period per 1000; row 2 stands 10 a m2, tended 1 h and
// harvested at 50 an hour. Night heating to 18 degrees against 5 outside.
TEST_P(GMPlanKinds, AreaLabourAndHeatOfEachPeriodAcrossTheNewYear)
{
    const PlanKindCase c = GetParam();
    const int a = c.lastOf26 - 1;
    Crop(1);
    Row(1, {{"Yta", 20.0}, {"Passning", 2.0}, {"Svinn", 10.0}, {"NatTemp", 18.0}});
    Row(2, {{"Yta", 10.0},
            {"Passning", 1.0},
            {"Skord", 100.0},
            {"Ettor", 100.0},
            {"SkPrest", 50.0},
            {"NatTemp", 18.0}});
    Batch({.Rnum = 1, .TmSStart = T(a), .TmSSlut = T(a + 3), .RowTimes = {T(a), T(a + 2)}});
    Load();
    Gnd.MedelVarmefaktor = 6;
    Gnd.Vavbesparing = 0;
    Gnd.MantelBotten = 1;
    for (int p = a; p <= a + 3; ++p)
        TimeAxis[p].TempNatt = 5;

    const OmgType b = Calc(1);
    const GMResultType &g = state->GMResult;
    ASSERT_EQ(g.FirstIdx, a);
    // 900 plants after the loss: 45 m2 at 20 a m2, 90 m2 at 10 a m2;
    // harvest 100 x 1000 x 100 / (100 x 50 x 200 shares) = 10 h a period.
    const double area[] = {45, 45, 90, 90};
    const double hours[] = {1.8, 1.8, 10.9, 10.9};
    const double night = 13 + SpreadCorrection(13);
    double areaTime = 0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(g.BatchAreaSeries[k], area[k]);
        EXPECT_DOUBLE_EQ(g.SerYtTid[k], area[k] * c.days);
        EXPECT_NEAR(g.SerArbete[k], hours[k], 1e-12);
        EXPECT_NEAR(g.SerBransle[k], area[k] * night * c.days * 12 / 1e6 * 6 * 1.2, 1e-12);
        areaTime += area[k] * c.days;
    }
    EXPECT_DOUBLE_EQ(b.ArealSummaN, areaTime);
    EXPECT_NEAR(b.ArbetsSumma, 25.4, 1e-12);
    // 5.4 tending hours at 100, 20 harvest hours at 80.
    EXPECT_NEAR(b.Arbete, 540 + 1600, 1e-9);
    EXPECT_NEAR(b.BransleSumma, areaTime * night * 12 / 1e6 * 6 * 1.2, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Plans, GMPlanKinds,
                         ::testing::Values(PlanKindCase{"Weeks", 53, 160, 53, 7},
                                           PlanKindCase{"Months", 12, 60, 12, 30},
                                           PlanKindCase{"Days", 366, 800, 365, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GMCalcTest, HeatNeverNegativeWhenSunAndLightingCoverTheDemand)
{
    Crop(2);
    Row(1, {{"NatTemp", 0.0}, {"DagTemp", 11.0}});
    Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(40), .RowTimes = {T(40)}});
    Load();
    Gnd.MedelVarmefaktor = 1;
    Gnd.MantelBotten = 1;
    TimeAxis[40].TempNatt = 5;
    TimeAxis[40].TempDag = 10;
    TimeAxis[40].SolkWh = 500;

    EXPECT_EQ(Calc(1).BransleSumma, 0);
}

// Interest of 10 % a year on the start cost of 1000, simple within a year,
// compounded when the year changes.
TEST_F(GMCalcTest, WorkingCapitalInterestCompoundsOnlyAtTheChangeOfYear)
{
    int y = 1; // first slot of 2012
    while ((TimeAxis[y].W >> 16) == 2011)
        ++y;
    Crop(2, {{"Krukor", 1000.0}});
    Row(1, {});
    Batch({.Rnum = 1, .TmSStart = T(y - 2), .TmSSlut = T(y + 1), .RowTimes = {T(y - 2)}});
    Batch({.Rnum = 2, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}});
    Load();
    Gnd.Ranta = 10;

    const double week = 7 * 1000 * 10 / 36500.0;
    EXPECT_NEAR(Calc(2).DrKapKost, 3 * week, 1e-9);
    const double compounded = 7 * (1000 + 2 * week) * 10 / 36500.0;
    const OmgType b = Calc(1);
    EXPECT_NEAR(b.DrKapKost, 2 * week + 2 * compounded, 1e-9);
    EXPECT_NEAR(b.TB, -1000 - b.DrKapKost, 1e-9);
}

TEST_F(GMCalcTest, NoInterestWhileTheRunningOutlayIsNotPositive)
{
    Crop(2, {{"Krukor", 100.0}});
    Row(1, {{"Skord", 100.0}, {"Ettor", 100.0}});
    Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}});
    Load();
    Gnd.Ranta = 10;

    EXPECT_EQ(Calc(1).DrKapKost, 0); // sales of 500 000 in the start period
}

TEST_F(GMCalcTest, PlantsPerWorkRowStoredOnceForLossesForwardAndBackward)
{
    Crop(1, {}, QStringLiteral("K"));
    Row(1, {{"Svinn", 10.0}});
    Row(2, {{"Svinn", 20.0}});
    Crop(8, {}, QStringLiteral("L"));
    Row(1, {}, QStringLiteral("L"));
    Row(2, {{"Svinn", 50.0}, {"Skord", 1.0}}, QStringLiteral("L"));
    Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40), T(41)}});
    const int typeEight = Batch({.IDK = QStringLiteral("L"),
                                 .Rnum = 2,
                                 .TmSStart = T(40),
                                 .TmSSlut = T(42),
                                 .RowTimes = {T(40), T(41)}});
    Load();
    auto aktAntal = [&](const char *idk) {
        return test::ColumnTexts(plan.Conn(),
                                 QStringLiteral("SELECT AktAntal FROM ArbRad WHERE IDK = '%1' "
                                                "ORDER BY RadNr")
                                     .arg(QLatin1String(idk)));
    };

    Calc(1);
    EXPECT_EQ(aktAntal("K"), (QStringList{"900.0", "720.0"}));
    Calc(2);
    // 1000 at the last row taken back through its loss: 2000 started per
    // plant harvested; the harvesting row with a loss then counts 2000.
    EXPECT_EQ(aktAntal("L"), (QStringList{"2000.0", "2000.0"}));
    EXPECT_EQ(Stored(QStringLiteral("StartAnt"), typeEight), 2);

    CountUpdates(QStringLiteral("ArbRad"));
    Calc(1);
    Calc(2);
    EXPECT_EQ(Updates(), 0);
}

TEST_F(GMCalcTest, EndBeforeTheFirstRowStopsTheCalculationAfterItsMessage)
{
    Crop(2);
    Row(1, {});
    Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(39), .RowTimes = {T(40)}});
    Load();

    bool tidOK = false, prisOK = false, skordOK = false;
    EXPECT_THROW(TGMCalc1(*state).CalcOne(1, false, tidOK, prisOK, skordOK), SilentAbort);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.endsWith(
        QStringLiteral(" - Slutveckan får ej ligga före första arbetsraden!")));
}

struct HarvestCase {
    int type;
    double hours; // harvest hours of the batch
};

class GMHarvestHours : public GMCalcTest, public ::testing::WithParamInterface<HarvestCase> {};

// One harvest share of 100 picked at 20 units an hour, yield 80 %.
TEST_P(GMHarvestHours, FollowTheCropTypeUnitAndAreStoredAsHarvestLabourCost)
{
    const HarvestCase c = GetParam();
    Crop(c.type);
    Row(1, {{"Yta", 1.0}, {"Skord", 100.0}, {"Ettor", 100.0}, {"SkPrest", 20.0}});
    const int recnum = Batch({.Rnum = 1, .TmSStart = T(44), .TmSSlut = T(44), .RowTimes = {T(44)}},
                             {{"Utfall", 80.0}});
    Load();

    const OmgType b = Calc(1);
    EXPECT_DOUBLE_EQ(b.ArbetsSumma, c.hours);
    EXPECT_DOUBLE_EQ(Stored(QStringLiteral("ResR3"), recnum), c.hours * 80);
}

// Type 2: 80 x 1000 x 100 / (1 x 20 x 100); type 5 (boxes): the constant
// 100 000 in place of the yield, 100 000 x 100 / (100 x 20 x 100).
INSTANTIATE_TEST_SUITE_P(Types, GMHarvestHours,
                         ::testing::Values(HarvestCase{2, 4000}, HarvestCase{5, 50}));

TEST(GMLightingTable, WeekFallsToTheIntervalItLiesInAcrossTheTurnOfTheYear)
{
    KltType crop;
    crop.Belysning[1].vecka = 10;
    crop.Belysning[2].vecka = 40;
    EXPECT_EQ(LightingRowOfWeek(crop, 20), 1);
    EXPECT_EQ(LightingRowOfWeek(crop, 45), 2);
    EXPECT_EQ(LightingRowOfWeek(crop, 5), 2);
    EXPECT_EQ(LightingRowOfWeek(KltType{}, 5), 0);
}

// ---- Write-back ----

// A batch's days from start to end are days in every plan unit: eight
// weeks of a weekly plan are 56, not 8.
TEST(GMDaysBetween, CountsDaysInThePlansUnit)
{
    struct Case {
        int perYear;
        const char *from, *to;
        int days;
    };
    const Case cases[] = {
        {366, "2011-100", "2011-170", 70}, {366, "2011-360", "2012-005", 10},
        {53, "2026-012", "2026-020", 56},  {12, "2024-001", "2024-003", 60},
        {53, "2026-050", "2027-002", 35}, // over 2026's week 53
        {53, "2026-012", "", 0},
    };
    const int perYear = Gnd.PeriodsPerYear;
    for (const Case &c : cases) {
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(c.perYear);
        EXPECT_EQ(DaysBetween(QString::fromLatin1(c.from), QString::fromLatin1(c.to)), c.days)
            << c.perYear << " " << c.from << " " << c.to;
    }
    Gnd.PeriodsPerYear = static_cast<std::uint16_t>(perYear);
}

TEST_F(GMCalcTest, RepeatedRunStoresNothingAndAMovedCostIsStored)
{
    Crop(2, {{"Krukor", 10.0}});
    Row(1, {{"Passning", 1.0}, {"Skord", 100.0}, {"Ettor", 100.0}});
    const int recnum = Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}});
    Load();
    TGMCalc1(*state).InKalk(false);
    const double tb = Stored(QStringLiteral("TB"), recnum);
    EXPECT_DOUBLE_EQ(tb, 500000 - 300 - 10);

    CountUpdates(QStringLiteral("Omg"));
    TGMCalc1(*state).InKalk(false);
    EXPECT_EQ(Updates(), 0);

    // The same margin, labour and sales, with the cost moved from pots to soil.
    Update(QStringLiteral("Klt"), QStringLiteral("IDK"), QStringLiteral("K"),
           {{"Krukor", 0.0}, {"Jord", 10.0}});
    Load();
    TGMCalc1(*state).InKalk(false);
    EXPECT_EQ(Stored(QStringLiteral("KrukKost"), recnum), 0);
    EXPECT_EQ(Stored(QStringLiteral("JordKost"), recnum), 10);
    EXPECT_DOUBLE_EQ(Stored(QStringLiteral("TB"), recnum), tb);
}

// A run reads each crop from the table only while the crops read before
// may no longer be what the tables hold: a run over the unchanged plan
// reads none; a crop changed by another connection is read again.
TEST_F(GMCalcTest, RunReadsTheCropsAgainOnlyWhenTheirTablesChanged)
{
    Crop(2, {{"Krukor", 10.0}});
    Row(1, {{"Passning", 1.0}, {"Skord", 100.0}, {"Ettor", 100.0}});
    const int recnum = Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}});
    Load();
    // The first run stores the plants per work row, a write of the crop's
    // rows: the run after it reads the crop once more.
    for (int run = 0; run < 2; ++run)
        TGMCalc1(*state).InKalk(false);
    ASSERT_EQ(Stored(QStringLiteral("KrukKost"), recnum), 10);

    test::StatementWatch watch(plan.Conn());
    TGMCalc1(*state).InKalk(false);
    EXPECT_EQ(watch.RunsHolding(QStringLiteral("FROM Klt WHERE HGrupp=? AND IDK>=?")), 0);

    {
        Connection other;
        other.open(plan.DatabasePath());
        other.execute(QStringLiteral("UPDATE Klt SET Krukor = 0, Jord = 10 WHERE IDK = 'K'"));
    }
    TGMCalc1(*state).InKalk(false);
    EXPECT_GT(watch.RunsHolding(QStringLiteral("FROM Klt WHERE HGrupp=? AND IDK>=?")), 0);
    EXPECT_EQ(Stored(QStringLiteral("KrukKost"), recnum), 0);
    EXPECT_EQ(Stored(QStringLiteral("JordKost"), recnum), 10);
}

// A run does not ask the database again about rows it knows to hold their
// results; a change of the database since must not go unseen: a write on
// the plan's connection, a commit by another connection, and a result a
// calculation stored inside a caller's transaction that was rolled back.
enum class Meddling { OwnConnection, OtherConnection, RolledBackByTheCaller };

std::string MeddlingName(const ::testing::TestParamInfo<Meddling> &Info)
{
    constexpr const char *names[] = {"OwnConnection", "OtherConnection", "RolledBackByTheCaller"};
    return names[static_cast<int>(Info.param)];
}

class GMStoredResultsMeddled : public GMCalcTest, public ::testing::WithParamInterface<Meddling> {};

TEST_P(GMStoredResultsMeddled, NextRunStoresTheResultAgain)
{
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    const int recnum = Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}});
    Load();
    TGMCalc1(*state).InKalk(false);
    const double tb = Stored(QStringLiteral("TB"), recnum);
    ASSERT_NE(tb, 5);

    const QString damage = QStringLiteral("UPDATE Omg SET TB = 5 WHERE Recnum = ?");
    switch (GetParam()) {
    case Meddling::OwnConnection:
        plan.Conn().execute(damage, {recnum});
        break;
    case Meddling::OtherConnection: {
        Connection other;
        other.open(plan.DatabasePath());
        other.execute(damage, {recnum});
        break;
    }
    case Meddling::RolledBackByTheCaller: {
        plan.Conn().execute(damage, {recnum});
        Transaction caller(plan.Conn());
        TGMCalc1(*state).MakeCalc(1);
        break;
    }
    }
    ASSERT_EQ(Stored(QStringLiteral("TB"), recnum), 5);
    TGMCalc1(*state).InKalk(false);
    EXPECT_DOUBLE_EQ(Stored(QStringLiteral("TB"), recnum), tb);
}

INSTANTIATE_TEST_SUITE_P(Changes, GMStoredResultsMeddled,
                         ::testing::Values(Meddling::OwnConnection, Meddling::OtherConnection,
                                           Meddling::RolledBackByTheCaller),
                         MeddlingName);

// A run's own results leave the batch list as it was built (the list holds
// none of them), but a write of the batches during the run by anything
// else, and a rollback of the run, make the next list read the table again.
TEST_F(GMCalcTest, BatchListOutlivesARunsResultsButNoOtherWrite)
{
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    for (int rnum : {1, 2})
        Batch({.Rnum = rnum, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}},
              {{"Antal", 100.0}});
    Load();
    Connection &conn = plan.Conn();
    const struct {
        const char *what;
        std::function<void(TGMCalc1 &)> run;
        bool rebuilt;
    } cases[] = {
        {"a run storing its results", [](TGMCalc1 &calc) { calc.InKalk(false); }, false},
        {"a run storing the time axis's totals",
         [](TGMCalc1 &calc) {
             Gnd.BudStart = Gnd.PlanStart;
             Gnd.BudEnd = TimeAxis[kPlanStart + 51].W;
             calc.TidMatBer(false, false, true);
         },
         false},
        {"a count written during the run",
         [&](TGMCalc1 &calc) {
             calc.Computed = [&](int) {
                 conn.execute(QStringLiteral("UPDATE Omg SET Antal = Antal + 1"));
             };
             calc.InKalk(false);
         },
         true},
        {"a run rolled back by its caller",
         [&](TGMCalc1 &calc) {
             Transaction caller(conn);
             calc.InKalk(false);
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Results the run will store again.
        conn.execute(QStringLiteral("UPDATE Omg SET TB = 5"));
        DataModule3->LoadOmgNames(true);
        {
            TGMCalc1 calc(*state);
            c.run(calc);
        }
        // A mark in the list: gone only when the list is read again.
        BatchList[1].Utfall = -1;
        DataModule3->LoadOmgNames(true);
        EXPECT_EQ(BatchList[1].Utfall == -1, !c.rebuilt);
        EXPECT_EQ(
            BatchList[1].Antal,
            conn.queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE Rnum = 1")).toDouble());
    }
}

TEST_F(GMCalcTest, StoredMarginBeyondAMillionIsReplaced)
{
    Crop(2);
    Row(1, {});
    const int recnum =
        Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}}, {{"TB", 1e6}});
    Load();
    TGMCalc1(*state).MakeCalc(1);
    EXPECT_EQ(Stored(QStringLiteral("TB"), recnum), 0);
}

TEST_F(GMCalcTest, BatchRowOffTheAxisIsReportedAndNothingIsStored)
{
    Crop(2);
    Row(1, {});
    Row(2, {});
    const int recnum = Batch({.Rnum = 1,
                              .TmSStart = T(40),
                              .TmSSlut = T(42),
                              .RowTimes = {T(40), QStringLiteral("1999-001")}},
                             {{"TB", 123.0}, {"Arbete", 7.0}});
    Load();

    bool tidOK = true, prisOK = false, skordOK = false;
    TGMCalc1(*state).CalcOne(1, false, tidOK, prisOK, skordOK);
    EXPECT_FALSE(tidOK);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Tidpunkt saknas på omgång K ") + CurrentBatch.ID
                                        + QStringLiteral(" rad 2 ! "));
    EXPECT_EQ(Stored(QStringLiteral("TB"), recnum), 123);
    EXPECT_EQ(Stored(QStringLiteral("Arbete"), recnum), 7);

    // A run over more such batches names their rows in one box at its end,
    // never a box per row.
    for (int n = 2; n <= 3; ++n)
        Batch({.Rnum = n,
               .TmSStart = T(40),
               .TmSSlut = T(42),
               .RowTimes = {QStringLiteral("1999-001"), QStringLiteral("1999-002")}});
    Load();
    messages.Clear();
    TGMCalc1(*state).InKalk(false);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text.count(QStringLiteral("Tidpunkt saknas på omgång")), 5);
    EXPECT_EQ(Stored(QStringLiteral("TB"), recnum), 123);
}

// Batches of house group 2 computed while group 2 is current: each result
// lands on its own row, and group 1's batch between them is left alone.
TEST_F(GMCalcTest, RunComputesTheCurrentGroupAndStoresEachBatchOnItsOwnRow)
{
    plan.AddHouseGroup(QStringLiteral("1"));
    plan.AddHouseGroup(QStringLiteral("2"));
    for (const char *group : {"1", "2"}) {
        plan.AddCrop({.HGrupp = QLatin1String(group), .IDK = QStringLiteral("K"), .KulturTyp = 2});
        plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", group},
                                               {"IDK", "K"},
                                               {"RadNr", 1},
                                               {"Passning", group[0] == '1' ? 1.0 : 2.0}});
    }
    const int late = Batch({.HGrupp = QStringLiteral("2"),
                            .Rnum = 3,
                            .TmSStart = T(40),
                            .TmSSlut = T(44),
                            .RowTimes = {T(40)}});
    const int other = Batch({.HGrupp = QStringLiteral("1"),
                             .Rnum = 2,
                             .TmSStart = T(40),
                             .TmSSlut = T(42),
                             .RowTimes = {T(40)}});
    const int early = Batch({.HGrupp = QStringLiteral("2"),
                             .Rnum = 1,
                             .TmSStart = T(40),
                             .TmSSlut = T(41),
                             .RowTimes = {T(40)}});
    Gnd.AktHusGrupp = QStringLiteral("2");
    plan.WriteHeader();
    Load();

    TGMCalc1(*state).InKalk(false);
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), late), 10);
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), early), 4);
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), other), 0);
}

// ---- Runs ----

TEST_F(GMCalcTest, BatchLongerThan320PeriodsIsRefusedOnceAndTheRunGoesOn)
{
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    const int longest =
        Batch({.Rnum = 1, .TmSStart = T(10), .TmSSlut = T(330), .RowTimes = {T(10)}});
    const int tooLong =
        Batch({.Rnum = 2, .TmSStart = T(10), .TmSSlut = T(331), .RowTimes = {T(10)}});
    const int after = Batch({.Rnum = 3, .TmSStart = T(10), .TmSSlut = T(12), .RowTimes = {T(10)}});
    Load();

    TGMCalc1(*state).InKalk(false);
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), longest), 321);
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), tooLong), 0);
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), after), 3);
    const QString message =
        QStringLiteral("Kulturomgångens längd överskrider den övre gränsen K ")
        + plan.Conn()
              .queryValue(QStringLiteral("SELECT ID FROM Omg WHERE Recnum = ?"), {tooLong})
              .toString();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, message);
    EXPECT_TRUE(IsCalcFlag(kCalcRun));

    EXPECT_THROW(TGMCalc1(*state).MakeCalc(2), SilentAbort);
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Last().text, message);
}

// Crop N has no work rows; its batch starts a year before the time axis and
// ends on it. It has no period to start its series from: the run refuses
// it by name, stores nothing of it and computes the others.
TEST_F(GMCalcTest, ABatchWithoutRowsStartingOffTheAxisIsRefusedByName)
{
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    Crop(2, {}, QStringLiteral("N"));
    const int offAxis = Batch({.IDK = QStringLiteral("N"),
                               .Rnum = 1,
                               .ID = QStringLiteral("B1"),
                               .TmSStart = QStringLiteral("2010-001"),
                               .TmSSlut = T(30)},
                              {{"TB", 7.0}});
    const int other = Batch({.Rnum = 2, .TmSStart = T(10), .TmSSlut = T(12), .RowTimes = {T(10)}});
    Load();

    TGMCalc1(*state).InKalk(false);
    const QString message =
        QStringLiteral("Omgången har inga arbetsrader och startar utanför tidsaxeln: N B1");
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, message);
    EXPECT_EQ(Stored(QStringLiteral("TB"), offAxis), 7) << "left as it was";
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), other), 3);

    EXPECT_THROW(TGMCalc1(*state).MakeCalc(1), SilentAbort);
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Last().text, message);
}

TEST_F(GMCalcTest, ChosenRunsComputeOnlyTheChosenBatchesAndAlwaysSetTheFlags)
{
    plan.AddProduct(QStringLiteral("Q"), QString(), true);
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    const int p = Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}},
                        {{"Antal", 2.0}});
    const int q = Batch({.Rnum = 2,
                         .IDP = QStringLiteral("Q"),
                         .TmSStart = T(40),
                         .TmSSlut = T(42),
                         .RowTimes = {T(40)}},
                        {{"Antal", 3.0}});
    Load();
    DataModule3->LoadPriNames(true);
    DataModule3->LoadKltNames(true);

    TGMCalc1(*state).InKalkValda(false, false); // no crop chosen
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), p) + Stored(QStringLiteral("ArbetsSumma"), q),
              0);
    EXPECT_EQ(Gnd.SumAntal, 0);
    EXPECT_TRUE(IsCalcFlag(kCalcRun));

    TGMCalc1(*state).InKalkValda(false, true);
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), p), 0);
    EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), q), 3);
    EXPECT_EQ(Gnd.SumAntal, 3);

    TGMCalc1(*state).InKalk(false);
    EXPECT_EQ(Gnd.SumAntal, 5);
}

// A batch is named in the engine's messages by its code and identifier
// apart, the code with its lane where another lane grows a crop of that
// code.
TEST_F(GMCalcTest, MessagesNameTheBatchWithItsLaneWhereLanesShareTheCode)
{
    LanesGrowingK();
    plan.AddCrop({.HGrupp = QStringLiteral("2"), .IDK = QStringLiteral("ROS"), .KulturTyp = 2});
    plan.Insert(QStringLiteral("ArbRad"),
                {{"HGrupp", "2"}, {"IDK", "ROS"}, {"RadNr", 1}, {"Passning", 1.0}});
    const struct {
        const char *crop;
        const char *told;
    } cases[] = {{"K", "Tidpunkt saknas på omgång K (husgrupp 2) B1 rad 1 ! "},
                 {"ROS", "Tidpunkt saknas på omgång ROS B1 rad 1 ! "}};
    for (const auto &c : cases) {
        plan.Conn().execute(QStringLiteral("DELETE FROM Omg"));
        Batch({.HGrupp = QStringLiteral("2"), .IDK = QString::fromLatin1(c.crop), .Rnum = 1,
               .ID = QStringLiteral("B1"), .TmSStart = T(40), .TmSSlut = T(42),
               .RowTimes = {QStringLiteral("1999-001")}});
        Load();
        messages.Clear();
        bool tidOK = true, prisOK = false, skordOK = false;
        TGMCalc1(*state).CalcOne(1, false, tidOK, prisOK, skordOK);
        EXPECT_FALSE(tidOK) << c.crop;
        ASSERT_EQ(messages.Count(), 1) << c.crop;
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.told));
    }
}

TEST_F(GMCalcTest, AChosenCropIsItsLanesCropAndNotEveryCropOfItsCode)
{
    // Lanes 1 and 2 each grow a crop K; only the one chosen is computed.
    LanesGrowingK();
    const int one = Batch({.HGrupp = QStringLiteral("1"), .Rnum = 1, .TmSStart = T(40),
                           .TmSSlut = T(42), .RowTimes = {T(40)}},
                          {{"Antal", 2.0}});
    const int two = Batch({.HGrupp = QStringLiteral("2"), .Rnum = 2, .TmSStart = T(40),
                           .TmSSlut = T(42), .RowTimes = {T(40)}},
                          {{"Antal", 3.0}});
    // A computed batch has a labour sum of 3 (an hour in each of its three
    // periods); the run sums the quantities of those it computed.
    const struct {
        const char *chosen; // the lane whose K is chosen
        double one, two;    // their labour sums after the run
        double antal;
    } cases[] = {{"2", 0, 3, 3}, {"1", 3, 0, 2}};
    for (const auto &c : cases) {
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET ArbetsSumma = 0"));
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET Vald = (HGrupp = ?)"),
                            {QString::fromLatin1(c.chosen)});
        Load();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        TGMCalc1(*state).InKalkValda(false, false);
        EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), one), c.one) << c.chosen;
        EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), two), c.two) << c.chosen;
        EXPECT_EQ(Gnd.SumAntal, c.antal) << c.chosen;
    }
}

// Labour of 1 hour (cost 100) a period from slot 40: with the plan
// starting at slot 60, two periods lie before the plan.
struct PeriodCase {
    int type;        // 5: no area; 2: 1000 m2 a period
    int start, end;  // slots
    double tb;       // the plan's share of the margin
    double ingLager; // opening stock
    double utgLager; // closing stock
};

class GMPlanPeriods : public GMCalcTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(GMPlanPeriods, MarginSharedOutOverThePlanByAreaTime)
{
    const PeriodCase c = GetParam();
    Crop(c.type);
    Row(1, {{"Passning", 1.0}});
    Batch({.Rnum = 1, .TmSStart = T(c.start), .TmSSlut = T(c.end), .RowTimes = {T(c.start)}});
    Load();

    const OmgType whole = Calc(1, false);
    const OmgType b = Calc(1, true);
    EXPECT_NEAR(b.TB, c.tb, 1e-9);
    EXPECT_NEAR(b.IngLager, c.ingLager, 1e-9);
    EXPECT_NEAR(b.UtgLager, c.utgLager, 1e-9);
    EXPECT_EQ(whole.IngLager + whole.UtgLager, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GMPlanPeriods,
    ::testing::Values(PeriodCase{2, 70, 72, -300, 0, 0},    // inside the plan: the whole margin
                      PeriodCase{5, 58, 62, -500, 200, 0},  // no area: whole margin, pre-plan costs
                      PeriodCase{2, 58, 62, -300, 0, 0},    // 3 of 5 area periods in the plan
                      PeriodCase{5, 110, 113, -400, 0, 200} // no area, 2 of 4 in the plan
                      ));

// A pot plant of 25 plants a m2 (40 m2 a 1000 plants) harvested wholly
// inside the plan, worth 5000: with no gross area (a gross/net ratio of 0)
// the plan's share of the margin is still the whole margin, by net
// area-time; only the margin per gross area is 0.
TEST_F(GMCalcTest, PlanShareOfTheMarginNeedsNoGrossArea)
{
    Crop(1);
    Row(1, {{"Yta", 25.0}, {"Skord", 100.0}, {"Ettor", 100.0}});
    Batch({.Rnum = 1, .TmSStart = T(70), .TmSSlut = T(72), .RowTimes = {T(70)}});
    Load();
    Gnd.BruttoNettoKvot = 0;

    const OmgType whole = Calc(1, false);
    ASSERT_DOUBLE_EQ(whole.TB, 5000);
    const OmgType b = Calc(1, true);
    EXPECT_DOUBLE_EQ(b.ArealSummaN, 3 * 7 * 40);
    EXPECT_EQ(b.ArealSummaB, 0);
    EXPECT_DOUBLE_EQ(b.TB, 5000);
    EXPECT_DOUBLE_EQ(b.NettoTB, 5000 / b.ArealSummaN);
    EXPECT_EQ(b.BruttoTB, 0);
    EXPECT_DOUBLE_EQ(Stored(QStringLiteral("TB"), 1), 5000);
}

// A pot plant (40 m2 a 1000 plants, labour 100 a period) sold for 5000 at
// its first row in slot 110 (its second row, in slot 111, harvests
// nothing) and standing until slot 113, two periods past the plan's end
// (slot 111). By hand: margin 5000 - 4 x 100 = 4600 over
// 4 x 7 x 40 = 1120 m2-days; the plan's share 560 x 4600 / 1120 = 2300.
// Its closing stock is 2300 + 200 - 5000 = -2500: the plan took all the
// sales but only half the margin, and the periods after it, which bear
// 200 of costs, get the other 2300 through that stock.
TEST_F(GMCalcTest, SalesTakenInThePlanLeaveTheRestOfTheMarginAsNegativeClosingStock)
{
    Crop(1);
    Row(1, {{"Yta", 25.0}, {"Skord", 100.0}, {"Ettor", 100.0}, {"Passning", 1.0}});
    Row(2, {{"Yta", 25.0}, {"Passning", 1.0}});
    Batch({.Rnum = 1, .TmSStart = T(110), .TmSSlut = T(113), .RowTimes = {T(110), T(111)}});
    Load();

    ASSERT_DOUBLE_EQ(Calc(1, false).TB, 4600);
    const OmgType b = Calc(1, true);
    EXPECT_DOUBLE_EQ(b.Intakt, 5000);
    EXPECT_DOUBLE_EQ(b.Arbete, 200);
    EXPECT_DOUBLE_EQ(b.TB, 2300);
    EXPECT_EQ(b.IngLager, 0);
    EXPECT_DOUBLE_EQ(b.UtgLager, -2500);
    // The plan's margin is its sales and closing stock less its costs.
    EXPECT_DOUBLE_EQ(b.TB, b.Intakt + b.UtgLager - b.IngLager - b.Arbete);
}

// Both walks over all batches: the gross-margin run and the walk behind the
// budget and the house printouts.
TEST_F(GMCalcTest, WalkStoppedByABatchLeavesTheStoredResultsAsTheyWere)
{
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    const int good = Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(42), .RowTimes = {T(40)}});
    Batch({.Rnum = 2, .TmSStart = T(40), .TmSSlut = T(39), .RowTimes = {T(40)}});
    Load();

    const struct {
        const char *name;
        std::function<void(TGMCalc1 &)> walk;
    } walks[] = {
        {"InKalk", [](TGMCalc1 &c) { c.InKalk(false); }},
        {"ForEachBatch", [](TGMCalc1 &c) { c.ForEachBatch([](int) {}); }},
    };
    for (const auto &w : walks) {
        TGMCalc1 calc(*state);
        EXPECT_THROW(w.walk(calc), SilentAbort) << w.name;
        EXPECT_EQ(Stored(QStringLiteral("ArbetsSumma"), good), 0) << w.name;
    }
    EXPECT_FALSE(IsCalcFlag(kCalcRun));
}

// ---- Time-axis totals ----

TEST_F(GMCalcTest, TimeAxisTotalsAreClearedByEachRunAndStoredForTheBudgetPeriods)
{
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    Batch({.Rnum = 1, .TmSStart = T(70), .TmSSlut = T(72), .RowTimes = {T(70)}}, {{"Antal", 2.0}});
    Batch({.Rnum = 2, .TmSStart = T(70), .TmSSlut = T(72), .RowTimes = {T(70)}}, {{"Antal", 0.0}});
    Gnd.BudStart = TimeAxis[kPlanStart].W;
    Gnd.BudEnd = TimeAxis[kPlanStart + 51].W;
    plan.WriteHeader();
    Load();

    for (int run = 0; run < 2; ++run)
        EXPECT_TRUE(TGMCalc1(*state).TidMatBer(false, false, true));
    EXPECT_EQ(TimeAxis[70].Arbete, 2);
    EXPECT_EQ(TimeAxis[70].ArbKost, 200);
    EXPECT_EQ(TimeAxis[73].Arbete, 0);
    EXPECT_EQ(StoredHours(72), 2);
}

// A period's total is the sum of its batches however many add to it: a
// batch of 2^24 hours and two of one hour give 2^24 + 2 hours, where
// adding in the axis's single precision lost both single hours.
TEST_F(GMCalcTest, TimeAxisTotalsAreTheSumOfTheirBatches)
{
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    Crop(2, {}, QStringLiteral("L"));
    Row(1, {{"Passning", 16777216.0}}, QStringLiteral("L"));
    Batch({.IDK = QStringLiteral("L"),
           .Rnum = 1,
           .TmSStart = T(70),
           .TmSSlut = T(70),
           .RowTimes = {T(70)}});
    for (const int rnum : {2, 3})
        Batch({.Rnum = rnum, .TmSStart = T(70), .TmSSlut = T(70), .RowTimes = {T(70)}});
    Gnd.BudStart = TimeAxis[kPlanStart].W;
    Gnd.BudEnd = TimeAxis[kPlanStart + 51].W;
    plan.WriteHeader();
    Load();

    ASSERT_TRUE(TGMCalc1(*state).TidMatBer(false, false, true));
    EXPECT_EQ(TimeAxis[70].Arbete, 16777218.0f);
    EXPECT_EQ(TimeAxis[70].ArbKost, 1677721800.0f);
    EXPECT_EQ(StoredHours(70), 16777218);
}

// ---- Booking into houses ----

// Area planning done: 50 m2 of a greenhouse vegetable poured into house 1
// (30 m2) and house 2 (40 m2) of its slots 0 and 1.
TEST_F(GMCalcTest, AreaPouredIntoTheChosenHousesInSlotOrder)
{
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 30, .YtaB = 36});
    plan.AddHouse({.ID = QStringLiteral("B"), .YtaN = 40, .YtaB = 60});
    Crop(2);
    Row(1, {});
    Batch({.Rnum = 1,
           .TmSStart = T(70),
           .TmSSlut = T(71),
           .HVal = QStringLiteral("1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
           .Till = QStringLiteral("0 1"),
           .Antal = 0.05,
           .RowTimes = {T(70)}});
    Load();
    SetCalcFlag(kAreaPlanDone);

    const OmgType b = Calc(1);
    const int c = 70 - kPlanStart;
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][c], 30);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[2][c], 20);
    EXPECT_DOUBLE_EQ(b.ArealSummaN, 2 * 7 * 1000);
    EXPECT_DOUBLE_EQ(b.ArealSummaB, 2 * (30 * 1.2 + 20 * 1.5) * 7 / 0.05);
    ASSERT_EQ(state->HouseBatchViews[1].size(), 1u);
    EXPECT_EQ(state->HouseBatchViews[2].front().Antal[c + 1], 20);
    EXPECT_EQ(state->HouseBatchViews[1].front().RNum, b.RNum);

    // The houses are full now: the same batch again does not fit, told
    // once with its two periods.
    Calc(1);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Omgången får ej plats i valda hus K ") + b.ID
                                        + QStringLiteral(" vecka ") + T(70) + QStringLiteral(" – ")
                                        + T(71));

    // A run books the plan afresh, each batch listed once in its houses.
    for (int run = 0; run < 2; ++run)
        TGMCalc1(*state).InKalk(false);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[2][c], 20);
    EXPECT_EQ(state->HouseBatchViews[1].size(), 1u);
    EXPECT_EQ(state->HouseBatchViews[2].size(), 1u);
}

// A house number outside the plan in the house choice is a fault that each
// period of the batch, and each batch that shares it, would meet again (a
// box each, hundreds of thousands on a large plan): the run tells the
// first once and stops, and stores none of its results.
TEST_F(GMCalcTest, AHouseOutsideThePlanStopsTheRunAtTheFirstWithOneMessage)
{
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 30, .YtaB = 36});
    Crop(2);
    Row(1, {{"Passning", 1.0}});
    for (int n = 1; n <= 3; ++n)
        Batch({.Rnum = n,
               .ID = QStringLiteral("B%1").arg(n),
               .TmSStart = T(70),
               .TmSSlut = T(90),
               .HVal = QStringLiteral("7 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
               .Till = QStringLiteral("0 1"),
               .Antal = 0.05,
               .RowTimes = {T(70)}});
    Load();
    SetCalcFlag(kAreaPlanDone);
    const QStringList before = test::TableRows(plan.Conn(), {"Omg"});

    EXPECT_THROW(TGMCalc1(*state).InKalk(false), SilentAbort);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Systemfel: HV utanför gränser K B1 HV= 7 ! "));
    EXPECT_EQ(test::TableRows(plan.Conn(), {"Omg"}), before);
}

// A run over many batches that do not fit their house tells them in one
// box: the first lines in the order the run met them, the rest counted.
TEST_F(GMCalcTest, BatchesThatDoNotFitAreToldInOneBoxWithTheRestCounted)
{
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 1, .YtaB = 1});
    Crop(2);
    Row(1, {});
    constexpr int kBatches = AreaRunMessages::kShownLines + 2;
    for (int n = 1; n <= kBatches; ++n)
        Batch({.Rnum = n,
               .ID = QStringLiteral("B%1").arg(n, 2, 10, QLatin1Char('0')),
               .TmSStart = T(70),
               .TmSSlut = T(71),
               .HVal = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
               .Till = QStringLiteral("0"),
               .Antal = 0.05,
               .RowTimes = {T(70)}});
    Load();
    SetCalcFlag(kAreaPlanDone);
    TGMCalc1(*state).InKalk(false);

    ASSERT_EQ(messages.Count(), 1);
    const QStringList lines = messages.Last().text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), AreaRunMessages::kShownLines + 1);
    for (int n = 1; n <= AreaRunMessages::kShownLines; ++n)
        EXPECT_EQ(lines[n - 1], QStringLiteral("Omgången får ej plats i valda hus K B%1 vecka ")
                                        .arg(n, 2, 10, QLatin1Char('0'))
                                    + T(70) + QStringLiteral(" – ") + T(71));
    EXPECT_EQ(lines.back(), QStringLiteral("... och 2 till"));
}

// Area planning done: the 50 m2 of a greenhouse vegetable fill house A
// (30 m2, 600 m2 per 1000 plants) and put 20 m2 into house B (400 per
// 1000). Each share is lit and heated with its own house's values: gross
// per net area 1.2 and 1.5, 40 and 60 W/m2, heat factor 5 and 4, night
// saving 20 and 50 %, cover per floor 1.5 and 1.2. A week of 7 days, 12
// hours of daylight, 15 degrees to heat by day and by night (no spread
// correction), 10 kWh/m2 of sun, half the lighting energy heating.
TEST_F(GMCalcTest, HouseValuesPriceTheLightingAndHeatOfEachHousesShare)
{
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 30, .YtaB = 36});
    plan.AddHouse({.ID = QStringLiteral("B"), .YtaN = 40, .YtaB = 60});
    Crop(2);
    Row(1, {{"NatTemp", 20.0}, {"DagTemp", 25.0}});
    plan.Insert(QStringLiteral("Belysn"),
                {{"HGrupp", "0"}, {"IDK", "K"}, {"Vecka", 1}, {"tim1", 10.0}});
    Batch({.Rnum = 1,
           .TmSStart = T(70),
           .TmSSlut = T(70),
           .HVal = QStringLiteral("1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
           .Till = QStringLiteral("0 1"),
           .Antal = 0.05,
           .RowTimes = {T(70)}},
          {{"TmSBel1b", T(70)}, {"TmSBel1s", T(70)}});
    Load();
    SetCalcFlag(kAreaPlanDone);
    Gnd.VarmeandelBelysning = 50;
    const struct {
        int watt;
        double kVarde, sparProc, gyBy;
    } houses[] = {{40, 5, 20, 1.5}, {60, 4, 50, 1.2}};
    for (int h = 1; h <= 2; ++h) {
        Houses[h].Watt = houses[h - 1].watt;
        Houses[h].KVarde = houses[h - 1].kVarde;
        Houses[h].RorligSparProc = houses[h - 1].sparProc;
        Houses[h].GyBy = houses[h - 1].gyBy;
    }
    TimeAxis[70].TempNatt = 5;
    TimeAxis[70].TempDag = 10;
    TimeAxis[70].SolkWh = 10;

    const OmgType b = Calc(1);
    // Lighting: 7 days x 10 h x B x W x share / 1000.
    //   A: 7 x 10 x 1.2 x 40 x 600 / 1000 = 2016; B: 7 x 10 x 1.5 x 60 x 400 / 1000 = 2520.
    EXPECT_DOUBLE_EQ(b.BelysnKWh, 2016 + 2520);
    EXPECT_DOUBLE_EQ(b.BelysKost, (2016 + 2520) * 1.0);
    // Heat (MWh), share x 15 x 7 x 12 / 1e6 = 0.756 (A) and 0.504 (B):
    //   night A: 0.756 x 5 x 0.8 x 1.5 x 1.2 = 5.4432
    //   day A:   0.756 x 5 x 1.5 x 1.2 - 0.4 x 10 x 600 / 1000 = 4.404
    //   light A: 50 % of 2016 kWh = 1.008        -> A: 8.8392
    //   night B: 0.504 x 4 x 0.5 x 1.2 x 1.5 = 1.8144
    //   day B:   0.504 x 4 x 1.2 x 1.5 - 0.4 x 10 x 400 / 1000 = 2.0288
    //   light B: 50 % of 2520 kWh = 1.26         -> B: 2.5832
    EXPECT_NEAR(b.BransleSumma, 11.4224, 1e-9);
    // Fuel: heat / 10 MWh per unit / 90 % efficiency x 500 per unit.
    EXPECT_NEAR(b.BransleKost, 11.4224 / 10 / 90 * 100 * 500, 1e-9);
}

// The area-dependent supplies: percentage of the normal use x the yearly
// price per m2 of normal occupancy x the gross area-time / the normal
// occupancy. One week of 1000 m2 net (8400 m2 gross-days at 1.2), a normal
// occupancy of 365 days.
TEST_F(GMCalcTest, AreaDependentSuppliesFollowPercentagePriceAndAreaTime)
{
    Crop(2, {{"CO2Proc", 100},
             {"BioBekProc", 50},
             {"RetardProc", 20},
             {"GodselProc", 10},
             {"KemikalProc", 200}});
    Row(1, {});
    plan.Insert(QStringLiteral("ProcPris"), {{"TmSPeriod", T(1)},
                                             {"CO2", 365.0},
                                             {"BioBek", 365.0},
                                             {"Retard", 730.0},
                                             {"Godsel", 1095.0},
                                             {"Kemikal", 36.5}});
    Batch({.Rnum = 1, .TmSStart = T(40), .TmSSlut = T(40), .RowTimes = {T(40)}});
    Load();

    const OmgType b = Calc(1);
    const struct {
        const char *supply;
        double cost, expected;
    } cases[] = {
        {"CO2 100 % x 365", b.CO2Kost, 8400},          {"BioBek 50 % x 365", b.BioBekKost, 4200},
        {"Retard 20 % x 730", b.RetardKost, 3360},     {"Godsel 10 % x 1095", b.GodselKost, 2520},
        {"Kemikal 200 % x 36.5", b.KemikalKost, 1680},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(c.cost, c.expected, 1e-9) << c.supply;
}

} // namespace
} // namespace brumeo
