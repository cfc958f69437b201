// Batch and batch-row rules on the main data module's datasets, driven the
// way the crop form drives them, with scripted dialogs and form hooks.

#include "core/db/batchtimeguard.h"
#include "core/db/maindatamodule.h"
#include "core/db/templatebatch.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/rules/batchfields.h"
#include "crops/rules/batchpostrules.h"
#include "crops/rules/batchrowrules.h"
#include "crops/rules/batchrules.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/cropruleevents.h"
#include "platform/db/silentabort.h"
#include "tests/crops/scriptedcropform.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brumeo::test {
namespace {

// Tests the batch and batch-row rules that AttachBatchRules hooks onto the fixture plan's main
// data module, driving them as the crop form does. Each test builds crops, work rows, templates
// and batches through FixturePlan and direct SQL, then calls Open to load the plan and open the
// crop, batch and batch-row views. It then inserts, posts, deletes or scrolls through the datasets
// and reads the results back from the database. ScriptedCropForm answers the place and new-batch
// dialogs from fields the tests set, and ScriptedMessages records the message boxes. The rules'
// signals are caught into justIndicator and statusLine through the QObject on, while tray texts
// and development periods are tested as free functions.
const QString ROS = QStringLiteral("ROS");

// Fixture shared by the insert, post, delete, scroll and row tests. Derived fixtures assign axis
// in their constructors, which run before SetUp reads it to build the time axis.
class BatchRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the default axis this gives 200 periods from 2011-001 at 53 per year, so every
        // period text the tests use lies on the axis.
        plan.AddTimeAxis(axis.Year, axis.First, axis.Count, axis.PerYear);
        plan.Header().AktHusGrupp = QStringLiteral("0");
        plan.WriteHeader();
        TMastData &m = plan.Mast();
        // Attached before any dataset opens, so the inserts, posts, deletes and scrolls below run
        // the rules under test.
        AttachBatchRules(m);
        // The crop form shows the batches of its current crop.
        m.TbOmg.SetMasterSource(&m.KltSrc, QStringLiteral("HGrupp;IDK"),
                                QStringLiteral("HGrupp;IDK"));
        // The place dialog records every proposal. With cancelPlace set it returns a default
        // OrderAnswer, which the rules take as a refusal. Otherwise it accepts chosenPlace if a
        // test set one, else the proposal itself. For example, inserting on Rnum 7 proposes 8, and
        // the new batch takes 8.
        cropForm.BatchPlace = [this](OrderMode mode, int proposal) {
            EXPECT_EQ(mode, OrderMode::Insert);
            proposals.push_back(proposal);
            if (cancelPlace)
                return OrderAnswer{};
            return OrderAnswer{true, chosenPlace.value_or(proposal)};
        };
        // Keeps the last announced text, so a test sees the latest state; after a scroll ends time
        // adjustment it is empty.
        QObject::connect(&CropEvents(), &CropRuleEvents::TimeAdjustmentChanged, &on,
                         [this](const QString &text) { justIndicator = text; });
        QObject::connect(&CropEvents(), &CropRuleEvents::BatchPositionChanged, &on,
                         [this](const QString &text) { statusLine = text; });
        // These flags are globals shared by the rules. Clearing them keeps an earlier test's
        // insert, copy or start-check state from changing how this test's rules behave.
        NavInsertOmg = OmgGridActive = InsertingOmg = TimeAdjustPossible = false;
        BulkUpdate = CopyingOmg = NoStartCheck = false;
    }
    void TearDown() override
    {
        // Language settings are global, and a test that switches to English texts would otherwise
        // leave them switched for the next test.
        GlobSettings.EngelskText = false;
        SetLanguageTexts(false);
    }

    TMastData &Mast() { return plan.Mast(); }
    Connection &Conn() { return plan.Conn(); }

    // The number of work rows fixes how many rows a fresh batch gets. For example, Sista 3 gives
    // the rows 1/1, 2/2 and 3/3.
    void AddCrop(const QString &IDK, int Sista, const QString &Group = QStringLiteral("0"))
    {
        plan.AddCrop({.HGrupp = Group, .IDK = IDK, .Sista = Sista});
        for (int r = 1; r <= Sista; ++r)
            plan.AddWorkRow({.HGrupp = Group, .IDK = IDK, .RadNr = r});
    }
    // A batch of crop IDK with OmgNr; rows as given.
    int AddBatch(const QString &IDK, int OmgNr, std::vector<QString> Rows = {},
                 const char *Start = "2011-010", const char *Slut = "2011-030")
    {
        // Rows are given as time texts in RadNr order. An empty vector gives a batch without rows.
        const int recnum = plan.AddBatch({.IDK = IDK,
                                          .TmSStart = QString::fromLatin1(Start),
                                          .TmSSlut = QString::fromLatin1(Slut),
                                          .RowTimes = std::move(Rows)});
        // OmgNr is written to the batch and to its rows, so both carry the same batch number.
        // RefRad copies RadNr so each row refers to the work row of its own number, and a row
        // without time gets an empty TmSTPkt instead of NULL.
        Conn().execute(QStringLiteral("UPDATE Omg SET OmgNr=? WHERE Recnum=?"), {OmgNr, recnum});
        Conn().execute(QStringLiteral("UPDATE OmgRad SET OmgNr=?, RefRad=RadNr,"
                                      " TmSTPkt=ifnull(TmSTPkt,'') WHERE OmgRnum=?"),
                       {OmgNr, recnum});
        return recnum;
    }
    // Loads the plan as the program does and opens the crop form's views on
    // crop IDK.
    void Open(const QString &IDK = ROS)
    {
        // Reads the plan's access data and batch names the way the program does before any view
        // opens.
        DataModule3->ReadAccessData();
        DataModule3->LoadOmgNames(true);
        TMastData &m = Mast();
        m.TbKlt.Open();
        // The batch view is linked to the crop view by HGrupp and IDK, so locating the crop here
        // decides which batches TbOmg shows.
        ASSERT_TRUE(m.TbKlt.Locate(QStringLiteral("IDK"), IDK));
        m.TbOmg.Open();
        m.TbOmgR.Open();
    }

    // Every batch as "IDK OmgNr @Rnum", in planning order.
    QStringList Order()
    {
        // Rnum is the planning order. Recnum breaks ties, so two batches on one Rnum still list in
        // a stable order.
        return ColumnTexts(Conn(), QStringLiteral("SELECT IDK||' '||OmgNr||' @'||Rnum FROM Omg"
                                                  " ORDER BY Rnum, Recnum"));
    }
    QStringList Rows(int recnum)
    {
        // Each row reads as "RadNr/RefRad time". NULL parts become empty, so a fresh row reads
        // "1/1 ".
        return ColumnTexts(Conn(),
                           QStringLiteral("SELECT RadNr||'/'||ifnull(RefRad,'')||' '||"
                                          "ifnull(TmSTPkt,'') FROM OmgRad WHERE OmgRnum=?"
                                          " ORDER BY RadNr"),
                           {recnum});
    }
    // Reads the database rather than the view, so it shows only what an insert or post actually
    // stored. The value is trimmed before it is compared.
    QString Stored(int recnum, const char *column)
    {
        return Conn()
            .queryValue(
                QStringLiteral("SELECT %1 FROM Omg WHERE Recnum=?").arg(QLatin1String(column)),
                {recnum})
            .toString()
            .trimmed();
    }
    // Record number of the dataset's current record, used to find the batch an insert left the
    // view on.
    int Current(Dataset &ds) { return ds.FieldByName(QStringLiteral("Recnum")).AsInteger(); }

public:
    // A template of crop ROS whose rows last 3 and 1 weeks, ending at the
    // week asked for.
    void AddTwoRowTemplate()
    {
        // The template starts at row 1 and ends at row 2, and its rows last 3 and 1 weeks. A batch
        // ending in 2011-040 therefore starts at 2011-037, with its rows at 037 and 040.
        const int odl = plan.AddTemplate({.IDK = ROS, .Start = 1, .Slut = 2});
        plan.AddTemplateRow(odl, QStringLiteral("0"), ROS, 1, 1, 53, 3);
        plan.AddTemplateRow(odl, QStringLiteral("0"), ROS, 2, 1, 53, 1);
    }
    // Batches are timed by the crop's template; the new-batch dialog is
    // answered with Week and 2.5 plants.
    void AskForTemplateBatch(const QString &Week)
    {
        // MallTyp 1 makes Insert time new batches from the template through the NewBatch dialog.
        // The header is written so the file holds the change as well as memory.
        plan.Header().MallTyp = 1;
        plan.WriteHeader();
        // Accepts the dialog. The tests expect the week to become the batch's end, TmSSlut, and
        // the 2.5 to be stored as Antal.
        cropForm.NewBatch = [Week](Dataset &) { return NewBatchAnswer{true, Week, 2.5}; };
    }

    // The plan's time axis, as AddTimeAxis takes it.
    struct Axis {
        // The defaults are year 2011, first period 1, 200 periods and 53 periods per year.
        int Year = 2011, First = 1, Count = 200, PerYear = 53;
    } axis;
    FixturePlan plan;
    std::vector<int> proposals;
    // When set, this place is returned instead of the proposal.
    std::optional<int> chosenPlace;
    bool cancelPlace = false;
    QString justIndicator, statusLine;
    // Holds the scripted answers and state of the crop form: BatchPlace, NewBatch, BatchGrid,
    // Active and Form.
    ScriptedCropForm cropForm;
    // Receives the rules' announcements for the test's life.
    QObject on;
};

// ---- Insert ---------------------------------------------------------------

TEST_F(BatchRulesTest, FirstBatchOfAPlanTakesPlaceOneWithDefaultsAndEmptyRows)
{
    AddCrop(ROS, 3);
    Open();
    // With no batch yet, the rules ask no place, and insert and post in one call. The view is back
    // in Browse on the new batch.
    Mast().TbOmg.Insert();

    Dataset &omg = Mast().TbOmg;
    ASSERT_EQ(omg.State(), DatasetState::Browse);
    EXPECT_TRUE(proposals.empty()) << "no batch yet: no question about the place";
    const int recnum = Current(omg);
    EXPECT_EQ(Order(), QStringList({"ROS 1 @1"}));
    // The defaults are the axis's first two periods, and ID joins their short forms with a middle
    // dot.
    EXPECT_EQ(Stored(recnum, "TmSStart"), "2011-001");
    EXPECT_EQ(Stored(recnum, "TmSSlut"), "2011-002");
    EXPECT_EQ(Stored(recnum, "ID"), QStringLiteral("11001·11002"));
    EXPECT_EQ(Stored(recnum, "Utfall"), "100");
    EXPECT_EQ(Rows(recnum), QStringList({"1/1 ", "2/2 ", "3/3 "}));
    EXPECT_EQ(Mast().TbOmgR.RecordCount(), 3) << "the rows view shows the new rows";
    // A new batch leaves time adjustment possible and announces it. InsertingOmg is cleared once
    // the insert is done.
    EXPECT_TRUE(TimeAdjustPossible);
    EXPECT_FALSE(InsertingOmg);
    EXPECT_EQ(justIndicator, "Tidsjustering möjlig");
    // Both the header's batch counter and the in-memory BatchList, indexed from 1, follow the
    // insert.
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 1);
    ASSERT_EQ(BatchCount, 1);
    EXPECT_EQ(BatchList[1].Recnum, recnum);
}

TEST_F(BatchRulesTest, InsertAfterBatchSevenMovesTheLaterBatchesDownAndCopiesTheRows)
{
    AddCrop(ROS, 2);
    // Creates nine batches with OmgNr and Rnum 1 to 9. Their second rows run from 2011-011 for n=1
    // to 2011-019 for n=9.
    for (int n = 1; n <= 9; ++n)
        AddBatch(ROS, n, {QStringLiteral("2011-010"), QStringLiteral("2011-0%1").arg(10 + n)});
    Open();
    ASSERT_TRUE(Mast().TbOmg.Locate(QStringLiteral("Rnum"), 7));
    // Inserting on Rnum 7 proposes place 8. The new batch gets the next free OmgNr, 10, and takes
    // Rnum 8, pushing batches 8 and 9 to Rnum 9 and 10.
    Mast().TbOmg.Insert();

    EXPECT_EQ(proposals, std::vector<int>({8}));
    EXPECT_EQ(Order(), QStringList({"ROS 1 @1", "ROS 2 @2", "ROS 3 @3", "ROS 4 @4", "ROS 5 @5",
                                    "ROS 6 @6", "ROS 7 @7", "ROS 10 @8", "ROS 8 @9", "ROS 9 @10"}));
    const int recnum = Current(Mast().TbOmg);
    EXPECT_EQ(Stored(recnum, "Rnum"), "8") << "the view stands on the new batch";
    // The rows are copied from batch 7, the batch inserted after, so its times 2011-010 and
    // 2011-017 carry over.
    EXPECT_EQ(Rows(recnum), QStringList({"1/1 2011-010", "2/2 2011-017"}));
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 10);
}

TEST_F(BatchRulesTest, SourceRowsWithAGapGiveFreshRowsInstead)
{
    AddCrop(ROS, 3);
    const int gapped = AddBatch(
        ROS, 1,
        {QStringLiteral("2011-010"), QStringLiteral("2011-012"), QStringLiteral("2011-014")});
    // Row 3 becomes row 4, leaving RadNr 1, 2 and 4. A copy from this source would have a gap, so
    // the new batch gets three empty rows instead.
    Conn().execute(QStringLiteral("UPDATE OmgRad SET RadNr=4 WHERE OmgRnum=? AND RadNr=3"),
                   {gapped});
    Open();
    Mast().TbOmg.Insert();
    EXPECT_EQ(Rows(Current(Mast().TbOmg)), QStringList({"1/1 ", "2/2 ", "3/3 "}));
}

TEST_F(BatchRulesTest, InsertThroughAllBatchesFindsTheNewBatchByItsOwnKey)
{
    // Crop A's batch carries the same OmgNr as the new ROS batch will and
    // stands earlier in the order.
    AddCrop(QStringLiteral("A"), 1);
    AddCrop(ROS, 1);
    const int other = AddBatch(QStringLiteral("A"), 2, {QStringLiteral("2011-005")});
    AddBatch(ROS, 1, {QStringLiteral("2011-010")});
    Open();
    Dataset &all = Mast().TbAllaOmg;
    all.Open();
    Mast().TbAllaOmgR.Open();
    // Inserts in the all-batches view on Rnum 2. The new ROS batch will carry OmgNr 2, the same
    // number as crop A's batch standing earlier in the order.
    ASSERT_TRUE(all.Locate(QStringLiteral("Rnum"), 2));
    all.Insert();

    const int recnum = Current(all);
    // The view must stand on the new record and not on crop A's batch with the same OmgNr. Its
    // rows are copied from ROS batch 1, and A's rows stay untouched.
    EXPECT_NE(recnum, other);
    EXPECT_EQ(Stored(recnum, "IDK"), "ROS");
    EXPECT_EQ(Stored(recnum, "OmgNr"), "2");
    EXPECT_EQ(Rows(recnum), QStringList({"1/1 2011-010"}));
    EXPECT_EQ(Rows(other), QStringList({"1/1 2011-005"}));
}

// The planning page lists every crop's batches: a pot plant's quantity and
// a field crop's stand in one column, each in its crop type's unit.
TEST_F(BatchRulesTest, AllBatchesShowEachQuantityInItsCropsUnit)
{
    // Sets a Swedish number format, with a space between thousands and a decimal comma, so the
    // expected display texts hold.
    test::SwedishFormatGuard swedish;
    // KulturTyp picks the unit shown. The pot crop's stored 1.5 is displayed as "1 500 st", and
    // the field crop's 0.012 as "0,012 ha".
    plan.AddCrop({.IDK = ROS, .KulturTyp = 1});
    plan.AddCrop({.IDK = QStringLiteral("FAL"), .KulturTyp = 4});
    Conn().execute(QStringLiteral("UPDATE Omg SET Antal=? WHERE Recnum=?"),
                   {1.5, AddBatch(ROS, 1)});
    Conn().execute(QStringLiteral("UPDATE Omg SET Antal=? WHERE Recnum=?"),
                   {0.012, AddBatch(QStringLiteral("FAL"), 1)});
    Open();
    Dataset &all = Mast().TbAllaOmg;
    all.Open();
    QStringList shown;
    for (all.First(); !all.Eof(); all.Next())
        shown << all.FieldByName(QStringLiteral("Antal")).DisplayText();
    EXPECT_EQ(shown, QStringList({QStringLiteral("1 500 st"), QStringLiteral("0,012 ha")}));
}

TEST_F(BatchRulesTest, TemplateStartDialogTimesTheNewBatchFromTheTemplate)
{
    AddCrop(ROS, 2);
    AddTwoRowTemplate();
    Conn().execute(QStringLiteral("UPDATE Odl SET Utfall=95"));
    AskForTemplateBatch(QStringLiteral("2011-040"));
    AddBatch(ROS, 1, {QStringLiteral("2011-010"), QStringLiteral("2011-013")});
    Open();
    Mast().TbOdl.Open();
    // The template timing makes the dialog's 2011-040 the end and puts the start 3 weeks back at
    // 2011-037. The rows take the template's row times.
    Mast().TbOmg.Insert();

    const int recnum = Current(Mast().TbOmg);
    EXPECT_EQ(Stored(recnum, "TmSSlut"), "2011-040");
    EXPECT_EQ(Stored(recnum, "TmSStart"), "2011-037");
    EXPECT_EQ(Stored(recnum, "Antal"), "2.5");
    EXPECT_EQ(Rows(recnum), QStringList({"1/1 2011-037", "2/2 2011-040"}));
}

// Hand count across the new year of a plan of weeks: the template's first
// row lasts 3 weeks, so a batch ending in 2027-002 starts 3 weeks earlier,
// counted over week 53 of 2026: 2027-001, 2026-053, 2026-052.
class WeekPlanAcrossNewYear : public BatchRulesTest {
protected:
    // A 20-week axis from week 45 of 2026, at 53 per year, so it runs over week 53 into 2027.
    WeekPlanAcrossNewYear() { axis = {2026, 45, 20, 53}; }
};

TEST_F(WeekPlanAcrossNewYear, ATemplateBatchIsTimedOverWeek53)
{
    AddCrop(ROS, 2);
    AddTwoRowTemplate();
    AskForTemplateBatch(QStringLiteral("2027-002"));
    // An existing batch to insert after, timed inside the short axis.
    AddBatch(ROS, 1, {QStringLiteral("2026-046"), QStringLiteral("2026-047")}, "2026-046",
             "2026-047");
    Open();
    Mast().TbOdl.Open();
    Mast().TbOmg.Insert();

    const int recnum = Current(Mast().TbOmg);
    // Counting back from 2027-002 gives 2027-001, 2026-053 and then 2026-052.
    EXPECT_EQ(Stored(recnum, "TmSStart"), "2026-052");
    EXPECT_EQ(Stored(recnum, "TmSSlut"), "2027-002");
    EXPECT_EQ(Rows(recnum), QStringList({"1/1 2026-052", "2/2 2027-002"}));
}

// A batch timed to start before the plan's first period or after its last
// is made, and the grower is told where it starts.
TEST_F(BatchRulesTest, ABatchStartingOutsideThePlanIsMadeWithAWarning)
{
    struct Case {
        // The axis slot whose period becomes the header's PlanStart.
        int planStartSlot;
        const char *typedEnd, *start, *warning;
    };
    // The first case starts inside the plan and warns nothing. The other two start 3 weeks before
    // their typed ends, one after the plan's last period and one before its first, and both
    // batches are still made.
    const Case cases[] = {
        {1, "2011-040", "2011-037", ""},
        {1, "2012-010", "2012-007",
         "Omgången startar 2012-007, efter planens sista period 2011-052."},
        {20, "2011-012", "2011-009",
         "Omgången startar 2011-009, före planens första period 2011-020."},
    };
    AddCrop(ROS, 2);
    AddTwoRowTemplate();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typedEnd);
        // Only the in-memory header is set here. AskForTemplateBatch then writes the header, so
        // the new PlanStart reaches the file too.
        plan.Header().PlanStart = TimeAxis[c.planStartSlot].W;
        AskForTemplateBatch(QString::fromLatin1(c.typedEnd));
        Open();
        Mast().TbOdl.Open();
        ScriptedMessages messages;
        Mast().TbOmg.Insert();
        const int recnum = Current(Mast().TbOmg);
        EXPECT_EQ(Stored(recnum, "TmSStart"), QString::fromLatin1(c.start));
        QStringList warnings;
        // Only warnings are compared, so any other box the insert shows does not affect the
        // result.
        for (const MessageRequest &box : messages.Shown())
            if (box.type == MsgDlgType::Warning)
                warnings << box.text;
        EXPECT_EQ(warnings, *c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList{});
    }
    // Each case inserts one batch into a crop that starts empty, so three batches must exist at
    // the end.
    EXPECT_EQ(Order().size(), 3) << "every batch was made";
}

// Every refused or failed insert leaves the plan as it was.
struct RefusedInsert {
    // The name also names the instantiated test.
    const char *name;
    // Runs after three batches exist and before Open, so header and table changes are in place
    // when the plan loads.
    std::function<void(BatchRulesTest &)> arrange;
    const char *message; // empty: refused silently
};

// Each case runs on a fresh fixture.
class RefusedInsertTest : public BatchRulesTest,
                          public ::testing::WithParamInterface<RefusedInsert> {};

TEST_P(RefusedInsertTest, LeavesOrderAndRowsUnchanged)
{
    plan.AddHouseGroup(QStringLiteral("01"));
    plan.AddHouseGroup(QStringLiteral("02"));
    AddCrop(ROS, 2);
    for (int n = 1; n <= 3; ++n)
        AddBatch(ROS, n, {QStringLiteral("2011-010"), QStringLiteral("2011-020")});
    GetParam().arrange(*this);
    Open();
    // The order and the row count before the insert are the baseline the refused insert must leave
    // unchanged.
    const QStringList order = Order();
    const int rows = Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM OmgRad")).toInt();
    ASSERT_TRUE(Mast().TbOmg.Locate(QStringLiteral("Rnum"), 2));

    ScriptedMessages messages;
    // What the batch views show while each message is up: nothing
    // half-made may stand behind it.
    QStringList behind;
    // Wraps the scripted handler. Each box first records how many batches the view shows and
    // whether it is browsing, then gets the scripted answer. A half-made batch behind a message
    // would show up as 4 rows or as editing.
    const MessageHandler scripted = SetMessageHandler([&](const MessageRequest &box) {
        behind << QStringLiteral("%1 rows, %2")
                      .arg(Mast().TbOmg.RecordCount())
                      .arg(Mast().TbOmg.State() == DatasetState::Browse ? "browsing" : "editing");
        return scripted(box);
    });
    // A refusal may end in SilentAbort or in another exception. Both are caught so that the checks
    // below still run.
    try {
        Mast().TbOmg.Insert();
    } catch (const SilentAbort &) {
    } catch (const std::exception &) {}
    // Restored before the checks, so later boxes are not added to behind.
    SetMessageHandler(scripted);
    for (const QString &view : behind)
        EXPECT_EQ(view, QStringLiteral("3 rows, browsing"));

    EXPECT_EQ(Order(), order);
    EXPECT_EQ(Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM OmgRad")).toInt(), rows);
    EXPECT_EQ(Mast().TbOmg.State(), DatasetState::Browse);
    EXPECT_EQ(Mast().TbOmg.RecordCount(), 3);
    EXPECT_FALSE(InsertingOmg);
    // A case with a message must show exactly that one box, and a silent case must show none.
    if (*GetParam().message) {
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(GetParam().message));
    } else {
        EXPECT_EQ(messages.Count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BatchRules, RefusedInsertTest,
    ::testing::Values(
        RefusedInsert{"PlaceCancelled", [](BatchRulesTest &t) { t.cancelPlace = true; }, ""},
        RefusedInsert{"KeyInBatchGrid", [](BatchRulesTest &t) { t.cropForm.BatchGrid = true; }, ""},
        RefusedInsert{"OtherHouseGroup",
                      [](BatchRulesTest &t) {
                          // The current house group 01 differs from the crop's group 02.
                          t.plan.Header().AktHusGrupp = QStringLiteral("01");
                          t.plan.WriteHeader();
                          t.plan.Conn().execute(QStringLiteral("UPDATE Klt SET HGrupp='02'"));
                      },
                      "Nya omgångar kan bara skapas om vald HUSGRUPP är samma som kulturens"},
        RefusedInsert{"TemplateDialogCancelled",
                      [](BatchRulesTest &t) {
                          // A template exists and MallTyp 1 asks the new-batch dialog. The
                          // dialog's default NewBatchAnswer is expected to cancel silently.
                          t.plan.AddTemplate({.IDK = ROS});
                          t.plan.Header().MallTyp = 1;
                          t.plan.WriteHeader();
                          t.cropForm.NewBatch = [](Dataset &) { return NewBatchAnswer{}; };
                      },
                      ""},
        // A template that cannot be used makes no batch at all: one with
        // the staged values would drop the week and quantity typed.
        RefusedInsert{"TemplateCannotBeUsed",
                      [](BatchRulesTest &t) {
                          // Slut 0 gives a template without an end row.
                          t.plan.AddTemplate({.IDK = ROS, .Start = 1, .Slut = 0});
                          t.AskForTemplateBatch(QStringLiteral("2011-040"));
                      },
                      "Slutfas saknas i odlingsmall"},
        RefusedInsert{"TemplateCannotTimeTheWeekTyped",
                      [](BatchRulesTest &t) {
                          t.AddTwoRowTemplate();
                          // An end at 2011-002 with a 3-week first row would put the start before
                          // the axis's first period.
                          t.AskForTemplateBatch(QStringLiteral("2011-002"));
                      },
                      "Startvecka ligger före tidsaxelns början"},
        RefusedInsert{"PostRefusedInLineProduction",
                      [](BatchRulesTest &t) {
                          // Line production with empty starts. The new batch's ID then lacks its
                          // start, so its development time cannot be read and the post is refused.
                          t.plan.Header().Linjeproduktion = true;
                          t.plan.WriteHeader();
                          t.plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSStart=''"));
                      },
                      "Omgångens utvecklingstid kan inte läsas ur dess ID \"·11030\". "
                      "Kontrollera start och slut."},
        RefusedInsert{"RowsCannotBeWritten",
                      [](BatchRulesTest &t) {
                          // The trigger aborts every OmgRad insert, so writing the new rows fails.
                          // The plan must still be left as it was.
                          t.plan.Conn().execute(
                              QStringLiteral("CREATE TRIGGER NoRows BEFORE INSERT ON OmgRad BEGIN"
                                             " SELECT RAISE(ABORT, 'disk full'); END"));
                      },
                      ""}),
    [](const ::testing::TestParamInfo<RefusedInsert> &info) { return info.param.name; });

TEST_F(BatchRulesTest, KeyboardInsertInTheGridWaitsForTheNavigatorButton)
{
    AddCrop(ROS, 1);
    AddBatch(ROS, 1, {QStringLiteral("2011-010")});
    Open();
    // An insert from the grid's keyboard is refused silently until NavInsertOmg marks a navigator
    // press. The flag is used up by the insert it allows.
    cropForm.BatchGrid = true;
    EXPECT_THROW(Mast().TbOmg.Insert(), SilentAbort);
    NavInsertOmg = true;
    Mast().TbOmg.Insert();
    EXPECT_EQ(Order().size(), 2);
    EXPECT_FALSE(NavInsertOmg) << "the button press is used up";
}

// ---- Post -----------------------------------------------------------------

struct PostCase {
    // The start and end texts typed, the yield, the single box expected, and whether the post goes
    // through.
    const char *start, *slut;
    double utfall;
    const char *message; // empty: no message
    bool posted;
};

TEST_F(BatchRulesTest, PostChecksStartAndEndAgainstTheBatchRows)
{
    AddCrop(ROS, 3);
    const int recnum = AddBatch(
        ROS, 1,
        {QStringLiteral("2011-010"), QStringLiteral("2011-020"), QStringLiteral("2011-030")});
    Open();
    // The rows run from 2011-010 to 2011-030. The refused cases are a start before the first row,
    // a start after the end, an empty start, an end off the axis and a start after the last row. A
    // start equal to the end posts silently. A zero Utfall posts but warns.
    const PostCase cases[] = {
        {"2011-008", "2011-030", 90, "Startveckan får ej ligga före första arbetsraden!", false},
        {"2011-012", "2011-011", 90, "Startveckan måste ligga före slutveckan!", false},
        {"", "2011-030", 90, "Startveckan måste anges!", false},
        {"2011-012", "2099-001", 90, "Slutveckan måste anges!", false},
        {"2011-031", "2011-040", 90, "Startveckan får ej ligga efter sista arbetsraden!", false},
        {"2011-012", "2011-012", 90, "", true},
        {"2011-012", "2011-030", 0, "Ingen försäljning av denna kultur? Kolla indata!", true},
    };
    Dataset &omg = Mast().TbOmg;
    for (const PostCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 .. %2").arg(c.start, c.slut).toStdString());
        ScriptedMessages messages;
        // Every case edits the same batch, and refused posts are cancelled. The stored start at
        // the end is therefore the last accepted one, 2011-012.
        omg.Edit();
        omg.FieldByName(QStringLiteral("TmSStart")).SetAsString(QString::fromLatin1(c.start));
        omg.FieldByName(QStringLiteral("TmSSlut")).SetAsString(QString::fromLatin1(c.slut));
        omg.FieldByName(QStringLiteral("Utfall")).SetAsFloat(c.utfall);
        if (c.posted) {
            omg.Post();
            EXPECT_EQ(Stored(recnum, "TmSStart"), QString::fromLatin1(c.start));
        } else {
            EXPECT_THROW(omg.Post(), SilentAbort);
            EXPECT_EQ(omg.State(), DatasetState::Edit) << "the user corrects or cancels";
            omg.Cancel();
        }
        if (*c.message) {
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(messages.Count(), 0);
        }
    }
    EXPECT_EQ(Stored(recnum, "TmSStart"), "2011-012") << "refused posts stored nothing";
}

TEST_F(BatchRulesTest, PostMessagesFollowTheProgramLanguage)
{
    AddCrop(ROS, 1);
    AddBatch(ROS, 1, {QStringLiteral("2011-010")});
    Open();
    // Switches message texts to English. TearDown switches them back.
    GlobSettings.EngelskText = true;
    ScriptedMessages messages;
    Dataset &omg = Mast().TbOmg;
    omg.Edit();
    // This end lies before the batch's start of 2011-010.
    omg.FieldByName(QStringLiteral("TmSSlut")).SetAsString(QStringLiteral("2011-009"));
    EXPECT_THROW(omg.Post(), SilentAbort);
    EXPECT_EQ(messages.Last().text, "Starting week must be before ending week!");
    omg.Cancel();
}

TEST_F(BatchRulesTest, PostWithoutRowsChecksNothingAndTheWindowSpansStartToEnd)
{
    AddCrop(ROS, 2);
    // A batch without rows, whose start 2011-050 lies after its end 2011-040. The test expects
    // this post to go through.
    const int bare = AddBatch(ROS, 1, {}, "2011-050", "2011-040");
    const int rowed = AddBatch(ROS, 2, {QStringLiteral("2011-014"), QStringLiteral("2011-035")},
                               "2011-012", "2011-040");
    {
        const BatchesAsTheyStand earlier; // as an earlier version stored them
        // Values stored directly. Posting is expected to turn MarknMax into 9999990 and the NULL
        // Plantor into 0.
        Conn().execute(QStringLiteral("UPDATE Omg SET MarknMax=10000000, Plantor=NULL"));
    }
    Open();
    Dataset &omg = Mast().TbOmg;
    for (int recnum : {bare, rowed}) {
        // The second is re-timed by code: its start may lie before its
        // first row.
        NoStartCheck = recnum == rowed;
        ASSERT_TRUE(omg.Locate(QStringLiteral("Recnum"), recnum));
        omg.Edit();
        omg.FieldByName(QStringLiteral("Antal")).SetAsFloat(4);
        omg.Post();
    }
    // The bare batch's ID joins start and end as stored, with the end coming first.
    EXPECT_EQ(Stored(bare, "ID"), QStringLiteral("11050·11040"));
    // The development window spans the batch's start to its end, not its first row to its last.
    EXPECT_EQ(Stored(rowed, "TmSUtv0"), "2011-012");
    EXPECT_EQ(Stored(rowed, "TmSUtv9"), "2011-040");
    EXPECT_EQ(Stored(rowed, "MarknMax"), "9999990");
    EXPECT_EQ(Stored(rowed, "Plantor"), "0");
}

TEST_F(BatchRulesTest, LineProductionReadsTrayCountsAndTheDevelopmentTime)
{
    AddCrop(ROS, 1);
    // 84 plants per tray.
    Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=84"));
    const int recnum = AddBatch(ROS, 1, {}, "2011-012", "2011-040");
    plan.Header().Linjeproduktion = true;
    plan.WriteHeader();
    Open();
    Dataset &omg = Mast().TbOmg;
    omg.Edit();
    // In line production, the post stores the typed Antal 80000 and MarknMin 70000 as 6720 and
    // 5880, that is 84/1000 of each.
    omg.FieldByName(QStringLiteral("Antal")).SetAsFloat(80000);
    omg.FieldByName(QStringLiteral("MarknMin")).SetAsFloat(70000);
    omg.FieldByName(QStringLiteral("MarknMax")).SetAsFloat(9990000);
    omg.Post();
    EXPECT_EQ(Stored(recnum, "Antal"), "6720");
    EXPECT_EQ(Stored(recnum, "MarknMin"), "5880");
    EXPECT_EQ(Stored(recnum, "MarknMax"), "9999990") << "an open bound is no tray count";
    // 28 is the count of weeks from 2011-012 to 2011-040.
    EXPECT_EQ(Stored(recnum, "UtvTid"), "28") << "weeks in a week plan";

    ScriptedMessages messages;
    omg.Edit();
    // With the start cleared, no development time can be read, so the post is refused and the
    // stored start stays as it was.
    omg.FieldByName(QStringLiteral("TmSStart")).SetAsString(QString());
    EXPECT_THROW(omg.Post(), SilentAbort);
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("utvecklingstid")));
    omg.Cancel();
    EXPECT_EQ(Stored(recnum, "TmSStart"), "2011-012");
}

TEST(BatchDevelopmentPeriods, CountInThePlansPeriodUnit)
{
    struct Case {
        const char16_t *id;
        int perYear;
        std::optional<int> periods;
    };
    // Each ID holds two period codes, such as 11001 for 2011-001, joined by a middle dot. The
    // count crosses the year by the plan's unit. With 12 per year, 11011 to 12002 is 1 + 2 = 3.
    // With 53 weeks in 2015, 15050 to 16002 is 3 + 2 = 5. An unreadable or missing code gives
    // nullopt.
    const Case cases[] = {
        {u"11001·11032", 366, 31},     {u"11350·12010", 366, 25},
        {u"11011·12002", 12, 3},       {u"15050·16002", 53, 5}, // 2015 has 53 ISO weeks
        {u"11012·11040", 53, 28},      {u"1101x·11002", 53, std::nullopt},
        {u"·11040", 53, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DevelopmentPeriods(QString::fromUtf16(c.id), c.perYear), c.periods)
            << QString::fromUtf16(c.id).toStdString();
}

TEST_F(BatchRulesTest, PostTakesTheCropFormsHouseChoiceUnlessATemplatePosts)
{
    plan.AddHouse({.ID = QStringLiteral("A")});
    plan.AddHouse({.ID = QStringLiteral("B")});
    AddCrop(ROS, 1);
    const int recnum = AddBatch(ROS, 1, {QStringLiteral("2011-010")});
    Open();
    // Stands for the crop form's house choice. HVal[0] = 2 picks the second house added, B.
    CropFormHouses form;
    cropForm.Form = &form;
    Dataset &omg = Mast().TbOmg;

    form.HVal[0] = 2;
    omg.Edit();
    omg.FieldByName(QStringLiteral("Antal")).SetAsFloat(7);
    omg.Post();
    EXPECT_EQ(Stored(recnum, "HVal"), "2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(Stored(recnum, "HusVal0"), "B");
    ASSERT_EQ(BatchList[1].Recnum, recnum);
    EXPECT_EQ(BatchList[1].Antal, 7) << "the batch list follows the post";
    EXPECT_EQ(BatchList[1].HVal[0], 2);

    form.HVal[0] = 1;
    // TemplatePost marks a post made by a template. The form's new choice of 1 is not taken, so
    // the stored house stays B, and the post clears the flag.
    TemplatePost = true;
    omg.Edit();
    omg.Post();
    EXPECT_FALSE(TemplatePost);
    EXPECT_EQ(Stored(recnum, "HusVal0"), "B") << "a template's post keeps its houses";
}

// ---- Delete and scroll ----------------------------------------------------

TEST_F(BatchRulesTest, DeletingTheFirstOfFiveClosesTheOrder)
{
    AddCrop(ROS, 1);
    std::vector<int> batches;
    for (int n = 1; n <= 5; ++n)
        batches.push_back(AddBatch(ROS, n, {QStringLiteral("2011-010")}));
    Open();
    Mast().TbOmg.First();
    // Deleting Rnum 1 removes its rows and renumbers the rest 1 to 4 while keeping their OmgNr.
    // The counter and the BatchList shrink with it.
    Mast().TbOmg.Delete();
    EXPECT_EQ(Order(), QStringList({"ROS 2 @1", "ROS 3 @2", "ROS 4 @3", "ROS 5 @4"}));
    EXPECT_TRUE(Rows(batches[0]).isEmpty());
    EXPECT_EQ(Mast().TbOmg.RecordCount(), 4);
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 4);
    EXPECT_EQ(BatchCount, 4);

    // Deleting Rnum 3 leaves the view on the batch before it, Rnum 2.
    Mast().TbOmg.Locate(QStringLiteral("Rnum"), 3);
    Mast().TbOmg.Delete();
    EXPECT_EQ(Mast().TbOmg.FieldByName(QStringLiteral("Rnum")).AsInteger(), 2)
        << "the view stands on the batch before the deleted one";
}

TEST_F(BatchRulesTest, ScrollShowsTheBatchInTheStatusLineAndEndsTheTimeAdjustment)
{
    AddCrop(ROS, 1);
    AddBatch(ROS, 1, {QStringLiteral("2011-010")});
    AddBatch(ROS, 2, {QStringLiteral("2011-010")});
    Open();
    // Simulates a time adjustment left open. Scrolling to another batch must end it and clear the
    // indicator.
    TimeAdjustPossible = true;
    justIndicator = QStringLiteral("Tidsjustering möjlig");
    Mast().TbOmg.Last();
    EXPECT_FALSE(TimeAdjustPossible);
    EXPECT_EQ(justIndicator, "");
    EXPECT_EQ(statusLine, "Omgång 2 av 2 av 2               Nr 2 i planeringsordning");
}

TEST_F(BatchRulesTest, ScrollMovesThePriceViewToTheFirstHarvest)
{
    plan.AddCrop({.IDK = ROS, .Sista = 2});
    plan.AddWorkRow({.IDK = ROS, .RadNr = 1});
    // Only row 2 has a harvest, so the first harvest is at row 2's time, 2011-020. The price view
    // moves to that period.
    plan.AddWorkRow({.IDK = ROS, .RadNr = 2, .Skord = 50});
    plan.AddProduct(QStringLiteral("P"));
    for (const char *period : {"2011-010", "2011-020", "2011-030"})
        plan.AddPrice(QStringLiteral("P"), QString::fromLatin1(period), 1);
    const int recnum = AddBatch(ROS, 1, {QStringLiteral("2011-010"), QStringLiteral("2011-020")});
    Conn().execute(QStringLiteral("UPDATE Omg SET IDP='P' WHERE Recnum=?"), {recnum});
    Open();
    Mast().TbOmgPris.Open();
    Mast().TbOmg.First();
    EXPECT_EQ(Mast().TbOmgPris.FieldByName(QStringLiteral("TmSPeriod")).AsString(), "2011-020");
    EXPECT_EQ(Mast().TbOmgPris.FieldByName(QStringLiteral("Sell")).AsString(), "s");
}

// ---- Calculated fields ----------------------------------------------------

// Whole trays, or which way the count was rounded; a large count is shown
// whole (a cut text would read a tenth or a hundredth of the trays).
TEST(BatchTrayText, QuantitiesInTrays)
{
    struct Case {
        QVariant value, perTray;
        const char *text;
    };
    // The value is in thousands. 1.68 with 84 per tray gives 1680/84 = 20 exactly. 1.7 gives
    // 20.24, rounded down and shown as ">20". 1.66 gives 19.76, rounded up and shown as "<20".
    // 0.025 with 10 per tray is 2.5, which halves to 2 and is shown as ">2".
    const Case cases[] = {
        {1.68, 84, "20"},       {1.7, 84, ">20"},        {1.66, 84, "<20"},
        {2.4, 49, "<49"},       {0.025, 10, ">2"},       {0.035, 10, "<4"}, // halves to even
        {0.0, 84, "0"},         {1.0, 0, "#"},           {1.0, QVariant(), "#"},
        {QVariant(), 84, "#"},  {1e12, 1, "#"}, // past the whole numbers shown
        {1000.0, 100, "10000"}, {119.048, 100, ">1190"}, {101.19, 100, "<1012"},
        {100.0, 1, "100000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrayText(c.value, c.perTray), c.text) << c.value.toDouble();
    // 999 is shown as ">>" with 84 per tray. 998 with 100 per tray is a count, 9980.
    EXPECT_EQ(MaxTrayText(999, 84), ">>");
    EXPECT_EQ(MaxTrayText(999, 0), "#");
    EXPECT_EQ(MaxTrayText(998, 100), "9980");
    // An open bound too large for a count of trays is still open.
    EXPECT_EQ(MaxTrayText(9999990, 4), ">>");
    EXPECT_EQ(MaxTrayText(QVariant(), 4), "#");
}

TEST_F(BatchRulesTest, CalculatedFieldsShowOnlyInLineProduction)
{
    AddCrop(ROS, 1);
    Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=84"));
    AddBatch(ROS, 1, {}, "2011-010", "2011-030");
    Conn().execute(QStringLiteral("UPDATE Omg SET Antal=1.68, MarknMax=999"));
    Open();
    Dataset &omg = Mast().TbOmg;
    // Outside line production the tray field stays empty.
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Brickor")).AsString(), "");

    // Only the in-memory header is changed. RecalculateFields picks the change up without writing
    // the header.
    plan.Header().Linjeproduktion = true;
    omg.RecalculateFields();
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Rad")).AsInteger(), 1);
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Brickor")).AsString(), "20");
    EXPECT_EQ(omg.FieldByName(QStringLiteral("MaxBrickor")).AsString(), ">>");
    EXPECT_EQ(omg.FieldByName(QStringLiteral("MinBrickor")).AsString(), "#")
        << "no lower bound set";
    // Weeks 10 and 30 of a week plan: their Mondays, 7 March and 25 July.
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Startdat")).AsString(), " 7 mar");
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Startdag")).AsString(), QStringLiteral("mån-10"));
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Slutdat")).AsString(), "25 jul");
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Slutdag")).AsString(), QStringLiteral("mån-30"));

    // In a plan of days the time points are the days themselves.
    plan.Header().PeriodsPerYear = 366;
    // At 366 periods per year, period 10 of 2011 reads as 10 January.
    omg.RecalculateFields();
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Startdat")).AsString(), "10 jan");
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Startdag")).AsString(), QStringLiteral("mån-2"));
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Slutdag")).AsString(), QStringLiteral("sön-5"));
}

// ---- Batch rows -----------------------------------------------------------

class BatchRowRulesTest : public BatchRulesTest {
protected:
    // One ROS batch from 2011-010 to 2011-030, with Sista work rows and rows at Times. The crop
    // form is marked active so the row proposals apply.
    void OpenRows(std::vector<QString> Times, int Sista)
    {
        AddCrop(ROS, Sista);
        batch = AddBatch(ROS, 1, std::move(Times), "2011-010", "2011-030");
        Open();
        cropForm.Active = true;
    }
    Dataset &R() { return Mast().TbOmgR; }
    QString Time() { return R().FieldByName(QStringLiteral("TmSTPkt")).AsString(); }
    int batch = 0;
};

TEST_F(BatchRowRulesTest, ReachingARowWithoutTimeProposesOne)
{
    OpenRows({QStringLiteral("2011-010"), QString(), QStringLiteral("2011-020"), QString()}, 4);
    R().First();
    // Moving onto row 2, which has no time, puts the row in Edit with a proposal: the period after
    // row 1's 2011-010.
    R().Next();
    EXPECT_EQ(R().State(), DatasetState::Edit);
    EXPECT_EQ(Time(), "2011-011") << "the period after the row left";
    R().Cancel();
    // Cancel drops the first proposal. The last row then proposes the batch's end.
    R().Last();
    EXPECT_EQ(Time(), "2011-030") << "the last work row: the batch's end";
    R().Post();
    EXPECT_EQ(Rows(batch).last(), "4/4 2011-030");
}

TEST_F(BatchRowRulesTest, NoProposalOutsideTheCropForm)
{
    OpenRows({QStringLiteral("2011-010"), QString()}, 2);
    // With the crop form inactive, no proposal is made and the row stays in Browse.
    cropForm.Active = false;
    R().Last();
    EXPECT_EQ(R().State(), DatasetState::Browse);
}

TEST_F(BatchRowRulesTest, TimePointsMustBeOnTheAxisAndInOrder)
{
    OpenRows({QStringLiteral("2011-010"), QStringLiteral("2011-015"), QStringLiteral("2011-020")},
             3);
    struct Case {
        const char *time;
        const char *message; // empty: accepted
    };
    // Each case edits the last row after row 2's 2011-015. Equal to 015 is accepted, 014 lies
    // before it, 099 is off the axis, and an empty time is accepted.
    const Case cases[] = {
        {"2011-015", ""},
        {"2011-014", "Veckonummer måste vara större än på föreg. rad! "},
        {"2011-099", "Denna tidpunkt är ej definierad!"},
        {"", ""},
    };
    R().Last();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        ScriptedMessages messages;
        R().Edit();
        R().FieldByName(QStringLiteral("TmSTPkt")).SetAsString(QString::fromLatin1(c.time));
        if (*c.message) {
            EXPECT_THROW(R().Post(), SilentAbort);
            // Only the box's first line is compared.
            EXPECT_EQ(messages.Last().text.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.message));
            EXPECT_EQ(R().State(), DatasetState::Browse) << "the row reverts";
            EXPECT_EQ(Time(), "2011-015");
        } else {
            R().Post();
            EXPECT_EQ(messages.Count(), 0);
            EXPECT_EQ(Time(), QString::fromLatin1(c.time));
        }
    }
}

// The proposal and the checks of a row's time point across the new year, in
// a plan of weeks (2026 has a week 53), of months and of days: slot 4 of the
// axis is the year's last period, slot 5 the first of 2027.
struct YearTurnCase {
    // perYear and first build an eight-period axis. lastOfYear is slot 4's period, and offAxis is
    // a period number one past the year's last.
    int perYear, first;
    const char *lastOfYear, *offAxis;
};

class BatchRowYearTurnTest : public BatchRowRulesTest,
                             public ::testing::WithParamInterface<YearTurnCase> {
protected:
    // Sets axis before SetUp builds it. With eight periods from first, slot 4 ends the year and
    // slot 5 opens 2027.
    BatchRowYearTurnTest() { axis = {2026, GetParam().first, 8, GetParam().perYear}; }
};

TEST_P(BatchRowYearTurnTest, ProposalsAndChecksCrossTheNewYear)
{
    const YearTurnCase &c = GetParam();
    // The batch runs from the axis's first slot to its last.
    const QByteArray start = TimeAxis[1].TmSW.toLatin1(), slut = TimeAxis[8].TmSW.toLatin1();
    AddCrop(ROS, 3);
    batch = AddBatch(ROS, 1, {QString::fromLatin1(c.lastOfYear), QString(), QString()},
                     start.constData(), slut.constData());
    Open();
    cropForm.Active = true;
    R().First();
    R().Next();
    EXPECT_EQ(Time(), "2027-001") << "the period after the year's last";
    R().Post();
    R().Last();
    EXPECT_EQ(Time(), QString::fromLatin1(slut)) << "the last work row: the batch's end";
    R().Post();
    EXPECT_EQ(Rows(batch), QStringList({QStringLiteral("1/1 ") + QString::fromLatin1(c.lastOfYear),
                                        QStringLiteral("2/2 2027-001"),
                                        QStringLiteral("3/3 ") + QString::fromLatin1(slut)}));
    // On the last row, lastOfYear falls before row 2's 2027-001. offAxis names a period the year
    // does not have. Both are refused, and the row keeps the batch's end.
    const std::pair<QString, const char *> refused[] = {
        {QString::fromLatin1(c.lastOfYear), "Veckonummer måste vara större än på föreg. rad! "},
        {QString::fromLatin1(c.offAxis), "Denna tidpunkt är ej definierad!"}};
    for (const auto &[time, message] : refused) {
        SCOPED_TRACE(time.toStdString());
        ScriptedMessages messages;
        R().Edit();
        R().FieldByName(QStringLiteral("TmSTPkt")).SetAsString(time);
        EXPECT_THROW(R().Post(), SilentAbort);
        EXPECT_EQ(messages.Last().text.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(message));
        EXPECT_EQ(Time(), QString::fromLatin1(slut));
    }
}

// Weeks from week 50, months from month 10 and days from day 362, each over eight periods.
INSTANTIATE_TEST_SUITE_P(WeeksMonthsDays, BatchRowYearTurnTest,
                         ::testing::Values(YearTurnCase{53, 50, "2026-053", "2026-054"},
                                           YearTurnCase{12, 10, "2026-012", "2026-013"},
                                           YearTurnCase{366, 362, "2026-365", "2026-366"}));

TEST_F(BatchRowRulesTest, RowsAreNeitherInsertedNorDeletedByHand)
{
    OpenRows({QStringLiteral("2011-010")}, 1);
    bool focused = false;
    QObject listener;
    QObject::connect(&CropEvents(), &CropRuleEvents::BatchRowInsertRefused, &listener,
                     [&focused] { focused = true; });
    // A hand insert is refused silently and announced through BatchRowInsertRefused. A hand delete
    // is refused too, leaving the single row.
    EXPECT_THROW(R().Insert(), SilentAbort);
    EXPECT_TRUE(focused);
    EXPECT_EQ(R().RecordCount(), 1);
    EXPECT_THROW(R().Delete(), SilentAbort);
    EXPECT_EQ(Rows(batch).size(), 1) << "a batch keeps a row for each work row";
}

TEST_F(BatchRowRulesTest, PlannedHarvestOfARow)
{
    plan.AddCrop({.IDK = ROS, .Sista = 1});
    // The test expects PlanSkord 900 from batch Antal 2, AktAntal 1000, Utfall 90 and harvest 50:
    // 2 × 1000 × 0.9 × 0.5.
    plan.AddWorkRow({.IDK = ROS, .RadNr = 1, .Skord = 50, .AktAntal = 1000});
    batch = AddBatch(ROS, 1, {QStringLiteral("2011-010")});
    Conn().execute(QStringLiteral("UPDATE Omg SET Antal=2, Utfall=90"));
    Conn().execute(QStringLiteral("UPDATE OmgRad SET Kommentar='Skördas tidigt'"));
    Open();
    Mast().TbArbRad.Open();
    R().RecalculateFields();
    EXPECT_EQ(R().FieldByName(QStringLiteral("Sell")).AsString(), "s");
    EXPECT_DOUBLE_EQ(R().FieldByName(QStringLiteral("PlanSkord")).AsFloat(), 900);
    // The text field shows the row's comment cut to its first four characters.
    EXPECT_EQ(R().FieldByName(QStringLiteral("Text")).AsString(), QStringLiteral("Skör"));
}

} // namespace
} // namespace brumeo::test
