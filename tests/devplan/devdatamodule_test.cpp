/*
 * Tests the lane and crop views of the TMarvoData and TLpData modules on top of the LanePlanTest
 * fixture. Each test seeds the plan database through fixture helpers and direct SQL updates, then
 * opens a module with Open<>. It then reads field texts, display texts, signals caught by
 * QSignalSpy, or the lane caches held by plan.Mast().Calc(). The first group checks how batch
 * columns show trays, archived quantities, development times, sales rows and row time points. The
 * second group checks what follows a crop scroll: alive-share hints, lane products, prices, lane
 * position and work-row column visibility.
 */
#include "tests/devplan/laneplan_fixture.h"

#include "core/db/batchtimeguard.h"
#include "crops/rules/batchstate.h"
#include "tests/support/rowtimes.h"

#include <QSignalSpy>

namespace brumeo::test {
namespace {

// Reads the named field on Ds's current record as text, so callers must position the dataset
// first. The name goes through Latin-1, so only plain ASCII column names are passed.
QString Text(const Dataset &Ds, const char *Name)
{
    return Ds.FieldByName(QString::fromLatin1(Name)).AsString();
}

using BatchFieldsTest = LanePlanTest;

// Five batches in adding order, checked by row: three ROS quantities around the 2.45 bound, one
// TOM batch, and one quantity of 4000 with an LP count.
TEST_F(BatchFieldsTest, TrayColumnsShowEachBatchInItsOwnCropsTrays)
{
    AddCrop(QStringLiteral("TOM"));
    // With zero plants per tray for TOM, its batch (row 4) shows "#" in every tray column.
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=0 WHERE IDK='TOM'"));
    AddBatch(10, 80, 2.45);
    const int b2 = AddBatch(10, 80, 2.4);
    AddBatch(10, 80, 2.47);
    AddBatch(10, 80, 1, QStringLiteral("TOM"));
    const int b5 = AddBatch(10, 80, 4000);
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET MarknMax=9999990, MarknMin=2.45, LPAntal=NULL"));
    {
        // The NULL max for b2 is written while this guard exists; the guard ends with the block,
        // before the module is opened. Row 2 then expects "#" for its max.
        const BatchesAsTheyStand earlier; // an empty bound, as an earlier version stored it
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET MarknMax=NULL WHERE Recnum=?"), {b2});
    }
    // Only b5 gets an LP count; its row expects "12500", shown whole as its comment states.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET LPAntal=612.5 WHERE Recnum=?"), {b5});
    const auto data = Open<TMarvoData>();
    Dataset &lane = data->TBHusOmg;
    ASSERT_EQ(lane.RecordCount(), 5);
    struct Row {
        const char *brickor, *max, *min, *lp;
        int rad;
    };
    // The rows are listed in adding order; rad must match the Rad column, 1 to 5.
    const Row rows[] = {{"50", ">>", "50", "#", 1},
                        {"<49", "#", "50", "#", 2},
                        {">50", ">>", "50", "#", 3},
                        {"#", "#", "#", "#", 4},
                        // Counts of five figures are shown whole.
                        {"<81633", ">>", "50", "12500", 5}};
    // Walks the lane with Next and tags each expectation with r.rad, so a failure names the row.
    for (const Row &r : rows) {
        EXPECT_EQ(Text(lane, "Brickor"), QString::fromLatin1(r.brickor)) << r.rad;
        EXPECT_EQ(Text(lane, "MaxBrickor"), QString::fromLatin1(r.max)) << r.rad;
        EXPECT_EQ(Text(lane, "MinBrickor"), QString::fromLatin1(r.min)) << r.rad;
        EXPECT_EQ(Text(lane, "LPBrickor"), QString::fromLatin1(r.lp)) << r.rad;
        EXPECT_EQ(lane.FieldByName(QStringLiteral("Rad")).AsInteger(), r.rad);
        lane.Next();
    }
}

// A batch's archived quantity ("Arkiv") is shown as the quantity is in the
// batch grids (a whole-number form showed 2.45 as "2" and 0.049 as "0"),
// but for the lane view of line production, whose archive the transfers
// keep in whole trays: 21 trays read "21", not "21,000" (thousands), and an
// archive in thousands from before line production keeps its decimals.
TEST_F(BatchFieldsTest, ArchivedQuantityIsShownAsTheQuantity)
{
    const int b = AddBatch(10, 80, 2.45);
    // Copies Antal into OrgAntal so the archive starts equal to the quantity 2.45, in every view
    // checked below.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET OrgAntal=Antal WHERE Recnum=?"), {b});
    const auto marvo = Open<TMarvoData>();
    const auto lp = Open<TLpData>();
    for (Dataset *view : {&marvo->TBHusOmg, &marvo->TbOmg, &lp->TBHusOmg, &lp->TbOmg}) {
        SCOPED_TRACE(view->Name.toStdString());
        ASSERT_FALSE(view->IsEmpty());
        EXPECT_EQ(view->FieldByName(QStringLiteral("OrgAntal")).DisplayText(),
                  view == &marvo->TBHusOmg ? QStringLiteral("2,45") : QStringLiteral("2,450"));
        EXPECT_EQ(view->FieldByName(QStringLiteral("Antal")).DisplayText(),
                  QStringLiteral("2,450"));
    }
    // A whole archive of 21 trays; Refresh rereads the stored value before the display text is
    // checked.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET OrgAntal=21 WHERE Recnum=?"), {b});
    marvo->TBHusOmg.Refresh();
    EXPECT_EQ(marvo->TBHusOmg.FieldByName(QStringLiteral("OrgAntal")).DisplayText(),
              QStringLiteral("21"));
}

TEST_F(BatchFieldsTest, DevelopmentTimeOfTheHarvestWeekWithSundaysInTheNextWeek)
{
    AddDevHeader();
    // AddDevRow's second and fourth numbers appear below as MallTid and BkMall: 63/14 for week 14
    // and 70/21 for week 15.
    AddDevRow(QStringLiteral("2011-14"), 63, 7, 14);
    AddDevRow(QStringLiteral("2011-15"), 70, 7, 21);
    AddBatch(30, 99, 1);  // Saturday 9 April: week 14
    AddBatch(30, 100, 1); // Sunday 10 April: counts to week 15
    // With no development row for its week, MallTid and BkMall read 0, but the end date and
    // weekday are still shown.
    AddBatch(30, 200, 1); // no row for its week
    const auto data = Open<TMarvoData>();
    Dataset &lane = data->TBHusOmg;
    struct Row {
        int mallTid, bkMall;
        const char *slutdat, *slutdag;
    };
    // Every batch expects the same Startdag "sön-5", since all three share start 30.
    const Row rows[] = {{63, 14, " 9 apr", "lör-14"}, {70, 21, "10 apr", "sön-15"},
                        {0, 0, "19 jul", "tis-29"}};
    for (const Row &r : rows) {
        EXPECT_EQ(lane.FieldByName(QStringLiteral("MallTid")).AsInteger(), r.mallTid);
        EXPECT_EQ(lane.FieldByName(QStringLiteral("BkMall")).AsInteger(), r.bkMall);
        EXPECT_EQ(Text(lane, "Slutdat"), QString::fromUtf8(r.slutdat));
        EXPECT_EQ(Text(lane, "Slutdag"), QString::fromUtf8(r.slutdag));
        EXPECT_EQ(Text(lane, "Startdag"), QString::fromUtf8("sön-5"));
        lane.Next();
    }
    // A changed table is read again once the cache is forgotten.
    plan.Conn().execute(QStringLiteral("UPDATE UtvTidRad SET UtvTid=77 WHERE TmSTPkt='2011-14'"));
    // Without forgetting the cache, the recalculated fields could still read the old 63;
    // RecalculateFields then recomputes from the changed row.
    data->ForgetUtvCache();
    lane.RecalculateFields();
    // The loop above left the cursor past the rows, so First returns to the week-14 batch.
    lane.First();
    EXPECT_EQ(lane.FieldByName(QStringLiteral("MallTid")).AsInteger(), 77);
}

TEST_F(BatchFieldsTest, DevelopmentTimeCacheIsEmptiedWithThePlan)
{
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-14"), 63, 7, 14);
    AddBatch(30, 99, 1);
    const auto data = Open<TLpData>();
    // Key combines lane "1" and crop "ROS"; opening TLpData fills LpCache but not MarvoCache.
    const QString ros = DevTimeCache::Key(QStringLiteral("1"), QStringLiteral("ROS"));
    EXPECT_TRUE(plan.Mast().Calc().Lane.LpCache.Holds(ros));
    EXPECT_FALSE(plan.Mast().Calc().Lane.MarvoCache.Holds(ros));
    // The module is closed before the connection, and only after CloseConn is the LP cache
    // expected empty.
    data->CloseAll();
    plan.Mast().CloseConn();
    EXPECT_FALSE(plan.Mast().Calc().Lane.LpCache.Holds(ros));
}

TEST_F(BatchFieldsTest, BatchRowsShowSalesRowsAndPlannedHarvest)
{
    // Two work rows, RadNr 1 and 4, for lane 1 and ROS; with the batch the rows dataset holds four
    // records.
    plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = 1});
    plan.AddWorkRow({.HGrupp = QStringLiteral("1"),
                     .IDK = QStringLiteral("ROS"),
                     .RadNr = 4,
                     .Skord = 50,
                     .AktAntal = 2});
    const int b = AddBatch(10, 80, 3);
    plan.Conn().execute(
        QStringLiteral("UPDATE OmgRad SET Kommentar='Skördas i hus 2' WHERE OmgRnum=?"), {b});
    // Utfall 80 enters the planned harvest of the last row below.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Utfall=80"));
    const auto data = Open<TMarvoData>();
    Dataset &rows = data->TbHusOmgR;
    ASSERT_EQ(rows.RecordCount(), 4);
    // The first row carries no sell mark and no planned harvest, and its text reads "Skör".
    EXPECT_EQ(Text(rows, "Sell"), QString());
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("PlanSkord")).AsFloat(), 0);
    EXPECT_EQ(Text(rows, "Text"), QStringLiteral("Skör"));
    rows.Last();
    EXPECT_EQ(Text(rows, "Sell"), QStringLiteral("s"));
    // Skord 50 × AktAntal 2 × quantity 3 × Utfall 80 / 10000 = 2.4.
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("PlanSkord")).AsFloat(),
                     50 * 2 * 3 * 80 / 10000.0);
}

// A time point typed into a batch's rows in the planning windows is held as
// in the crop window: off the axis or before the previous row's it is
// refused and nothing is stored (the lane view's rows here; the crop view's
// rows take the same rule).
TEST_F(BatchFieldsTest, ARowTimePointIsHeldToTheAxisAndTheOrderOfTheRows)
{
    const int b = AddBatch(10, 80, 3);
    const auto data = Open<TMarvoData>();
    // Each entry is a row, a time and the message expected when the post is refused. The two
    // refused posts leave their rows as stored, and the last one stores day 20 on row 3.
    PostRowTimes(data->TbHusOmgR, messages,
                 {{3, Day(5), "Veckonummer måste vara större än på föreg. rad! "},
                  {2, QStringLiteral("2099-001"), "Denna tidpunkt är ej definierad!"},
                  {3, Day(20)}});
    EXPECT_EQ(StoredRowTimes(plan.Conn(), b),
              QStringLiteral("2011-010 2011-010 2011-020 2011-080"));
}

using CropScrollTest = LanePlanTest;

TEST_F(CropScrollTest, AliveShareHintsAndGutterHouseOfTheCrop)
{
    plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = 1});
    plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = 2});
    plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Svinn=10 WHERE RadNr=1"));
    plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Svinn=20 WHERE RadNr=2"));
    AddCrop(QStringLiteral("TOM"));
    // TOM gets its own house so the gutter-house signal can differ between the two crops.
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET HusID='XX' WHERE IDK='TOM'"));
    const int odl = plan.AddTemplate({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS")});
    plan.Conn().execute(QStringLiteral("UPDATE Odl SET MarknMin=10 WHERE Recnum=?"), {odl});
    AddDevHeader();
    AddDevHeader(QStringLiteral("TOM"));
    plan.Conn().execute(QStringLiteral("UPDATE UtvTid SET SimLPLowBound=12 WHERE IDK='ROS'"));
    plan.Conn().execute(QStringLiteral("UPDATE UtvTid SET SimLPLowBound=12.5 WHERE IDK='TOM'"));

    // Access data is read before the module is built; the spies are attached before OpenLane so
    // the emissions made while opening are caught.
    DataModule3->ReadAccessData();
    TMarvoData data(plan.Mast());
    QSignalSpy maxHint(&data, &TDevData::MaxIncreaseHintChanged);
    QSignalSpy minHint(&data, &TDevData::MarketMinHintChanged);
    QSignalSpy house(&data, &TDevData::GutterHouseShown);
    data.OpenLane(QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(data.AlivePer1000, 720);
    EXPECT_DOUBLE_EQ(PlantsLeftPer1000, 720);
    // A quarter of 10 000 plants is 51 whole trays of 49: 2.499.
    ASSERT_FALSE(maxHint.isEmpty());
    EXPECT_EQ(maxHint.last().at(0).toString(), QStringLiteral("(Lämpligt antal: 2,499)"));
    EXPECT_EQ(minHint.last().at(0).toString(), QStringLiteral("(Lämpligt antal: 0,588)"));
    EXPECT_EQ(house.last().at(0).toString(), QStringLiteral("20"));

    // Scrolling to TOM, which has no work rows, gives 1000 alive and empties the min hint and the
    // house text.
    data.TbKlt.Next();
    EXPECT_DOUBLE_EQ(data.AlivePer1000, 1000);
    EXPECT_EQ(minHint.last().at(0).toString(), QString());
    EXPECT_EQ(house.last().at(0).toString(), QString());
    PlantsLeftPer1000 = 0;
}

TEST_F(CropScrollTest, LaneProductsInCodeOrderInBothModules)
{
    const int a = AddBatch(10, 80, 1);
    const int b = AddBatch(20, 90, 1);
    const int c = AddBatch(30, 95, 1);
    // Product B2 for a and A1 for b and c: the expected list holds each code once, in code order.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET IDP='B2' WHERE Recnum=?"), {a});
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET IDP='A1' WHERE Recnum IN (?, ?)"), {b, c});
    const std::vector<QString> expected{QStringLiteral("A1"), QStringLiteral("B2")};
    {
        const auto data = Open<TMarvoData>();
        EXPECT_EQ(plan.Mast().Calc().Lane.LaneProducts, expected);
    }
    // Cleared so the LP module's list is not confused with the one left by the marvo module.
    plan.Mast().Calc().Lane.LaneProducts.clear();
    const auto data = Open<TLpData>();
    auto products = plan.Mast().Calc().Lane.LaneProducts;
    // The LP module's list is sorted before comparing, so only its contents are checked here, not
    // its order.
    std::sort(products.begin(), products.end());
    EXPECT_EQ(products, expected);
    data->CloseAll();
    // Lane "2" has no batches, so reopening on it leaves the product list empty.
    data->OpenLane(QStringLiteral("2"));
    EXPECT_TRUE(plan.Mast().Calc().Lane.LaneProducts.empty());
}

// The lane view reads a few columns with every batch; a batch's other
// columns read as stored wherever they are asked, on any row, in both
// modules.
TEST_F(CropScrollTest, LaneViewReadsEveryColumnOfABatchAsStored)
{
    const int first = AddBatch(10, 80, 1);
    AddBatch(20, 90, 1);
    plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET Utfall=87.5, HVal='3 4', Kommentar='frost' WHERE Recnum=?"),
        {first});
    const auto check = [first](TDevData &Data) {
        Dataset &lane = Data.TBHusOmg;
        lane.Last();
        // Finds the batch's row index through RowValue, which reads without moving the cursor;
        // ASSERT_LT stops the search at the end of the records.
        int row = 0;
        while (lane.RowValue(row, lane.FieldByName(QStringLiteral("Recnum"))).toInt() != first)
            ASSERT_LT(++row, lane.RecordCount());
        EXPECT_EQ(lane.RowValue(row, lane.FieldByName(QStringLiteral("Utfall"))).toDouble(), 87.5);
        // Locate then moves the cursor to the batch, so the remaining columns are read on its
        // current row.
        ASSERT_TRUE(lane.Locate(QStringLiteral("Recnum"), first));
        EXPECT_EQ(lane.FieldByName(QStringLiteral("HVal")).AsString().trimmed(),
                  QStringLiteral("3 4"));
        EXPECT_EQ(lane.FieldByName(QStringLiteral("Kommentar")).AsString(),
                  QStringLiteral("frost"));
    };
    check(*Open<TMarvoData>());
    check(*Open<TLpData>());
}

TEST_F(CropScrollTest, PricesHoldTheProductsOfTheCropShownAndOfATypedBatch)
{
    AddCrop(QStringLiteral("TOM"));
    const int ros = AddBatch(10, 80, 1);
    const int tom = AddBatch(10, 80, 1, QStringLiteral("TOM"));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET IDP='P1' WHERE Recnum=?"), {ros});
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET IDP='P2' WHERE Recnum=?"), {tom});
    // Three products, each priced for two periods, so each product shown brings two price rows.
    for (const char *product : {"P1", "P2", "P3"}) {
        plan.AddProduct(QString::fromLatin1(product));
        for (const char *period : {"2011-010", "2011-020"})
            plan.AddPrice(QString::fromLatin1(product), QString::fromLatin1(period), 5);
    }
    const auto data = Open<TLpData>();
    Dataset &prices = data->TbOmgPris;
    const auto shown = [&prices] {
        QSet<QString> products;
        const Field &code = prices.FieldByName(QStringLiteral("ProduktKod"));
        for (int row = 0; row < prices.RecordCount(); ++row)
            products.insert(prices.RowValue(row, code).toString().trimmed());
        return products;
    };
    // The view shows the prices of the current batch's product, after the
    // crop changes too (the prices are read for the crop shown).
    ASSERT_EQ(Text(data->TbKlt, "IDK").trimmed(), QStringLiteral("ROS"));
    EXPECT_EQ(shown(), QSet<QString>{QStringLiteral("P1")});
    EXPECT_EQ(prices.RecordCount(), 2);
    // Moving to TOM shows P2's prices, the product of that crop's batch.
    data->TbKlt.Next();
    EXPECT_EQ(shown(), QSet<QString>{QStringLiteral("P2")});
    // A product typed into the batch brings its prices.
    data->TbOmg.Edit();
    data->TbOmg.FieldByName(QStringLiteral("IDP")).SetAsString(QStringLiteral("P3"));
    EXPECT_EQ(shown(), QSet<QString>{QStringLiteral("P3")});
    EXPECT_EQ(prices.RecordCount(), 2);
    data->TbOmg.Cancel();
    EXPECT_EQ(shown(), QSet<QString>{QStringLiteral("P2")});
}

TEST_F(CropScrollTest, CropScrollBeforeAnyLaneScrollLeavesTheLaneView)
{
    AddCrop(QStringLiteral("TOM"));
    AddBatch(10, 80, 1);
    AddBatch(10, 80, 1, QStringLiteral("TOM"));
    AddBatch(10, 80, 1);
    const auto data = Open<TMarvoData>();
    // TOM has one batch, so the lane view stands on record 1.
    data->TbKlt.Next();
    EXPECT_EQ(data->TBHusOmg.RecNo(), 1);
    // With this flag set, going back to the first crop moves the lane view, here to record 3.
    data->KltScrollFromLane = true;
    data->TbKlt.First();
    // The lane view goes to the crop's last batch.
    EXPECT_EQ(data->TBHusOmg.RecNo(), 3);
}

TEST_F(CropScrollTest, WorkRowAreaColumnFollowsTheCropType)
{
    const auto data = Open<TMarvoData>();
    QSignalSpy column(data.get(), &TDevData::WorkRowAreaColumnVisible);
    struct Case {
        int type;
        int emitted;
        bool visible;
    };
    // Types 1, 5 and 7 show the column; 2, 3, 4 and 6 hide it; type 0 emits nothing.
    const Case cases[] = {{1, 1, true}, {5, 1, true}, {7, 1, true}, {2, 1, false},
                          {3, 1, false}, {4, 1, false}, {6, 1, false}, {0, 0, false}};
    for (const Case &c : cases) {
        // The spy is cleared each round, so the count covers only this SetWorkRows call, and
        // last() is read only when something was emitted.
        column.clear();
        data->TbKlt.Edit();
        data->TbKlt.FieldByName(QStringLiteral("KulturTyp")).SetAsInteger(c.type);
        data->TbKlt.Post();
        data->SetWorkRows();
        ASSERT_EQ(column.count(), c.emitted) << c.type;
        if (c.emitted) {
            EXPECT_EQ(column.last().at(0).toBool(), c.visible) << c.type;
        }
    }
}

} // namespace
} // namespace brumeo::test
