#include "tests/devplan/laneplan_fixture.h"

#include "core/planfile/globsettings.h"
#include "devplan/rules/devplanrules.h"
#include "economy/calc/gmcalc.h"
#include "lp/import/plantransfers.h"
#include "platform/db/dberror.h"
#include "platform/db/entryproblem.h"
#include "platform/db/silentabort.h"

#include <algorithm>

namespace brumeo::test {
namespace {

// The planning form's dialogs answered by the test; each question counted.
class ScriptedPlanningForm : public PlanningFormQuestions {
public:
    NewBatchAnswer AskNewLaneBatch(TDevData &, Dataset &) override
    {
        ++newBatchAsked;
        return newBatch;
    }
    OrderAnswer AskBatchPlace(OrderMode, int Proposal) override
    {
        ++batchPlaceAsked;
        proposedPlace = Proposal;
        return batchPlace;
    }
    OrderAnswer AskCropPlace(OrderMode, int) override
    {
        ++cropPlaceAsked;
        return cropPlace;
    }

    NewBatchAnswer newBatch{true, QStringLiteral("2011-150"), 2.5};
    OrderAnswer batchPlace{true, 1};
    OrderAnswer cropPlace{true, 1};
    int newBatchAsked = 0;
    int batchPlaceAsked = 0;
    int cropPlaceAsked = 0;
    int proposedPlace = 0;
};

class DevRulesTest : public LanePlanTest {
protected:
    template <class Module> std::unique_ptr<Module> OpenWithRules(const QString &Lane = "1")
    {
        DataModule3->ReadAccessData();
        messages.Clear(); // what the loader says of the plan
        auto module = std::make_unique<Module>(plan.Mast());
        AttachDevPlanRules(*module);
        module->SetForm(&form);
        module->OpenLane(Lane);
        return module;
    }

    QStringList Column(const char *Sql, const SqlParams &Params = {})
    {
        return ColumnTexts(plan.Conn(), QString::fromUtf8(Sql), Params);
    }

    // ROS's template: Rows rows of a step of 7 in every week, the harvest in
    // row 4.
    void AddTemplate(int Rows = 4)
    {
        const int odl = plan.AddTemplate(
            {.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .Start = 1, .Slut = 4});
        for (int r = 1; r <= Rows; ++r)
            plan.AddTemplateRow(odl, QStringLiteral("1"), QStringLiteral("ROS"), r, 1, 53, 7);
    }

    ScriptedPlanningForm form;
};

using NewLaneBatchTest = DevRulesTest;

TEST_F(NewLaneBatchTest, FirstBatchOfAnEmptyLaneIsPlacedFirstWithoutTheOrderDialog)
{
    plan.Header().MallTyp = 0;
    plan.WriteHeader();
    const auto data = OpenWithRules<TMarvoData>();
    data->TBHusOmg.Append();
    EXPECT_EQ(form.batchPlaceAsked, 0);
    EXPECT_EQ(form.newBatchAsked, 0);
    EXPECT_EQ(Column("SELECT Rnum || ' ' || OmgNr || ' ' || TmSStart || ' ' || ID FROM Omg"),
              QStringList({QStringLiteral("1 1 2011-001 11001·11002")}));
    // One empty row per work row of the crop.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM OmgRad"), QStringList({QStringLiteral("4")}));
    EXPECT_EQ(data->TBHusOmg.State(), DatasetState::Browse);
}

TEST_F(NewLaneBatchTest, DevelopmentTimesLayTheRowsOutBackwardsFromTheHarvestDay)
{
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=10"));
    AddTemplate();
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-22"), 70, 7, 21); // the week of 30 May, day 150
    const auto data = OpenWithRules<TMarvoData>();
    data->NavigatorInsert = true;
    data->TBHusOmg.Append();
    EXPECT_EQ(form.newBatchAsked, 1);
    EXPECT_EQ(Column("SELECT TmSTPkt FROM OmgRad ORDER BY RadNr"),
              QStringList({QStringLiteral("2011-080"), QStringLiteral("2011-087"),
                           QStringLiteral("2011-101"), QStringLiteral("2011-150")}));
    // 20 gutters of 25 holes, 49 days in them, 10 plants a tray: 1 tray a
    // harvest day, 0.01 thousand plants.
    EXPECT_EQ(Column("SELECT TmSStart || ' ' || TmSSlut || ' ' || Antal || ' ' || UtvTid || ' ' "
                     "|| BkTid FROM Omg"),
              QStringList({QStringLiteral("2011-080 2011-150 0.01 70 21")}));
    EXPECT_EQ(data->TBHusOmg.FieldByName(QStringLiteral("MallTid")).AsInteger(), 70);
    // The number typed gave way to the normal quantity: the grower is told.
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Omgången får normalantalet 0,010 (1000 plantor) från "
                             "utvecklingstiderna i stället för det angivna antalet 2,500."));
}

// The rows after the harvest row follow it by the template's steps, and a
// batch row after the template's last row stands on that row's time point:
// every row is timed and the batch's last time point (TmSUtv9) is stored,
// by which the transfers between the plan versions find the batch.
TEST_F(NewLaneBatchTest, DevelopmentTimesTimeTheRowsAfterTheHarvestByTheTemplate)
{
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-22"), 70, 7, 21); // the week of day 150
    const struct {
        const char *name;
        int templateRows, workRows;
        QStringList times;
    } cases[] = {
        {"harvest before the last row", 5, 5,
         {"2011-080", "2011-087", "2011-101", "2011-150", "2011-157"}},
        {"more work rows than template rows", 5, 6,
         {"2011-080", "2011-087", "2011-101", "2011-150", "2011-157", "2011-157"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Transaction undo(plan.Conn());
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET Sista=?"), {c.workRows});
        AddTemplate(c.templateRows);
        const auto data = OpenWithRules<TMarvoData>();
        data->NavigatorInsert = true;
        data->TBHusOmg.Append();
        EXPECT_EQ(Column("SELECT TmSTPkt FROM OmgRad ORDER BY RadNr"), c.times);
        EXPECT_EQ(Column("SELECT TmSUtv0 || ' ' || TmSSlut || ' ' || TmSUtv9 FROM Omg"),
                  QStringList({QStringLiteral("2011-080 2011-150 ") + c.times.last()}));
        messages.Clear();
        messages.Answer(ModalResult::Yes); // the transfer's own question
        messages.Answer(ModalResult::Yes); // the batch rounded to whole trays
        ASSERT_TRUE(RunPlanTransfer(plan.Conn(), PlanTransfer::AntalToMem));
        EXPECT_EQ(Column("SELECT OrgAntal > 0 FROM Omg"), QStringList({QStringLiteral("1")}));
    }
}

// A month plan's new batch takes the row of the week of the day it shows as
// its harvest, the month's 1st, over the new year too; the rows of the
// weeks of the 15ths (51 and 7) are there to be passed over. A harvest
// without its row is refused naming the week.
TEST_F(NewLaneBatchTest, AMonthPlansBatchTakesTheRowOfTheWeekOfTheDayItShows)
{
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    plan.AddTimeAxis(2026, 1, 36, 12);
    plan.Header().PlanLength = 24;
    plan.WriteHeader();
    AddTemplate();
    AddDevHeader();
    const std::pair<const char *, int> rows[] = {{"2026-49", 49}, {"2026-51", 63}, {"2027-05", 56},
                                                 {"2027-07", 91}, {"2027-09", 70}, {"2027-13", 77}};
    for (const auto &[week, days] : rows)
        AddDevRow(QString::fromLatin1(week), days, 7, 21);
    const auto data = OpenWithRules<TMarvoData>();
    struct Case {
        const char *harvest;
        const char *shown; // Slutdat Slutdag
        const char *start;
        int utvTid; // the row's days, as the lane view shows them
    };
    const Case cases[] = {
        {"2026-012", "1 dec tis-49", "2026-010", 49},
        {"2027-002", "1 feb mån-5", "2026-012", 56},
        {"2027-003", "1 mar mån-9", "2027-001", 70},
        {"2027-004", "1 apr tor-13", "2027-001", 77}, // 77 days round to 3 months
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.harvest);
        form.newBatch = {true, QString::fromLatin1(c.harvest), 1};
        data->NavigatorInsert = true;
        data->TBHusOmg.Append();
        Dataset &batch = data->TBHusOmg;
        ASSERT_EQ(batch.FieldByName(QStringLiteral("TmSSlut")).AsString(),
                  QString::fromLatin1(c.harvest));
        EXPECT_EQ(batch.FieldByName(QStringLiteral("Slutdat")).AsString().trimmed() + u' '
                      + batch.FieldByName(QStringLiteral("Slutdag")).AsString(),
                  QString::fromUtf8(c.shown));
        EXPECT_EQ(batch.FieldByName(QStringLiteral("TmSStart")).AsString(),
                  QString::fromLatin1(c.start));
        EXPECT_EQ(batch.FieldByName(QStringLiteral("MallTid")).AsInteger(), c.utvTid);
    }
    // 1 May 2027 is a Saturday of week 17, which has no row.
    messages.Clear();
    form.newBatch = {true, QStringLiteral("2027-005"), 1};
    data->NavigatorInsert = true;
    EXPECT_THROW(data->TBHusOmg.Append(), SilentAbort);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QString::fromUtf8("Utvecklingsrad saknas för skördevecka "
                                                      "2027-17. Ny omgång kan ej skapas"));
}

// A lane batch laid out to start after the plan's last day is made, and the
// grower is told where it starts.
TEST_F(NewLaneBatchTest, ABatchStartingAfterThePlanIsMadeWithAWarning)
{
    plan.Header().PlanLength = 60; // 2011-001 .. 2011-060
    plan.WriteHeader();
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=10"));
    AddTemplate();
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-22"), 70, 7, 21);
    const auto data = OpenWithRules<TMarvoData>();
    data->NavigatorInsert = true;
    data->TBHusOmg.Append();
    EXPECT_EQ(Column("SELECT TmSStart FROM Omg"), QStringList({QStringLiteral("2011-080")}));
    const auto &shown = messages.Shown();
    EXPECT_TRUE(std::ranges::any_of(shown, [](const auto &box) {
        return box.type == MsgDlgType::Warning
               && box.text
                      == QStringLiteral(
                          "Omgången startar 2011-080, efter planens sista period 2011-060.");
    })) << messages.Last().text.toStdString();
}

// The messages of a new batch wait until it is whole: the lane view then
// shows it laid out and stored, not a row being filled behind the box.
TEST_F(NewLaneBatchTest, ItsMessagesShowTheBatchWhole)
{
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=10"));
    AddTemplate();
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-22"), 70, 7, 21);
    const auto data = OpenWithRules<TMarvoData>();
    QStringList behind;
    const MessageHandler scripted = SetMessageHandler([&](const MessageRequest &box) {
        Dataset &view = data->TBHusOmg;
        behind << QStringLiteral("%1 rows, %2, %3")
                      .arg(view.RecordCount())
                      .arg(view.State() == DatasetState::Browse ? "browsing" : "editing")
                      .arg(view.IsEmpty() ? QString() : view.FieldByName("TmSStart").AsString());
        return scripted(box);
    });
    data->NavigatorInsert = true;
    data->TBHusOmg.Append();
    SetMessageHandler(scripted);
    EXPECT_EQ(behind, QStringList({QStringLiteral("1 rows, browsing, 2011-080")}));
}

TEST_F(NewLaneBatchTest, TheNormalQuantityIsAnnouncedOnlyWhenItReplacesANumberTyped)
{
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=10"));
    AddTemplate();
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-22"), 70, 7, 21);
    const auto data = OpenWithRules<TMarvoData>();
    for (const double typed : {0.01, 0.0}) {
        SCOPED_TRACE(typed);
        messages.Clear();
        form.newBatch.Antal = typed;
        data->NavigatorInsert = true;
        data->TBHusOmg.Append();
        EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
        EXPECT_DOUBLE_EQ(data->TBHusOmg.FieldByName(QStringLiteral("Antal")).AsFloat(), 0.01);
    }
}

// 20 gutters of 25 holes at 49 plants a tray hold 0.3 trays a harvest
// day for a batch 49 days in them: the normal quantity rounds to none, the
// batch keeps the number typed, and the grower is told why.
TEST_F(NewLaneBatchTest, ANormalQuantityOfNoTrayADayKeepsTheNumberTypedAndSaysSo)
{
    AddTemplate();
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-22"), 70, 7, 21);
    const auto data = OpenWithRules<TMarvoData>();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        GlobSettings.EngelskText = english;
        messages.Clear();
        data->NavigatorInsert = true;
        data->TBHusOmg.Append();
        EXPECT_DOUBLE_EQ(data->TBHusOmg.FieldByName(QStringLiteral("Antal")).AsFloat(), 2.5);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text,
                  english ? QStringLiteral("The normal quantity from the development times comes "
                                           "to 0 trays a harvest day (49 days in the gutters). "
                                           "The batch keeps the quantity entered, 2,500 (1000 "
                                           "plants).")
                          : QStringLiteral("Normalantalet från utvecklingstiderna blir 0 brickor "
                                           "per skördedag (49 dagar i rännor). Omgången behåller "
                                           "det angivna antalet 2,500 (1000 plantor)."));
    }
    GlobSettings.EngelskText = false;
}

// A week plan's batch made from the development-time row of its harvest
// week keeps its days to planting ("Bk", 14 as "BkMall") through the
// gross-margin runs that the LP export and the printouts make, also once
// the area planning is done.
TEST_F(NewLaneBatchTest, AWeekPlansDaysToPlantingSurviveTheGrossMarginRuns)
{
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    plan.AddTimeAxis(2025, 1, 120, 53, 53); // from 2026-001
    plan.Header().PlanLength = 60;
    plan.WriteHeader();
    AddTemplate();
    AddDevHeader();
    AddDevRow(QStringLiteral("2026-20"), 35, 0, 14);
    for (int r = 1; r <= 4; ++r)
        plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = r});
    const auto data = OpenWithRules<TMarvoData>();
    form.newBatch = {true, QStringLiteral("2026-020"), 4};
    data->NavigatorInsert = true;
    data->TBHusOmg.Append();
    const QStringList made = {QString::fromUtf8("26015·26020 35 14")};
    ASSERT_EQ(Column("SELECT ID || ' ' || UtvTid || ' ' || BkTid FROM Omg"), made);
    for (const bool areasDone : {false, true}) {
        SCOPED_TRACE(areasDone);
        if (areasDone)
            SetCalcFlag(kAreaPlanDone);
        DataModule3->ReadAccessData();
        TGMCalc1(plan.Mast().Calc(), plan.Mast().Loader(), plan.Conn()).InKalk(false);
        EXPECT_EQ(Column("SELECT ID || ' ' || UtvTid || ' ' || BkTid FROM Omg"), made);
    }
}

// In a plan of months a batch holds a month's harvest: the normal quantity
// of a harvest day (0.68 trays at 21 days in 20 gutters of 25 holes, 49
// plants a tray) times the month's 22 weekdays, 15 trays. A batch whose
// first time point lies before the plan's first month is fixed in the LP,
// and the grower is told so, naming both months.
TEST_F(NewLaneBatchTest, AMonthPlansBatchHoldsTheMonthsHarvestAndIsToldWhenItStartsBeforeThePlan)
{
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    plan.AddTimeAxis(2026, 1, 36, 12, 9); // the plan from 2026-009
    plan.Header().PlanLength = 12;
    plan.WriteHeader();
    AddTemplate();
    AddDevHeader();
    AddDevRow(QStringLiteral("2026-36"), 35, 7, 14); // September's harvest week (its 1st)
    AddDevRow(QStringLiteral("2026-40"), 35, 7, 14); // October's
    const auto data = OpenWithRules<TMarvoData>();
    const struct {
        const char *harvest, *start;
        bool beforeThePlan;
    } cases[] = {{"2026-009", "2026-008", true}, {"2026-010", "2026-009", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.harvest);
        messages.Clear();
        form.newBatch = {true, QString::fromLatin1(c.harvest), 2.5};
        data->NavigatorInsert = true;
        data->TBHusOmg.Append();
        EXPECT_EQ(data->TBHusOmg.FieldByName(QStringLiteral("TmSStart")).AsString(),
                  QString::fromLatin1(c.start));
        EXPECT_DOUBLE_EQ(data->TBHusOmg.FieldByName(QStringLiteral("Antal")).AsFloat(), 0.735);
        QStringList told;
        for (const MessageRequest &box : messages.Shown())
            told << box.text;
        EXPECT_TRUE(told.contains(QStringLiteral("Omgången får normalantalet 0,735 (1000 plantor) "
                                                 "från utvecklingstiderna i stället för det "
                                                 "angivna antalet 2,500. Normalantalet gäller "
                                                 "månaden %1 (22 skördedagar).")
                                      .arg(QString::fromLatin1(c.harvest))))
            << told.join('|').toStdString();
        const QString locked =
            QStringLiteral("Omgången startar månad 2026-008, före planens början "
                           "månad 2026-009. LP-optimeringen behåller den låst "
                           "med sitt antal.");
        EXPECT_EQ(told.contains(locked), c.beforeThePlan) << told.join('|').toStdString();
    }
}

TEST_F(NewLaneBatchTest, InsertOpensAGapInTheOrder)
{
    plan.Header().MallTyp = 0;
    plan.WriteHeader();
    AddCrop(QStringLiteral("TOM"));
    AddBatch(10, 80, 1, QStringLiteral("TOM"));
    AddBatch(20, 90, 1);
    AddBatch(30, 95, 1, QStringLiteral("TOM"));
    const auto data = OpenWithRules<TMarvoData>();
    // The lane view's first batch took the crop dataset to TOM.
    ASSERT_TRUE(data->TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("ROS")));
    form.batchPlace = {true, 2};
    data->TbOmg.Append(); // ROS's batch (Rnum 2) is copied
    EXPECT_EQ(form.proposedPlace, 3);
    EXPECT_EQ(Column("SELECT IDK || Rnum || '/' || IFNULL(OmgNr, 0) FROM Omg ORDER BY Rnum"),
              QStringList({QStringLiteral("TOM1/0"), QStringLiteral("ROS2/1"),
                           QStringLiteral("ROS3/0"), QStringLiteral("TOM4/0")}));
    EXPECT_EQ(Column("SELECT TmSStart FROM Omg WHERE Rnum=2"), QStringList({"2011-020"}));
    EXPECT_EQ(data->TbOmg.FieldByName(QStringLiteral("Rnum")).AsInteger(), 2);
    EXPECT_EQ(data->TBHusOmg.FieldByName(QStringLiteral("Rnum")).AsInteger(), 2);
}

TEST_F(NewLaneBatchTest, RefusedInsertsChangeNothing)
{
    AddTemplate();
    AddDevHeader();
    AddDevRow(QStringLiteral("2011-22"), 70, 7, 21);
    AddDevRow(QStringLiteral("2011-02"), 70, 7, 21);
    AddBatch(20, 90, 1);
    AddBatch(30, 95, 1);
    const QString before = QStringLiteral("SELECT Rnum || TmSStart FROM Omg ORDER BY Recnum");
    const QStringList batches = Column(before.toUtf8().constData());
    const struct {
        const char *why;
        NewBatchAnswer newBatch;
        OrderAnswer place;
        const char *message;
    } cases[] = {
        {"dialog cancelled", {false, {}, 0}, {true, 1}, nullptr},
        {"order cancelled", {true, QStringLiteral("2011-150"), 1}, {false, -1}, nullptr},
        {"no development-time row",
         {true, QStringLiteral("2011-160"), 1},
         {true, 1},
         "Utvecklingsrad saknas för skördevecka 2011-23. Ny omgång kan ej skapas"},
        {"start before the axis",
         {true, QStringLiteral("2011-013"), 1},
         {true, 1},
         "Startvecka ligger före tidsaxelns början"},
    };
    const auto data = OpenWithRules<TMarvoData>();
    for (const auto &c : cases) {
        form.newBatch = c.newBatch;
        form.batchPlace = c.place;
        messages.Clear();
        EXPECT_THROW(data->TBHusOmg.Append(), SilentAbort) << c.why;
        EXPECT_EQ(data->TBHusOmg.State(), DatasetState::Browse) << c.why;
        EXPECT_EQ(Column(before.toUtf8().constData()), batches) << c.why;
        EXPECT_EQ(Column("SELECT COUNT(*) FROM OmgRad"), QStringList({"8"})) << c.why;
        if (c.message) {
            ASSERT_EQ(messages.Count(), 1) << c.why;
            EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.message));
        }
    }
    // A crop of another lane than the plan's current one gets no batch.
    plan.Header().AktHusGrupp = QStringLiteral("2");
    form.newBatch = {true, QStringLiteral("2011-150"), 1};
    EXPECT_THROW(data->TBHusOmg.Append(), SilentAbort);
    EXPECT_EQ(Column(before.toUtf8().constData()), batches);
    plan.Header().AktHusGrupp = QStringLiteral("1");
}

TEST_F(NewLaneBatchTest, KeyboardInsertInTheBatchGridNeedsTheNavigator)
{
    plan.Header().MallTyp = 0;
    plan.WriteHeader();
    struct FocusedForm : ScriptedPlanningForm {
        bool BatchGridFocused() override { return true; }
    } focused;
    const auto data = OpenWithRules<TMarvoData>();
    data->SetForm(&focused);
    EXPECT_THROW(data->TBHusOmg.Append(), SilentAbort);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Omg"), QStringList({"0"}));
    data->NavigatorInsert = true;
    data->TBHusOmg.Append();
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Omg"), QStringList({"1"}));
    EXPECT_FALSE(data->NavigatorInsert);
}

using LaneBatchPostTest = DevRulesTest;

// What is typed into the lane grid goes through the field, as a cell's
// text does; a lane quantity is read by how it is written, the market
// bounds and the LP module's quantities by their size when posted.
TEST_F(LaneBatchPostTest, TrayCountsTypedInThisEditBecomeThousandsOfPlants)
{
    AddBatch(100, 170, 1);
    const struct {
        const char *why;
        bool lp;
        double perTray;
        const char *field;
        const char *typed;
        double stored;
    } cases[] = {
        {"49 a tray", false, 49, "Antal", "40", 1.96},
        {"market minimum", false, 49, "MarknMin", "90000", 4410},
        {"no upper limit", false, 49, "MarknMax", "9999990", 9999990},
        {"above the limit", false, 49, "MarknMax", "12000000", 9999990},
        {"LP module", true, 49, "Antal", "40", 40},
        {"LP module, many", true, 50, "Antal", "200000", 10000},
        {"50 a tray", false, 50, "Antal", "40", 2},
        {"a fraction", false, 50, "Antal", "2.5", 2.5},
        {"a whole number written with decimals", false, 50, "Antal", "4.0", 4},
    };
    for (const auto &c : cases) {
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=?"), {c.perTray});
        std::unique_ptr<TDevData> data;
        if (c.lp)
            data = OpenWithRules<TLpData>();
        else
            data = OpenWithRules<TMarvoData>();
        const auto stored = [&] {
            return plan.Conn()
                .queryValue(QStringLiteral("SELECT %1 FROM Omg").arg(QString::fromLatin1(c.field)))
                .toDouble();
        };
        Dataset &lane = data->TBHusOmg;
        lane.Edit();
        lane.FieldByName(QString::fromLatin1(c.field)).SetText(QString::fromLatin1(c.typed));
        lane.Post();
        EXPECT_DOUBLE_EQ(stored(), c.stored) << c.why;
        // Posted again without typing: nothing is converted a second time.
        lane.Edit();
        lane.FieldByName(QStringLiteral("Kommentar")).SetAsString(QStringLiteral("x"));
        lane.Post();
        EXPECT_DOUBLE_EQ(stored(), c.stored) << c.why << ", posted again";
    }
}

// A quantity the lane cannot take is refused where it is typed, with the
// reason, and nothing is stored.
TEST_F(LaneBatchPostTest, ALaneQuantityOfHalfAPlantIsRefusedWhereItIsTyped)
{
    AddBatch(100, 170, 1);
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=50"));
    const auto data = OpenWithRules<TMarvoData>();
    Field &antal = data->TBHusOmg.FieldByName(QStringLiteral("Antal"));
    EXPECT_EQ(EntryProblem(antal, QStringLiteral("0.0005"), QStringLiteral("Antal")),
              QStringLiteral("Omgång ROS 11100·11170: Antal måste vara ett helt antal plantor: "
                             "0.0005 tusen plantor är 0,5 plantor."));
    EXPECT_EQ(EntryProblem(antal, QStringLiteral("abc"), QStringLiteral("Antal")),
              QStringLiteral("Antal måste vara ett tal; decimaltecknet är komma"));
    data->TBHusOmg.Edit();
    EXPECT_THROW(antal.SetText(QStringLiteral("0.0005")), DbError);
    data->TBHusOmg.Post();
    EXPECT_DOUBLE_EQ(plan.Conn().queryValue(QStringLiteral("SELECT Antal FROM Omg")).toDouble(), 1);
}

TEST_F(LaneBatchPostTest, DevelopmentDaysAndSoldShareFromTheBatch)
{
    plan.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS"), .RadNr = 1});
    plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Svinn=20"));
    const int b = AddBatch(100, 170, 1);
    plan.Conn().execute(
        QStringLiteral("UPDATE OmgRad SET TmSTPkt='2011-121' WHERE OmgRnum=? AND RadNr=3"), {b});
    const auto data = OpenWithRules<TMarvoData>();
    Dataset &lane = data->TBHusOmg;
    lane.Edit();
    lane.FieldByName(QStringLiteral("Utfall")).SetAsFloat(90);
    lane.Post();
    EXPECT_EQ(Column("SELECT ID || ' ' || UtvTid || ' ' || BkTid || ' ' || NoSoldTotalt FROM Omg"),
              QStringList({QString::fromUtf8("11100·11170 70 21 720.0")}));
}

// A weekly plan counts the days from the weeks' Mondays: eight weeks are 56.
TEST_F(LaneBatchPostTest, DevelopmentDaysOfAWeeklyPlan)
{
    plan.Header().PeriodsPerYear = 53;
    plan.WriteHeader();
    const int b = plan.AddBatch({.HGrupp = QStringLiteral("1"),
                                 .IDK = QStringLiteral("ROS"),
                                 .TmSStart = QStringLiteral("2026-012"),
                                 .TmSSlut = QStringLiteral("2026-020"),
                                 .Antal = 1,
                                 .RowTimes = {QStringLiteral("2026-012"), QStringLiteral("2026-013"),
                                              QStringLiteral("2026-015"),
                                              QStringLiteral("2026-020")}});
    const auto data = OpenWithRules<TMarvoData>();
    Dataset &lane = data->TBHusOmg;
    lane.Edit();
    lane.FieldByName(QStringLiteral("Utfall")).SetAsFloat(90);
    lane.Post();
    EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT UtvTid || '/' || BkTid FROM Omg WHERE Recnum=?"), {b}).toString(),
              QStringLiteral("56/21"));
}

TEST_F(LaneBatchPostTest, DeleteClosesTheOrderAndStandsOnTheBatchBefore)
{
    for (int i = 0; i < 6; ++i)
        AddBatch(10 + i, 80 + i, 1);
    const auto data = OpenWithRules<TMarvoData>();
    Dataset &lane = data->TBHusOmg;
    ASSERT_TRUE(lane.Locate(QStringLiteral("Rnum"), 5));
    lane.Delete();
    EXPECT_EQ(Column("SELECT Rnum FROM Omg ORDER BY Rnum"),
              QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(lane.FieldByName(QStringLiteral("Rnum")).AsInteger(), 4);
    EXPECT_EQ(data->TbOmg.FieldByName(QStringLiteral("Rnum")).AsInteger(), 4);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM OmgRad"), QStringList({"20"}));
    lane.First();
    lane.Delete();
    EXPECT_EQ(lane.RecNo(), 1);
}

using LaneCropTest = DevRulesTest;

TEST_F(LaneCropTest, FirstCropOfALaneStartsReadyToPlan)
{
    plan.Header().AktHusGrupp = QStringLiteral("3");
    plan.WriteHeader();
    // Lane 3's own houses: its nursery (area type 1), gutter house (2) and
    // spill houses; the germination chamber GK is the plan's, in no lane,
    // and has no area type.
    plan.AddHouse({.ID = QStringLiteral("GK"), .Arealtyp = QString()});
    plan.AddHouseGroup(QStringLiteral("3"));
    for (const HouseSpec &h :
         {HouseSpec{.ID = QStringLiteral("3B"), .BrickorIBK = 300},
          HouseSpec{.ID = QStringLiteral("BS"), .YtaB = 0, .Arealtyp = QStringLiteral("4")},
          HouseSpec{.ID = QStringLiteral("3R"), .Arealtyp = QStringLiteral("2"), .RannAnt = 20},
          HouseSpec{.ID = QStringLiteral("S"), .YtaB = 0, .Arealtyp = QStringLiteral("4")}})
        plan.AddGroupMember(QStringLiteral("3"), plan.AddHouse(h), 1);
    plan.Header().MaxFlytt = 2;
    plan.WriteHeader();
    const auto data = OpenWithRules<TMarvoData>(QStringLiteral("3"));
    form.cropPlace = {true, 2};
    data->TbKlt.Append();
    EXPECT_EQ(Column("SELECT Rnum || IDK || ' ' || KulturTyp || ' ' || HusID || ' ' || Sista"
                     " FROM Klt WHERE HGrupp='3'"),
              QStringList({"2NY 1 3R 4"}));
    EXPECT_EQ(Column("SELECT Rnum FROM Klt WHERE HGrupp='1'"), QStringList({"1"}));
    // Each row on the area type of its phase's growing house: planting
    // and harvest in the gutter house; sowing, whose chamber has none,
    // keeps its own.
    EXPECT_EQ(Column("SELECT Mom || ' ' || ArealTyp FROM ArbRad WHERE HGrupp='3' ORDER BY RadNr"),
              QStringList({QString::fromUtf8("Sådd 0"), QString::fromUtf8("Utställning 1"),
                           "Plantering 2", QString::fromUtf8("Skörd 2")}));
    EXPECT_EQ(Column("SELECT HusVal0 || '|' || HusVal1 || '|' || HusVal2 || '|' || Start || Slut"
                     " || Del1 || Del2 || '|' || MarknMax FROM Odl WHERE HGrupp='3'"),
              QStringList({"GK|3B BS|3R S|1423|999.999"}));
    // Each phase's houses in its slots (three phases: 0-1, 2-3, 4-7): GK,
    // then 3B and BS, then 3R and S.
    EXPECT_EQ(Column("SELECT HVal FROM Odl WHERE HGrupp='3'").value(0).trimmed(),
              QStringLiteral("2 0 3 4 5 6 0 0 0 0 0 0 0 0 0 0"));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM OdlRad WHERE HGrupp='3'"), QStringList({"4"}));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM UtvTid WHERE HGrupp='3'"), QStringList({"1"}));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM UtvTidRad WHERE HGrupp='3'"), QStringList({"0"}));
    EXPECT_EQ(data->TbKlt.FieldByName(QStringLiteral("IDK")).AsString(), QStringLiteral("NY"));
    EXPECT_EQ(data->TbUtvTid.RecordCount(), 1);
}

// A new crop has no batches: the crop's batch views show none, and the
// rows of the crop the dataset stood on are gone from them.
TEST_F(LaneCropTest, ANewCropShowsNoneOfThePreviousCropsBatches)
{
    AddBatch(10, 80, 1);
    AddBatch(20, 90, 1);
    const auto data = OpenWithRules<TMarvoData>();
    ASSERT_EQ(data->TbOmg.RecordCount(), 2);
    data->TbKlt.Append();
    ASSERT_EQ(data->TbKlt.FieldByName(QStringLiteral("IDK")).AsString(), QStringLiteral("NY"));
    EXPECT_TRUE(data->TbOmg.IsEmpty());
    EXPECT_TRUE(data->TbOmgR.IsEmpty());
    EXPECT_TRUE(data->TbUtvTidRad.IsEmpty());
    EXPECT_EQ(data->TbOdl.FieldByName(QStringLiteral("IDK")).AsString(), QStringLiteral("NY"));
}

// Plants per tray set on a crop that had none: the tray columns of its
// batches show trays at once, in both batch views.
TEST_F(LaneCropTest, TrayColumnsFollowThePlantsPerTrayStored)
{
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=NULL"));
    AddBatch(10, 80, 2.45);
    const auto data = OpenWithRules<TMarvoData>();
    ASSERT_EQ(data->TBHusOmg.FieldByName(QStringLiteral("Brickor")).AsString(), "#");
    data->TbKlt.Edit();
    data->TbKlt.FieldByName(QStringLiteral("AntPerBratt")).SetAsFloat(49);
    data->TbKlt.Post();
    for (Dataset *view : {&data->TBHusOmg, &data->TbOmg})
        EXPECT_EQ(view->FieldByName(QStringLiteral("Brickor")).AsString(), QStringLiteral("50"))
            << view->Name.toStdString();
}

TEST_F(LaneCropTest, CopiedCropsGetCodesOfTheirOwnAndKeepThem)
{
    const auto data = OpenWithRules<TMarvoData>();
    data->TbKlt.Append();
    data->TbKlt.Append();
    EXPECT_EQ(Column("SELECT IDK FROM Klt ORDER BY Rnum"), QStringList({"NY2", "NY", "ROS"}));
    EXPECT_EQ(Column("SELECT HusID || AntPerBratt FROM Klt WHERE IDK LIKE 'NY%'"),
              QStringList({"1R0.0", "1R0.0"}));
    Dataset &klt = data->TbKlt;
    const struct {
        const char *code;
        const char *message;
    } refused[] = {{"", "Kulturen måste ha en kod!"},
                   {"ROS", "Kulturkoden ROS finns redan i banan!"}};
    for (const auto &r : refused) {
        klt.Edit();
        klt.FieldByName(QStringLiteral("IDK")).SetAsString(QString::fromLatin1(r.code));
        EXPECT_THROW(klt.Post(), SilentAbort);
        EXPECT_EQ(klt.State(), DatasetState::Edit) << r.code;
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(r.message));
        klt.Cancel();
    }
    // A new code is carried to the crop's rows.
    klt.Edit();
    klt.FieldByName(QStringLiteral("IDK")).SetAsString(QStringLiteral("GUR"));
    klt.Post();
    EXPECT_EQ(Column("SELECT COUNT(*) FROM ArbRad WHERE IDK='GUR'"), QStringList({"4"}));
    EXPECT_EQ(data->TbArbRad.RecordCount(), 4);
}

TEST_F(LaneCropTest, CropDeleteTakesItsBatchesAndClosesBothOrders)
{
    AddCrop(QStringLiteral("TOM"));
    AddCrop(QStringLiteral("GUR"));
    AddBatch(10, 80, 1);
    AddBatch(10, 80, 1, QStringLiteral("TOM"));
    AddBatch(10, 80, 1, QStringLiteral("GUR"));
    AddBatch(10, 80, 1, QStringLiteral("TOM"));
    const auto data = OpenWithRules<TMarvoData>();
    ASSERT_TRUE(data->TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("TOM")));
    messages.Answer(ModalResult::No);
    EXPECT_THROW(data->TbKlt.Delete(), SilentAbort);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Klt"), QStringList({"3"}));
    messages.Answer(ModalResult::Yes);
    data->TbKlt.Delete();
    EXPECT_EQ(Column("SELECT IDK || Rnum FROM Klt ORDER BY Rnum"), QStringList({"ROS1", "GUR2"}));
    EXPECT_EQ(Column("SELECT IDK || Rnum FROM Omg ORDER BY Rnum"), QStringList({"ROS1", "GUR2"}));
    EXPECT_EQ(data->TbKlt.FieldByName(QStringLiteral("IDK")).AsString(), QStringLiteral("GUR"));
    EXPECT_EQ(data->TBHusOmg.RecordCount(), 2);
}

using LaneTemplateTest = DevRulesTest;

TEST_F(LaneTemplateTest, TemplateWithItsRowsOrNotAtAll)
{
    const auto data = OpenWithRules<TLpData>();
    data->TbOdl.Append();
    EXPECT_EQ(Column("SELECT OmgNr FROM Odl"), QStringList({"1"}));
    EXPECT_EQ(Column("SELECT RadNr || '/' || RefRad FROM OdlRad ORDER BY RadNr"),
              QStringList({"1/1", "2/2", "3/3", "4/4"}));
    EXPECT_THROW(data->TbOdl.Append(), SilentAbort);
    EXPECT_EQ(messages.Last().text,
              QString::fromUtf8("Endast en odlingsmall kan finnas för varje kultur"));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Odl"), QStringList({"1"}));

    // A crop without its number of work rows gets no template.
    AddCrop(QStringLiteral("TOM"));
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET Sista=NULL WHERE IDK='TOM'"));
    data->OpenLane(QStringLiteral("1"));
    ASSERT_TRUE(data->TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("TOM")));
    EXPECT_THROW(data->TbOdl.Append(), SilentAbort);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Odl"), QStringList({"1"}));
    EXPECT_EQ(data->TbOdl.State(), DatasetState::Browse);
}

} // namespace
} // namespace brumeo::test
