// The sowing and harvest overviews of a lane: the week rows (sowing weeks
// Monday to Sunday, harvest weeks Sunday to Saturday), where a batch's cell
// stands and what it shows, the second line of a week, the sums and plants,
// and the pages.

#include "print/lineprod/banoversikt.h"
#include "print/lineprod/saddlistor.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brumeo {
namespace {

using test::LineProdPlan;

// The week cell (130 wide) stands at the left margin (150); then the seven
// days, 200 each (Monday to Sunday in the sowing overview, Sunday to
// Saturday in the harvest overview), and the sum.
constexpr double kLaneWeekLeft = 150;
double LaneDayLeft(int day) // 0-based column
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

// The trays Text in a day cell (bold, size 12), not a calendar day.
const PrintObject *Trays(const LineProdPlan &f, const QString &text)
{
    for (const PrintObject *o : f.Find(text))
        if (o->Style().font.size == 12)
            return o;
    return nullptr;
}

TEST(SowingOverviewPerLane, PlacesEachBatchOnItsSowingDayInItsMondayToSundayWeek)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Lane(QStringLiteral("2"));
    f.Crop(QStringLiteral("1"), QStringLiteral("AAA"), 100);
    f.Crop(QStringLiteral("1"), QStringLiteral("SAL"), 100);
    f.Crop(QStringLiteral("2"), QStringLiteral("SAL"), 100);
    f.Batch("1", "SAL", "P1", "2011-037", "2011-075", 123.44); // Sunday: its own week, 5
    f.Batch("1", "SAL", "P1", "2011-032", "2011-060", 2.0);    // Tuesday, after AAA: 2nd line
    f.Batch("1", "AAA", "P1", "2011-032", "2011-060", 1.0);    // Tuesday, first line
    f.Batch("1", "AAA", "P1", "2011-034", "2011-060", 0.5);    // Thursday, first line
    f.Batch("2", "SAL", "P1", "2011-033", "2011-060", 9.0);    // another lane

    SaddOversikt(*f.form, QStringLiteral("2011-05"), QStringLiteral("2011-07"),
                 QStringLiteral("1"), 0, false, 0, true);
    ASSERT_EQ(f.Doc().pages.size(), 1u);
    EXPECT_NE(f.One(QStringLiteral("Såddöversikt bana 1    2011-031 - 2011-051")), nullptr);
    EXPECT_EQ(WeekLines(f, 0), (QStringList{"5*", "5", "6*", "7*"}))
        << "week 5 has a second line, weeks 6 and 7 one line each";
    EXPECT_TRUE(f.Find(QStringLiteral("90")).empty()) << "the other lane's batch is not shown";
    EXPECT_EQ(f.One(QStringLiteral("\n\rmåndag"))->rect.left, LaneDayLeft(0));
    EXPECT_EQ(f.One(QStringLiteral("\n\rsöndag"))->rect.left, LaneDayLeft(6));

    const PrintObject *sunday = At(f, QStringLiteral("1 234"), LaneDayLeft(6));
    const PrintObject *week5 = At(f, QStringLiteral("5"), kLaneWeekLeft);
    ASSERT_TRUE(sunday && week5);
    EXPECT_EQ(sunday->rect.top, week5->rect.top - 30 + 40);
    EXPECT_TRUE(sunday->Style().font.bold);
    // Its harvest: week 11 at the top right, 38 days, day 75 of the year.
    const PrintObject *crop = At(f, QStringLiteral("SAL"), LaneDayLeft(6) + BoxInsetX);
    const PrintObject *harvestWeek = At(f, QStringLiteral("11"), LaneDayLeft(6));
    const PrintObject *days = At(f, QStringLiteral("38"), LaneDayLeft(6) + 12);
    const PrintObject *harvestDay = At(f, QStringLiteral("75"), LaneDayLeft(6));
    ASSERT_TRUE(crop && harvestWeek && days && harvestDay);
    EXPECT_EQ(harvestWeek->Style().alignment, AlignRight);
    EXPECT_LT(crop->rect.right, kLaneSumLeft - 20) << "the crop leaves room for the week";
    // Every cell shows its calendar day: Sunday 6 February is day 37.
    const PrintObject *calendar = At(f, QStringLiteral("37"), LaneDayLeft(6));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->rect.top, week5->rect.top - 30 + 85);

    // Week 5: 10 and 5 trays and the Sunday's on its first line, 20 on the
    // second.
    const PrintObject *first = At(f, QStringLiteral("10"), LaneDayLeft(1));
    const PrintObject *second = At(f, QStringLiteral("20"), LaneDayLeft(1));
    ASSERT_TRUE(first && second);
    EXPECT_GT(second->rect.top, first->rect.top);
    ASSERT_NE(At(f, QStringLiteral("5"), LaneDayLeft(3)), nullptr);
    ASSERT_NE(At(f, QStringLiteral("1 249"), kLaneSumLeft), nullptr);
    EXPECT_EQ(At(f, QStringLiteral("1 249"), kLaneSumLeft)->rect.top, first->rect.top);
    ASSERT_NE(At(f, QStringLiteral("20"), kLaneSumLeft), nullptr);
    EXPECT_EQ(At(f, QStringLiteral("20"), kLaneSumLeft)->rect.top, second->rect.top);
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty()) << test::CutTexts(f.Doc()).join('|').toStdString();
}

// A sowing stands in the same week in the sowing list and in the sowing
// overview: a Sunday in the week it ends, and over the new year in the
// week's own year (Sunday 3 January 2027 ends week 2026-53).
TEST(SowingOverviewPerLane, PutsASowingInTheWeekTheSowingListHasIt)
{
    const struct {
        const char *sown;
        const char *week;   // the sowing list that lists it
        const char *before; // the sowing list of the week before, which does not
    } cases[] = {
        {"2011-037", "2011-05", "2011-04"}, // Sunday 6 February 2011
        {"2011-038", "2011-06", "2011-05"}, // Monday 7 February 2011
        {"2027-003", "2026-53", "2026-52"}, // Sunday 3 January 2027
        {"2027-004", "2027-01", "2026-53"}, // Monday 4 January 2027
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sown);
        const auto sowingListHas = [&](const char *week) {
            LineProdPlan f;
            f.Lane(QStringLiteral("1"));
            f.Batch("1", "SAL", "P1", QString::fromLatin1(c.sown), "2027-100", 1.0);
            SaddListaMarvoKlt(*f.form, QString::fromLatin1(week), QStringLiteral("alla"), 0, false,
                              0, true);
            return Trays(f, QStringLiteral("10")) != nullptr;
        };
        EXPECT_TRUE(sowingListHas(c.week));
        EXPECT_FALSE(sowingListHas(c.before));

        LineProdPlan f;
        f.Lane(QStringLiteral("1"));
        f.Batch("1", "SAL", "P1", QString::fromLatin1(c.sown), "2027-100", 1.0);
        SaddOversikt(*f.form, QString::fromLatin1(c.before), QString::fromLatin1(c.week),
                     QStringLiteral("1"), 0, false, 0, true);
        const PrintObject *trays = Trays(f, QStringLiteral("10"));
        const PrintObject *week =
            At(f, QString::number(QString::fromLatin1(c.week).right(2).toInt()), kLaneWeekLeft);
        ASSERT_TRUE(trays && week);
        EXPECT_EQ(trays->rect.top, week->rect.top - 30 + 40);
    }
}

// A harvest stands in one week in the sowing list and in the sowing
// overview: its harvest week, a Sunday counted to the week after, as the
// planning windows and the development-time rows name it (Sunday 3 January
// 2027 is harvested in week 1), on a day plan and on a month plan, whose
// months are harvested on their first days (Friday 1 January 2027, Sunday
// 1 August 2027). Both show the same days from the sowing to the harvest,
// the sowing day not counted, as the development-time table's total time
// counts them (Wednesday 16 December to Sunday 3 January: 18).
TEST(SowingOverviewPerLane, NamesTheHarvestWeekAndDaysAsTheSowingListDoes)
{
    const struct {
        int perYear;
        const char *sown, *harvested;
        const char *sowingWeek;
        int harvestWeek;
        int days;
    } cases[] = {
        {366, "2026-350", "2027-003", "2026-51", 1, 18},  // Sunday 3 January 2027
        {366, "2026-350", "2027-004", "2026-51", 1, 19},  // Monday 4 January 2027
        {366, "2026-350", "2026-361", "2026-51", 53, 11}, // Sunday 27 December 2026
        {12, "2026-010", "2027-001", "2026-40", 53, 92},  // 1 October 2026, 1 January 2027
        {12, "2026-010", "2027-008", "2026-40", 31, 304}, // 1 August 2027
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.harvested);
        // The harvest week: at the top right of the sowing's day cell, in
        // the small print of the cells.
        const auto harvestWeekShown = [&](const LineProdPlan &f) {
            int shown = 0;
            for (const PrintObject *o : f.Find(QString::number(c.harvestWeek)))
                if (o->Style().font.size == 7 && o->Style().alignment == AlignRight && o->framed)
                    ++shown;
            return shown;
        };
        // The days: in the small print of the cells, unframed.
        const auto daysShown = [&](const LineProdPlan &f) {
            int shown = 0;
            for (const PrintObject *o : f.Find(QString::number(c.days)))
                if (o->Style().font.size == 7 && !o->framed)
                    ++shown;
            return shown;
        };
        LineProdPlan list(c.perYear);
        list.Lane(QStringLiteral("1"));
        list.Batch("1", "SAL", "P1", QString::fromLatin1(c.sown), QString::fromLatin1(c.harvested),
                   1.0);
        SaddListaMarvoKlt(*list.form, QString::fromLatin1(c.sowingWeek), QStringLiteral("alla"), 0,
                          false, 0, true);
        ASSERT_NE(Trays(list, QStringLiteral("10")), nullptr);
        EXPECT_EQ(harvestWeekShown(list), 1) << "the sowing list";
        EXPECT_EQ(daysShown(list), 1) << "the sowing list";

        LineProdPlan overview(c.perYear);
        overview.Lane(QStringLiteral("1"));
        overview.Batch("1", "SAL", "P1", QString::fromLatin1(c.sown),
                       QString::fromLatin1(c.harvested), 1.0);
        SaddOversikt(*overview.form, QString::fromLatin1(c.sowingWeek),
                     QString::fromLatin1(c.sowingWeek), QStringLiteral("1"), 0, false, 0, true);
        ASSERT_NE(Trays(overview, QStringLiteral("10")), nullptr);
        EXPECT_EQ(harvestWeekShown(overview), 1) << "the sowing overview";
        EXPECT_EQ(daysShown(overview), 1) << "the sowing overview";
    }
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

// Harvest weeks run Sunday to Saturday; a batch's sowing week is the one
// the sowing overview has it in.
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
