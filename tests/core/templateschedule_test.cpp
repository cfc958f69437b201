/*
 * Tests how ScheduleFromTemplate places each template row on a plan's time axis from an anchor
 * period and anchor row, and which ScheduleFault it reports when it cannot. Templates are built
 * with Row and Steady, whose intervals give a row's length in periods for the seasons Frm through
 * Tom. Texts turns the placed rows back into period texts for comparison. Each test first loads an
 * axis into the global plan state through LoadAxis. Further tests cover fault messages, year ends
 * in week, month and day plans, the harvest week and turning development days into periods.
 */
#include "core/model/templateschedule.h"

#include "axis_fixture.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace brumeo {
namespace {

using test::GndGuard;
using test::LoadAxis;

// One season interval: the row takes Vec periods when it starts in a season from Frm through Tom.
struct Interval {
    int Frm, Tom, Vec;
};

// One template row from its season intervals (1, 2, ... in order).
TemplateRowType Row(std::initializer_list<Interval> intervals)
{
    TemplateRowType row{};
    // k is raised before each store, so the first interval lands in slot 1 and slot 0 stays zero
    // from the value-initialised row.
    int k = 0;
    for (const Interval &i : intervals) {
        ++k;
        row.Frm[k] = static_cast<std::uint16_t>(i.Frm);
        row.Tom[k] = static_cast<std::uint16_t>(i.Tom);
        row.Vec[k] = static_cast<std::uint16_t>(i.Vec);
    }
    return row;
}

// A whole-year interval of length v.
TemplateRowType Steady(int v)
{
    // Seasons 1 to 53 cover every week of a week plan, so the length is the same all year.
    return Row({{1, 53, v}});
}

// The schedule's row time points as period texts.
std::vector<std::string> Texts(const TemplateSchedule &s, const ScheduleAxis &axis)
{
    std::vector<std::string> out;
    // Template row r is placed at Rows[r], so index 0 is skipped and the texts list rows 1 onward.
    for (std::size_t r = 1; r < s.Rows.size(); ++r)
        out.push_back(axis.Text(s.Rows[r]).toStdString());
    return out;
}

int CodeOf(const char *text)
{
    return ParsePeriodText(QString::fromLatin1(text));
}

class TemplateScheduleTest : public ::testing::Test {
protected:
    // A week plan: 2023-001 .. 2024-052 (both years have 52 ISO weeks).
    void SetUp() override
    {
        // 53 periods per year makes a week plan; 104 weeks from 2023-001 end the axis at 2024-052.
        Gnd.PeriodsPerYear = 53;
        LoadAxis(53, 2023, 1, 104);
    }
    GndGuard guard_;
};

TEST_F(TemplateScheduleTest, PlacesEveryRowOrRefusesWithTheReason)
{
    using F = ScheduleFault;
    struct Case {
        const char *name;
        std::vector<TemplateRowType> rows;
        // Chooses the placing rule; by the case names, 1 anchors the end row, 2 chains rows
        // forward from the anchor, 3 places by offsets from row 1 and 4 uses development times.
        int mallTyp;
        int anchorRow;
        const char *anchor;
        F fault;
        std::vector<std::string> expected;
        // Only the mallTyp 4 cases set development times; the others leave the member defaulted.
        DevelopmentTimes dev{};
    };
    // Row 1 takes 6 weeks in weeks 1-20 and 5 from week 21; overlapping
    // intervals after them never count.
    const TemplateRowType seasonal = Row({{1, 20, 6}, {21, 53, 5}, {1, 53, 9}});
    // In the first case row 3 is fixed at 2023-030, so row 2 (4 weeks) starts at 026. Row 1 can
    // start in week 20 (6 weeks) or week 21 (5 weeks); both end at 026, and the later start, 021,
    // wins. In the third case no start ends exactly: row 1 from 020 takes 2 weeks to 022, row 2
    // takes 1 week to 023, and the two-week gap before the anchor 025 is kept. In "longest lengths
    // reach before the axis", row 1 would start at 2023-004 minus 5, before 2023-001.
    const Case cases[] = {
        {"two candidates arrive exactly: the later wins",
         {seasonal, Steady(4), Steady(3)},
         1,
         3,
         "2023-030",
         F::None,
         {"2023-021", "2023-026", "2023-030"}},
        {"four rows of two periods before the end row",
         {Steady(2), Steady(2), Steady(2), Steady(2)},
         1,
         4,
         "2023-040",
         F::None,
         {"2023-034", "2023-036", "2023-038", "2023-040"}},
        {"no exact arrival: the latest arriving before, the gap before the anchor",
         {Row({{1, 20, 2}, {21, 53, 6}}), Steady(1), Steady(1)},
         1,
         3,
         "2023-025",
         F::None,
         {"2023-020", "2023-022", "2023-025"}},
        {"start row given: later rows chain by the season they begin in",
         {Steady(3), seasonal, Steady(1)},
         2,
         2,
         "2023-019",
         F::None,
         {"2023-016", "2023-019", "2023-025"}},
        {"start row is row 1: no search",
         {seasonal, Steady(2), Steady(9)},
         2,
         1,
         "2023-021",
         F::None,
         {"2023-021", "2023-026", "2023-028"}},
        {"rows chain across the year end",
         {Steady(3), Steady(2), Steady(1)},
         2,
         1,
         "2023-051",
         F::None,
         {"2023-051", "2024-002", "2024-004"}},
        {"offsets from row 1 at the end week's season",
         {Steady(3), Steady(7), Row({{1, 30, 12}, {31, 53, 10}}), Steady(2), Steady(1)},
         3,
         4,
         "2023-040",
         F::None,
         {"2023-030", "2023-033", "2023-037", "2023-040", "2023-042"}},
        {"development times: rows after the harvest row chain by the template",
         {Steady(1), Steady(1), Steady(1), Steady(1), Steady(3), Steady(1)},
         4,
         5,
         "2023-040",
         F::None,
         {"2023-030", "2023-032", "2023-035", "2023-035", "2023-040", "2023-043"},
         DevelopmentTimes{10, 2, 5}},
        {"development times: a row after the harvest without an interval for its season",
         {Steady(1), Steady(1), Row({{1, 20, 2}}), Steady(1)},
         4,
         3,
         "2023-040",
         F::SeasonMissing,
         {},
         DevelopmentTimes{10, 2, 5}},
        {"a crossed row without an interval for the season",
         {Row({{1, 20, 2}}), Steady(1)},
         1,
         2,
         "2023-030",
         F::SeasonMissing,
         {}},
        {"a row after the anchor without an interval for the season",
         {Steady(2), Row({{1, 20, 2}}), Steady(1)},
         2,
         1,
         "2023-030",
         F::SeasonMissing,
         {}},
        {"a row before the anchor without any interval",
         {Row({}), Steady(1)},
         1,
         2,
         "2023-030",
         F::SeasonMissing,
         {}},
        {"only a zero-season interval reaches: no candidate arrives in time",
         {Row({{0, 53, 9}, {1, 53, 2}}), Steady(1)},
         1,
         2,
         "2023-030",
         F::SeasonMissing,
         {}},
        {"offsets from row 1 without a row before the end row",
         {Steady(3), Steady(1)},
         3,
         1,
         "2023-030",
         F::SeasonMissing,
         {}},
        {"longest lengths reach before the axis",
         {Steady(5), Steady(1)},
         1,
         2,
         "2023-004",
         F::StartBeforeAxis,
         {}},
        {"earliest candidate one period before the axis",
         {Row({{1, 53, 3}, {1, 53, 4}}), Steady(1)},
         1,
         2,
         "2023-004",
         F::StartBeforeAxis,
         {}},
        {"offsets from row 1 reach before the axis",
         {Steady(1), Steady(8), Steady(1)},
         3,
         3,
         "2023-005",
         F::StartBeforeAxis,
         {}},
        {"longest lengths after the anchor reach the axis's last period",
         {Steady(1), Steady(2), Steady(1)},
         2,
         1,
         "2024-049",
         F::EndAfterAxis,
         {}},
        {"offsets from row 1: a row after the end beyond the axis",
         {Steady(1), Steady(1), Steady(6), Steady(1)},
         3,
         2,
         "2024-048",
         F::EndAfterAxis,
         {}},
        {"development time reaches before the axis",
         {Steady(1), Steady(1)},
         4,
         2,
         "2023-005",
         F::StartBeforeAxis,
         {},
         DevelopmentTimes{5, 1, 2}},
        {"anchor period not on the axis",
         {Steady(1), Steady(1)},
         1,
         2,
         "2025-010",
         F::AnchorOffAxis,
         {}},
        {"anchor row beyond the template",
         {Steady(1), Steady(1)},
         1,
         3,
         "2023-030",
         F::SeasonMissing,
         {}},
    };
    // Built from the axis LoadAxis put into the plan state, so it spans 2023-001 to 2024-052.
    const ScheduleAxis axis = PlanScheduleAxis();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateSchedule s =
            ScheduleFromTemplate(c.rows, axis, CodeOf(c.anchor), c.anchorRow, c.mallTyp, c.dev);
        EXPECT_EQ(s.Fault, c.fault);
        EXPECT_EQ(Texts(s, axis), c.expected);
        // For every schedule placed without a fault, FindTemplateStart must report the same start
        // as row 1 of the full placement.
        if (s.Ok()) {
            const TemplateSchedule start =
                FindTemplateStart(c.rows, axis, CodeOf(c.anchor), c.anchorRow, c.mallTyp, c.dev);
            EXPECT_EQ(start.Start, s.Rows[1]);
        }
    }
}

// Each fault other than None has its own message; None has an empty text.
TEST_F(TemplateScheduleTest, FaultsCarryTheirMessages)
{
    EXPECT_EQ(ScheduleFaultText(ScheduleFault::SeasonMissing),
              QString::fromUtf8("Uppgift för viss vecka saknas i odlingsprogram"));
    EXPECT_EQ(ScheduleFaultText(ScheduleFault::StartBeforeAxis),
              QString::fromUtf8("Startvecka ligger före tidsaxelns början"));
    EXPECT_EQ(ScheduleFaultText(ScheduleFault::EndAfterAxis),
              QString::fromUtf8("Slutvecka ligger efter tidsaxelns slut"));
    EXPECT_TRUE(ScheduleFaultText(ScheduleFault::None).isEmpty());
}

// Across a new year the seasons restart: 2026 has an ISO week 53, which a
// week plan's template gives its own interval, and a month plan chains
// from December into January.
TEST(TemplateScheduleNewYear, WeekFiftyThreeAndDecemberTakeTheirOwnIntervals)
{
    struct Case {
        const char *name;
        int perYear, firstYear, first, count;
        std::vector<TemplateRowType> rows;
        int mallTyp, anchorRow;
        const char *anchor;
        std::vector<std::string> expected;
    };
    // Weeks 1-52 take 3 periods and week 53 takes its own 1, so a start in week 53 is told apart
    // from one in week 52.
    const TemplateRowType weeks = Row({{1, 52, 3}, {53, 53, 1}});
    // Months 1-11 take 2 periods and December takes 1, so starts in November and in December both
    // reach January.
    const TemplateRowType months = Row({{1, 11, 2}, {12, 12, 1}});
    // From 2026-053 row 1 takes its own 1 week to 2027-001, and Steady(2) then reaches 2027-003.
    // From week 52 the 3 weeks pass through 053 to 2027-002.
    const Case cases[] = {
        // Candidates 2026-050..052: only week 50 arrives exactly (50 + 3 =
        // 53, 53 + 2 = 2027-002); 51 and 52 arrive after the anchor.
        {"week plan, end row after the new year",
         53,
         2026,
         40,
         40,
         {weeks, Steady(2), Steady(1)},
         1,
         3,
         "2027-002",
         {"2026-050", "2026-053", "2027-002"}},
        {"week plan, start in week 52",
         53,
         2026,
         40,
         40,
         {weeks, Steady(2), Steady(1)},
         2,
         1,
         "2026-052",
         {"2026-052", "2027-002", "2027-004"}},
        {"week plan, start in week 53",
         53,
         2026,
         40,
         40,
         {weeks, Steady(2), Steady(1)},
         2,
         1,
         "2026-053",
         {"2026-053", "2027-001", "2027-003"}},
        // November (2) and December (1) both arrive at January: the later.
        {"month plan, end row in January",
         12,
         2026,
         10,
         12,
         {months, Steady(1)},
         1,
         2,
         "2027-001",
         {"2026-012", "2027-001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A guard for each case, since each case sets its own periods per year and reloads the
        // axis.
        GndGuard guard;
        Gnd.PeriodsPerYear = static_cast<decltype(Gnd.PeriodsPerYear)>(c.perYear);
        LoadAxis(c.perYear, c.firstYear, c.first, c.count);
        const ScheduleAxis axis = PlanScheduleAxis();
        const TemplateSchedule s =
            ScheduleFromTemplate(c.rows, axis, CodeOf(c.anchor), c.anchorRow, c.mallTyp);
        // Stops the case on a fault and prints that fault's message.
        ASSERT_TRUE(s.Ok()) << ScheduleFaultText(s.Fault).toStdString();
        EXPECT_EQ(Texts(s, axis), c.expected);
    }
}

// In a day plan the seasons are the ISO weeks of the days and the lengths
// count days: 2024-12-30 (day 365 of 2024) begins ISO week 1 of 2025, while
// the Sunday before it is in week 52.
TEST(TemplateScheduleDayPlan, SeasonsAreTheIsoWeeksOfTheDays)
{
    GndGuard guard;
    Gnd.PeriodsPerYear = 366;
    // A day plan of 366 periods per year, loaded with 120 days from day 300 of 2024.
    LoadAxis(366, 2024, 300, 120);
    const ScheduleAxis axis = PlanScheduleAxis();
    // Row 1 takes 3 days when it starts in ISO week 1 and 5 days in week 52, so the week of the
    // start day picks its length.
    const std::vector<TemplateRowType> rows = {Row({{1, 1, 3}, {52, 52, 5}}), Steady(1)};
    struct Case {
        const char *start;
        const char *second;
    };
    // Day 364, a Sunday in week 52, takes 5 days: 364 + 5 = 369, past the 366 days of 2024, gives
    // 2025-003. Day 365 is in week 1 and takes 3 days: 368 gives 2025-002.
    const Case cases[] = {{"2024-364", "2025-003"}, {"2024-365", "2025-002"}};
    for (const Case &c : cases) {
        const TemplateSchedule s = ScheduleFromTemplate(rows, axis, CodeOf(c.start), 1, 2);
        ASSERT_TRUE(s.Ok()) << c.start;
        EXPECT_EQ(axis.Text(s.Rows[2]).toStdString(), c.second) << c.start;
    }
}

// The harvest week is the week of the day a batch shows as its harvest
// (a day, a week's Monday, a month's 1st), a Sunday in the following week.
TEST(DevelopmentTimesInPeriods, HarvestWeekIsTheWeekOfTheDayShown)
{
    struct Case {
        int perYear, year, number;
        const char *week;
    };
    const Case cases[] = {
        {366, 2011, 99, "2011-14"},  // Saturday 9 April
        {366, 2011, 100, "2011-15"}, // Sunday 10 April
        {366, 2026, 365, "2026-53"}, // Thursday 31 December
        {366, 2027, 3, "2027-01"},   // Sunday 3 January
        {53, 2011, 14, "2011-14"},   {53, 2026, 53, "2026-53"},
        {12, 2026, 12, "2026-49"}, // Tuesday 1 December
        {12, 2027, 1, "2026-53"},  // Friday 1 January
        {12, 2027, 2, "2027-05"},  // Monday 1 February
        {12, 2027, 3, "2027-09"},  // Monday 1 March
        {12, 2027, 4, "2027-13"},  // Thursday 1 April
        {12, 2026, 2, "2026-06"},  // Sunday 1 February
        {12, 2028, 1, "2027-52"},  // Saturday 1 January
    };
    // The year goes above bit 16 and the period number into the low 16 bits.
    for (const Case &c : cases)
        EXPECT_EQ(HarvestWeekText((c.year << 16) | c.number, c.perYear),
                  QString::fromLatin1(c.week))
            << c.perYear << " " << c.year << "-" << c.number;
}

TEST(DevelopmentTimesInPeriods, DaysCountInThePlansOwnPeriods)
{
    // In a day plan days pass through unchanged. In week and month plans they become whole
    // periods: 45 and 52 days give 6 and 7 weeks, and 91 days give 3 months.
    EXPECT_EQ(DevelopmentDaysToPeriods(45, 366), 45);
    EXPECT_EQ(DevelopmentDaysToPeriods(45, 53), 6);
    EXPECT_EQ(DevelopmentDaysToPeriods(52, 53), 7);
    EXPECT_EQ(DevelopmentDaysToPeriods(91, 12), 3);
}

} // namespace
} // namespace brumeo
