#include "core/model/planloader.h"

#include "core/db/maindatamodule.h"
#include "core/db/schemamodule.h"
#include "core/db/sqlhelpers.h"
#include "core/model/housechoice.h"
#include "core/model/plancaption.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/calendar/sun.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/memory/fillahead.h"
#include "platform/notify/commandscope.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <QString>
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace brumeo {
namespace {

using test::BatchSpec;
using test::CropSpec;
using test::FixturePlan;
using test::WorkRowSpec;

const QString kChoice = QStringLiteral("1 2 0 0 3 0 0 0 0 0 0 0 0 0 0 0 ");

// A week plan of 200 weeks from 2011-001 starting at 2011-010, five houses,
// two house groups, crops with work rows and a template, four batches in
// different time classes, products with prices. Crop code "ROS" is used in
// both groups, with a different number of work rows.
class PlanLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 200, 53, 10);
        for (int i = 1; i <= 5; ++i)
            plan.AddHouse(
                {.ID = QString(QChar(u'A' + i - 1)), .YtaN = 100.0 * i, .YtaB = 110.0 * i});
        plan.AddHouseGroup(QStringLiteral("1"));
        plan.AddHouseGroup(QStringLiteral("2"));
        plan.AddHouseGroup(QStringLiteral("3"));
        plan.AddGroupMember(QStringLiteral("1"), 1, 1);
        plan.AddGroupMember(QStringLiteral("1"), 3, 2);
        plan.AddGroupMember(QStringLiteral("2"), 2, 1);
        plan.AddGroupMember(QStringLiteral("2"), 4, QVariant());

        plan.AddCrop({.HGrupp = "1", .IDK = "ROS", .Namn = "Rosor 1", .Vald = true});
        plan.AddCrop({.HGrupp = "2", .IDK = "TUL", .Namn = "Tulpaner"});
        plan.AddCrop({.HGrupp = "2", .IDK = "ROS", .Namn = "Rosor 2"});
        for (int r = 1; r <= 3; ++r)
            plan.AddWorkRow(
                {.HGrupp = "1", .IDK = "ROS", .RadNr = r, .Mom = QStringLiteral("g1 %1").arg(r)});
        for (int r = 1; r <= 2; ++r)
            plan.AddWorkRow({.HGrupp = "2", .IDK = "TUL", .RadNr = r});
        for (int r = 1; r <= 4; ++r)
            plan.AddWorkRow(
                {.HGrupp = "2", .IDK = "ROS", .RadNr = r, .Mom = QStringLiteral("g2 %1").arg(r)});
        plan.Insert(QStringLiteral("Belysn"),
                    {{"HGrupp", "2"}, {"IDK", "ROS"}, {"Vecka", 5}, {"tim1", 6.0}});

        // Starts inside the plan: class 4.
        plan.AddBatch({.HGrupp = "1",
                       .IDK = "ROS",
                       .IDP = "P1",
                       .TmSStart = "2011-015",
                       .TmSSlut = "2011-030",
                       .HVal = kChoice,
                       .RowTimes = {"2011-014", "2011-020", "2011-031"}});
        // Runs at the plan start: class 3.
        plan.AddBatch({.HGrupp = "2",
                       .IDK = "TUL",
                       .TmSStart = "2011-005",
                       .TmSSlut = "2011-030",
                       .HusVal1 = "1BK A",
                       .RowTimes = {"2011-005", "2011-030"}});
        // Ended before the plan start: class 2.
        plan.AddBatch({.HGrupp = "1",
                       .IDK = "ROS",
                       .TmSStart = "2011-001",
                       .TmSSlut = "2011-008",
                       .RowTimes = {"2011-001", "2011-004", "2011-008"}});
        // Starts after the plan, within the screen periods: class 5.
        plan.AddBatch({.HGrupp = "2",
                       .IDK = "ROS",
                       .TmSStart = "2012-020",
                       .TmSSlut = "2012-040",
                       .TmSDel1 = "2012-025",
                       .RowTimes = {"2012-020", "2012-022", "2012-030", "2012-044"}});

        plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Ros i kruka"), true);
        plan.AddProduct(QStringLiteral("P2"));
        plan.AddPrice(QStringLiteral("P1"), QStringLiteral("2011-001"), 10);
        plan.AddPrice(QStringLiteral("P1"), QStringLiteral("2011-020"), 12);
        plan.AddPrice(QStringLiteral("P2"), QStringLiteral("2011-001"), 5);
        plan.AddEAPris(QStringLiteral("2011-001"), 300);
        plan.AddEAPris(QStringLiteral("2011-026"), 320);
        plan.AddProcPris(QStringLiteral("2011-001"), 2);

        QObject::connect(DataModule3, &TDataModule3::MainCaptionChanged,
                         [this](const QString &c) { caption = c; });
        QObject::connect(DataModule3, &TDataModule3::HouseGroupButtonShown,
                         [this](bool v) { groupButton = v; });
    }

    void SetGroup(const char *group)
    {
        Gnd.AktHusGrupp = QString::fromLatin1(group);
        plan.WriteHeader();
    }
    TDataModule3 &dm() { return *DataModule3; }
    // A batch of group 2 added after the load: Rnum 9, two rows.
    void AddBatchNine()
    {
        plan.AddBatch({.HGrupp = "2",
                       .IDK = "TUL",
                       .Rnum = 9,
                       .TmSStart = "2011-012",
                       .TmSSlut = "2011-020",
                       .RowTimes = {"2011-012", "2011-020"}});
    }

    FixturePlan plan;
    test::ScriptedMessages boxes;
    QString caption;
    bool groupButton = true;
};

TEST_F(PlanLoaderTest, FullLoadOfAllGroups)
{
    dm().ReadAccessData();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(TimeAxisCount(), 200);
    EXPECT_EQ(PlanStartIndex, 10);
    EXPECT_EQ(Gnd.AxisFirst, TimeAxis[1].W);
    EXPECT_EQ(Gnd.AxisLast, TimeAxis[200].W);
    EXPECT_EQ(caption, QStringLiteral("Brumeo - ") + plan.HeaderPath()
                           + QStringLiteral("    2011-010 - 2012-009"));
    EXPECT_FALSE(groupButton);

    EXPECT_EQ(Gnd.GN[kGNHouses].N, 5);
    for (int h = 1; h <= 5; ++h) {
        EXPECT_EQ(Houses[h].GruppYta, Houses[h].YtaN);
        EXPECT_EQ(Houses[h].GruppSkala, Houses[h].Skala);
    }
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 4);
    EXPECT_EQ(Gnd.GN[kGNBatches].Last, 4);
    EXPECT_EQ(Gnd.GN[kGNCrops].N, 3);
    EXPECT_EQ(Gnd.GN[kGNCrops].Last, 3);
    // The price tables keep rows + 1 in their counters.
    EXPECT_EQ(Gnd.GN[kGNEAPrisRows].N, 3);
    EXPECT_EQ(EAPrisRows[2].TmSPeriod, QStringLiteral("2011-026"));
    EXPECT_EQ(EAPrisRows[2].Bransle, 320);
    EXPECT_EQ(Gnd.GN[kGNProcPriceRows].N, 2);
}

TEST_F(PlanLoaderTest, PlanOfAnEarlierVersionIsOfferedTheUpgradeBeforeItLoads)
{
    TDataModule2 schema(plan.Conn());
    TDataModule2 *const saved = std::exchange(DataModule2, &schema);
    plan.Header().Version = QStringLiteral("3.19");
    plan.WriteHeader();
    boxes.Answer(ModalResult::Cancel);
    EXPECT_THROW(dm().ReadAccessData(), SilentAbort);
    DataModule2 = saved;
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Ska aktuell plan kontrolleras")));
}

TEST_F(PlanLoaderTest, NamedGroupFiltersTheQueriesAndTheHouseAreas)
{
    SetGroup("2");
    dm().ReadAccessData();
    // Houses 2 and 4 are members (scale 1 and Null); the others have no
    // area in this group. The house count is still all houses.
    EXPECT_EQ(Gnd.GN[kGNHouses].N, 5);
    const double gruppYta[] = {0, 0, 200, 0, 400, 0};
    const int gruppSkala[] = {0, 0, 1, 0, 0, 0};
    for (int h = 1; h <= 5; ++h) {
        EXPECT_EQ(Houses[h].GruppYta, gruppYta[h]) << h;
        EXPECT_EQ(Houses[h].GruppSkala, gruppSkala[h]) << h;
    }
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 2);
    EXPECT_EQ(Gnd.GN[kGNBatches].Last, 4);
    EXPECT_EQ(Gnd.GN[kGNCrops].N, 2);
    // The group's batches read, another group's not.
    EXPECT_TRUE(dm().ReadOmgR(2));
    EXPECT_TRUE(dm().ReadOmgR(4));
    EXPECT_FALSE(dm().ReadOmgR(1));
    // The batches' crops are read by their keys; the work-row query, opened
    // when a window shows it, holds the group's rows alone.
    dm().QueryArbRad.Open();
    EXPECT_EQ(dm().QueryArbRad.RecordCount(), 6);

    // A changed current group reaches the batch query through the batch part
    // of the load alone.
    Gnd.AktHusGrupp = QStringLiteral("1");
    dm().ReadAccessOmgData();
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 2);
    EXPECT_EQ(Gnd.GN[kGNBatches].Last, 3);
    dm().LoadAktHus();
    EXPECT_EQ(Houses[1].GruppYta, 100);
    EXPECT_EQ(Houses[3].GruppSkala, 2);
    EXPECT_EQ(Houses[2].GruppYta, 0);

    // A group without batches gives zero counters; one without houses says so.
    SetGroup("3");
    dm().ReadAccessData();
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 0);
    EXPECT_EQ(Gnd.GN[kGNBatches].Last, 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Odlingsytor saknas i husgrupp 3"));
    for (int h = 1; h <= 5; ++h)
        EXPECT_EQ(Houses[h].GruppYta, 0);
}

TEST_F(PlanLoaderTest, DayPlanShowsTheHouseGroupButtonAndThePlanCaption)
{
    SetGroup("2");
    Gnd.PeriodsPerYear = 366;
    plan.WriteHeader();
    dm().ReadAccessData();
    EXPECT_TRUE(groupButton);
    EXPECT_EQ(caption, PlanCaption());
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Brumeo - ") + plan.HeaderPath()
                                   + QStringLiteral("  Husgrupp 2    2011-010 - ")))
        << caption.toStdString();
}

TEST_F(PlanLoaderTest, BatchNameListsAndTheirTimeClasses)
{
    SetGroup("2");
    dm().ReadAccessData();
    dm().LoadOmgNames();
    ASSERT_EQ(BatchCount, 4); // every group
    const int classes[] = {0, 4, 3, 2, 5};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(BatchList[i].Rnum, i);
        EXPECT_EQ(BatchList[i].Status, classes[i]) << i;
    }
    EXPECT_EQ(BatchList[1].IDP, QStringLiteral("P1"));
    EXPECT_EQ(BatchList[2].IDP, QString());
    EXPECT_EQ(BatchList[1].HVal[4], 3);
    EXPECT_EQ(BatchList[1].Till.word(), 0b10011u);
    EXPECT_EQ(BatchList[1].ID, QString::fromUtf8("11015·11030"));
    EXPECT_EQ(BatchRowList[4].Rnum, 4);
    EXPECT_EQ(BatchRowList[4].Rows[4].TmSTPkt, QStringLiteral("2012-044"));
    EXPECT_EQ(BatchRowList[1].Rows[3].TmSTPkt, QStringLiteral("2011-031"));

    // The current group's batches, each reached by its own Rnum.
    EXPECT_EQ(CurrentGroupBatches(), (std::vector<int>{2, 4}));

    dm().LoadMarvoOmgNames();
    ASSERT_EQ(LaneBatchCount, 2);
    EXPECT_EQ(LaneBatchList[1].Rnum, 2);
    EXPECT_EQ(LaneBatchList[2].Rnum, 4);
    EXPECT_EQ(BatchRowList[2].Rows[4].TmSTPkt, QStringLiteral("2012-044"));

    dm().Load1BKOmgNames();
    ASSERT_EQ(LaneBatchCount, 1);
    EXPECT_EQ(LaneBatchList[1].Rnum, 2);
    SetGroup("0");
    dm().ReadAccessData();
    dm().Load1BKOmgNames();
    EXPECT_EQ(LaneBatchCount, 4);
}

// Plans of different sizes opened one after another in one process: the
// lists of the smaller hold no entry of the bigger past their own, and the
// bigger reads back as it did the first time.
TEST_F(PlanLoaderTest, NameListsHoldNothingOfThePlanOpenedBefore)
{
    const QString small = plan.DatabasePath() + QStringLiteral(".small");
    plan.Conn().execute(QStringLiteral("VACUUM INTO '%1'").arg(small));
    for (int b = 0; b < 30; ++b)
        plan.AddBatch({.HGrupp = b % 2 == 0 ? "1" : "2",
                       .IDK = "ROS",
                       .TmSStart = "2011-030",
                       .TmSSlut = "2011-060",
                       .RowTimes = {"2011-030", "2011-040", "2011-060"}});
    for (int c = 0; c < 5; ++c)
        plan.AddCrop({.HGrupp = "2", .IDK = QStringLiteral("K%1").arg(c), .Namn = "Ny"});
    const QString big = plan.DatabasePath();
    struct Lists {
        std::vector<std::pair<int, QString>> batches, lane, crops;
        std::vector<QString> lastRows;
        bool operator==(const Lists &) const = default;
    };
    const auto open = [this](const QString &Path) {
        plan.Mast().OpenConn(Path);
        SetGroup("2");
        dm().ReadAccessData();
        dm().LoadMarvoOmgNames();
        dm().LoadOmgNames();
        dm().LoadKltNames();
        Lists l;
        for (int i = 1; i <= BatchCount; ++i) {
            l.batches.emplace_back(BatchList[i].Rnum, BatchList[i].ID);
            l.lastRows.push_back(BatchRowList[i].Rows[3].TmSTPkt);
        }
        for (int i = 1; i <= LaneBatchCount; ++i)
            l.lane.emplace_back(LaneBatchList[i].Rnum, LaneBatchList[i].ID);
        for (int i = 1; i <= CropCount; ++i)
            l.crops.emplace_back(CropList[i].Rnum, CropList[i].IDK);
        return l;
    };
    const Lists first = open(big);
    ASSERT_EQ(first.batches.size(), 34u);
    ASSERT_EQ(first.crops.size(), 7u); // group 2's
    const std::size_t laneEntries = first.lane.size();
    const Lists smaller = open(small);
    ASSERT_EQ(BatchCount, 4);
    ASSERT_EQ(CropCount, 2);
    for (int i = BatchCount + 1; i <= 34; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BatchList[i].Rnum, 0);
        EXPECT_TRUE(BatchList[i].ID.isNull());
        EXPECT_EQ(BatchRowList[i].Rnum, 0);
        EXPECT_TRUE(BatchRowList[i].Rows[1].TmSTPkt.isEmpty());
    }
    for (int i = LaneBatchCount + 1; i <= static_cast<int>(laneEntries); ++i)
        EXPECT_EQ(LaneBatchList[i].Rnum, 0) << i;
    for (int i = CropCount + 1; i <= 7; ++i)
        EXPECT_TRUE(CropList[i].IDK.isNull()) << i;
    EXPECT_EQ(smaller.batches.front(), first.batches.front());
    EXPECT_TRUE(open(big) == first);
}

// The two lists share BatchRowList: before a calculation walks one of
// them, it gets its own rows back, built again of the kind it was (the
// nursery list stays the nursery list).
TEST_F(PlanLoaderTest, EachListGetsItsOwnRowsBackBeforeItIsWalked)
{
    SetGroup("2");
    dm().ReadAccessData();
    const auto rowsMatch = [](const auto &List, int Count) {
        for (int i = 1; i <= Count; ++i)
            if (BatchRowList[i].Rnum != List[i].Rnum || BatchRowList[i].ID != List[i].ID)
                return false;
        return true;
    };
    for (const bool nursery : {false, true}) {
        SCOPED_TRACE(nursery);
        if (nursery)
            dm().Load1BKOmgNames();
        else
            dm().LoadMarvoOmgNames();
        const int laneCount = LaneBatchCount;
        dm().LoadOmgNames();
        ASSERT_FALSE(rowsMatch(LaneBatchList, LaneBatchCount));
        dm().KeepLaneBatchListRows();
        EXPECT_EQ(LaneBatchCount, laneCount);
        EXPECT_TRUE(rowsMatch(LaneBatchList, LaneBatchCount));
        dm().KeepBatchListRows();
        EXPECT_EQ(BatchCount, 4);
        EXPECT_TRUE(rowsMatch(BatchList, BatchCount));
        EXPECT_EQ(BatchRowList[4].Rows[4].TmSTPkt, QStringLiteral("2012-044"));
    }
}

// Each listed batch holds its own rows: a row past them reads empty, a row
// set on one batch changes neither another batch nor a copy, and a batch
// whose rows are gone has none when the list is built again.
TEST_F(PlanLoaderTest, ListedBatchRowsAreEachBatchsOwn)
{
    dm().ReadAccessData();
    dm().LoadOmgNames();
    ASSERT_EQ(BatchCount, 4);
    EXPECT_EQ(BatchRowList[1].Rows[3].TmSTPkt, QStringLiteral("2011-031"));
    EXPECT_EQ(BatchRowList[1].Rows[4].RadNr, 0);
    EXPECT_TRUE(BatchRowList[1].Rows[4].TmSTPkt.isEmpty());

    const BatchRowListType copy = BatchRowList[1];
    const QString fourth = BatchRowList[4].Rows[4].TmSTPkt;
    BatchRowList[1].Rows.Slot(2).TmSTPkt = QStringLiteral("2011-099");
    EXPECT_EQ(BatchRowList[1].Rows[2].TmSTPkt, QStringLiteral("2011-099"));
    EXPECT_EQ(BatchRowList[1].Rows[3].TmSTPkt, QStringLiteral("2011-031"));
    EXPECT_EQ(copy.Rows[2].TmSTPkt, QStringLiteral("2011-020"));
    EXPECT_EQ(BatchRowList[4].Rows[4].TmSTPkt, fourth);

    plan.Conn().execute(QStringLiteral("DELETE FROM OmgRad WHERE OmgRnum = ?"),
                        {BatchList[4].Recnum});
    dm().ReadAccessData();
    dm().LoadOmgNames();
    ASSERT_EQ(BatchCount, 4);
    EXPECT_TRUE(BatchRowList[4].Rows[1].TmSTPkt.isEmpty());
    EXPECT_TRUE(BatchRowList[4].Rows[4].TmSTPkt.isEmpty());
    EXPECT_EQ(BatchRowList[1].Rows[2].TmSTPkt, QStringLiteral("2011-020"));
}

// The batch list is in the plan's batch order whatever order the table
// holds the batches in (a batch moved in the order keeps its row), a
// number that repeats in the order the rows were made; each entry has its
// own rows.
TEST_F(PlanLoaderTest, BatchListIsInThePlansOrderWhateverTheTablesOrder)
{
    const std::pair<int, const char *> added[] = {
        {9, "2012-001"}, {6, "2012-002"}, {9, "2012-003"}, {5, "2012-004"}};
    for (const auto &[rnum, time] : added)
        plan.AddBatch({.HGrupp = "2",
                       .IDK = "ROS",
                       .Rnum = rnum,
                       .TmSStart = QString::fromLatin1(time),
                       .TmSSlut = "2012-040",
                       .RowTimes = {QString::fromLatin1(time)}});
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Rnum = 7 WHERE Rnum = 1"));
    dm().ReadAccessData();
    dm().LoadOmgNames();
    ASSERT_EQ(BatchCount, 8);
    const std::pair<int, const char *> expected[] = {
        {2, "2011-005"}, {3, "2011-001"}, {4, "2012-020"}, {5, "2012-004"},
        {6, "2012-002"}, {7, "2011-014"}, {9, "2012-001"}, {9, "2012-003"}};
    for (int i = 1; i <= BatchCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BatchList[i].Rnum, expected[i - 1].first);
        EXPECT_EQ(BatchRowList[i].Rnum, expected[i - 1].first);
        EXPECT_EQ(BatchRowList[i].ID, BatchList[i].ID);
        EXPECT_EQ(BatchRowList[i].Rows[1].TmSTPkt, QString::fromLatin1(expected[i - 1].second));
    }
    EXPECT_LT(BatchList[7].Recnum, BatchList[8].Recnum);
}

// The full load and the batch list read their tables again only when they
// may have changed since they last read them: whichever way a batch or its
// row changed in between, the next load shows it.
TEST_F(PlanLoaderTest, LoadsSeeBatchesWrittenSinceTheLastLoad)
{
    const QString file = plan.DatabasePath();
    Connection other;
    other.open(file);
    int n = 0;
    const struct {
        const char *how;
        std::function<void(const QString &sql, const SqlParams &params)> write;
    } cases[] = {
        {"on the plan's connection",
         [&](const QString &sql, const SqlParams &params) { plan.Conn().execute(sql, params); }},
        {"by another connection",
         [&](const QString &sql, const SqlParams &params) { other.execute(sql, params); }},
        {"with the lane list built after it",
         [&](const QString &sql, const SqlParams &params) {
             plan.Conn().execute(sql, params);
             dm().LoadMarvoOmgNames();
         }},
        {"while the plan was closed",
         [&](const QString &sql, const SqlParams &params) {
             plan.Mast().CloseConn();
             other.execute(sql, params);
             plan.Mast().OpenConn(file);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        dm().ReadAccessData();
        dm().LoadOmgNames();
        ASSERT_EQ(BatchCount, 4);
        const QString point = QStringLiteral("2012-0%1").arg(45 + n);
        const QString product = QStringLiteral("Q%1").arg(++n);
        // (A closed plan keeps no batch list.)
        const int recnum = BatchList[4].Recnum;
        c.write(QStringLiteral("UPDATE OmgRad SET TmSTPkt = ? WHERE OmgRnum = ? AND RadNr = 4"),
                {point, recnum});
        c.write(QStringLiteral("UPDATE Omg SET IDP = ? WHERE Recnum = ?"), {product, recnum});
        dm().ReadAccessData();
        dm().LoadOmgNames();
        EXPECT_EQ(BatchRowList[4].Rows[4].TmSTPkt, point);
        EXPECT_EQ(BatchList[4].IDP, product);
        ASSERT_TRUE(dm().ReadOmgR(4));
        EXPECT_EQ(CurrentBatchRows[4].TmSTPkt, point);
        EXPECT_EQ(CurrentBatch.IDP.trimmed(), product);
    }
}

TEST_F(PlanLoaderTest, CropAndProductListsAndLookups)
{
    SetGroup("1");
    dm().ReadAccessData();
    dm().LoadKltNames();
    ASSERT_EQ(CropCount, 1);
    EXPECT_EQ(CropList[1].IDK, QStringLiteral("ROS"));
    EXPECT_EQ(CropList[1].ValdMark, u'X');
    EXPECT_EQ(CropList[1].ListNr, 1);
    EXPECT_EQ(dm().FindKlt(QStringLiteral("ROS")), 1);
    EXPECT_EQ(dm().FindKlt(QStringLiteral("ROS ")), 0);
    EXPECT_EQ(dm().FindKlt(QStringLiteral("TUL")), 0);

    dm().LoadPriNames();
    EXPECT_EQ(Gnd.GN[kGNProducts].N, 2);
    EXPECT_EQ(ProductList[1].ProduktKod, QStringLiteral("P1"));
    EXPECT_EQ(ProductList[1].ValdMark, u'X');
    EXPECT_EQ(ProductList[2].ValdMark, u' ');
    EXPECT_EQ(ProductList[2].ProduktNamn, QString());

    // The batches of crop ROS are those of its own group only.
    SetGroup("0");
    dm().ReadAccessData();
    dm().LoadOmgNames();
    ASSERT_TRUE(dm().ReadKlt(1));
    dm().FindKOmg(QStringLiteral("ROS"));
    ASSERT_EQ(Gnd.GN[kGNCropBatchIndex].N, 2);
    EXPECT_EQ(CropBatchIndex[1], 1);
    EXPECT_EQ(CropBatchIndex[2], 3);
    EXPECT_EQ(CurrentCrop.OmgAnt, 2);
    dm().FindKOmg(QStringLiteral("NONE"));
    EXPECT_EQ(Gnd.GN[kGNCropBatchIndex].N, 0);
}

TEST_F(PlanLoaderTest, ReadOmgRLoadsTheBatchWithItsOwnGroupsCrop)
{
    dm().ReadAccessData();
    ASSERT_TRUE(dm().ReadOmgR(4));
    EXPECT_EQ(CurrentBatch.RNum, 4);
    EXPECT_EQ(CurrentBatch.IDK, QStringLiteral("ROS"));
    EXPECT_EQ(Gnd.GN[kGNBatchRows].N, 4);
    // Crop ROS of group 2 with its four work rows and lighting row.
    EXPECT_EQ(CurrentCrop.Namn, QStringLiteral("Rosor 2"));
    EXPECT_EQ(Gnd.GN[kGNWorkRows].N, 4);
    EXPECT_EQ(CurrentWorkRows[1].Mom, QStringLiteral("g2 1"));
    EXPECT_EQ(CurrentCrop.Belysning[1].vecka, 5);
    EXPECT_EQ(CurrentCrop.Belysning[2].vecka, 0);
    // The last work row's time point lies after the batch's end.
    EXPECT_EQ(CurrentBatch.TmSUtv0, QStringLiteral("2012-020"));
    EXPECT_EQ(CurrentBatch.TmSUtv9, QStringLiteral("2012-044"));
    EXPECT_EQ(CurrentBatch.Status, 5);

    // Batch 1 of group 1: its first row lies before its start, its crop
    // has three rows; its product's prices come along.
    ASSERT_TRUE(dm().ReadOmgR(1));
    EXPECT_EQ(CurrentCrop.Namn, QStringLiteral("Rosor 1"));
    EXPECT_EQ(CurrentCrop.Belysning[1].vecka, 0); // no lighting rows of its own
    EXPECT_EQ(Gnd.GN[kGNWorkRows].N, 3);
    EXPECT_EQ(CurrentWorkRows[1].Mom, QStringLiteral("g1 1"));
    EXPECT_EQ(CurrentBatch.TmSUtv0, QStringLiteral("2011-014"));
    EXPECT_EQ(CurrentBatch.TmSUtv9, QStringLiteral("2011-031"));
    EXPECT_EQ(CurrentBatch.HVal[4], 3);
    EXPECT_EQ(CurrentBatch.IDP, QStringLiteral("P1"));
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 2);
    EXPECT_EQ(PriceRows[2].Pris1, 12);

    // A batch of another group is not found, and nothing of the batch read
    // before is left to be used by mistake.
    SetGroup("2");
    dm().ReadAccessData();
    EXPECT_FALSE(dm().ReadOmgR(1));
    EXPECT_EQ(CurrentBatch.RNum, 0);
    EXPECT_EQ(CurrentBatch.IDK, QString());
    EXPECT_EQ(Gnd.GN[kGNBatchRows].N, 0);
    // Batch 2 has no product: no price rows, not those of batch 1's product,
    // also after a price window has cleared the key.
    dm().ReadOmgR(4);
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 0);
    SetGroup("0");
    dm().ReadAccessData();
    dm().ReadOmgR(1);
    PriceCacheKey.clear();
    EXPECT_TRUE(dm().ReadOmgR(2));
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 0);
}

// Reloading the plan brings the header's row counters back from its file:
// the batch read next counts its work rows and prices again, also when
// they are the ones read before.
TEST_F(PlanLoaderTest, AReloadCountsTheRowsOfTheBatchReadBeforeAgain)
{
    dm().ReadAccessData();
    ASSERT_TRUE(dm().ReadOmgR(1));
    ASSERT_EQ(Gnd.GN[kGNPriceRows].N, 2);
    ASSERT_EQ(Gnd.GN[kGNWorkRows].N, 3);
    dm().ReadAccessData(); // the file holds no row counts
    ASSERT_TRUE(dm().ReadOmgR(1));
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 2);
    EXPECT_EQ(Gnd.GN[kGNWorkRows].N, 3);
}

// Batches of different crops and products in turn each get their own crop,
// work rows and prices, also when read before; what was read goes when the
// query it came from shows other rows.
TEST_F(PlanLoaderTest, BatchesInTurnGetTheirOwnCropAndPricesUntilTheRowsChange)
{
    dm().ReadAccessData();
    const struct {
        int batch;
        const char *crop;
        int workRows;
        const char *firstMom;
        int priceRows;
        int lightingWeek; // of the crop's first lighting row
    } turns[] = {{4, "Rosor 2", 4, "g2 1", 0, 5},
                 {1, "Rosor 1", 3, "g1 1", 2, 0},
                 {2, "Tulpaner", 2, "", 0, 0},
                 {4, "Rosor 2", 4, "g2 1", 0, 5},
                 {1, "Rosor 1", 3, "g1 1", 2, 0}};
    // Once more after what was kept is forgotten (the crop queries closed):
    // each batch reads its own crop and prices again from the plan.
    for (const bool forgotten : {false, true}) {
        if (forgotten) {
            dm().ForgetKeptRows();
            EXPECT_FALSE(dm().QueryKlt.Active());
            EXPECT_FALSE(dm().QueryArbRad.Active());
        }
        // What a reader copied of the crop before stays as it was.
        QString keptName, keptMom;
        const char *name = "", *mom = "";
        for (const auto &t : turns) {
            SCOPED_TRACE(testing::Message() << t.batch << (forgotten ? " forgotten" : ""));
            ASSERT_TRUE(dm().ReadOmgR(t.batch));
            EXPECT_EQ(keptName, QString::fromUtf8(name));
            EXPECT_EQ(keptMom, QString::fromUtf8(mom));
            keptName = CurrentCrop.Namn;
            keptMom = CurrentWorkRows[1].Mom;
            name = t.crop;
            mom = t.firstMom;
            EXPECT_EQ(CurrentCrop.Namn, QString::fromUtf8(t.crop));
            EXPECT_EQ(Gnd.GN[kGNWorkRows].N, t.workRows);
            EXPECT_EQ(CurrentWorkRows[1].Mom, QString::fromUtf8(t.firstMom));
            EXPECT_EQ(Gnd.GN[kGNPriceRows].N, t.priceRows);
            EXPECT_EQ(CurrentCrop.Belysning[1].vecka, t.lightingWeek);
            EXPECT_EQ(CurrentCrop.Belysning[1].tim1, t.lightingWeek ? 6.0 : 0.0);
        }
    }
    plan.Conn().execute(
        QStringLiteral("UPDATE ArbRad SET Mom = 'ny' WHERE HGrupp = '2' AND IDK = 'ROS'"));
    plan.AddPrice(QStringLiteral("P1"), QStringLiteral("2011-040"), 14);
    ReopenQuery(dm().QueryPris);
    dm().ReadOmgR(4);
    EXPECT_EQ(CurrentWorkRows[1].Mom, QStringLiteral("ny"));
    dm().ReadOmgR(1);
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 3);
    EXPECT_EQ(PriceRows[3].Pris1, 14);
}

// The work rows a calculation left in the crop read last (AktAntal) are
// what that crop shows when read again after another crop, and only it;
// once the kept crops are forgotten, the crop reads as the table holds it.
TEST_F(PlanLoaderTest, WorkRowsKeptFromACalculationStayWithTheirCrop)
{
    dm().ReadAccessData();
    std::map<int, double> stored; // by batch
    for (const int b : {1, 2, 4}) {
        ASSERT_TRUE(dm().ReadOmgR(b));
        stored[b] = CurrentWorkRows[2].AktAntal;
    }
    CurrentWorkRows[2].AktAntal = stored[4] + 7;
    dm().KeepCurrentWorkRows();
    const struct {
        int batch;
        const char *crop;
        double aktAntal;
    } turns[] = {{1, "Rosor 1", stored[1]},
                 {4, "Rosor 2", stored[4] + 7},
                 {2, "Tulpaner", stored[2]},
                 {4, "Rosor 2", stored[4] + 7}};
    for (const auto &t : turns) {
        SCOPED_TRACE(t.batch);
        ASSERT_TRUE(dm().ReadOmgR(t.batch));
        EXPECT_EQ(CurrentCrop.Namn, QString::fromUtf8(t.crop));
        EXPECT_EQ(CurrentWorkRows[2].AktAntal, t.aktAntal);
    }
    dm().ForgetKeptRows();
    dm().KeepCurrentWorkRows();
    ASSERT_TRUE(dm().ReadOmgR(1));
    ASSERT_TRUE(dm().ReadOmgR(4));
    EXPECT_EQ(CurrentWorkRows[2].AktAntal, stored[4]);
}

// Each batch read in a pass shows its own texts, whether the one before
// held a text there, an empty text or none: a long text and a period text.
TEST_F(PlanLoaderTest, ABatchsTextsAreItsOwnWhateverTheBatchBeforeHeld)
{
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET ModerMat = 'Moder', TmSDel1 = '2011-016',"
                                       " TmSDel2 = '2011-020' WHERE Rnum = 1"));
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET ModerMat = '', TmSDel2 = '' WHERE Rnum = 2"));
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET ModerMat = NULL, TmSDel2 = NULL WHERE Rnum = 3"));
    dm().ReadAccessData();
    const struct {
        int batch;
        const char *text; // ModerMat and TmSDel2; none for a null
    } turns[] = {{1, "Moder"}, {3, nullptr}, {2, ""}, {3, nullptr}, {1, "Moder"}, {2, ""}};
    ReadPass pass(plan.Conn());
    for (const auto &t : turns) {
        SCOPED_TRACE(t.batch);
        ASSERT_TRUE(dm().ReadOmgR(t.batch));
        const QString period =
            t.batch == 1 ? QStringLiteral("2011-020") : QString::fromUtf8(t.text);
        EXPECT_EQ(CurrentBatch.ModerMat, QString::fromUtf8(t.text));
        EXPECT_EQ(CurrentBatch.ModerMat.isNull(), t.text == nullptr);
        EXPECT_EQ(CurrentBatch.TmSDel2, period);
        if (!t.text) {
            EXPECT_TRUE(CurrentBatch.TmSDel2.isNull());
        }
    }
}

// A batch's houses are those of its house choice as the batch holds it,
// whatever form it is stored in: the plain stored form, other spacing, and
// a choice too long for the batch's text, which counts as far as it is kept.
TEST_F(PlanLoaderTest, ABatchsHousesAreThoseOfItsHouseChoiceAsHeld)
{
    const struct {
        const char *stored;
        std::uint16_t slot0, slot4, slot15;
    } cases[] = {
        {"1 2 0 0 3 0 0 0 0 0 0 0 0 0 0 7 ", 1, 3, 7},
        {"1 2 0 0 3 0 0 0 0 0 0 0 0 0 0 7", 1, 3, 7},
        {"  4 2 0 0 5 0 0 0 0 0 0 0 0 0 0 7", 4, 5, 7},
        // Sixteen numbers of five digits: past the 64 characters kept, which
        // end in the first four digits of the eleventh.
        {"10001 10002 10003 10004 10005 10006 10007 10008 10009 10010 10011 10012 10013 "
         "10014 10015 10016 ",
         10001, 10005, 1001},
        {"", 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET HVal=? WHERE Rnum=1"),
                            {QString::fromUtf8(c.stored)});
        dm().ReadAccessData();
        // The batch before holds another choice.
        ASSERT_TRUE(dm().ReadOmgR(4));
        ASSERT_TRUE(dm().ReadOmgR(1));
        ValWeekNY held{};
        ReadHouseChoiceText(CurrentBatch.HValStr, held);
        EXPECT_EQ(CurrentBatch.HVal, held);
        EXPECT_EQ(CurrentBatch.HVal[0], c.slot0);
        EXPECT_EQ(CurrentBatch.HVal[4], c.slot4);
        EXPECT_EQ(CurrentBatch.HVal[15], c.slot15);
    }
}

// A batch's crop is read as the tables hold it now, without moving the row
// of the crop query that a window may show: a crop changed since it was
// read, and a crop whose code is stored in another case or with blanks
// after it, as codes are compared everywhere.
TEST_F(PlanLoaderTest, ABatchsCropIsReadAsTheTablesHoldIt)
{
    dm().ReadAccessData();
    ASSERT_TRUE(dm().ReadOmgR(4));
    Dataset &crops = dm().QueryKlt;
    crops.Open();
    ASSERT_TRUE(crops.Locate(QStringLiteral("HGrupp;IDK"), {QVariant("2"), QVariant("TUL")}));
    const char *codes[] = {"ROS", "ros", "ROS  "}; // the code of crop ROS of group 2 and its rows
    for (const char *code : codes) {
        SCOPED_TRACE(code);
        const QString stored = QString::fromLatin1(code);
        for (const char *table : {"Klt", "ArbRad", "Belysn"})
            plan.Conn().execute(QStringLiteral("UPDATE %1 SET IDK = ? WHERE HGrupp = '2' AND "
                                               "trim(IDK) = 'ROS' COLLATE NOCASE")
                                    .arg(QLatin1String(table)),
                                {stored});
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET Namn = ? WHERE HGrupp = '2' AND "
                                           "trim(IDK) = 'ROS' COLLATE NOCASE"),
                            {stored});
        ASSERT_TRUE(dm().ReadOmgR(1));
        ASSERT_TRUE(dm().ReadOmgR(4));
        EXPECT_EQ(CurrentCrop.Namn, stored.trimmed());
        EXPECT_EQ(Gnd.GN[kGNWorkRows].N, 4);
        EXPECT_EQ(CurrentWorkRows[4].Mom, QStringLiteral("g2 4"));
        EXPECT_EQ(CurrentCrop.Belysning[1].vecka, 5);
    }
    // The window's query was not moved by the crops read.
    EXPECT_EQ(crops.FieldByName(QStringLiteral("IDK")).AsString(), QStringLiteral("TUL"));
}

// A pass reads its batches through one run of each statement where it can:
// in any order, each batch reads as it does alone, and every write made
// between its reads (a batch stored, added or deleted, rows deleted, a
// write rolled back, another house group) is seen by the next read. Once
// the pass ends, another connection may write at once.
TEST_F(PlanLoaderTest, AReadPassReadsEachBatchAsTheTablesHoldIt)
{
    dm().ReadAccessData();
    struct Read {
        bool found = false;
        QString start;
        double antal = 0;
        std::vector<QString> rowTimes;
        bool operator==(const Read &) const = default;
    };
    const auto read = [this](int batch) {
        Read r;
        r.found = dm().ReadOmgR(batch);
        r.start = CurrentBatch.TmSStart;
        r.antal = CurrentBatch.Antal;
        for (int i = 1; i <= Gnd.GN[kGNBatchRows].N; ++i)
            r.rowTimes.push_back(CurrentBatchRows[i].TmSTPkt);
        return r;
    };
    std::vector<Read> alone(5);
    for (int b = 1; b <= 4; ++b)
        alone[static_cast<std::size_t>(b)] = read(b);
    ASSERT_EQ(alone[4].rowTimes.size(), 4u);
    const std::vector<int> orders[] = {{1, 2, 3, 4}, {4, 3, 2, 1}, {4, 4, 1, 1, 3, 3},
                                       {2, 4, 2, 4}, {1, 4, 1},    {3, 1, 4, 2}};
    for (const std::vector<int> &order : orders) {
        ReadPass pass(plan.Conn());
        for (std::size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "read " << i << " of batch " << order[i]);
            EXPECT_TRUE(read(order[i]) == alone[static_cast<std::size_t>(order[i])]);
        }
    }
    {
        ReadPass pass(plan.Conn());
        read(1);
        read(2);
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 250 WHERE Rnum = 3"));
        EXPECT_EQ(read(3).antal, 250);
        plan.Conn().execute(QStringLiteral("DELETE FROM OmgRad WHERE RadNr = 4 AND OmgRnum = "
                                           "(SELECT Recnum FROM Omg WHERE Rnum = 4)"));
        EXPECT_EQ(read(4).rowTimes.size(), 3u);
        AddBatchNine();
        const Read added = read(9);
        EXPECT_TRUE(added.found);
        EXPECT_EQ(added.rowTimes.size(), 2u);
        plan.Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Rnum = 2"));
        EXPECT_FALSE(read(2).found);
        {
            Transaction tx(plan.Conn());
            plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 7 WHERE Rnum = 1"));
            EXPECT_EQ(read(1).antal, 7);
        }
        EXPECT_EQ(read(1).antal, alone[1].antal);
        // Group 2 holds batches 4 and 9.
        Gnd.AktHusGrupp = QStringLiteral("2");
        dm().ReadAccessOmgData();
        EXPECT_FALSE(read(1).found);
        EXPECT_EQ(read(4).rowTimes.size(), 3u);
        EXPECT_TRUE(read(9).found);
    }
    Connection other;
    other.open(plan.DatabasePath());
    EXPECT_NO_THROW(other.execute(QStringLiteral("UPDATE Omg SET Antal = 3 WHERE Rnum = 1")));
}

TEST_F(PlanLoaderTest, PriceRowsAreReadOncePerProduct)
{
    dm().ReadAccessData();
    dm().LoadPri(QStringLiteral("P1"));
    EXPECT_EQ(PriceRowsProduct.ProduktNamn, QStringLiteral("Ros i kruka"));
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 2);
    plan.AddPrice(QStringLiteral("P1"), QStringLiteral("2011-040"), 14);
    ReopenQuery(dm().QueryPris);
    dm().LoadPri(QStringLiteral("P1"));
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 2); // same product: not read again
    PriceCacheKey.clear();
    dm().LoadPri(QStringLiteral("P1"));
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 3);
    dm().LoadPri(QStringLiteral("NONE"));
    EXPECT_EQ(PriceRowsProduct.ProduktKod, QString());
    EXPECT_EQ(Gnd.GN[kGNPriceRows].N, 0);
}

// Price rows kept from a read are given again as read, every number bit for
// bit and every period as it stands, also where a row repeats the numbers of
// the row before it (in the next period, after a gap of periods, across a
// year's end, or in a period that is not written as one), differs from it in
// one number only, or holds the same number in another column.
TEST_F(PlanLoaderTest, KeptPriceRowsThatRepeatOrNearlyRepeatTheRowBeforeReadAsStored)
{
    const struct {
        const char *period;
        std::vector<std::pair<const char *, double>> numbers;
    } rows[] = {
        {"2011-010", {{"Pris1", 10.0}}},
        {"2011-011", {{"Pris1", 10.0}}},
        {"2011-012", {{"Pris1", 10.0}, {"MinSale", 3.0}}},
        {"2011-013", {{"Pris1", 10.0}, {"MinSale", 3.0}}},
        {"2011-014", {{"Pris1", 11.0}, {"MinSale", 3.0}}},
        {"2011-015", {{"Pris2", 11.0}, {"MinSale", 3.0}}},
        {"2011-016", {{"Pris2", 1e-300}}},
        {"2011-017", {{"Pris2", 0.0}}},
        {"2011-018", {{"Pris2", 0.0}}},
        {"2011-020", {{"Pris2", 0.0}}},
        {"2011-021", {{"Pris2", 0.0}}},
        {"2011-052", {{"Pris1", 7.0}}},
        {"2011-30", {{"Pris1", 7.0}}},
        {"2011-31", {{"Pris1", 7.0}}},
        {"2012-001", {{"Pris1", 7.0}}},
        {"2012-002", {{"Pris1", 7.0}}},
    };
    plan.AddProduct(QStringLiteral("P3"));
    for (const auto &row : rows) {
        std::vector<std::pair<QString, QVariant>> columns = {
            {QStringLiteral("ProduktKod"), QStringLiteral("P3")},
            {QStringLiteral("TmSPeriod"), QString::fromLatin1(row.period)}};
        for (const auto &[column, value] : row.numbers)
            columns.emplace_back(QString::fromLatin1(column), value);
        plan.Insert(QStringLiteral("Pris"), columns);
    }
    dm().ReadAccessData();
    const auto read = [this](const char *product) {
        PriceCacheKey.clear();
        dm().LoadPri(QString::fromLatin1(product));
        return std::vector<PriceRowType>(PriceRows.begin(),
                                         PriceRows.begin() + Gnd.GN[kGNPriceRows].N);
    };
    read("P3");
    read("P1");
    const std::vector<PriceRowType> kept = read("P3");
    ASSERT_EQ(kept.size(), std::size(rows));
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(kept[r].TmSPeriod, QString::fromLatin1(rows[r].period));
        const auto held = [&](const char *column) {
            for (const auto &[c, v] : rows[r].numbers)
                if (std::string_view(c) == column)
                    return v;
            return 0.0;
        };
        for (const auto &[column, member] :
             {std::pair{"Pris1", &PriceRowType::Pris1}, std::pair{"Pris2", &PriceRowType::Pris2},
              std::pair{"MinSale", &PriceRowType::MinSale}})
            EXPECT_EQ(std::bit_cast<std::uint64_t>(kept[r].*member),
                      std::bit_cast<std::uint64_t>(held(column)))
                << column;
    }
}

// A batch is read as its table holds it now: written, added or removed
// since the batch read before, without a reload; and a product's price rows
// read again from what was kept are the rows as read, every number of them.
TEST_F(PlanLoaderTest, BatchesAndPricesAreReadAsTheTablesHoldThem)
{
    dm().ReadAccessData();
    ASSERT_TRUE(dm().ReadOmgR(1));
    EXPECT_FALSE(dm().ReadOmgR(9));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 250 WHERE Rnum = 1"));
    AddBatchNine();
    plan.Conn().execute(QStringLiteral("DELETE FROM OmgRad WHERE OmgRnum IN "
                                       "(SELECT Recnum FROM Omg WHERE Rnum = 3)"));
    plan.Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Rnum = 3"));
    ASSERT_TRUE(dm().ReadOmgR(1));
    EXPECT_EQ(CurrentBatch.Antal, 250);
    ASSERT_TRUE(dm().ReadOmgR(9));
    EXPECT_EQ(CurrentBatch.TmSStart, QStringLiteral("2011-012"));
    EXPECT_EQ(Gnd.GN[kGNBatchRows].N, 2);
    EXPECT_FALSE(dm().ReadOmgR(3));

    plan.Insert(QStringLiteral("Pris"), {{"ProduktKod", "P2"},
                                         {"TmSPeriod", "2011-030"},
                                         {"Pris1", 7.25},
                                         {"Pris2", 0.0},
                                         {"MinSale", 3.0},
                                         {"AnnatArbR", -1.5}});
    PriceCacheKey.clear();
    const auto read = [this](const char *product) {
        dm().LoadPri(QString::fromLatin1(product));
        return std::vector<PriceRowType>(PriceRows.begin(),
                                         PriceRows.begin() + Gnd.GN[kGNPriceRows].N);
    };
    const std::vector<PriceRowType> first = read("P2");
    read("P1");
    const std::vector<PriceRowType> again = read("P2");
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(again.size(), 2u);
    for (std::size_t k = 0; k < first.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(again[k].TmSPeriod, first[k].TmSPeriod);
        for (double PriceRowType::*n :
             {&PriceRowType::Pris1, &PriceRowType::Pris2, &PriceRowType::MinSale,
              &PriceRowType::AnnatArbR, &PriceRowType::PlanKval1})
            EXPECT_EQ(std::bit_cast<std::uint64_t>(again[k].*n),
                      std::bit_cast<std::uint64_t>(first[k].*n));
    }
    EXPECT_EQ(again[1].Pris1, 7.25);
    EXPECT_EQ(again[1].Pris2, 0);
    EXPECT_EQ(again[1].MinSale, 3);
    EXPECT_EQ(again[1].AnnatArbR, -1.5);
}

// Price rows handed over from those kept are each the product's row when
// first used, whatever order they are used in; a row written keeps what
// was written until the next read; rows not used yet are the product's
// still after the kept rows went.
TEST_F(PlanLoaderTest, PriceRowsHandedOverAreTheProductsWhenUsed)
{
    dm().ReadAccessData();
    for (const char *product : {"P1", "P2"})
        plan.AddPrice(QString::fromLatin1(product), QStringLiteral("2011-040"), 40, 4);
    const auto rowsOf = [this](const char *product) {
        PriceCacheKey.clear();
        dm().LoadPri(QString::fromLatin1(product));
        std::vector<std::pair<QString, double>> rows;
        for (int r = Gnd.GN[kGNPriceRows].N; r >= 1; --r)
            rows.emplace_back(PriceRows[r].TmSPeriod, PriceRows[r].Pris1);
        return rows;
    };
    const auto p1 = rowsOf("P1"), p2 = rowsOf("P2");
    ASSERT_NE(p1, p2);
    rowsOf("P1");
    EXPECT_EQ(rowsOf("P2"), p2) << "read again from the kept rows";
    PriceCacheKey.clear();
    dm().LoadPri(QStringLiteral("P1"));
    PriceRows[1].Pris1 = 99;
    EXPECT_EQ(PriceRows[1].Pris1, 99);
    dm().ForgetKeptRows();
    EXPECT_EQ(PriceRows[1].Pris1, 99);
    const int n = Gnd.GN[kGNPriceRows].N;
    EXPECT_EQ(PriceRows[n].Pris1, p1.front().second);
    EXPECT_EQ(PriceRows[n].TmSPeriod, p1.front().first);
}

// Price rows kept from an earlier read are given again (as a calculation
// that clears the key reads them) only while the table holds them: a price
// written since, one written and rolled back with a savepoint, and a
// committed change undone from a copy are each read as the table holds
// them at that moment.
TEST_F(PlanLoaderTest, KeptPriceRowsFollowEveryChangeOfThePriceTable)
{
    dm().ReadAccessData();
    Connection &conn = plan.Conn();
    const auto firstPrice = [this] {
        PriceCacheKey.clear();
        dm().LoadPri(QStringLiteral("P1"));
        return Gnd.GN[kGNPriceRows].N > 0 ? PriceRows[1].Pris1 : -1.0;
    };
    const auto setPrice = [&](double price) {
        conn.execute(QStringLiteral("UPDATE Pris SET Pris1=? WHERE ProduktKod='P1' AND "
                                    "TmSPeriod='2011-001'"),
                     {price});
    };
    ASSERT_EQ(firstPrice(), 10);
    dm().LoadPri(QStringLiteral("P2")); // P1's rows are now kept, not current

    setPrice(11);
    EXPECT_EQ(firstPrice(), 11);

    {
        Transaction outer(conn);
        {
            Transaction inner(conn);
            setPrice(99);
            EXPECT_EQ(firstPrice(), 99);
        }
        EXPECT_EQ(firstPrice(), 11);
        outer.commit();
    }
    EXPECT_EQ(firstPrice(), 11);

    {
        DatabaseCopy copy(conn);
        setPrice(77);
        EXPECT_EQ(firstPrice(), 77);
        copy.restore();
    }
    EXPECT_EQ(firstPrice(), 11);

    conn.execute(QStringLiteral("DELETE FROM Pris WHERE ProduktKod='P1'"));
    EXPECT_EQ(firstPrice(), -1);
}

// A product's price rows are found whatever the case of the stored code and
// blanks after it, and never those of a longer code that begins with it.
TEST_F(PlanLoaderTest, PriceRowsOfACodeStoredWithBlanksOrAnotherCase)
{
    dm().ReadAccessData();
    for (const char *code : {"ros ", "ROSA", "RO"}) {
        plan.AddProduct(QString::fromLatin1(code));
        plan.Insert(
            QStringLiteral("Pris"),
            {{"ProduktKod", QString::fromLatin1(code)}, {"TmSPeriod", "2011-030"}, {"Pris1", 4.5}});
    }
    PriceCacheKey.clear();
    dm().LoadPri(QStringLiteral("ROS"));
    ASSERT_EQ(Gnd.GN[kGNPriceRows].N, 1);
    EXPECT_EQ(PriceRows[1].Pris1, 4.5);
}

// With all groups current the template is the crop's own (group and code),
// never whichever group's template of the code was stored first.
TEST_F(PlanLoaderTest, TemplateUnderAllGroupsIsTheCropsOwn)
{
    SetGroup("0");
    plan.AddTemplate({.HGrupp = "2", .IDK = "ROS", .IDP = "P2", .Slut = 3});
    plan.AddTemplate({.HGrupp = "1", .IDK = "ROS", .IDP = "P1", .Slut = 3});
    dm().ReadAccessData();
    struct Case {
        const char *crop;      // code of the crop read last
        const char *group;     // its group
        const char *template_; // group of the template read; empty: none
    };
    const Case cases[] = {
        {"ROS", "2", "2"}, // the crop read is the one
        {"ROS", "1", "1"},
        {"TUL", "2", "1"}, // another crop: the first crop with the code, group 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.crop) + c.group);
        CurrentCrop = {};
        CurrentCrop.ID = QString::fromLatin1(c.crop);
        CurrentCrop.HGrupp = QString::fromLatin1(c.group);
        dm().ReadOdlRecord(QStringLiteral("ROS"));
        EXPECT_EQ(CurrentTemplate.HGrupp.trimmed(), QString::fromLatin1(c.template_));
        EXPECT_EQ(OdlCacheKey, QStringLiteral("ROS"));
    }
    // The first crop's group has no template: none is taken from group 2.
    plan.Conn().execute(QStringLiteral("DELETE FROM Odl WHERE HGrupp = '1'"));
    CurrentCrop = {};
    dm().ReadOdlRecord(QStringLiteral("ROS"));
    EXPECT_TRUE(OdlCacheKey.isEmpty());
}

TEST_F(PlanLoaderTest, TemplatesAreCheckedBeforeUse)
{
    SetGroup("1");
    const int ok = plan.AddTemplate({.HGrupp = "1",
                                     .IDK = "ROS",
                                     .IDP = "P1",
                                     .Start = 1,
                                     .Slut = 3,
                                     .Del1 = 2,
                                     .HVal = kChoice});
    for (int r = 1; r <= 3; ++r)
        plan.AddTemplateRow(ok, QStringLiteral("1"), QStringLiteral("ROS"), r, r == 3 ? 0 : 10,
                            r == 3 ? 0 : 12);
    dm().ReadAccessData();
    // The last row needs no development-time data.
    EXPECT_TRUE(dm().LoadOdl(QStringLiteral("ROS")));
    EXPECT_EQ(OdlCacheKey, QStringLiteral("ROS"));
    EXPECT_EQ(Gnd.GNOdlRad.N, 3);
    EXPECT_EQ(CurrentTemplate.Del1.toInt(), 2);
    EXPECT_TRUE(CurrentTemplate.Del2.isNull());
    EXPECT_EQ(CurrentTemplate.HVal[4], 3);
    EXPECT_EQ(CurrentTemplateRows[1].Frm[1], 10);
    EXPECT_EQ(boxes.Count(), 0);

    struct Case {
        int start, slut;
        bool middleRowEmpty;
        bool lines;
        const char *message;
    };
    const Case cases[] = {
        {0, 3, false, false, "Startfas saknas i odlingsmall"},
        {1, 0, false, false, "Slutfas saknas i odlingsmall"},
        {1, 3, true, false, "Utvecklingstidsdata saknas i odlingsmall"},
        {1, 3, true, true, nullptr}, // line production does not look at the rows
    };
    for (const Case &c : cases) {
        plan.Conn().execute(QStringLiteral("DELETE FROM Odl"));
        const int odl = plan.AddTemplate(
            {.HGrupp = "1", .IDK = "ROS", .IDP = "P1", .Start = c.start, .Slut = c.slut});
        for (int r = 1; r <= 3; ++r)
            plan.AddTemplateRow(odl, QStringLiteral("1"), QStringLiteral("ROS"), r,
                                c.middleRowEmpty && r == 2 ? 0 : 10, 12);
        Gnd.Linjeproduktion = c.lines;
        boxes.Clear();
        EXPECT_EQ(dm().LoadOdl(QStringLiteral("ROS")), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().caption, QStringLiteral("Odlingsmall kan ej användas"));
            EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(boxes.Count(), 0);
        }
    }
}

TEST_F(PlanLoaderTest, TimeAxisTemperaturesFollowTheDayLength)
{
    dm().ReadAccessData();
    EnsureSunTimes();
    const TimeAxisType &t = TimeAxis[26];
    double rise = 0, set = 0, length = 0;
    ASSERT_TRUE(GetSunInfo(Period::FromText(PeriodKind::Week, t.TmSW).RepresentativeDay().Number(),
                           Gnd.Longitud - 15, Gnd.Latitud, rise, set, length));
    EXPECT_GT(length, 16); // midsummer in Lund
    EXPECT_NEAR(t.TempDag, 8 + (24 - length) / 24 * 4, 1e-4);
    EXPECT_NEAR(t.TempNatt, 8 - 4 * length / 24, 1e-4);
    EXPECT_NEAR(t.SolUpp, rise, 1e-4);
    EXPECT_NEAR(t.SolNed, set, 1e-4);
}

TEST_F(PlanLoaderTest, ShortTimeAxisIsReportedAndTheLoadGoesOn)
{
    dm().ReadAccessData();
    const struct {
        int startSlot;
        const char *warning;
    } cases[] = {
        {150, "Tidsaxeln MÅSTE förlängas!"}, {60, "Tidsaxeln bör förlängas!"}, {10, nullptr}};
    for (const auto &c : cases) {
        Gnd.PlanStart = TimeAxis[c.startSlot].W;
        plan.WriteHeader();
        boxes.Clear();
        dm().ReadAccessData();
        if (c.warning) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.warning));
        } else {
            EXPECT_EQ(boxes.Count(), 0);
        }
        EXPECT_EQ(Gnd.GN[kGNHouses].N, 5);
    }
}

// The margins an axis keeps after the plan: at least 10 periods and 10
// weeks, 100 periods but no more than 100 weeks. Weeks: 10 and 100; months:
// 10 and 23; days: 70 and 100.
TEST(PlanLoaderAxisTest, ShortTimeAxisWarningsCountTimeOnEveryKindOfPlan)
{
    const char *must = "Tidsaxeln MÅSTE förlängas!";
    const char *should = "Tidsaxeln bör förlängas!";
    const struct {
        int perYear;
        int startSlot; // 2025-001 on an axis from 2024-001
        int length;
        int rows;
        const char *warning;
    } cases[] = {
        // Weeks: the plan's periods end before slot 105.
        {53, 53, 52, 205, nullptr},
        {53, 53, 52, 204, should},
        {53, 53, 52, 115, should},
        {53, 53, 52, 114, must},
        // Months: before slot 25.
        {12, 13, 12, 48, nullptr},
        {12, 13, 12, 47, should},
        {12, 13, 12, 35, should},
        {12, 13, 12, 34, must},
        // Days: before slot 419.
        {366, 367, 52, 519, nullptr},
        {366, 367, 52, 518, should},
        {366, 367, 52, 489, should},
        {366, 367, 52, 488, must},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.perYear << " " << c.rows);
        FixturePlan plan;
        plan.AddTimeAxis(2024, 1, c.rows, c.perYear, c.startSlot);
        Gnd.PlanLength = static_cast<std::uint16_t>(c.length);
        plan.WriteHeader();
        test::ScriptedMessages boxes;
        DataModule3->LoadTid();
        ASSERT_EQ(boxes.Count(), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.warning));
        }
    }
}

TEST_F(PlanLoaderTest, BudgetBoundsFromThePlanStart)
{
    const struct {
        int startSlot;
        int maxLength;
        int budStartSlot; // expected
    } cases[] = {
        {30, 60, 1},  // no room before the start: the axis's first period
        {40, 60, 14}, // first week of the first month from slot 10 on
        {40, 61, 14}, // half of 61 rounds to 30
        {40, 63, 9},  // half of 63 rounds to 32: from slot 8 on
    };
    for (const auto &c : cases) {
        Gnd.MaxKulturLangd = static_cast<std::uint16_t>(c.maxLength);
        dm().LoadTid();
        Gnd.PlanStart = TimeAxis[c.startSlot].W;
        plan.WriteHeader();
        dm().SetBudStart();
        EXPECT_EQ(PeriodCodeToText(Gnd.BudStart), TimeAxis[c.budStartSlot].TmSW) << c.startSlot;
        EXPECT_EQ(Gnd.PlanStartMonth, TimeAxis[c.startSlot].M);
        // The budget ends with the last week of the month of slot
        // start + 52 + 8.
        const int end = c.startSlot + 52 + 8;
        int k = end;
        while (TimeAxis[k + 1].M == TimeAxis[end].M)
            ++k;
        EXPECT_EQ(Gnd.BudEnd, TimeAxis[k].W);
        EXPECT_EQ(Gnd.EarliestStart, Gnd.AxisFirst);
        // Written to the header file.
        EXPECT_EQ(ReadPlanHeaderFile(plan.HeaderPath()).BudStart, Gnd.BudStart);
    }
}

TEST_F(PlanLoaderTest, CalculationResultsDoNotOutliveTheirPlan)
{
    CalcState &calc = plan.Mast().Calc();
    calc.HouseUsedArea[1][0] = 40;
    calc.HouseBatchViews[2].resize(1);
    plan.Mast().OpenConn(plan.DatabasePath());
    EXPECT_EQ(calc.HouseUsedArea[1][0], 0);
    EXPECT_TRUE(calc.HouseBatchViews[2].empty());

    // The first and last cells of the tables and one between.
    calc.HouseUsedArea[1][-320] = 1;
    calc.HouseNightTemp[55][100] = 2;
    calc.LaneOccupancy[110][500] = 3;
    calc.OccupancyVector[500] = 4;
    plan.Mast().CloseConn();
    EXPECT_EQ(calc.HouseUsedArea[1][-320], 0);
    EXPECT_EQ(calc.HouseNightTemp[55][100], 0);
    EXPECT_EQ(calc.LaneOccupancy[110][500], 0);
    EXPECT_EQ(calc.OccupancyVector[500], 0);
}

TEST_F(PlanLoaderTest, ClosingThePlanLetsGoOfEntriesALongerListLeft)
{
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET ID='B' || Recnum"));
    dm().ReadAccessData();
    dm().LoadOmgNames();
    ASSERT_EQ(BatchCount, 4);
    // The last entry's text held here, then the list built again one batch
    // shorter: the entry stays above the count until the plan closes.
    const QString held = BatchList[4].ID;
    ASSERT_FALSE(held.isEmpty());
    plan.Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum=?"), {BatchList[4].Recnum});
    dm().LoadOmgNames();
    ASSERT_EQ(BatchCount, 3);
    EXPECT_FALSE(held.isDetached());

    plan.Mast().CloseConn();
    EXPECT_TRUE(held.isDetached()) << "the list still holds the text";
    EXPECT_TRUE(BatchList[4].ID.isNull());
}

// The lists' memory where the system gives huge pages: a plan of 900
// batches fills enough of each list for the huge page it ends in.
class PlanLoaderHugePageTest : public PlanLoaderTest {
protected:
    void SetUp() override
    {
        if (!HugePagesGiven())
            GTEST_SKIP() << "the system gives no huge pages";
        PlanLoaderTest::SetUp();
    }
    void LoadLongList()
    {
        {
            Transaction tx(plan.Conn());
            for (int b = 0; b < 900; ++b)
                plan.AddBatch({.HGrupp = "2",
                               .IDK = "TUL",
                               .TmSStart = "2011-015",
                               .TmSSlut = "2011-030",
                               .HVal = kChoice,
                               .RowTimes = {"2011-014", "2011-020"}});
            tx.commit();
        }
        dm().ReadAccessData();
        dm().LoadOmgNames();
        ASSERT_GT(BatchCount, 900);
        ASSERT_GE(sizeof(BatchListType) * static_cast<std::size_t>(BatchCount), kHugePageWorthFrom);
    }
    // The pages held of the huge page from Begin on.
    static std::ptrdiff_t Held(const void *Begin)
    {
        std::vector<unsigned char> pages(kHugePageBytes / 4096);
        EXPECT_EQ(mincore(const_cast<void *>(Begin), kHugePageBytes, pages.data()), 0);
        return std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; });
    }
};

// A batch list long enough to take the huge page it ends in gives all of
// that huge page back when the plan closes, not only the entries it
// filled: nothing of it stays held.
TEST_F(PlanLoaderHugePageTest, ClosingThePlanGivesBackWhatTheListsTookWhole)
{
    LoadLongList();
    EXPECT_GT(Held(&BatchList[0]), 0);
    // The batches' rows share one block, whose room starts on a huge page.
    std::uintptr_t rowsStart = UINTPTR_MAX;
    for (int i = 1; i <= BatchCount; ++i)
        if (BatchRowList[i].Rows[1].RadNr == 1)
            rowsStart =
                std::min(rowsStart, reinterpret_cast<std::uintptr_t>(&BatchRowList[i].Rows[1]));
    EXPECT_EQ(rowsStart % kHugePageBytes, 0u);

    plan.Mast().CloseConn();
    EXPECT_EQ(Held(&BatchList[0]), 0);
}

// A long list leaves its tables ready to take huge pages where it filled
// them; a short list read into them later holds no more than the page its
// last entry ends in once its plan is closed.
TEST_F(PlanLoaderHugePageTest, AShortListAfterALongOneHoldsNothingOnceClosed)
{
    LoadLongList();
    plan.Mast().CloseConn();
    ASSERT_EQ(Held(&BatchList[0]), 0);

    plan.Mast().OpenConn(plan.DatabasePath());
    plan.Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum>4"));
    dm().ReadAccessData();
    dm().LoadOmgNames();
    ASSERT_EQ(BatchCount, 4);
    plan.Mast().CloseConn();
    EXPECT_LE(Held(&BatchList[0]), 1);
}

TEST_F(PlanLoaderTest, DisplayTrimsShowCodesWithoutBlanks)
{
    plan.Insert(QStringLiteral("Klt"),
                {{"Rnum", 9}, {"HGrupp", "1"}, {"IDK", "  ABC  "}, {"Namn", "Två  ord "}});
    Dataset &klt = plan.Mast().TbKlt;
    klt.Open();
    ASSERT_TRUE(klt.Locate(QStringLiteral("Rnum"), 9));
    EXPECT_EQ(klt.FieldByName(QStringLiteral("IDK")).DisplayText(), QStringLiteral("ABC"));
    EXPECT_EQ(klt.FieldByName(QStringLiteral("IDK")).Text(), QStringLiteral("ABC"));
    EXPECT_EQ(klt.FieldByName(QStringLiteral("Namn")).DisplayText(), QString::fromUtf8("Två  ord"));
    EXPECT_EQ(klt.FieldByName(QStringLiteral("MGKod")).DisplayText(), QString());
}

TEST_F(PlanLoaderTest, RowsThatDoNotFitTheModelStopTheRead)
{
    const struct {
        const char *what;
        std::function<void(FixturePlan &)> spoil;
    } cases[] = {
        {"work row number above 60",
         [](FixturePlan &p) { p.AddWorkRow({.HGrupp = "2", .IDK = "ROS", .RadNr = 61}); }},
        {"house choice with a word",
         [](FixturePlan &p) {
             p.Conn().execute(QStringLiteral("UPDATE Omg SET HVal=? WHERE Rnum=4"),
                              {QStringLiteral("1 x 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ")});
         }},
        {"batch number beyond a Word",
         [](FixturePlan &p) {
             p.Conn().execute(QStringLiteral("UPDATE Omg SET OmgNr=70000 WHERE Rnum=4"));
         }},
        {"batch row reference beyond a Word",
         [](FixturePlan &p) {
             p.Conn().execute(QStringLiteral("UPDATE OmgRad SET RefRad=70000"));
         }},
        {"more than 36 lighting rows",
         [](FixturePlan &p) {
             for (int w = 10; w < 47; ++w)
                 p.Insert(QStringLiteral("Belysn"),
                          {{"HGrupp", "2"}, {"IDK", "ROS"}, {"Vecka", w}});
         }},
    };
    for (const auto &c : cases) {
        FixturePlan spoilt;
        spoilt.AddTimeAxis(2011, 1, 200, 53, 10);
        spoilt.AddCrop({.HGrupp = "2", .IDK = "ROS"});
        spoilt.AddWorkRow({.HGrupp = "2", .IDK = "ROS", .RadNr = 1});
        spoilt.AddBatch({.HGrupp = "2",
                         .IDK = "ROS",
                         .Rnum = 4,
                         .TmSStart = "2011-015",
                         .TmSSlut = "2011-030",
                         .RowTimes = {"2011-015"}});
        c.spoil(spoilt);
        DataModule3->ReadAccessData();
        EXPECT_THROW(DataModule3->ReadOmgR(4), ModelError) << c.what;
        // The read that failed holds nothing of the database.
        Connection other;
        other.open(spoilt.DatabasePath());
        EXPECT_NO_THROW(other.execute(QStringLiteral("UPDATE Omg SET Antal = 2"))) << c.what;
    }
}

TEST_F(PlanLoaderTest, TooManyHousesKeepTheHousesLoadedBefore)
{
    dm().ReadAccessData();
    {
        Transaction tx(plan.Conn());
        for (int i = 6; i <= MaxHouses + 1; ++i)
            plan.AddHouse({.ID = QStringLiteral("X%1").arg(i)});
        tx.commit();
    }
    boxes.Clear();
    dm().ReadAccessData();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("För många odlingsytor. 110 är max!"));
    EXPECT_EQ(Gnd.GN[kGNHouses].N, 5);
    EXPECT_EQ(Houses[5].ID, QStringLiteral("E"));
    // The rest of the load went on.
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 4);
}

TEST_F(PlanLoaderTest, MainDataModuleDetailsFollowTheCropKey)
{
    TMastData &m = plan.Mast();
    m.TbKlt.Open();
    m.TbArbRad.Open();
    m.TbBel.Open();
    ASSERT_TRUE(m.TbKlt.Locate(QStringLiteral("Rnum"), 3)); // ROS of group 2
    EXPECT_EQ(m.TbArbRad.RecordCount(), 4);
    EXPECT_EQ(m.TbBel.RecordCount(), 1);
    ASSERT_TRUE(m.TbKlt.Locate(QStringLiteral("Rnum"), 1)); // ROS of group 1
    EXPECT_EQ(m.TbArbRad.RecordCount(), 3);
    EXPECT_EQ(m.TbBel.RecordCount(), 0);

    m.TbAllaOmg.Open();
    m.TbAllaOmgR.Open();
    ASSERT_TRUE(m.TbAllaOmg.Locate(QStringLiteral("Rnum"), 4));
    EXPECT_EQ(m.TbAllaOmgR.RecordCount(), 4);
    m.CloseConn();
    EXPECT_FALSE(m.TbKlt.Active());
    EXPECT_FALSE(m.ADOConn.isOpen());
}

TEST(PlanLoaderLimits, BatchesFromTheLimitOnGiveOneMessageAndFurtherAreLeftOut)
{
    FixturePlan plan;
    plan.AddTimeAxis(2011, 1, 200, 53, 10);
    plan.AddCrop({.HGrupp = "1", .IDK = "K"});
    const auto addBatches = [&](int n) {
        Transaction tx(plan.Conn());
        for (int i = 1; i <= n; ++i)
            plan.AddBatch(
                {.HGrupp = "1", .IDK = "K", .TmSStart = "2011-015", .TmSSlut = "2011-030"});
        tx.commit();
    };
    struct Step {
        int add;
        int listed;
        const char *message; // empty: no box
    };
    const Step steps[] = {
        {BatchLimit - 1, BatchLimit - 1, ""},
        {1, BatchLimit, "För många omgångar 12000"},
        {1, BatchLimit, "För många omgångar 12001"},
    };
    for (const Step &step : steps) {
        addBatches(step.add);
        SCOPED_TRACE(step.listed);
        test::ScriptedMessages boxes;
        DataModule3->ReadAccessData();
        DataModule3->LoadOmgNames();
        EXPECT_EQ(BatchCount, step.listed);
        EXPECT_EQ(BatchList[step.listed].Rnum, step.listed);
        if (*step.message == 0) {
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, QString::fromUtf8(step.message));
        }
    }
    // A command that has the list built more than once (a printout) warns
    // once; the next command warns again.
    test::ScriptedMessages boxes;
    for (int command = 1; command <= 2; ++command) {
        const CommandScope scope;
        for (int build = 0; build < 2; ++build) {
            DataModule3->ReadAccessData();
            DataModule3->LoadOmgNames();
            const CommandScope nested; // a handler run inside the command
            DataModule3->LoadOmgNames();
        }
        EXPECT_EQ(boxes.Count(), command);
    }
}

} // namespace
} // namespace brumeo
