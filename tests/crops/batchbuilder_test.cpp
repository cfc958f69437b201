// The batch builder making batches: copies with their rows, default
// batches, the batch limit, and a copy moved in time.

#include "batchplan_fixture.h"

#include "core/model/planmodel.h"
#include "crops/rules/batchorder.h"
#include "tests/support/scriptedmessages.h"

namespace brumeo {
namespace {

using BatchBuilderTest = test::BatchPlanTest;

// The source gets planning values and result values alike. The list below shows what a copy does
// with them: it keeps Plantor, Royalty, MarknMax and HusVal0, but TB and Pris1 fall to 0, PrisOK
// and Changed become 1 and ArealOK becomes 0.
TEST_F(BatchBuilderTest, CopiesTakeTheSourcesPlanningValuesAndStartWithoutResults)
{
    Conn().execute(QStringLiteral("UPDATE Omg SET OmgNr=1, Plantor=4, Royalty=1.5, MarknMin=3,"
                                  " MarknMax=9, HusVal0='A', HusVal1=NULL, TB=100, Pris1=12,"
                                  " PrisOK=0, Changed=0, ArealOK=1 WHERE Recnum=?"),
                   {batch});
    // Copies are placed from position 5. The first takes Rnum 5 and the second Rnum 6, which
    // leaves OmgSeqPos at 7, one past the last copy placed.
    OmgSeqPos = 5;
    // The second argument becomes the copy's OmgNr: the copy made with 3 carries OmgNr 3 on its
    // batch and on each of its OmgRad rows.
    ASSERT_TRUE(InsertOmg(batch, 2));
    // InsertOmg leaves TbOmgK on the new copy, so its Recnum is read straight after each call.
    const int first = kdata->TbOmgK.FieldByName(QStringLiteral("Recnum")).AsInteger();
    ASSERT_TRUE(InsertOmg(batch, 3));
    const int second = kdata->TbOmgK.FieldByName(QStringLiteral("Recnum")).AsInteger();
    EXPECT_EQ(OmgSeqPos, 7);

    const std::pair<const char *, const char *> expected[] = {
        {"Rnum", "6"},      {"OmgNr", "3"},        {"HGrupp", "0"},
        {"IDK", "ROS"},     {"ID", "24010·24020"}, {"TmSStart", "2024-010"},
        {"Antal", "3"},     {"Utfall", "100"},     {"Plantor", "4"},
        {"Royalty", "1.5"}, {"MarknMax", "9"},     {"HusVal0", "A"},
        {"HusVal1", ""},    {"TB", "0"},           {"Pris1", "0"},
        {"PrisOK", "1"},    {"Changed", "1"},      {"ArealOK", "0"},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(BatchText(second, column), QString::fromUtf8(value)) << column;
    EXPECT_EQ(BatchText(first, "Rnum"), "5");
    for (int copy : {first, second})
        EXPECT_EQ(RowTimes(copy), RowTimes(batch));
    EXPECT_EQ(test::ColumnTexts(Conn(),
                                QStringLiteral("SELECT DISTINCT OmgNr FROM OmgRad WHERE OmgRnum=?"),
                                {second}),
              QStringList{"3"});
}

TEST_F(BatchBuilderTest, DefaultBatchRunsFromThePlanStartInTheCurrentGroup)
{
    // Recnum 0 is no batch, as the failed PositionOn shows, so the default rows go to a fresh
    // empty batch row. That row takes group 0, crop ROS and NyOmgNr as its OmgNr. Its times start
    // at 2024-001, and 2024-001 and 2024-002 shorten to the ID 24001·24002.
    kdata->OrgRecNum = 0;
    kdata->NyOmgNr = 1;
    EXPECT_FALSE(kdata->PositionOn(0));
    kdata->TbOmgK.Insert();
    kdata->TbOmgK.Post();
    // The argument 3 gives three rows, each timed at 2024-001.
    kdata->MakeDefaultOmgLines(3);
    const int recnum = kdata->TbOmgK.FieldByName(QStringLiteral("Recnum")).AsInteger();
    const std::pair<const char *, const char *> expected[] = {
        {"HGrupp", "0"},          {"IDK", "ROS"},          {"OmgNr", "1"},
        {"TmSStart", "2024-001"}, {"TmSSlut", "2024-002"}, {"ID", "24001·24002"},
        {"Antal", "0"},           {"PrisOK", "1"},         {"ArealOK", "0"},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(BatchText(recnum, column), QString::fromUtf8(value)) << column;
    EXPECT_EQ(RowTimes(recnum), QStringList({"2024-001", "2024-001", "2024-001"}));
}

TEST_F(BatchBuilderTest, BatchLimitRefusesTheCopyWithItsMessage)
{
    struct Case {
        int batchesInGroup;
        bool inserted;
    };
    // With 11999 batches one more copy is still allowed; at 12000 it is refused.
    for (const Case c : {Case{11999, true}, Case{12000, false}}) {
        SCOPED_TRACE(c.batchesInGroup);
        test::ScriptedMessages messages;
        const QStringList before = Snapshot();
        Gnd.GN[kGNBatches].N = static_cast<std::uint16_t>(c.batchesInGroup);
        EXPECT_EQ(InsertOmg(batch, 2), c.inserted);
        if (c.inserted) {
            EXPECT_EQ(messages.Count(), 0);
        } else {
            EXPECT_EQ(messages.Last().text, QString::fromUtf8("Max antal kulturomgångar är 12000"));
            // A refused copy leaves the plan exactly as the snapshot taken before it.
            EXPECT_EQ(Snapshot(), before);
        }
    }
}

// A series copy: the clone is moved in time, its source stays.
TEST_F(BatchBuilderTest, CopyMovedInTimeLeavesItsSource)
{
    ASSERT_TRUE(InsertOmg(batch, 2));
    const int copy = kdata->TbOmgK.FieldByName(QStringLiteral("Recnum")).AsInteger();
    // HamtaVeckaK acts on the batch TbOmgK stands on, the copy, and moves each row time two
    // periods earlier (2024-010 to 2024-008, 2024-020 to 2024-018). The blank fourth time stays
    // blank, and the ID follows the new start and end.
    ASSERT_TRUE(kdata->HamtaVeckaK(-2));
    EXPECT_EQ(RowTimes(copy), QStringList({"2024-008", "2024-010", "2024-018", ""}));
    EXPECT_EQ(BatchText(copy, "ID"), QString::fromUtf8("24008·24018"));
    EXPECT_EQ(RowTimes(batch), QStringList({"2024-010", "2024-012", "2024-020", ""}));
}

} // namespace
} // namespace brumeo
