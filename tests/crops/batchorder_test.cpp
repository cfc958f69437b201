// The batch and crop order (PackaRnum, PackaKltRnum) and the time shift of
// a batch (HamtaVecka).

#include "batchplan_fixture.h"

#include "core/db/maindatamodule.h"
#include "core/db/templatebatch.h"
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "crops/rules/batchorder.h"
#include "platform/db/transaction.h"
#include "tests/support/scriptedmessages.h"

#include <utility>
#include <vector>

namespace brumeo {
namespace {

class BatchOrderTest : public test::BatchPlanTest {
protected:
    // Batches of crop ROS in group "0" with these Rnum, in Recnum order.
    std::vector<int> AddBatches(const std::vector<int> &rnums, const QString &group = "0")
    {
        std::vector<int> recnums;
        for (int rnum : rnums)
            recnums.push_back(plan.AddBatch({.HGrupp = group,
                                             .IDK = QStringLiteral("ROS"),
                                             .Rnum = rnum,
                                             .TmSStart = QStringLiteral("2024-010"),
                                             .TmSSlut = QStringLiteral("2024-020")}));
        return recnums;
    }
    QStringList Rnums(const QString &table = QStringLiteral("Omg"))
    {
        return test::ColumnTexts(Conn(),
                                 QStringLiteral("SELECT Rnum FROM %1 ORDER BY Recnum").arg(table));
    }
};

TEST_F(BatchOrderTest, RenumberingClosesEveryGapAndKeepsTiesAndOrder)
{
    struct Case {
        const char *name;
        std::vector<int> before;
        QStringList after;
    };
    const Case cases[] = {
        {"gaps and a pair of equal numbers", {3, 4, 7, 7, 9}, {"1", "2", "3", "3", "4"}},
        // Batches 3 and 4 were moved up by 10000 to make room for a block
        // of two copies at 3 and 4.
        {"a block of copies in front of the moved batches",
         {1, 2, 10003, 10004, 3, 4},
         {"1", "2", "5", "6", "3", "4"}},
        {"already dense", {1, 2, 3}, {"1", "2", "3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Conn().execute(QStringLiteral("DELETE FROM Omg"));
        AddBatches(c.before);
        PackaRnum();
        EXPECT_EQ(Rnums(), c.after);
    }
}

TEST_F(BatchOrderTest, RenumbersTheWholePlanAndCountsTheCurrentGroup)
{
    plan.AddCrop({.HGrupp = QStringLiteral("7"), .IDK = QStringLiteral("ROS")});
    AddBatches({4, 6}, QStringLiteral("7"));
    AddBatches({9});
    Gnd.AktHusGrupp = QStringLiteral("7");
    PackaRnum();
    EXPECT_EQ(Rnums(), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 2);

    Conn().execute(QStringLiteral("UPDATE Klt SET Rnum=Rnum+4"));
    PackaKltRnum();
    EXPECT_EQ(Rnums(QStringLiteral("Klt")), QStringList({"1", "2"}));
    EXPECT_EQ(Gnd.GN[kGNCrops].N, 1);
}

// An empty table has nothing to renumber, and its counter says so: a
// counter kept from before the last rows went would place the next new
// batch past the end of the order.
TEST_F(BatchOrderTest, AnEmptyTableCountsNone)
{
    Conn().execute(QStringLiteral("DELETE FROM Omg"));
    Gnd.GN[kGNBatches].N = 3;
    PackaRnum();
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 0);
}

// The header's count follows the renumbering into the header file, written
// with the transaction the renumbering is part of: a change rolled back
// leaves the count, in memory and in the file, as it was.
TEST_F(BatchOrderTest, TheHeadersCountIsWrittenWithTheChangeAndGoesBackWithItsRollback)
{
    AddBatches({2, 3});
    PackaRnum();
    const auto counts = [this] {
        return std::pair{int(Gnd.GN[kGNBatches].N),
                         int(ReadPlanHeaderFile(plan.HeaderPath()).GN[kGNBatches].N)};
    };
    EXPECT_EQ(counts(), std::pair(3, 3));
    {
        Transaction tx(Conn());
        Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Rnum = 2"));
        PackaRnum();
        EXPECT_EQ(Gnd.GN[kGNBatches].N, 2);
        tx.rollback();
    }
    EXPECT_EQ(counts(), std::pair(3, 3));
    Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Rnum = 2"));
    PackaRnum();
    EXPECT_EQ(counts(), std::pair(2, 2));
    EXPECT_EQ(Rnums(), QStringList({"1", "2"}));
}

class BatchShiftTest : public test::BatchPlanTest {
protected:
    void SetUp() override
    {
        BatchPlanTest::SetUp();
        // A batch over the year end with an empty move point and an empty
        // row; a batch with the same crop code and number in another group.
        plan.AddCrop({.HGrupp = QStringLiteral("7"), .IDK = QStringLiteral("ROS")});
        shifted =
            plan.AddBatch({.IDK = QStringLiteral("ROS"),
                           .TmSStart = QStringLiteral("2024-051"),
                           .TmSSlut = QStringLiteral("2025-002"),
                           .TmSDel1 = QStringLiteral("2024-052"),
                           .RowTimes = {QStringLiteral("2024-051"), QStringLiteral("2024-052"),
                                        QString(), QStringLiteral("2025-002")}});
        other = plan.AddBatch({.HGrupp = QStringLiteral("7"),
                               .IDK = QStringLiteral("ROS"),
                               .TmSStart = QStringLiteral("2024-051"),
                               .TmSSlut = QStringLiteral("2025-002"),
                               .RowTimes = {QStringLiteral("2024-051")}});
        Conn().execute(QStringLiteral("UPDATE Omg SET OmgNr=5 WHERE Recnum IN (?, ?)"),
                       {shifted, other});
        Conn().execute(QStringLiteral("UPDATE OmgRad SET OmgNr=5 WHERE OmgRnum IN (?, ?)"),
                       {shifted, other});
        Dataset &omg = plan.Mast().TbOmg;
        omg.Open();
        ASSERT_TRUE(omg.Locate(QStringLiteral("Recnum"), shifted));
    }
    int shifted = 0;
    int other = 0;
};

TEST_F(BatchShiftTest, MovesTheBatchAndItsOwnRowsAcrossTheYearEnd)
{
    // The moved batch keeps its houses as written and has its start and
    // end checked against its moved rows.
    bool flagsAtPost = false;
    plan.Mast().TbOmg.BeforePost = [&](Dataset &) { flagsAtPost = !NoStartCheck && TemplatePost; };
    ASSERT_TRUE(HamtaVecka(4));
    EXPECT_TRUE(flagsAtPost);
    EXPECT_FALSE(NoStartCheck);
    EXPECT_EQ(BatchText(shifted, "TmSStart"), "2025-003");
    EXPECT_EQ(BatchText(shifted, "TmSSlut"), "2025-006");
    EXPECT_EQ(BatchText(shifted, "TmSDel1"), "2025-004");
    EXPECT_EQ(BatchText(shifted, "TmSDel3"), "");
    EXPECT_EQ(RowTimes(shifted), QStringList({"2025-003", "2025-004", "", "2025-006"}));
    EXPECT_EQ(RowTimes(other), QStringList({"2024-051"}));
}

TEST_F(BatchShiftTest, ShiftOffTheAxisIsRefusedWhole)
{
    // The axis runs from 2024-001 to 2025-008: the refusal names the point
    // that would leave it.
    const QStringList before = Snapshot();
    const struct {
        int steps;
        const char *point;
    } cases[] = {
        {7, "Slut 2025-002 skulle hamna efter tidsaxelns sista period 2025-008."},
        {-51, "Start 2024-051 skulle hamna före tidsaxelns första period 2024-001."},
    };
    for (const auto &c : cases) {
        const int steps = c.steps;
        SCOPED_TRACE(steps);
        test::ScriptedMessages messages;
        EXPECT_FALSE(HamtaVecka(steps));
        EXPECT_EQ(messages.Last().text,
                  MsgUtanforTidsaxeln + QLatin1Char('\n') + QString::fromUtf8(c.point));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(plan.Mast().TbOmg.State(), DatasetState::Browse);
    }
}

} // namespace
} // namespace brumeo
