/*
 * Drives a crop's development-time table through the TMarvoData and TLpData datasets: appending a
 * header to UtvTid fills UtvTidRad with one row per week, rows can be added or deleted only at
 * either end, and posting a row derives its start, setting-out, nursery, planting and gutter
 * values from UtvTid, TidIGro and UtvInnanRannor. Each test builds its plan through the
 * LanePlanTest fixture, opens a data module, moves its datasets and checks both the dataset and
 * the rows read straight from the connection. Questions and refusals go through the fixture's
 * messages object: Answer sets the reply, and Last and Count show what was asked.
 */
#include "tests/devplan/laneplan_fixture.h"

#include "core/planfile/globsettings.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "devplan/data/devtimematrix.h"

namespace brumeo::test {
namespace {

// Text order of TmSTPkt is week order because weeks are written as zero-padded YYYY-WW, so 2015-53
// sorts before 2016-01.
QStringList Weeks(Connection &Conn)
{
    return ColumnTexts(Conn, QStringLiteral("SELECT TmSTPkt FROM UtvTidRad ORDER BY TmSTPkt"));
}

class DevTimeTableTest : public LanePlanTest {};

// A new header gets a row for every week that holds a day of the plan, and
// for the harvest week of its last period, whatever the plan's periods.
TEST_F(DevTimeTableTest, NewHeaderGetsARowForEveryWeekThePlanTouches)
{
    // first is the axis's first period in year, perYear its periods per year (366 in the day plans
    // here) and length the plan length in those periods; rows is the full count, while firstRows
    // checks only the leading rows.
    struct Case {
        const char *plan;
        int year, first, perYear, length;
        QStringList firstRows; // TmSTPkt SkordeDag/SkordeVecka
        const char *lastRow;
        int rows;
    };
    const Case cases[] = {
        // Friday 1 January 2010 lies in week 2009-53, whose Monday is day
        // 362 of 2009; Wednesday 20 January in week 3.
        {"20 days from 1 January 2010",
         2010,
         1,
         366,
         20,
         {"2009-53 362/53", "2010-01 4/1", "2010-02 11/2"},
         "2010-03 18/3",
         4},
        // Sunday 17 January is harvested in week 3.
        {"to a Sunday", 2010, 1, 366, 17, {"2009-53 362/53"}, "2010-03 18/3", 4},
        // 1 April 2026 is a Wednesday of week 14, 30 June a Tuesday of week 27.
        {"April to June", 2026, 4, 12, 3, {"2026-14 89/14"}, "2026-27 180/27", 14},
        {"weeks over the new year",
         2026,
         51,
         53,
         5,
         {"2026-51 348/51", "2026-52 355/52", "2026-53 362/53", "2027-01 4/1"},
         "2027-02 11/2",
         5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plan);
        // Each case starts from an empty axis and no header, since a header left from the case
        // before would get the next Append refused.
        for (const char *table : {"TidAxel", "UtvTidRad", "UtvTid"})
            plan.Conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        plan.AddTimeAxis(c.year, c.first, 40, c.perYear);
        plan.Header().PlanLength = static_cast<std::uint16_t>(c.length);
        plan.WriteHeader();
        const auto data = Open<TMarvoData>();
        // Appending the header completes at once: the dataset is back in Browse and the week rows
        // exist without a Post.
        data->TbUtvTid.Append();
        EXPECT_EQ(data->TbUtvTid.State(), DatasetState::Browse);
        EXPECT_EQ(data->TbUtvTid.RecordCount(), 1);
        // Each row reads as week, harvest day and harvest week, e.g. 2010-01 4/1: the Monday of
        // week 1 of 2010 is 4 January, day 4; for 2009-53 the day, 362, counts in 2009.
        const QStringList rows = ColumnTexts(
            plan.Conn(), QStringLiteral("SELECT TmSTPkt || ' ' || SkordeDag || '/' || SkordeVecka"
                                        " FROM UtvTidRad ORDER BY TmSTPkt"));
        ASSERT_EQ(rows.size(), c.rows) << rows.join(u',').toStdString();
        EXPECT_EQ(rows.mid(0, c.firstRows.size()), c.firstRows);
        EXPECT_EQ(rows.last(), QString::fromLatin1(c.lastRow));
        EXPECT_EQ(data->TbUtvTidRad.RecordCount(), c.rows);
    }
}

TEST_F(DevTimeTableTest, ASecondHeaderIsRefused)
{
    const auto data = Open<TMarvoData>();
    data->TbUtvTid.Append();
    // The refusal shows its message and then throws SilentAbort, and no second UtvTid row is
    // written.
    EXPECT_THROW(data->TbUtvTid.Append(), SilentAbort);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Endast en utvecklingstidstabell kan finnas för varje kultur"));
    EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM UtvTid")).toInt(), 1);
}

TEST_F(DevTimeTableTest, RowsAreAddedAWeekAtEitherEnd)
{
    AddDevHeader();
    AddDevRow(QStringLiteral("2015-52"), 70, 7, 21);
    const auto data = Open<TMarvoData>();
    Dataset &rows = data->TbUtvTidRad;
    // Yes answers the question the first new row asks before it is added.
    messages.Answer(ModalResult::Yes);
    rows.Append();
    // The proposed week follows the last row, 2015-52 to 2015-53 because 2015 has 53 weeks, and
    // UtvTid is taken from that row.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("TmSTPkt")).AsString(), QStringLiteral("2015-53"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("UtvTid")).AsInteger(), 70);
    rows.Post();
    // The question is asked once until the form is activated again.
    rows.Append();
    rows.Post();
    // Only the first Append asked; the second went on to 2016-01 without a question.
    EXPECT_EQ(messages.Count(), 1);
    rows.First();
    // Insert on the first row proposes the week before it, 2015-51.
    rows.Insert();
    rows.Post();
    EXPECT_EQ(Weeks(plan.Conn()),
              QStringList({QStringLiteral("2015-51"), QStringLiteral("2015-52"),
                           QStringLiteral("2015-53"), QStringLiteral("2016-01")}));
    // Before a row whose previous week is there: refused.
    rows.First();
    rows.Next();
    // The week before 2015-52 is already 2015-51, so the new row has no free week.
    EXPECT_THROW(rows.Insert(), SilentAbort);
    EXPECT_EQ(rows.State(), DatasetState::Browse);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Utvecklingsrad för denna vecka finns redan"));
    // After the form is activated again, No leaves the table as it was.
    data->ClearNewRowsConfirmed();
    // No refuses the new row by throwing SilentAbort, and the four rows stay.
    messages.Answer(ModalResult::No);
    EXPECT_THROW(rows.Append(), SilentAbort);
    EXPECT_EQ(rows.State(), DatasetState::Browse);
    EXPECT_EQ(rows.RecordCount(), 4);
}

TEST_F(DevTimeTableTest, EmptyTableStartsAtThePlansFirstWeekOrTheAxisStartPoint)
{
    AddDevHeader();
    const auto marvo = Open<TMarvoData>();
    messages.Answer(ModalResult::Yes);
    marvo->TbUtvTidRad.Append();
    // An empty table's first row gets the week holding the plan's first day, here the last ISO
    // week of 2010.
    EXPECT_EQ(marvo->TbUtvTidRad.FieldByName(QStringLiteral("TmSTPkt")).AsString(),
              QStringLiteral("2010-52")); // Saturday 1 January 2011
    marvo->TbUtvTidRad.Cancel();
    // Every dataset of the first module is closed before a lane module is opened on the same plan.
    marvo->CloseAll();

    // With AxisStart set, the lane's empty table starts at the week of that day: day 1 of 2000 is
    // a Saturday in week 1999-52.
    GlobSettings.AxisStart = QStringLiteral("2000-001");
    TLpData lp(plan.Mast());
    lp.OpenLane(QStringLiteral("1"));
    messages.Answer(ModalResult::Yes);
    lp.TbUtvTidRad.Append();
    EXPECT_EQ(lp.TbUtvTidRad.FieldByName(QStringLiteral("TmSTPkt")).AsString(),
              QStringLiteral("1999-52"));
    lp.TbUtvTidRad.Cancel();
    // AxisStart is global and is emptied again so later tests do not see it.
    GlobSettings.AxisStart = QString();
}

TEST_F(DevTimeTableTest, PostDerivesWeeksAndDays)
{
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-10"), 0, 0, 0); // Monday 7 March, day 66
    const auto data = Open<TMarvoData>();
    Dataset &rows = data->TbUtvTidRad;
    const struct {
        int u, g, r;
        const char *derived; // start/setting out/nursery/planting/gutters/harvest day
    } cases[] = {{14, 7, 21, "8/9/14/12/-7/66"}, {70, 0, 0, "52/52/0/52/70/66"}}; // 2010: 52 weeks
    // First case from harvest day 66: start is day 66-14=52, week 8; setting out 7 days later, day
    // 59, week 9; planting after TidIGro plus UtvInnanRannor, day 52+7+21=80, week 12; nursery
    // 21-7=14 and gutters 14-21=-7. In the second, day 66-70 falls back into 2010, in its last
    // week, 52.
    for (const auto &c : cases) {
        rows.Edit();
        rows.FieldByName(QStringLiteral("UtvTid")).SetAsInteger(c.u);
        rows.FieldByName(QStringLiteral("TidIGro")).SetAsInteger(c.g);
        rows.FieldByName(QStringLiteral("UtvInnanRannor")).SetAsInteger(c.r);
        rows.Post();
        EXPECT_EQ(ColumnTexts(plan.Conn(), QStringLiteral(
                                               "SELECT StartVecka||'/'||UtstVecka||'/'||TidIBK||"
                                               "'/'||PlantVecka||'/'||TidIRannor||'/'||SkordeDag"
                                               " FROM UtvTidRad")),
                  QStringList({QString::fromLatin1(c.derived)}));
    }
    // An empty time cannot be posted.
    rows.Edit();
    rows.FieldByName(QStringLiteral("TidIGro")).Clear();
    EXPECT_THROW(rows.Post(), DbError);
    // A failed Post keeps the row in Edit with its changes, which the test then cancels.
    EXPECT_EQ(rows.State(), DatasetState::Edit);
    rows.Cancel();
}

// A day plan over two year ends: the table's rows and the matrix count a
// start before week 1 back from the last week of the year before, 52 in
// 2025 and 53 in 2026.
TEST_F(DevTimeTableTest, WeeksBeforeWeekOneAreTheCalendarWeeksOfTheYearBefore)
{
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    // A day plan from 1 December 2025 whose length of 450 days runs into 2027.
    plan.AddTimeAxis(2025, 335, 500, 366); // from 1 December 2025
    plan.Header().PlanLength = 450;
    plan.WriteHeader();
    AddDevHeader();
    const struct {
        const char *week;
        int u, g, r;
        const char *derived; // start/setting out/planting
    } cases[] = {
        {"2026-01", 35, 0, 0, "48/48/48"}, {"2026-02", 35, 28, 0, "49/1/1"},
        {"2026-03", 35, 0, 14, "50/50/52"}, {"2026-05", 35, 0, 0, "52/52/52"},
        {"2027-01", 35, 0, 0, "49/49/49"}, {"2027-03", 35, 0, 14, "51/51/53"},
        {"2027-05", 35, 0, 0, "53/53/53"},
    };
    // The rows go in with zero times and get their derived weeks only when posted through the
    // dataset below.
    for (const auto &c : cases)
        AddDevRow(QString::fromLatin1(c.week), 0, 0, 0);
    const auto data = Open<TMarvoData>();
    const auto derived = [&](const char *week) {
        return ColumnTexts(plan.Conn(),
                           QStringLiteral("SELECT StartVecka||'/'||UtstVecka||'/'||PlantVecka"
                                          " FROM UtvTidRad WHERE TmSTPkt=?"),
                           {QString::fromLatin1(week)});
    };
    Dataset &rows = data->TbUtvTidRad;
    // For 2027-03: Monday 18 January 2027 less 35 days is 14 December 2026, week 51; 14 days later
    // is 28 December, week 53 of 2026.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.week);
        ASSERT_TRUE(rows.Locate(QStringLiteral("TmSTPkt"), QString::fromLatin1(c.week)));
        rows.Edit();
        rows.FieldByName(QStringLiteral("UtvTid")).SetAsInteger(c.u);
        rows.FieldByName(QStringLiteral("TidIGro")).SetAsInteger(c.g);
        rows.FieldByName(QStringLiteral("UtvInnanRannor")).SetAsInteger(c.r);
        rows.Post();
        EXPECT_EQ(derived(c.week), QStringList({QString::fromLatin1(c.derived)}));
    }
    // The matrix derives the same weeks and writes them back.
    plan.Conn().execute(QStringLiteral("UPDATE UtvTidRad SET StartVecka=0, UtstVecka=0,"
                                       " PlantVecka=0"));
    CalcUtvMat(*data, true);
    for (const auto &c : cases)
        EXPECT_EQ(derived(c.week), QStringList({QString::fromLatin1(c.derived)})) << c.week;
}

TEST_F(DevTimeTableTest, DeletesOnlyAtTheEnds)
{
    AddDevHeader();
    for (const char *week : {"2011-10", "2011-11", "2011-12", "2011-13"})
        AddDevRow(QString::fromLatin1(week), 70, 7, 21);
    const auto data = Open<TMarvoData>();
    Dataset &rows = data->TbUtvTidRad;
    rows.First();
    rows.Next();
    // A middle row cannot be deleted; count and cursor position stay as they were.
    EXPECT_THROW(rows.Delete(), SilentAbort);
    EXPECT_EQ(messages.Last().caption, QStringLiteral("Otillåten åtgärd"));
    EXPECT_EQ(rows.RecordCount(), 4);
    EXPECT_EQ(rows.RecNo(), 2);
    rows.First();
    // The first row can be deleted, and the cursor stays on the new first row.
    rows.Delete();
    EXPECT_EQ(rows.RecNo(), 1);
    // The last row reached by a step forward, not past the end: refused.
    rows.Last();
    rows.Prior();
    rows.Next();
    EXPECT_THROW(rows.Delete(), SilentAbort);
    EXPECT_EQ(rows.RecordCount(), 3);
    rows.Last();
    rows.Delete();
    // Deleting the last row leaves the cursor on the new last row.
    EXPECT_EQ(rows.RecNo(), rows.RecordCount());
    EXPECT_EQ(Weeks(plan.Conn()),
              QStringList({QStringLiteral("2011-11"), QStringLiteral("2011-12")}));
}

} // namespace
} // namespace brumeo::test
