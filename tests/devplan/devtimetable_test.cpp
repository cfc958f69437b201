#include "tests/devplan/laneplan_fixture.h"

#include "core/planfile/globsettings.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"

namespace brumeo::test {
namespace {

QStringList Weeks(Connection &Conn)
{
    return ColumnTexts(Conn, QStringLiteral("SELECT TmSTPkt FROM UtvTidRad ORDER BY TmSTPkt"));
}

class DevTimeTableTest : public LanePlanTest {};

TEST_F(DevTimeTableTest, NewHeaderGetsARowForEveryWeekOfThePlan)
{
    // A plan starting on Friday 1 January 2010, 20 days long.
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    plan.AddTimeAxis(2010, 1, 40, 366);
    plan.Header().PlanLength = 20;
    plan.WriteHeader();
    const auto data = Open<TMarvoData>();
    data->TbUtvTid.Append();
    EXPECT_EQ(data->TbUtvTid.State(), DatasetState::Browse);
    EXPECT_EQ(data->TbUtvTid.RecordCount(), 1);
    EXPECT_EQ(Weeks(plan.Conn()), QStringList({QStringLiteral("2009-53"),
                                               QStringLiteral("2010-01"),
                                               QStringLiteral("2010-02")}));
    EXPECT_EQ(ColumnTexts(plan.Conn(), QStringLiteral("SELECT SkordeDag || '/' || SkordeVecka"
                                                      " FROM UtvTidRad ORDER BY TmSTPkt")),
              QStringList({QStringLiteral("362/53"), QStringLiteral("4/1"),
                           QStringLiteral("11/2")}));
    EXPECT_EQ(data->TbUtvTidRad.RecordCount(), 3);

    // A second header is refused.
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
    messages.Answer(ModalResult::Yes);
    rows.Append();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("TmSTPkt")).AsString(), QStringLiteral("2015-53"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("UtvTid")).AsInteger(), 70);
    rows.Post();
    // The question is asked once until the form is activated again.
    rows.Append();
    rows.Post();
    EXPECT_EQ(messages.Count(), 1);
    rows.First();
    rows.Insert();
    rows.Post();
    EXPECT_EQ(Weeks(plan.Conn()),
              QStringList({QStringLiteral("2015-51"), QStringLiteral("2015-52"),
                           QStringLiteral("2015-53"), QStringLiteral("2016-01")}));
    // Before a row whose previous week is there: refused.
    rows.First();
    rows.Next();
    EXPECT_THROW(rows.Insert(), SilentAbort);
    EXPECT_EQ(rows.State(), DatasetState::Browse);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Utvecklingsrad för denna vecka finns redan"));
    // After the form is activated again, No leaves the table as it was.
    data->ClearNewRowsConfirmed();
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
    EXPECT_EQ(marvo->TbUtvTidRad.FieldByName(QStringLiteral("TmSTPkt")).AsString(),
              QStringLiteral("2010-52")); // Saturday 1 January 2011
    marvo->TbUtvTidRad.Cancel();
    marvo->CloseAll();

    GlobSettings.AxisStart = QStringLiteral("2000-001");
    TLpData lp(plan.Mast());
    lp.OpenLane(QStringLiteral("1"));
    messages.Answer(ModalResult::Yes);
    lp.TbUtvTidRad.Append();
    EXPECT_EQ(lp.TbUtvTidRad.FieldByName(QStringLiteral("TmSTPkt")).AsString(),
              QStringLiteral("1999-52"));
    lp.TbUtvTidRad.Cancel();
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
    } cases[] = {{14, 7, 21, "8/9/14/12/-7/66"}, {70, 0, 0, "53/53/0/53/70/66"}};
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
    EXPECT_EQ(rows.State(), DatasetState::Edit);
    rows.Cancel();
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
    EXPECT_THROW(rows.Delete(), SilentAbort);
    EXPECT_EQ(messages.Last().caption, QStringLiteral("Otillåten åtgärd"));
    EXPECT_EQ(rows.RecordCount(), 4);
    EXPECT_EQ(rows.RecNo(), 2);
    rows.First();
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
    EXPECT_EQ(rows.RecNo(), rows.RecordCount());
    EXPECT_EQ(Weeks(plan.Conn()),
              QStringList({QStringLiteral("2011-11"), QStringLiteral("2011-12")}));
}

} // namespace
} // namespace brumeo::test
