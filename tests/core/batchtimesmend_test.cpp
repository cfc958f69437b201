// Batches an earlier version stored with their moves out of order, outside
// the batch, off the axis or with a gap are found and mended: their moves
// in time order, each once, within the batch, each phase with its houses.
#include "core/rules/batchtimesmend.h"

#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "tests/support/fixtureplan.h"

#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

class BatchMovesMendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.Header().MaxFlytt = 3;
        for (const char *id : {"A", "B", "C", "D"})
            plan.AddHouse({.ID = QString::fromLatin1(id)});
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        plan.AddCrop({.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS")});
    }
    // The plan read into memory goes with the plan.
    void TearDown() override { ResetPlanModel(); }
    // A batch of 2011-010 .. 2011-020 with these moves and houses, stored
    // as an earlier version did: before the guard (set with the axis).
    int Old(std::array<const char *, 3> Moves, const char *HVal)
    {
        return plan.AddBatch({.IDK = QStringLiteral("ROS"),
                              .TmSStart = QStringLiteral("2011-010"),
                              .TmSSlut = QStringLiteral("2011-020"),
                              .TmSDel1 = QString::fromLatin1(Moves[0]),
                              .TmSDel2 = QString::fromLatin1(Moves[1]),
                              .TmSDel3 = QString::fromLatin1(Moves[2]),
                              .HVal = QString::fromLatin1(HVal)});
    }
    // Axis, houses in memory: as the plan is when it is opened.
    void Open()
    {
        plan.AddTimeAxis(2011, 1, 60);
        DataModule3->ReadAccessData();
    }
    QString Stored(int Recnum, const char *Columns)
    {
        return plan.Conn()
            .queryValue(
                QStringLiteral("SELECT %1 FROM Omg WHERE Recnum=?").arg(QLatin1String(Columns)),
                {Recnum})
            .toString();
    }

    FixturePlan plan;
};

TEST_F(BatchMovesMendTest, MovesAreMendedIntoTheBatchInOrderAndEachPhaseKeepsItsHouses)
{
    const char *houses = "1 0 2 0 3 4 0 0 0 0 0 0 0 0 0 0 ";
    const int order = Old({"2011-016", "2011-014", ""}, houses);
    const int gap = Old({"", "2011-014", "2011-016"}, houses);
    const int outside = Old({"2011-008", "2011-014", ""}, houses);
    const int offAxis = Old({"2011-054", "2011-014", "2011-014"}, houses);
    const int sound = Old({"2011-012", "2011-014", "2011-016"}, houses);
    Open();

    const std::vector<BatchMovesMended> found = BatchMovesToMend(plan.Conn());
    ASSERT_EQ(found.size(), 4u);
    const struct {
        int recnum;
        std::array<const char *, 3> after;
        const char *houses; // HVal stored after the mend
    } expected[] = {
        // Put in order: three phases still, each keeps its slots.
        {order, {"2011-014", "2011-016", ""}, "1 0 2 0 3 4 0 0 0 0 0 0 0 0 0 0 "},
        // Closed up: four phases (the third move counts) become three, the
        // phase from the empty move goes.
        {gap, {"2011-014", "2011-016", ""}, "1 0 3 0 4 0 0 0 0 0 0 0 0 0 0 0"},
        // Two phases: the phase from 2011-014 keeps its houses, the phase
        // from 2011-008 (before the start) goes.
        {outside, {"2011-014", "", ""}, "1 0 0 0 3 4 0 0 0 0 0 0 0 0 0 0"},
        // Phases 3 and 4 both start at 2011-014: phase 3 holds no period,
        // and phase 2 takes phase 4's houses.
        {offAxis, {"2011-014", "", ""}, "1 0 0 0 4 0 0 0 0 0 0 0 0 0 0 0"},
    };
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].Recnum, expected[i].recnum);
        EXPECT_EQ(found[i].Batch, QStringLiteral("ROS (husgrupp 0) 11010·11020"));
    }

    BatchesMend<BatchMovesMended> mend(BatchMovesMend());
    const OpeningMendResult result = RunOpeningMend(plan.Conn(), mend);
    EXPECT_TRUE(result.Written);
    for (const auto &e : expected) {
        SCOPED_TRACE(e.recnum);
        EXPECT_EQ(Stored(e.recnum, "IFNULL(TmSDel1,'') || '|' || IFNULL(TmSDel2,'') || '|' || "
                                   "IFNULL(TmSDel3,'')"),
                  QStringLiteral("%1|%2|%3")
                      .arg(QLatin1String(e.after[0]), QLatin1String(e.after[1]),
                           QLatin1String(e.after[2])));
        EXPECT_EQ(Stored(e.recnum, "HVal"), QString::fromLatin1(e.houses));
    }
    EXPECT_EQ(Stored(outside, "TmSSdel1") + Stored(outside, "TmSSdel2"), QStringLiteral("11014"));
    EXPECT_EQ(Stored(outside, "trim(HusVal0) || '|' || trim(HusVal1)"), QStringLiteral("A|C   D"));
    EXPECT_EQ(Stored(sound, "TmSDel1"), QStringLiteral("2011-012"));
    EXPECT_TRUE(BatchMovesToMend(plan.Conn()).empty()) << "mended once";

    const QString told = result.Told;
    EXPECT_TRUE(told.contains(
        QStringLiteral("ROS (husgrupp 0) 11010·11020 (2011-010 - 2011-020): flyttar 2011-016, "
                       "2011-014 blev 2011-014, 2011-016")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("flyttar tom, 2011-014, 2011-016 blev")));
    EXPECT_TRUE(mend.Told(false).contains(QStringLiteral("står kvar som de är")));
}

} // namespace
} // namespace brumeo::test
