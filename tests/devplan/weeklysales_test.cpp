/*
 * Tests the weekly sales and sales prognosis rows of the lane results, as a TMarvoData opened on a
 * day plan computes them. The fixture swaps the lane plan's time axis for a day axis starting on
 * day 2 of 2012 with a plan length of 150. Each test writes its batches or VeckoProd rows first,
 * then opens the data and runs KalkVeckoSalj or FetchSalesProg. Sales appear to sum each batch's
 * Antal times its NoSoldTotalt, per product, into the week of its end day.
 */
#include "tests/devplan/laneplan_fixture.h"

namespace brumeo::test {
namespace {

// A day plan starting on Monday 2 January 2012 (the fixture's axis from day
// 2 of 2012).
class WeeklySalesTest : public LanePlanTest {
protected:
    void SetUp() override
    {
        LanePlanTest::SetUp();
        // The base fixture's axis is deleted first, so that the day axis added next is the only
        // one.
        plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
        plan.AddTimeAxis(2012, 2, 200, 366);
        // With a plan of 150 days, a batch ending on day 180 lies after the plan.
        plan.Header().PlanLength = 150;
        plan.WriteHeader();
    }

    void AddSale(int EndDay, double Antal, double Sold, const QString &Product)
    {
        // Every sale starts on day 1; only its end day decides its week, and its product and sold
        // count are set by Recnum because AddBatch is given neither.
        const int b = plan.AddBatch({.HGrupp = QStringLiteral("1"),
                                     .IDK = QStringLiteral("ROS"),
                                     .TmSStart = Day(1, 2012),
                                     .TmSSlut = Day(EndDay, 2012),
                                     .Antal = Antal});
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET IDP=?, NoSoldTotalt=? WHERE Recnum=?"),
                            {Product, Sold, b});
    }
};

TEST_F(WeeklySalesTest, BatchesCountInTheSundayWeekOfTheirEndDay)
{
    AddSale(7, 1, 100, QStringLiteral("A1"));   // Saturday 7 January: week 0
    AddSale(8, 2, 100, QStringLiteral("A1"));   // Sunday 8 January: week 1
    AddSale(14, 3, 100, QStringLiteral("A1"));  // Saturday 14 January: week 1
    AddSale(15, 4, 100, QStringLiteral("A1"));  // Sunday 15 January: week 2
    AddSale(15, 5, 10, QStringLiteral("B2"));
    AddSale(180, 9, 100, QStringLiteral("B2")); // after the plan
    // A B2 batch with a NULL sold count must add nothing, so B2's total stays 5 × 10 = 50.
    const int empty = plan.AddBatch({.HGrupp = QStringLiteral("1"),
                                     .IDK = QStringLiteral("ROS"),
                                     .TmSStart = Day(2, 2012),
                                     .TmSSlut = Day(15, 2012)});
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET IDP='B2', NoSoldTotalt=NULL WHERE Recnum=?"),
                        {empty});
    const auto data = Open<TMarvoData>();
    data->KalkVeckoSalj();
    const auto &sales = plan.Mast().Calc().Lane.WeeklySales;
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(sales[0].Code, QStringLiteral("A1"));
    EXPECT_DOUBLE_EQ(sales[0].Week(0), 100);
    // Week 1 sums the two A1 batches: 2 × 100 + 3 × 100 = 500.
    EXPECT_DOUBLE_EQ(sales[0].Week(1), 500);
    EXPECT_DOUBLE_EQ(sales[0].Week(2), 400);
    EXPECT_DOUBLE_EQ(sales[1].Week(2), 50);
    // Summing every week of B2 shows that neither the NULL batch nor the day-180 batch landed
    // anywhere.
    double total = 0;
    for (const double v : sales[1].Weeks)
        total += v;
    EXPECT_DOUBLE_EQ(total, 50);
}

TEST_F(WeeklySalesTest, PrognosisWeeksCountFromTheSundayBeforeTheirMonday)
{
    AddSale(20, 1, 100, QStringLiteral("A1"));
    plan.AddProduct(QStringLiteral("A1"));
    const struct {
        const char *week;
        double prognosis;
    } rows[] = {{"2011-52", 1}, {"2012-01", 2}, {"2012-02", 3}, {"2012-03", 4}, {"2013-01", 8}};
    for (const auto &r : rows)
        plan.Insert(QStringLiteral("VeckoProd"), {{"IDP", QStringLiteral("A1")},
                                                  {"TmSVecka", QString::fromLatin1(r.week)},
                                                  {"SaljProg", r.prognosis}});
    const auto data = Open<TMarvoData>();
    data->FetchSalesProg();
    const auto &prognosis = plan.Mast().Calc().Lane.WeeklySalesProg;
    ASSERT_EQ(prognosis.size(), 1u);
    // Week 2012-01 lands in week 0, so week N holds the prognosis of week 2012-(N+1).
    EXPECT_DOUBLE_EQ(prognosis[0].Week(0), 2);
    EXPECT_DOUBLE_EQ(prognosis[0].Week(1), 3);
    EXPECT_DOUBLE_EQ(prognosis[0].Week(2), 4);
    EXPECT_EQ(prognosis[0].Weeks.size(), 3u); // 2011-52 and 2013-01 lie outside the plan
}

TEST_F(WeeklySalesTest, EveryProductOfALaneOfElevenHasItsRow)
{
    // Product Pi ends on day 8 + 7i, a Sunday, so it counts in week i + 1; i = 10 ends on day 78,
    // week 11.
    for (int i = 0; i < 11; ++i)
        AddSale(8 + 7 * i, 1, 100, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
    const auto data = Open<TMarvoData>();
    data->KalkVeckoSalj();
    const auto &sales = plan.Mast().Calc().Lane.WeeklySales;
    ASSERT_EQ(sales.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(sales[static_cast<size_t>(i)].Code,
                  QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_DOUBLE_EQ(sales[static_cast<size_t>(i)].Week(i + 1), 100) << i;
    }
    // RowOf finds a row by its code and gives null for a code with no row.
    EXPECT_NE(LaneResults::RowOf(sales, QStringLiteral("P10")), nullptr);
    EXPECT_EQ(LaneResults::RowOf(sales, QStringLiteral("X")), nullptr);
}

} // namespace
} // namespace brumeo::test
