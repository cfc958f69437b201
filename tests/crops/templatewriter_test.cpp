// Timing a batch from its growing template: the main data module's
// HamtaMallVarden and the batch builder's HamtaMallVardenK and dry runs.

#include "batchplan_fixture.h"

#include "core/db/maindatamodule.h"
#include "core/db/templatebatch.h"
#include "core/messages.h"
#include "core/time/periodmessages.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "tests/support/scriptedmessages.h"

namespace brumeo {
namespace {

using test::PeriodCode;

class TemplateWriterTest : public test::BatchPlanTest {
protected:
    void SetUp() override
    {
        BatchPlanTest::SetUp();
        TemplatePost = false;
        Dataset &omg = plan.Mast().TbOmg;
        omg.Open();
        ASSERT_TRUE(omg.Locate(QStringLiteral("Recnum"), batch));
    }
    Dataset &TbOmg() { return plan.Mast().TbOmg; }
};

TEST_F(TemplateWriterTest, WritesEveryRowAndTheBatchFromTheTemplate)
{
    test::ScriptedMessages messages;
    // The batch is posted marked as the template's, and the mark goes with
    // that post: the next batch posted is the grower's.
    bool posted = false;
    TbOmg().BeforePost = [&posted](Dataset &) { posted = TemplatePost; };
    ASSERT_TRUE(plan.Mast().HamtaMallVarden(TbOmg(), PeriodCode("2024-030"), false, 7.5));
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(RowTimes(batch), QStringList({"2024-025", "2024-027", "2024-030", "2024-031"}));
    const std::pair<const char *, const char *> expected[] = {
        {"TmSStart", "2024-025"}, {"TmSSlut", "2024-030"}, {"TmSBel1b", "2024-025"},
        {"TmSBel1s", "2024-029"}, // the period before the lighting's end row
        {"TmSBel2b", ""},         {"TmSDel1", "2024-027"}, {"TmSDel2", ""},
        {"TmSUtv0", "2024-025"},  {"TmSUtv9", "2024-031"}, {"IDP", "P1"},
        {"HusVal0", "A 1"},       {"Antal", "7.5"},        {"Utfall", "90"},
        {"Plantor", "5"},         {"MarknMin", "2"},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(BatchText(batch, column), QString::fromLatin1(value)) << column;
    EXPECT_TRUE(posted);
    EXPECT_FALSE(TemplatePost);
}

TEST_F(TemplateWriterTest, RefusedScheduleChangesNothing)
{
    struct Case {
        const char *name;
        const char *anchor;
        int mallTyp;
        int slut;
        QString message;
    };
    const Case cases[] = {
        {"longest lengths reach before the axis", "2024-004", 1, 3,
         QString::fromUtf8("Startvecka ligger före tidsaxelns början")},
        {"rows after the end reach the axis's end", "2025-008", 1, 3,
         QString::fromUtf8("Slutvecka ligger efter tidsaxelns slut")},
        {"anchor period not on the axis", "2026-001", 1, 3, UndefinedPeriodMessage()},
        {"template without end row", "2024-030", 1, 0, MsgSlutfasSaknas},
        {"templates not used", "2024-030", 0, 3, QString()},
        {"development times are not handled here", "2024-030", 4, 3, QString()},
    };
    const QStringList before = Snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedMessages messages;
        Gnd.MallTyp = static_cast<std::uint8_t>(c.mallTyp);
        CurrentTemplate.Slut = static_cast<std::uint16_t>(c.slut);
        EXPECT_FALSE(plan.Mast().HamtaMallVarden(TbOmg(), PeriodCode(c.anchor), false, 7.5));
        EXPECT_EQ(messages.Count() ? messages.Last().text : QString(), c.message);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(TbOmg().State(), DatasetState::Browse);
    }
}

TEST_F(TemplateWriterTest, MissingTemplateIsAFailure)
{
    Conn().execute(QStringLiteral("DELETE FROM Odl"));
    plan.Mast().TbOdl.Open();
    const QStringList before = Snapshot();
    test::ScriptedMessages messages;
    EXPECT_FALSE(plan.Mast().HamtaMallVarden(TbOmg(), PeriodCode("2024-030"), false, 7.5));
    EXPECT_EQ(messages.Last().text, "Odlingsmall saknas");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TemplateWriterTest, PostRefusedByTheBatchRulesRollsTheRowsBack)
{
    const QStringList before = Snapshot();
    TbOmg().BeforePost = [](Dataset &) { throw SilentAbort{}; };
    EXPECT_THROW(plan.Mast().HamtaMallVarden(TbOmg(), PeriodCode("2024-030"), false, 7.5),
                 SilentAbort);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(TbOmg().State(), DatasetState::Browse);
    EXPECT_FALSE(TemplatePost);
}

// A template whose move row lies past its end row times the batch with a
// move after its end: the plan's database refuses the batch, naming it,
// and neither the batch nor a row of it is written.
TEST_F(TemplateWriterTest, AMoveTheTemplateTimesOutsideTheBatchRefusesItWithNothingWritten)
{
    plan.Conn().execute(QStringLiteral("UPDATE Odl SET Del1=4 WHERE Recnum=?"), {odl});
    ASSERT_TRUE(DataModule3->LoadOdl(QStringLiteral("ROS")));
    const QStringList before = Snapshot();
    try {
        plan.Mast().HamtaMallVarden(TbOmg(), PeriodCode("2024-030"), false, 7.5);
        ADD_FAILURE() << "not refused";
    } catch (const DbError &error) {
        // Named by the identifier it has.
        EXPECT_EQ(error.message(), QStringLiteral("Omgång ROS 24010·24020: Flytt 1 2024-031 "
                                                  "ligger efter Slut 2024-030."));
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(TbOmg().State(), DatasetState::Browse);
}

// Two move rows timed to one period (a step of no weeks between them): the
// batch takes the move once, as a move typed twice is taken, and the phase
// after it keeps its houses from the template (the one between holds no
// period).
TEST_F(TemplateWriterTest, MoveRowsInOnePeriodGiveTheBatchTheMoveOnce)
{
    plan.Conn().execute(QStringLiteral("UPDATE OdlRad SET Vec1=0 WHERE OdlRnum=? AND RadNr=2"),
                        {odl});
    plan.Conn().execute(QStringLiteral("UPDATE Odl SET Del2=3, HVal='1 0 2 0 3 0 0 0 0 0 0 0 0 0 0 "
                                       "0 ' WHERE Recnum=?"),
                        {odl});
    for (const char *id : {"A", "B", "C"})
        plan.AddHouse({.ID = QString::fromLatin1(id)});
    DataModule3->ReadAccessData();
    ASSERT_TRUE(DataModule3->LoadOdl(QStringLiteral("ROS")));
    ASSERT_TRUE(plan.Mast().HamtaMallVarden(TbOmg(), PeriodCode("2024-030"), false, 7.5));
    EXPECT_EQ(RowTimes(batch), QStringList({"2024-028", "2024-030", "2024-030", "2024-031"}));
    EXPECT_EQ(BatchText(batch, "TmSDel1") + u'|' + BatchText(batch, "TmSDel2"),
              QStringLiteral("2024-030|"));
    EXPECT_EQ(BatchText(batch, "HVal"), QStringLiteral("1 0 0 0 3 0 0 0 0 0 0 0 0 0 0 0"));
    EXPECT_EQ(BatchText(batch, "HusVal1"), QStringLiteral("C"));
}

// Template use 4 in a week plan: the development times are days, counted
// in weeks; the row is the harvest period's own ISO week.
TEST_F(TemplateWriterTest, BuilderTimesFromDevelopmentTimesInTheWeekPlansUnit)
{
    plan.Insert(QStringLiteral("UtvTid"), {{"HGrupp", "0"}, {"IDK", "ROS"}});
    plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", "0"},
                                              {"IDK", "ROS"},
                                              {"TmSTPkt", "2024-30"},
                                              {"UtvTid", 35},
                                              {"TidIGro", 7},
                                              {"UtvInnanRannor", 14}});
    Gnd.MallTyp = 4;
    Gnd.Linjeproduktion = true;
    PlantsLeftPer1000 = 800;
    kdata->LaneNormalPlants = [](int days, int) { return days * 10.0; };
    ASSERT_TRUE(kdata->PositionOn(batch));
    test::ScriptedMessages messages;
    ASSERT_TRUE(kdata->HamtaMallVardenK(PeriodCode("2024-030"), false, 2, "MastData"));
    // The row after the harvest row follows it by the template's step.
    EXPECT_EQ(RowTimes(batch), QStringList({"2024-025", "2024-026", "2024-030", "2024-031"}));
    const std::pair<const char *, const char *> expected[] = {
        {"TmSStart", "2024-025"}, {"TmSSlut", "2024-030"}, {"UtvTid", "35"},
        {"BkTid", "14"},          {"Antal", "210"},        {"NoSoldTotalt", "720"},
        {"NoSoldInPer", "720"},   {"TmSSdel1", "24026"},   {"ID", "24025·24030"},
        {"TmSUtv9", "2024-031"},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(BatchText(batch, column), QString::fromUtf8(value)) << column;
    PlantsLeftPer1000 = 0;
}

TEST_F(TemplateWriterTest, BuilderAbandonsTheOperationWithoutADevelopmentTimeRow)
{
    Gnd.MallTyp = 4;
    ASSERT_TRUE(kdata->PositionOn(batch));
    const QStringList before = Snapshot();
    test::ScriptedMessages messages;
    EXPECT_THROW(kdata->HamtaMallVardenK(PeriodCode("2024-031"), false, 2, "MastData"),
                 SilentAbort);
    EXPECT_EQ(messages.Last().text,
              QString::fromUtf8("Utvecklingstidsrad saknas för skördevecka 2024-31"));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TemplateWriterTest, DryRunsGiveStartAndDeliveryWithoutWriting)
{
    struct Case {
        int mallTyp;
        const char *week;
        bool ok;
        const char *start;
        const char *delivery;
    };
    const Case cases[] = {
        {1, "2024-030", true, "2024-025", "2024-030"},
        {3, "2024-030", true, "2024-027", "2024-030"}, // row 1 = the end minus row 2's time
        {2, "2024-010", true, "2024-010", "2024-015"},
        {4, "2024-030", true, "unchanged", "unchanged"},
        {1, "2024-004", false, "unchanged", "unchanged"},
    };
    const QStringList before = Snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.week);
        SCOPED_TRACE(c.mallTyp);
        test::ScriptedMessages messages;
        Gnd.MallTyp = static_cast<std::uint8_t>(c.mallTyp);
        QString start = QStringLiteral("unchanged");
        QString delivery = QStringLiteral("unchanged");
        EXPECT_EQ(kdata->KalkMallVardenK(QString::fromLatin1(c.week), start, delivery), c.ok);
        EXPECT_EQ(start, QString::fromLatin1(c.start));
        EXPECT_EQ(delivery, QString::fromLatin1(c.delivery));
        if (c.ok && c.mallTyp != 4) {
            EXPECT_TRUE(kdata->KollaMallVardenK(QString::fromLatin1(c.week), start, delivery));
            EXPECT_FALSE(kdata->KollaMallVardenK(QString::fromLatin1(c.week), delivery, delivery));
        }
    }
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
} // namespace brumeo
