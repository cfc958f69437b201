#include "devplan/prognosis/calc/weekproduction.h"
#include "devplan/prognosis/calc/weekrowrules.h"
#include "core/model/housechoice.h"
#include "platform/calendar/calendar.h"
#include "platform/db/silentabort.h"
#include "tests/devplan/laneplan_fixture.h"

namespace brumeo::test {
namespace {

// The lane plan of 2011 (its first day Saturday 1 January, ISO week
// 2010-52) with the crop in lanes 1, 2 and 3.
class WeekProductionTest : public LanePlanTest {
protected:
    void SetUp() override
    {
        LanePlanTest::SetUp();
        for (const char *lane : {"2", "3"}) {
            plan.AddHouseGroup(QString::fromLatin1(lane));
            AddCrop(QStringLiteral("ROS"), QString::fromLatin1(lane));
        }
        plan.AddProduct(QStringLiteral("P1"));
        plan.AddProduct(QStringLiteral("P2"));
        DataModule3->ReadAccessData();
    }

    // A batch of product Product in Lane ending on day Slut of 2011.
    int AddSale(int Slut, double Antal, const QString &Lane = QStringLiteral("1"),
                double Utfall = 100, const QString &Product = QStringLiteral("P1"))
    {
        return plan.AddBatch({.HGrupp = Lane,
                              .IDK = QStringLiteral("ROS"),
                              .IDP = Product,
                              .TmSStart = Day(std::max(1, Slut - 30)),
                              .TmSSlut = Day(Slut),
                              .Antal = Antal,
                              .Utfall = Utfall});
    }

    double Column(const QString &Week, const char *Name, const QString &Product = "P1")
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT %1 FROM VeckoProd WHERE IDP=? AND TmSVecka=?")
                            .arg(QLatin1String(Name)),
                        {Product, Week})
            .toDouble();
    }

    int Rows(const QString &Product = "P1")
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT COUNT(*) FROM VeckoProd WHERE IDP=?"), {Product})
            .toInt();
    }
};

TEST_F(WeekProductionTest, MakesTheWeeksOfThePlanAndTenMoreOnce)
{
    plan.Header().PlanLength = 52; // 52 / 7 + 10 = 17.43: weeks 0..17
    EXPECT_EQ(MakeVeckoProdLines(plan.Conn(), QStringLiteral("P1")), 18);
    EXPECT_EQ(Rows(), 18);
    EXPECT_EQ(MakeVeckoProdLines(plan.Conn(), QStringLiteral("P1")), 0);
    // The first row is the ISO week of Saturday 1 January 2011, its TDag the
    // Sunday before (26 December 2010) in days since 30 December 1899.
    EXPECT_EQ(Column(QStringLiteral("2010-52"), "TDag"), JulDay(2010, 12, 26) - JulDay(1899, 12, 30));
    EXPECT_EQ(Column(QStringLiteral("2011-01"), "TDag"), JulDay(2011, 1, 2) - JulDay(1899, 12, 30));
    EXPECT_EQ(Rows(QStringLiteral("P2")), 0);
}

// A plan of weeks from 2026-040 and one of months from 2026-010, each a
// year long: the rows run from the week of the plan's first day (Monday 28
// September, Thursday 1 October: 2026-40) for its days / 7 + 10 weeks (364
// and 365 days: 62 + 1 rows), over week 2026-53, to 2027-49; a batch
// harvested in week 2026-53 (the month 2027-001 stands on Friday 1 January)
// is produced in it.
TEST_F(WeekProductionTest, WeekAndMonthPlansMakeTheWeeksOfTheirDays)
{
    const struct {
        int perYear, start, length;
        const char *batchStart, *batchEnd;
    } kinds[] = {{53, (2026 << 16) + 40, 52, "2026-045", "2026-053"},
                 {12, (2026 << 16) + 10, 12, "2026-011", "2027-001"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.perYear);
        plan.Conn().execute(QStringLiteral("DELETE FROM VeckoProd"));
        plan.Conn().execute(QStringLiteral("DELETE FROM Omg"));
        plan.Header().PeriodsPerYear = static_cast<std::uint16_t>(k.perYear);
        plan.Header().PlanStart = k.start;
        plan.Header().PlanLength = static_cast<std::uint16_t>(k.length);
        plan.AddBatch({.HGrupp = QStringLiteral("1"),
                       .IDK = QStringLiteral("ROS"),
                       .IDP = QStringLiteral("P1"),
                       .TmSStart = QString::fromLatin1(k.batchStart),
                       .TmSSlut = QString::fromLatin1(k.batchEnd),
                       .Antal = 2,
                       .Utfall = 100});

        CalcWeekProduction(plan.Conn(), QStringLiteral("P1"));

        EXPECT_EQ(Rows(), 63);
        EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT MIN(TmSVecka) || ' ' ||"
                                                        " MAX(TmSVecka) FROM VeckoProd"))
                      .toString(),
                  QStringLiteral("2026-40 2027-49"));
        EXPECT_EQ(Column(QStringLiteral("2026-40"), "TDag"),
                  JulDay(2026, 9, 27) - JulDay(1899, 12, 30));
        EXPECT_DOUBLE_EQ(Column(QStringLiteral("2026-53"), "ProdProg"), 2000);
        EXPECT_DOUBLE_EQ(Column(QStringLiteral("2027-01"), "ProdProg"), 0);
    }
}

TEST_F(WeekProductionTest, PlannedProductionIsQuantityTimesTheSoldShareOfTheCrop)
{
    plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = 1});
    plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = 2});
    plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = 3});
    plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Svinn=CASE RadNr WHEN 1 THEN 10"
                                       " WHEN 2 THEN 20 ELSE 0 END WHERE HGrupp='1'"));
    const int a = AddSale(40, 2, QStringLiteral("1"), 90); // Wednesday 9 February: 2011-06
    AddSale(41, 3, QStringLiteral("1"), 90);                // same week
    AddSale(46, 1, QStringLiteral("2"), 50);                // lane 2, no waste: 2011-07
    plan.Conn().execute(QStringLiteral("UPDATE Produkter SET VeckoAktuell=0"));

    CalcWeekProduction(plan.Conn(), QStringLiteral("P1"));

    EXPECT_DOUBLE_EQ(
        plan.Conn().queryValue(QStringLiteral("SELECT NoSoldTotalt FROM Omg WHERE Recnum=?"), {a}).toDouble(),
        648); // 1000 * 0.9 * 0.8 * 0.9
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-06"), "ProdProg"), 5 * 648);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-07"), "ProdProg"), 500);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-08"), "ProdProg"), 0);
    EXPECT_TRUE(plan.Conn()
                    .queryValue(QStringLiteral("SELECT VeckoAktuell FROM Produkter WHERE ProduktKod='P1'"))
                    .toBool());

    // The production of lane 2 goes into BanProd alone.
    plan.Conn().execute(QStringLiteral("UPDATE Produkter SET VeckoAktuell=0"));
    CalcWeekProduction(plan.Conn(), QStringLiteral("P1"), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-07"), "BanProd"), 500);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-06"), "BanProd"), 0);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-06"), "ProdProg"), 5 * 648);
    EXPECT_FALSE(plan.Conn()
                     .queryValue(QStringLiteral("SELECT VeckoAktuell FROM Produkter WHERE ProduktKod='P1'"))
                     .toBool());
}

TEST_F(WeekProductionTest, LanesInUseCountHalfLanesUp)
{
    // Batches per lane ending in the week from Sunday 9 to Saturday 15
    // January 2011 (days 9..15): the week row 2011-02.
    struct Case {
        const char *name;
        std::vector<int> perLane;
        int lanes;
    };
    const Case cases[] = {
        {"one lane of 3 batches", {3}, 1},
        {"one lane of 4 batches", {4}, 1},
        {"two lanes of 3", {3, 3}, 1},
        {"three lanes of 3", {3, 3, 3}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plan.Conn().execute(QStringLiteral("DELETE FROM Omg"));
        plan.Conn().execute(QStringLiteral("DELETE FROM VeckoProd"));
        for (size_t lane = 0; lane < c.perLane.size(); ++lane)
            for (int b = 0; b < c.perLane[lane]; ++b)
                AddSale(9 + b, 1, QString::number(lane + 1));
        CountLanes(plan.Conn(), QStringLiteral("P1"));
        EXPECT_EQ(Column(QStringLiteral("2011-02"), "Banor"), c.lanes);
        EXPECT_EQ(Column(QStringLiteral("2011-03"), "Banor"), 0);
    }
}

TEST_F(WeekProductionTest, PastedFiguresFillTheSalesPrognosisFromTheChosenWeek)
{
    MakeVeckoProdLines(plan.Conn(), QStringLiteral("P1"));
    QStringList lines = {QStringLiteral("1 234"), QStringLiteral("12\tx"), QString(),
                         QStringLiteral("abc"), QStringLiteral("1 234 567")};
    for (QString &line : lines)
        line = StripFirstBlank(line);
    EXPECT_EQ(lines[4], QStringLiteral("1234 567")); // a second press is needed
    EXPECT_EQ(PasteSalesProg(plan.Conn(), QStringLiteral("P1"), QStringLiteral("2011-05"), lines), 4);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-05"), "SaljProg"), 1234);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-06"), "SaljProg"), 12);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-07"), "SaljProg"), 0); // empty line: untouched
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-08"), "SaljProg"), 0); // not a number
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-09"), "SaljProg"), 1234);
}

TEST_F(WeekProductionTest, LanePickerListsTheLanesOfTheProductOnly)
{
    AddSale(40, 1, QStringLiteral("2"));
    AddSale(41, 1, QStringLiteral("1"));
    AddSale(42, 1, QStringLiteral("3"), 100, QStringLiteral("P2"));
    EXPECT_EQ(LanesOfProduct(plan.Conn(), QStringLiteral("P1")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(LanesOfProduct(plan.Conn(), QStringLiteral("P9")).isEmpty());
}

// The week rows and the planned production in a plan of days, of weeks and
// of months across the new year 2026/27 (2026 has ISO week 53, Monday 28
// December to Sunday 3 January): the rows are harvest weeks, Sunday to
// Saturday, as many as the plan's days ask for, and each batch's harvest
// lands in the week its end point's first day counts to.
TEST(WeekProductionKinds, RowsAndProductionAreHarvestWeeksInEveryKindOfPlan)
{
    const struct {
        int perYear, year, first, count, length;
        const char *firstWeek, *lastWeek;
        QDate firstSunday;
        const char *end1, *end2, *week1, *week2;
    } kinds[] = {
        // From Wednesday 16 December, 28 days: round(28 / 7 + 10) + 1 = 15
        // rows, 2026-51 to 2027-12. Saturday 2 January is in week 53,
        // Sunday 3 January counts to week 1.
        {366, 2026, 350, 200, 28, "2026-51", "2027-12", QDate(2026, 12, 13), "2027-002", "2027-003",
         "2026-53", "2027-01"},
        // Weeks 51 to 2027-01 hold the same 28 days from Monday 14 December.
        {53, 2026, 51, 30, 4, "2026-51", "2027-12", QDate(2026, 12, 13), "2026-053", "2027-001",
         "2026-53", "2027-01"},
        // December's 31 days: round(31 / 7 + 10) + 1 = 15 rows from the week
        // of Tuesday 1 December. 1 January (a Friday) is in week 53, 1
        // February (a Monday) in week 5.
        {12, 2026, 12, 12, 1, "2026-49", "2027-10", QDate(2026, 11, 29), "2027-001", "2027-002",
         "2026-53", "2027-05"},
        // From Sunday 3 January 2027: its harvest week 2027-01 starts on it.
        // Saturday 9 January is in week 1, Sunday 10 January in week 2.
        {366, 2027, 3, 200, 28, "2027-01", "2027-15", QDate(2027, 1, 3), "2027-009", "2027-010",
         "2027-01", "2027-02"},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.firstWeek);
        FixturePlan plan;
        plan.AddTimeAxis(k.year, k.first, k.count, k.perYear);
        plan.Header().PlanLength = static_cast<std::uint16_t>(k.length);
        plan.Header().Linjeproduktion = true;
        plan.WriteHeader();
        plan.AddProduct(QStringLiteral("P1"));
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        plan.AddBatch({.IDK = QStringLiteral("ROS"), .IDP = QStringLiteral("P1"),
                       .TmSStart = QString::fromLatin1(k.end1),
                       .TmSSlut = QString::fromLatin1(k.end1), .Antal = 2});
        plan.AddBatch({.IDK = QStringLiteral("ROS"), .IDP = QStringLiteral("P1"),
                       .TmSStart = QString::fromLatin1(k.end2),
                       .TmSSlut = QString::fromLatin1(k.end2), .Antal = 3});
        DataModule3->ReadAccessData();

        EXPECT_EQ(MakeVeckoProdLines(plan.Conn(), QStringLiteral("P1")), 15);
        Connection &conn = plan.Conn();
        EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT MIN(TmSVecka) FROM VeckoProd")).toString(),
                  QString::fromLatin1(k.firstWeek));
        EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT MAX(TmSVecka) FROM VeckoProd")).toString(),
                  QString::fromLatin1(k.lastWeek));
        EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT TDag FROM VeckoProd WHERE TmSVecka=?"),
                                  {QString::fromLatin1(k.firstWeek)})
                      .toInt(),
                  JulDay(k.firstSunday.year(), k.firstSunday.month(), k.firstSunday.day())
                      - JulDay(1899, 12, 30));

        CalcWeekProduction(conn, QStringLiteral("P1"));
        const auto produced = [&](const char *week) {
            return conn
                .queryValue(QStringLiteral("SELECT ProdProg FROM VeckoProd WHERE TmSVecka=?"),
                            {QString::fromLatin1(week)})
                .toDouble();
        };
        EXPECT_DOUBLE_EQ(produced(k.week1), 2000);
        EXPECT_DOUBLE_EQ(produced(k.week2), 3000);
        EXPECT_DOUBLE_EQ(conn.queryValue(QStringLiteral("SELECT SUM(ProdProg) FROM VeckoProd"))
                             .toDouble(),
                         5000);
    }
}

// The week-row rules on the line-production module.
class WeekRowRulesTest : public WeekProductionTest {
protected:
    void SetUp() override
    {
        WeekProductionTest::SetUp();
        data = std::make_unique<TMarvoData>(plan.Mast());
        rules = std::make_unique<WeekRowRules>(*data);
        data->OpenLane(QStringLiteral("1"));
        ASSERT_TRUE(data->TbProd.Locate(QStringLiteral("ProduktKod"), QStringLiteral("P1")));
    }
    void TearDown() override
    {
        rules.reset();
        data.reset();
    }
    QString Week() { return data->TBVeckoProd.FieldByName(QStringLiteral("TmSVecka")).AsString(); }

    std::unique_ptr<TMarvoData> data;
    std::unique_ptr<WeekRowRules> rules;
};

TEST_F(WeekRowRulesTest, FirstRowTakesThePlanStartsWeekWithASundayCountedForward)
{
    Dataset &rows = data->TBVeckoProd;
    rows.Append();
    EXPECT_EQ(Week(), QStringLiteral("2010-52")); // Saturday 1 January 2011
    rows.Post();
    EXPECT_EQ(Rows(), 1);
    // Without fast entry the next row copies the figures and leaves its week
    // empty; posted empty, it is dropped.
    rows.Edit();
    rows.FieldByName(QStringLiteral("SaljProg")).SetAsFloat(70);
    rows.Post();
    rows.Append();
    EXPECT_EQ(TrimDash(Week()), QString());
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("SaljProg")).AsFloat(), 70);
    EXPECT_THROW(rows.Post(), SilentAbort);
    EXPECT_EQ(rows.State(), DatasetState::Browse);
    EXPECT_EQ(Rows(), 1);
}

// The first row is the harvest week of the plan's first day, in the
// plan's own periods: a week plan from 2026-040 starts at week 40, a month
// plan from 2026-010 at the week of 1 October, a day plan from Sunday 3
// January 2027 at the week after it.
TEST_F(WeekRowRulesTest, FirstRowIsTheWeekOfThePlanStartInEveryKindOfPlan)
{
    const GndType saved = Gnd;
    const struct {
        int perYear, start;
        const char *week;
    } kinds[] = {{53, (2026 << 16) + 40, "2026-40"},
                 {12, (2026 << 16) + 10, "2026-40"},
                 {366, (2027 << 16) + 3, "2027-01"}};
    Dataset &rows = data->TBVeckoProd;
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.perYear);
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(k.perYear);
        Gnd.PlanStart = k.start;
        rows.Append();
        EXPECT_EQ(Week(), QString::fromLatin1(k.week));
        rows.Cancel();
    }
    Gnd = saved;
}

TEST_F(WeekRowRulesTest, FastEntryStepsWeeksAndADuplicateWeekIsRefusedWithAnInformation)
{
    Dataset &rows = data->TBVeckoProd;
    rules->FastWeekRows = true;
    rows.Append();
    rows.FieldByName(QStringLiteral("TmSVecka")).SetAsString(QStringLiteral("2011-52"));
    rows.Post();
    rows.Append();
    EXPECT_EQ(Week(), QStringLiteral("2012-01"));
    rows.Post();
    rows.First();
    rows.Insert();
    EXPECT_EQ(Week(), QStringLiteral("2011-51"));
    rows.Cancel();

    rules->FastWeekRows = false;
    rows.Append();
    rows.FieldByName(QStringLiteral("TmSVecka")).SetAsString(QStringLiteral("2012-01"));
    EXPECT_THROW(rows.Post(), SilentAbort);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Rad för denna vecka finns redan!"));
    EXPECT_EQ(messages.Last().buttons.size(), 1u); // information, not a question
    EXPECT_EQ(rows.State(), DatasetState::Insert);
    rows.Cancel();
    // An edit of the row itself posts.
    ASSERT_TRUE(rows.Locate(QStringLiteral("TmSVecka"), QStringLiteral("2012-01")));
    rows.Edit();
    rows.FieldByName(QStringLiteral("SaljProg")).SetAsFloat(1200);
    rows.FieldByName(QStringLiteral("ProdProg")).SetAsFloat(1000);
    rows.FieldByName(QStringLiteral("BanProd")).SetAsFloat(400);
    rows.Post();
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("BanBehov")).AsFloat(), 3);
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("Saldo")).AsFloat(), -200);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(WeekRowRulesTest, ScrollingToAProductTellsWhetherItsProductionIsComputed)
{
    plan.Conn().execute(QStringLiteral("UPDATE Produkter SET VeckoAktuell=(ProduktKod='P2')"));
    data->TbProd.Requery();
    std::vector<bool> shown;
    QObject::connect(rules.get(), &WeekRowRules::ProductionNotComputed,
                     [&shown](bool notComputed) { shown.push_back(notComputed); });
    data->TbProd.Locate(QStringLiteral("ProduktKod"), QStringLiteral("P2"));
    data->TbProd.Locate(QStringLiteral("ProduktKod"), QStringLiteral("P1"));
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace brumeo::test
