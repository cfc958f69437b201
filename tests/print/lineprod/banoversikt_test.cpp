// The sowing and harvest overviews of a lane: the Sunday-to-Saturday week
// rows, where a batch's cell stands and what it shows, the second line of a
// week, the sums and plants, and the pages.

#include "print/lineprod/banoversikt.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brumeo {
namespace {

using test::LineProdPlan;

// The week cell (130 wide) stands at the left margin (150); then Sunday to
// Saturday, 200 each, and the sum.
constexpr double kLaneWeekLeft = 150;
double LaneDayLeft(int day) // 0 Sunday .. 6 Saturday
{
    return 280 + day * 200;
}
constexpr double kLaneSumLeft = 280 + 7 * 200;

// The week-number texts of the lines, top to bottom, "*" marking bold.
QStringList WeekLines(const LineProdPlan &f, int page)
{
    std::vector<const PrintObject *> numbers;
    for (const PrintObject &o : f.Doc().pages[static_cast<std::size_t>(page)].objects)
        if (o.kind == PrintObjectKind::Text && o.rect.left == kLaneWeekLeft
            && o.Style().font.size == 14 && !o.text.isEmpty() && o.text.size() <= 2)
            numbers.push_back(&o);
    QStringList lines;
    for (const PrintObject *o : numbers)
        lines << o->text + (o->Style().font.bold ? QStringLiteral("*") : QString());
    return lines;
}

const PrintObject *At(const LineProdPlan &f, const QString &text, double left)
{
    for (const PrintObject *o : f.Find(text))
        if (o->rect.left == left)
            return o;
    return nullptr;
}

TEST(SowingOverviewPerLane, PlacesEachBatchOnItsSowingDayInItsSundayToSaturdayWeek)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Lane(QStringLiteral("2"));
    f.Crop(QStringLiteral("1"), QStringLiteral("AAA"), 100);
    f.Crop(QStringLiteral("1"), QStringLiteral("SAL"), 100);
    f.Crop(QStringLiteral("2"), QStringLiteral("SAL"), 100);
    f.Batch("1", "SAL", "P1", "2011-037", "2011-075", 123.44); // Sunday: the week of its Monday
    f.Batch("1", "SAL", "P1", "2011-032", "2011-060", 2.0);    // Tuesday, after AAA: 2nd line
    f.Batch("1", "AAA", "P1", "2011-032", "2011-060", 1.0);    // Tuesday, first line
    f.Batch("1", "AAA", "P1", "2011-034", "2011-060", 0.5);    // Thursday, first line
    f.Batch("2", "SAL", "P1", "2011-033", "2011-060", 9.0);    // another lane

    SaddOversikt(*f.form, QStringLiteral("2011-05"), QStringLiteral("2011-07"),
                 QStringLiteral("1"), 0, false, 0, true);
    ASSERT_EQ(f.Doc().pages.size(), 1u);
    EXPECT_NE(f.One(QStringLiteral("Såddöversikt bana 1    2011-030 - 2011-050")), nullptr);
    EXPECT_EQ(WeekLines(f, 0), (QStringList{"5*", "5", "6*", "7*"}))
        << "week 5 has a second line, weeks 6 and 7 one line each";
    EXPECT_TRUE(f.Find(QStringLiteral("90")).empty()) << "the other lane's batch is not shown";

    const PrintObject *sunday = At(f, QStringLiteral("1 234"), LaneDayLeft(0));
    const PrintObject *week6 = f.One(QStringLiteral("6"));
    ASSERT_TRUE(sunday && week6);
    EXPECT_EQ(sunday->rect.left, LaneDayLeft(0));
    EXPECT_EQ(sunday->rect.top, week6->rect.top - 30 + 40);
    EXPECT_TRUE(sunday->Style().font.bold);
    // Its harvest: week 11 at the top right, 38 days, day 75 of the year.
    const PrintObject *crop = At(f, QStringLiteral("SAL"), LaneDayLeft(0) + BoxInsetX);
    const PrintObject *harvestWeek = At(f, QStringLiteral("11"), LaneDayLeft(0));
    const PrintObject *days = At(f, QStringLiteral("38"), LaneDayLeft(0) + 12);
    const PrintObject *harvestDay = At(f, QStringLiteral("75"), LaneDayLeft(0));
    ASSERT_TRUE(crop && harvestWeek && days && harvestDay);
    EXPECT_EQ(harvestWeek->Style().alignment, AlignRight);
    EXPECT_LT(crop->rect.right, LaneDayLeft(1) - 20) << "the crop leaves room for the week";
    // Every cell shows its calendar day: Sunday 6 February is day 37.
    const PrintObject *calendar = At(f, QStringLiteral("37"), LaneDayLeft(0));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->rect.top, week6->rect.top - 30 + 85);

    // Week 5: 10 and 5 trays on its first line (sum 15), 20 on the second.
    const PrintObject *first = At(f, QStringLiteral("10"), LaneDayLeft(2));
    const PrintObject *second = At(f, QStringLiteral("20"), LaneDayLeft(2));
    ASSERT_TRUE(first && second);
    EXPECT_GT(second->rect.top, first->rect.top);
    ASSERT_NE(At(f, QStringLiteral("15"), kLaneSumLeft), nullptr);
    EXPECT_EQ(At(f, QStringLiteral("15"), kLaneSumLeft)->rect.top, first->rect.top);
    ASSERT_NE(At(f, QStringLiteral("20"), kLaneSumLeft), nullptr);
    EXPECT_EQ(At(f, QStringLiteral("20"), kLaneSumLeft)->rect.top, second->rect.top);
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty()) << test::CutTexts(f.Doc()).join('|').toStdString();
}

TEST(SowingOverviewPerLane, ARangeWithoutBatchesGivesCalendarLines21APage)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    SaddOversikt(*f.form, QStringLiteral("2011-01"), QStringLiteral("2011-22"),
                 QStringLiteral("1"), 0, false, 0, true);
    ASSERT_EQ(f.Doc().pages.size(), 2u);
    EXPECT_EQ(WeekLines(f, 0).size(), 21);
    EXPECT_EQ(WeekLines(f, 1), QStringList{"22*"});
    EXPECT_EQ(f.Find(QStringLiteral("\n\rSumma"), 1).size(), 1u);
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty());

    LineProdPlan g;
    g.Lane(QStringLiteral("1"));
    SaddOversikt(*g.form, QStringLiteral("2011-09"), QStringLiteral("2011-05"),
                 QStringLiteral("1"), 0, false, 0, true);
    ASSERT_EQ(g.Doc().pages.size(), 1u) << "a reversed range gives the headings alone";
    EXPECT_TRUE(WeekLines(g, 0).isEmpty());
}

TEST(HarvestOverviewPerLane, PlacesBatchesOnTheirHarvestDayWithTheirSowingAndThePlants)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Crop(QStringLiteral("1"), QStringLiteral("SAL"), 100);
    // Weeks 10 and 11: Sunday 6 March (day 65) to Saturday 19 March (78).
    f.Batch("1", "SAL", "P1", "2011-040", "2011-070", 4.0); // sown before, harvested Friday
    f.Batch("1", "SAL", "P1", "2011-066", "2011-090", 8.0); // harvested after: not shown
    f.Batch("1", "SAL", "P1", "2011-050", "2011-078", 1.0); // three on Saturday 19 March
    f.Batch("1", "SAL", "P1", "2011-051", "2011-078", 2.0);
    f.Batch("1", "SAL", "P1", "2011-052", "2011-078", 3.0);

    SkordeOversikt(*f.form, QStringLiteral("2011-10"), QStringLiteral("2011-11"),
                   QStringLiteral("1"), 0, false, 0, true);
    EXPECT_NE(f.One(QStringLiteral("Skördeöversikt bana 1    2011-065 - 2011-078")), nullptr);
    EXPECT_EQ(WeekLines(f, 0), (QStringList{"10*", "11*", "11"}));
    EXPECT_TRUE(f.Find(QStringLiteral("80")).empty());

    // Friday 11 March: sown in week 6 on day 40, 30 days before.
    const PrintObject *friday = At(f, QStringLiteral("40"), LaneDayLeft(5));
    ASSERT_NE(friday, nullptr);
    EXPECT_TRUE(friday->Style().font.bold) << "the trays";
    const auto forties = f.Find(QStringLiteral("40"));
    ASSERT_EQ(std::count_if(forties.begin(), forties.end(),
                            [](const PrintObject *o) { return !o->Style().font.bold; }),
              1)
        << "and the sowing day of the year";
    EXPECT_NE(At(f, QStringLiteral("6"), LaneDayLeft(5)), nullptr);
    EXPECT_NE(At(f, QStringLiteral("30"), LaneDayLeft(5) + 12), nullptr);

    // Saturday: the first fills the first line, the third shows on the
    // second, whose plants count the second and the third.
    const PrintObject *firstLine = At(f, QStringLiteral("10"), LaneDayLeft(6));
    const PrintObject *secondLine = At(f, QStringLiteral("30"), LaneDayLeft(6));
    ASSERT_TRUE(firstLine && secondLine);
    EXPECT_EQ(At(f, QStringLiteral("20"), LaneDayLeft(6)), nullptr);
    const PrintObject *plants1 = At(f, QStringLiteral("1 000"), kLaneSumLeft);
    const PrintObject *plants2 = At(f, QStringLiteral("5 000"), kLaneSumLeft);
    ASSERT_TRUE(plants1 && plants2);
    EXPECT_EQ(plants1->rect.top, firstLine->rect.top - 40 + 60);
    EXPECT_EQ(plants2->rect.top, secondLine->rect.top - 40 + 60);
    EXPECT_EQ(At(f, QStringLiteral("30"), kLaneSumLeft)->rect.top, secondLine->rect.top - 30);
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty()) << test::CutTexts(f.Doc()).join('|').toStdString();
}

} // namespace
} // namespace brumeo
