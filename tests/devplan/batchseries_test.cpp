// The planning forms' batch series and range deletion run the crop
// commands (crops/rules/batchcommands.h) on the lane's crop key; these
// tests hold them to the lane.
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchcommands.h"
#include "crops/rules/batchstate.h"

#include "tests/devplan/rangelanes_fixture.h"

#include <memory>

namespace brumeo::test {
namespace {

class LaneSeriesTest : public RangeLanesTest {
protected:
    void SetUp() override
    {
        Build(53);
        source = AddBatch("1", "2019-010", "2019-020");
        AddBatch("2", "2019-010", "2019-020");
        kdata = std::make_unique<TKData>(plan.Mast());
        KData = kdata.get();
        OmgSeqPos = 1;
        Gnd.GN[kGNBatches].N = 1;
        lane2 = LaneState("2");
    }
    void TearDown() override
    {
        KData = nullptr;
        EXPECT_EQ(LaneState("2"), lane2);
    }

    BatchSeriesRequest Series(const char *First, const char *Last)
    {
        return {.Source = source,
                .First = QString::fromLatin1(First),
                .Last = QString::fromLatin1(Last),
                .Interval = 1,
                .Place = 2,
                .DataView = QStringLiteral("LpData")};
    }
    QStringList Lane1Starts()
    {
        return ColumnTexts(plan.Conn(),
                           QStringLiteral("SELECT TmSStart FROM Omg WHERE HGrupp='1' ORDER BY Rnum"));
    }

    int source = 0;
    std::unique_ptr<TKData> kdata;
    QStringList lane2;
};

TEST_F(LaneSeriesTest, FirstEqualToLastMakesOneBatchAndFirstAfterLastIsRefused)
{
    const BatchSeriesResult one = MakeBatchSeries(plan.Mast(), Series("2019-012", "2019-012"));
    EXPECT_TRUE(one.Done);
    EXPECT_EQ(one.Made, 1);
    EXPECT_EQ(Lane1Starts(), QStringList({"2019-010", "2019-012"}));
    EXPECT_EQ(messages.Count(), 0);
    const BatchSeriesResult none = MakeBatchSeries(plan.Mast(), Series("2019-014", "2019-013"));
    EXPECT_FALSE(none.Done);
    EXPECT_EQ(none.Made, 0);
    EXPECT_EQ(Lane1Starts(), QStringList({"2019-010", "2019-012"}));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Den sista perioden 2019-013 ligger före den "
                                                   "första 2019-014: serien ger inga omgångar."));
}

TEST_F(LaneSeriesTest, ASeriesTooCloseToTheAxisEndIsRefused)
{
    const QStringList before = LaneState("1");
    EXPECT_FALSE(MakeBatchSeries(plan.Mast(), Series("2019-012", "2020-045")).Done);
    EXPECT_EQ(LaneState("1"), before);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Tidsaxeln MÅSTE förlängas. Kopieringen kan ej utföras"));
}

// The house group's count of 11999 batches lets the series make one copy
// and refuses the second: the series is not left half made.
TEST_F(LaneSeriesTest, At11999BatchesInTheGroupTheSeriesIsRefusedWhole)
{
    Gnd.GN[kGNBatches].N = 11999;
    const QStringList before = LaneState("1");
    const BatchSeriesResult r = MakeBatchSeries(plan.Mast(), Series("2019-012", "2019-016"));
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Made, 0);
    EXPECT_EQ(LaneState("1"), before);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Max antal kulturomgångar är 12000"));
}

TEST_F(LaneSeriesTest, ARangeDeleteTakesOnlyTheLanesBatches)
{
    AddBatch("1", "2019-030", "2019-040");
    messages.Answer(ModalResult::Yes);
    const std::optional<int> place =
        DeleteBatchRange(plan.Conn(), {.HGrupp = QStringLiteral("1"),
                                       .IDK = QStringLiteral("ROS"),
                                       .From = QStringLiteral("2019-001"),
                                       .To = QStringLiteral("2019-020"),
                                       .CurrentRnum = 3});
    EXPECT_TRUE(place);
    EXPECT_EQ(Lane1Starts(), QStringList({"2019-030"}));
}

// A series follows the growing template of its source batch's own lane,
// whichever group is current: lane 1's ROS ends two weeks after its start,
// lane 2's five.
class LaneTemplateSeriesTest : public RangeLanesTest,
                               public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        Build(53);
        plan.Header().AktHusGrupp = QString::fromLatin1(GetParam());
        plan.Header().MallTyp = 1;
        plan.WriteHeader();
        for (const auto &[lane, weeks] : {std::pair{"1", 2}, std::pair{"2", 5}}) {
            const QString group = QString::fromLatin1(lane);
            plan.Conn().execute(QStringLiteral("UPDATE Klt SET Sista = 2 WHERE HGrupp = ?"),
                                {group});
            const int odl = plan.AddTemplate(
                {.HGrupp = group, .IDK = QStringLiteral("ROS"), .Start = 1, .Slut = 2});
            plan.AddTemplateRow(odl, group, QStringLiteral("ROS"), 1, 1, 53, weeks);
            plan.AddTemplateRow(odl, group, QStringLiteral("ROS"), 2, 1, 53, 1);
        }
    }
};

TEST_P(LaneTemplateSeriesTest, ASeriesFollowsItsOwnLanesTemplate)
{
    AddBatch("1", "2019-010", "2019-012", {"2019-010", "2019-012"});
    const int source = AddBatch("2", "2019-010", "2019-015", {"2019-010", "2019-015"});
    // The crop read last is lane 1's.
    DataModule3->ReadAccessData();
    DataModule3->LoadKltNames(true);
    ASSERT_TRUE(DataModule3->ReadKlt(CropList[1].Rnum));
    TKData kdata(plan.Mast());
    KData = &kdata;
    OmgSeqPos = 1;
    Gnd.GN[kGNBatches].N = 2;
    const BatchSeriesResult r =
        MakeBatchSeries(plan.Mast(), {.Source = source,
                                      .First = QStringLiteral("2019-020"),
                                      .Last = QStringLiteral("2019-020"),
                                      .Interval = 1,
                                      .Place = 3,
                                      .DataView = QStringLiteral("LpData")});
    KData = nullptr;
    EXPECT_TRUE(r.Done);
    EXPECT_EQ(ColumnTexts(plan.Conn(), QStringLiteral("SELECT TmSStart||'..'||TmSSlut FROM Omg"
                                                      " WHERE HGrupp = '2' ORDER BY Rnum")),
              QStringList({"2019-010..2019-015", "2019-015..2019-020"}));
}

INSTANTIATE_TEST_SUITE_P(CurrentGroups, LaneTemplateSeriesTest, ::testing::Values("0", "2"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return *info.param == '0' ? std::string("AllGroups")
                                                       : std::string("Lane2");
                         });

// A week plan over the new year of 2026/27, 2026 having a week 53: the
// series steps week by week through it, each copy as long as its source
// (5 weeks) and numbered on from it, the copies standing together from the
// place chosen in the order they were made.
class NewYearWeekPlanTest : public RangeLanesTest {
protected:
    void SetUp() override { Build(53, 2026); }
};

TEST_F(NewYearWeekPlanTest, AWeeklySeriesStepsThroughWeek53)
{
    const int src = AddBatch("1", "2026-040", "2026-045");
    AddBatch("1", "2026-046", "2026-047");
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET OmgNr = Rnum"));
    TKData kdata(plan.Mast());
    KData = &kdata;
    Gnd.GN[kGNBatches].N = 2;
    const BatchSeriesResult r =
        MakeBatchSeries(plan.Mast(), {.Source = src,
                                      .First = QStringLiteral("2026-051"),
                                      .Last = QStringLiteral("2027-002"),
                                      .Interval = 1,
                                      .Place = 2,
                                      .DataView = QStringLiteral("LpData")});
    KData = nullptr;
    EXPECT_TRUE(r.Done);
    EXPECT_EQ(r.Made, 5);
    EXPECT_EQ(r.LastOmgNr, 7);
    EXPECT_EQ(ColumnTexts(plan.Conn(),
                          QStringLiteral("SELECT Rnum||' '||OmgNr||' '||TmSStart||' '||TmSSlut"
                                         " FROM Omg WHERE HGrupp='1' ORDER BY Rnum")),
              QStringList({"1 1 2026-040 2026-045", "2 3 2026-051 2027-003",
                           "3 4 2026-052 2027-004", "4 5 2026-053 2027-005",
                           "5 6 2027-001 2027-006", "6 7 2027-002 2027-007",
                           "7 2 2026-046 2026-047"}));
    // The plan's 52 weeks end with 2026-052: week 53 and the two of 2027
    // start after it, and the grower is told so once.
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.startsWith(
        QStringLiteral("3 av seriens 5 omgångar startar utanför planen:")))
        << messages.Last().text.toStdString();
}

// In line production a series makes batches only on the weekdays asked
// for. A plan of days reads the weekday of each day; a week holds every
// weekday, so a plan of weeks gives each week of the series its batch
// instead of reading its week number as a day of the year.
struct WeekdayCase {
    int perYear;
    QStringList starts; // lane 1's batches after a series "2019-007" .. "2019-013"
};

class LaneSeriesWeekdayTest : public RangeLanesTest,
                              public ::testing::WithParamInterface<WeekdayCase> {
protected:
    void SetUp() override
    {
        Build(GetParam().perYear);
        Gnd.Linjeproduktion = true;
        Gnd.MallTyp = 0;
        plan.WriteHeader();
    }
};

TEST_P(LaneSeriesWeekdayTest, OnlyAPlanOfDaysSkipsPeriodsByTheirWeekday)
{
    const int source = AddBatch("1", "2019-003", "2019-005");
    TKData kdata(plan.Mast());
    KData = &kdata;
    OmgSeqPos = 1;
    Gnd.GN[kGNBatches].N = 1;
    const BatchSeriesResult r =
        MakeBatchSeries(plan.Mast(), {.Source = source,
                                      .First = QStringLiteral("2019-007"),
                                      .Last = QStringLiteral("2019-013"),
                                      .Interval = 1,
                                      .Weekdays = QStringLiteral("0"),
                                      .Place = 2,
                                      .DataView = QStringLiteral("MarvoData")});
    KData = nullptr;
    EXPECT_TRUE(r.Done);
    EXPECT_EQ(ColumnTexts(plan.Conn(), QStringLiteral("SELECT TmSStart FROM Omg WHERE HGrupp='1'"
                                                      " ORDER BY TmSStart")),
              GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(PlanKinds, LaneSeriesWeekdayTest,
                         ::testing::Values(
                             // Days 7 .. 13 of 2019 run from Monday to Sunday: the Monday only.
                             WeekdayCase{366, {"2019-003", "2019-007"}},
                             WeekdayCase{53,
                                         {"2019-003", "2019-007", "2019-008", "2019-009",
                                          "2019-010", "2019-011", "2019-012", "2019-013"}}),
                         [](const ::testing::TestParamInfo<WeekdayCase> &info) {
                             return info.param.perYear == 366 ? std::string("Days")
                                                              : std::string("Weeks");
                         });

} // namespace
} // namespace brumeo::test
