// Which batches the gross-margin reports take from a plan and how they
// group them: the time classes reported, the order, the crop and product
// choices, the current house group with a crop code used in two groups,
// and the stored results read for each batch.

#include "tests/print/printfixture.h"

#include "core/model/planloader.h"
#include "economy/calc/gmcalc.h"
#include "print/economic/grossmarginbatches.h"
#include "print/economic/grossmarginrun.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::PrintFixture;

// Plan 2011-010 .. 2011-029 (PrintFixture), screen up to 104 periods.
class GrossMarginPlan : public ::testing::Test {
protected:
    // The plan holds ROS (type 1, chosen) and TOM (type 2, not chosen) in house group 0, and ROS
    // again in house group 1 with house A and type 3, so one crop code lives in two groups; of the
    // two products only P1 is chosen. Against the plan's periods 2011-010 to 2011-029, "ended"
    // ends before the start and "later" starts after the end, so neither falls in the plan. The
    // data module loads come last so that the reports see the rows just written.
    void SetUp() override
    {
        f.plan.AddCrop({.IDK = "ROS", .Namn = "Rosor", .KulturTyp = 1, .Vald = true});
        f.plan.AddWorkRow({.IDK = "ROS", .RadNr = 1});
        f.plan.AddCrop({.IDK = "TOM", .Namn = "Tomat", .KulturTyp = 2});
        f.plan.AddWorkRow({.IDK = "TOM", .RadNr = 1});
        f.plan.AddHouseGroup(QStringLiteral("1"));
        f.plan.AddGroupMember(QStringLiteral("1"), f.plan.AddHouse({.ID = "A"}), 1);
        f.plan.AddCrop({.HGrupp = "1", .IDK = "ROS", .Namn = "Rosor i grupp 1", .KulturTyp = 3});
        f.plan.AddWorkRow({.HGrupp = "1", .IDK = "ROS", .RadNr = 1});
        f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Röda"), true);
        f.plan.AddProduct(QStringLiteral("P2"), QStringLiteral("Gula"), false);

        // "within" starts in the plan, "running" started before it (period 005), and TOM's "long"
        // ends at 035, after the plan's last period 029.
        Batch("ROS", "within", "2011-012", "2011-020", "P1", 2, 100);
        Batch("ROS", "running", "2011-005", "2011-015", "P2", 1, 200);
        Batch("ROS", "ended", "2011-001", "2011-005", "P1", 1, 300);
        Batch("ROS", "later", "2011-040", "2011-050", "P1", 1, 400);
        Batch("TOM", "long", "2011-020", "2011-035", "P1", 3, 500);
        // Antal 0, but the per-batch report still lists this batch because its group has other
        // batches with a quantity.
        Batch("ROS", "nothing", "2011-015", "2011-025", "P1", 0, 600);
        Batch("ROS", "group1", "2011-013", "2011-020", "P1", 1, 700, "1");
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);
    }

    void Batch(const char *IDK, const char *ID, const char *start, const char *end, const char *IDP,
               double Antal, double TB, const char *group = "0")
    {
        const int recnum = f.plan.AddBatch({.HGrupp = group,
                                            .IDK = IDK,
                                            .ID = ID,
                                            .IDP = IDP,
                                            .TmSStart = start,
                                            .TmSSlut = end,
                                            .Antal = Antal,
                                            .RowTimes = {start}});
        f.plan.Conn().execute(
            QStringLiteral("UPDATE Omg SET TB = ?, BelysKost = ? WHERE Recnum = ?"),
            {TB, TB / 10, recnum});
    }

    // The batch IDs of a group in the report's order, so a whole group is compared in one
    // assertion.
    static QStringList Ids(const GrossMarginGroup &g)
    {
        QStringList out;
        for (const GrossMarginBatch &b : g.Batches)
            out << b.ID;
        return out;
    }

    PrintFixture f;
};

TEST_F(GrossMarginPlan, CropGroupsHoldTheirRunningAndStartingBatchesInOrder)
{
    // All crops, grouped by crop: ROS of group 0, TOM and ROS of group 1 give three groups.
    const GrossMarginReport r = GroupReportedBatches(GrossMarginKind::PerBatch, true, false);
    ASSERT_EQ(r.Groups.size(), 3u);
    // Two lanes grow ROS: each group is named with its lane.
    EXPECT_EQ(r.Groups[0].Name, QStringLiteral("Rosor (husgrupp 0)"));
    // The expected order is the order the batches were added, not their start periods: "running"
    // starts at 005, before "within" at 012.
    EXPECT_EQ(Ids(r.Groups[0]), (QStringList{"within", "running", "nothing"}))
        << "ended and later batches are not reported";
    EXPECT_EQ(r.Groups[1].Name, QStringLiteral("Tomat"));
    EXPECT_EQ(r.Groups[2].Name, QStringLiteral("Rosor i grupp 1 (husgrupp 1)"));
    EXPECT_EQ(Ids(r.Groups[2]), QStringList{"group1"})
        << "the same crop code in another group keeps its own batches";
    EXPECT_EQ(r.Groups[2].Batches[0].KulturTyp, 3);

    // Starts at 012 and ends at 020, both inside 010..029, so only StartsInPlan is set.
    const GrossMarginBatch &within = r.Groups[0].Batches[0];
    EXPECT_TRUE(within.StartsInPlan);
    EXPECT_FALSE(within.RunningAtPlanStart);
    EXPECT_FALSE(within.EndsAfterPlan);
    EXPECT_DOUBLE_EQ(within.TB, 100.0) << "the stored results of the batch";
    EXPECT_DOUBLE_EQ(within.Cost[11], 10.0);
    EXPECT_DOUBLE_EQ(within.Antal, 2.0);
    // Starts at 005, before the plan's first period 010, and ends at 015, inside the plan.
    const GrossMarginBatch &running = r.Groups[0].Batches[1];
    EXPECT_TRUE(running.RunningAtPlanStart);
    EXPECT_FALSE(running.StartsInPlan);
    EXPECT_DOUBLE_EQ(running.TB, 200.0);
    EXPECT_TRUE(r.Groups[1].Batches[0].EndsAfterPlan)
        << "its end lies after the plan's last period";
}

TEST_F(GrossMarginPlan, OnlyTheCurrentHouseGroupsBatchesAreReported)
{
    // The header is written and the data module reloaded so that the report sees house group 1 as
    // the current one.
    f.plan.Header().AktHusGrupp = QStringLiteral("1");
    f.plan.WriteHeader();
    DataModule3->ReadAccessData();
    DataModule3->LoadKltNames(true);
    DataModule3->LoadOmgNames(true);
    // Both groupings, by crop and by product, must drop the batches of house group 0.
    for (const bool perProduct : {false, true}) {
        const GrossMarginReport r =
            GroupReportedBatches(GrossMarginKind::PerBatch, true, perProduct);
        ASSERT_EQ(r.Groups.size(), 1u) << perProduct;
        EXPECT_EQ(Ids(r.Groups[0]), QStringList{"group1"}) << perProduct;
        EXPECT_DOUBLE_EQ(r.Groups[0].Batches[0].TB, 700.0)
            << "read by its own key, not by its list position";
    }
}

TEST_F(GrossMarginPlan, ChosenCropsOrProductsOnlyWhenNotAll)
{
    // Without "all", only chosen crops: the group-0 ROS has Vald set, while TOM and the group-1
    // ROS do not, so one group remains.
    const GrossMarginReport crops = GroupReportedBatches(GrossMarginKind::PerBatch, false, false);
    ASSERT_EQ(crops.Groups.size(), 1u);
    EXPECT_EQ(crops.Groups[0].Code, QStringLiteral("ROS (husgrupp 0)"));

    // Only P1 is chosen; its group gathers P1 batches over crops and house groups, leaving out
    // "ended" and "later" as before.
    const GrossMarginReport products = GroupReportedBatches(GrossMarginKind::PerBatch, false, true);
    ASSERT_EQ(products.Groups.size(), 1u);
    EXPECT_EQ(products.Groups[0].Name, QStringLiteral("Röda"));
    EXPECT_EQ(products.Groups[0].Code, QStringLiteral("P1"));
    EXPECT_EQ(Ids(products.Groups[0]), (QStringList{"within", "long", "nothing", "group1"}));

    // With all products P2 forms its own group, holding just "running".
    const GrossMarginReport all = GroupReportedBatches(GrossMarginKind::PerBatch, true, true);
    ASSERT_EQ(all.Groups.size(), 2u);
    EXPECT_EQ(Ids(all.Groups[1]), QStringList{"running"});
}

TEST_F(GrossMarginPlan, AGroupWithoutQuantityIsLeftOutOfThePerBatchReportOnly)
{
    // Every TOM batch loses its quantity; the reload makes the change visible to the report.
    f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 0 WHERE IDK = 'TOM'"));
    DataModule3->ReadAccessData();
    // The per-batch report drops the TOM group, while the per-1000 report keeps all three groups.
    EXPECT_EQ(GroupReportedBatches(GrossMarginKind::PerBatch, true, false).Groups.size(), 2u);
    EXPECT_EQ(GroupReportedBatches(GrossMarginKind::Per1000, true, false).Groups.size(), 3u);
}

// Everything a report shows of a batch.
QStringList Shown(const GrossMarginBatch &b)
{
    // Seventeen significant digits tell any two different doubles apart, so equal lists mean equal
    // values, not just equal printouts.
    QStringList out{b.IDK, b.ID, b.HGrupp, QString::number(b.KulturTyp),
                    QString::number(b.RunningAtPlanStart), QString::number(b.StartsInPlan),
                    QString::number(b.EndsAfterPlan), QString::number(b.EgnaPlant),
                    QString::number(b.IntSell)};
    for (const double v : {b.Antal, b.NoSoldInPer, b.NoSoldTotalt, b.Pris1, b.Pris2, b.Proc1,
                           b.Utfall, b.Intakt, b.IntaktExt, b.TB, b.NettoTB, b.BruttoTB,
                           b.IngLager, b.UtgLager, b.ArealSummaPer, b.ArealSummaN, b.ArealSummaB,
                           b.BelysnKWh, b.OmgDiv})
        out << QString::number(v, 'g', 17);
    for (const double v : b.Cost)
        out << QString::number(v, 'g', 17);
    return out;
}

// The report takes the batches as the run computed them instead of reading
// back what the run wrote: the same lines, and a stored row changed behind
// the run's back does not show.
TEST_F(GrossMarginPlan, AReportTakesTheBatchesAsTheRunComputedThem)
{
    // The engine records each batch it computes into computed; the inner block ends the engine's
    // lifetime before the stored rows are read back.
    ComputedBatches computed;
    {
        TGMCalc1 engine(f.plan.Mast().Calc());
        engine.Computed = KeepComputedBatches(computed);
        engine.InKalk(false);
    }
    // The reload makes the read variant see the results the run wrote to Omg.
    DataModule3->ReadAccessData();
    DataModule3->LoadOmgNames(true);
    ASSERT_FALSE(computed.isEmpty());
    // The read and the taken report must match in every kind and grouping, batch by batch and
    // field by field.
    for (const GrossMarginKind kind : {GrossMarginKind::PerBatch, GrossMarginKind::Per1000})
        for (const bool perProduct : {false, true}) {
            const GrossMarginReport read = GroupReportedBatches(kind, true, perProduct);
            const GrossMarginReport taken = GroupReportedBatches(kind, true, perProduct, computed);
            ASSERT_EQ(read.Groups.size(), taken.Groups.size());
            for (std::size_t g = 0; g < read.Groups.size(); ++g) {
                ASSERT_EQ(read.Groups[g].Batches.size(), taken.Groups[g].Batches.size());
                for (std::size_t i = 0; i < read.Groups[g].Batches.size(); ++i)
                    EXPECT_EQ(Shown(read.Groups[g].Batches[i]), Shown(taken.Groups[g].Batches[i]));
            }
        }
    // Every stored margin is overwritten; the report given computed must still show the run's
    // value.
    f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET TB = 12345"));
    const GrossMarginReport r = GroupReportedBatches(GrossMarginKind::PerBatch, true, false, computed);
    ASSERT_FALSE(r.Groups.empty());
    EXPECT_NE(r.Groups[0].Batches[0].TB, 12345);
}

// A batch the run does not compute (a time point of its rows is off the
// time axis; the run's closing message names it) is left out of the
// report: what the plan stored of it (its margin of 100) is of an earlier
// run. Without a run the stored results are read as before.
TEST_F(GrossMarginPlan, ABatchTheRunDoesNotComputeIsLeftOut)
{
    f.AddSettingsRows();
    // Moves the time point of "within"'s row to 2099-001, which lies off the time axis, so the run
    // does not compute that batch.
    f.plan.Conn().execute(QStringLiteral(
        "UPDATE OmgRad SET TmSTPkt = '2099-001' WHERE OmgRnum = (SELECT Recnum FROM Omg WHERE "
        "ID = 'within')"));
    test::ScriptedMessages messages;
    // Runs the calculation and collects the per-batch report; its closing message is caught by
    // messages.
    const GrossMarginReport r = CollectGrossMarginReport(*f.form, GrossMarginKind::PerBatch);
    ASSERT_FALSE(r.Groups.empty());
    EXPECT_EQ(Ids(r.Groups[0]), (QStringList{"running", "nothing"}));
    // ROS grows in house groups 0 and 1: the batch is named with its group.
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Tidpunkt saknas på omgång ROS (husgrupp 0) within rad 1 ! "));

    // Without the computed batches the stored rows are read again, so "within" is back with its
    // earlier stored result.
    DataModule3->LoadOmgNames(true);
    EXPECT_EQ(Ids(GroupReportedBatches(GrossMarginKind::PerBatch, true, false).Groups[0]),
              (QStringList{"within", "running", "nothing"}));
}

} // namespace
} // namespace brumeo
