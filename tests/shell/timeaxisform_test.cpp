#include "shell/timeaxisform.h"

#include "core/db/maindatamodule.h"
#include "core/model/calchelpers.h"
#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "shell/housesform.h"
#include "shell/mainform.h"
#include "shell/timeaxisdeletionform.h"
#include "shell/workingtimeform.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace brumeo {
namespace {

// The deletion dialog's next showing chooses Period and presses OK.
void ChooseCut(test::ModalScript &script, const char *Period)
{
    script.Then([Period](Dialog &d) {
        static_cast<TTidDelForm &>(d).ComboBox1->setEditText(QString::fromLatin1(Period));
        d.PressButton(ModalResult::Ok);
    });
}

// A weekly axis 2011-001 .. 2011-020 with dated rows on both sides of the
// cut-off 2011-005, the plan starting in 2011-010.
class AxisHistoryTest : public ::testing::Test {
protected:
    AxisHistoryTest()
    {
        plan.AddTimeAxis(2011, 1, 20, 53, 10);
        plan.AddProduct(QStringLiteral("P"));
        plan.AddPrice(QStringLiteral("P"), QStringLiteral("2011-003"), 1);
        plan.AddPrice(QStringLiteral("P"), QStringLiteral("2011-010"), 2);
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                       .ID = QStringLiteral("early"),
                       .TmSStart = QStringLiteral("2011-004"),
                       .TmSSlut = QStringLiteral("2011-015"),
                       .RowTimes = {QStringLiteral("2011-004")}});
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                       .ID = QStringLiteral("dev"),
                       .TmSStart = QStringLiteral("2011-008"),
                       .TmSSlut = QStringLiteral("2011-018"),
                       .TmSUtv0 = QStringLiteral("2011-005"),
                       .RowTimes = {QStringLiteral("2011-002")}});
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                       .ID = QStringLiteral("late"),
                       .TmSStart = QStringLiteral("2011-009"),
                       .TmSSlut = QStringLiteral("2011-019"),
                       .RowTimes = {QStringLiteral("2011-009")}});
        for (const char *p : {"2011-001", "2011-003", "2011-009"})
            plan.AddEAPris(QString::fromLatin1(p), 1);
        for (const char *p : {"2011-002", "2011-006"})
            plan.AddProcPris(QString::fromLatin1(p), 1);
        plan.Insert(QStringLiteral("MaterialGrupp"), {{"GruppKod", QStringLiteral("G")}});
        for (const char *k : {"K1", "K2"})
            plan.Insert(QStringLiteral("MaterialArt"),
                        {{"GruppKod", QStringLiteral("G")}, {"Kod", QString::fromLatin1(k)}});
        const std::pair<const char *, const char *> material[] = {
            {"K1", "2011-002"}, {"K1", "2011-004"}, {"K2", "2011-010"}};
        for (const auto &[k, p] : material)
            plan.Insert(QStringLiteral("MaterialPris"),
                        {{"MatKod", QString::fromLatin1(k)}, {"TmSTPkt", QString::fromLatin1(p)}});
        for (const char *p : {"2011-002", "2011-007"})
            plan.Insert(QStringLiteral("Dagbok"), {{"TPkt", QString::fromLatin1(p)}});
        plan.Insert(QStringLiteral("VeckoProd"),
                    {{"IDP", QStringLiteral("P")}, {"TmSVecka", QStringLiteral("2011-01")}});
    }

    QString Column(const QString &sql)
    {
        QStringList out;
        Statement s = plan.Conn().prepare(sql);
        while (s.step()) {
            QStringList row;
            for (int i = 0; i < s.columnCount(); ++i)
                row << s.columnText(i).trimmed();
            out << row.join(QLatin1Char(':'));
        }
        return out.join(QLatin1Char(' '));
    }
    QString Everything()
    {
        return Column(QStringLiteral("SELECT MIN(TmSW) || '/' || COUNT(*) FROM TidAxel")) + " | "
               + Column(QStringLiteral("SELECT TmSPeriod FROM Pris ORDER BY TmSPeriod")) + " | "
               + Column(QStringLiteral("SELECT ID, Rnum FROM Omg ORDER BY Rnum")) + " | "
               + Column(QStringLiteral("SELECT COUNT(*) FROM OmgRad")) + " | "
               + Column(QStringLiteral("SELECT TmSPeriod FROM EAPris ORDER BY TmSPeriod")) + " | "
               + Column(QStringLiteral("SELECT TmSPeriod FROM ProcPris ORDER BY TmSPeriod")) + " | "
               + Column(QStringLiteral(
                   "SELECT MatKod, TmSTPkt FROM MaterialPris ORDER BY MatKod, TmSTPkt"))
               + " | " + Column(QStringLiteral("SELECT TPkt FROM Dagbok ORDER BY TPkt")) + " | "
               + Column(QStringLiteral("SELECT TmSVecka FROM VeckoProd"));
    }

    // A budget from axis slot First to the last period, half of a longest
    // crop of 20 before the plan start: a new start falls on the axis's
    // first period.
    void BudgetFrom(int First)
    {
        GndType &g = plan.Header();
        g.MaxKulturLangd = 20;
        g.BudStart = TimeAxis[First].W;
        g.BudEnd = TimeAxis[20].W;
        plan.WriteHeader();
    }
    // How many boxes said that the budget start moved from Before to Now.
    int ToldMoved(const char *Before, const char *Now) const
    {
        const QString text =
            QStringLiteral("Budgeten började %1, före tidsaxelns början, och börjar nu %2. Beräkna "
                           "budgeten på nytt (Budget > Budget > Beräkna).")
                .arg(QString::fromLatin1(Before), QString::fromLatin1(Now));
        int told = 0;
        for (const MessageRequest &box : messages.Shown())
            told += box.text == text;
        return told;
    }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
};

TEST_F(AxisHistoryTest, RemovesExactlyWhatLiesUpToTheCutOff)
{
    ASSERT_TRUE(DeleteAxisHistory(plan.Conn(), QStringLiteral(" 2011-005 "), false, 53));
    EXPECT_EQ(Everything().toStdString(),
              "2011-006/15 | 2011-010 | late:1 | 1 | 2011-006 2011-009 | 2011-006 | "
              "K1:2011-006 K2:2011-010 | 2011-007 | 2011-01");
}

TEST_F(AxisHistoryTest, APeriodOffTheAxisOrItsLastPeriodDeletesNothing)
{
    const QString before = Everything();
    for (const char *period : {"2011-5", "2011-099", "2011-020", ""}) {
        SCOPED_TRACE(period);
        EXPECT_FALSE(DeleteAxisHistory(plan.Conn(), QString::fromLatin1(period), false, 53));
        EXPECT_EQ(Everything(), before);
    }
}

TEST_F(AxisHistoryTest, DialogShowsTheEarliestRowsAndTheWindowDeletesAfterTheQuestion)
{
    TTidDelForm dialog;
    TidDelForm = &dialog;
    TTidForm window;
    window.show();
    QStringList labels;
    test::ModalScript script;
    // A typed period that is not on the axis is refused; the axis period
    // is asked about and deleted.
    script.Then([&labels](Dialog &d) {
        auto &form = static_cast<TTidDelForm &>(d);
        for (std::size_t i = 0; i < 9; ++i)
            labels << form.CaptionLabels[i]->text() + form.ValueLabels[i]->text();
        form.ComboBox1->setEditText(QStringLiteral("2011-5"));
        form.PressButton(ModalResult::Ok);
        form.ComboBox1->setEditText(QStringLiteral("2011-005"));
        form.PressButton(ModalResult::Ok);
    });
    messages.Answer(ModalResult::Yes);
    plan.Mast().TbTid.Open();
    window.ButtonDelClick();
    ASSERT_GE(messages.Count(), 2);
    EXPECT_EQ(messages.Shown()[0].caption, QStringLiteral("Ogiltig tidsangivelse"));
    EXPECT_EQ(
        messages.Shown()[1].text,
        QStringLiteral("Är du SÄKER på att du vill radera början av tidsaxeln t.o.m. 2011-005"));
    EXPECT_EQ(labels.value(0), QStringLiteral("prisangivelse är2011-003  i  P"));
    // The batch line names the earliest of start, development start and
    // batch-row time point: the row of "dev" at 2011-002.
    EXPECT_EQ(labels.value(1), QStringLiteral("omgångsdata är2011-002  i  ROS  dev"));
    EXPECT_EQ(labels.value(2), QStringLiteral("energiprisrad är2011-001"));
    EXPECT_EQ(labels.value(3), QStringLiteral("materialpris är2011-002  i  K1"));
    EXPECT_EQ(labels.value(5), QStringLiteral("dagboksrad är2011-002"));
    EXPECT_EQ(labels.value(8), QString());
    EXPECT_TRUE(Everything().startsWith(QStringLiteral("2011-006/15")));
    EXPECT_EQ(window.LabelRader->text(), QStringLiteral("15 rader"));

    // Hiding the window puts the axis count in the header and reloads the
    // axis.
    window.hide();
    EXPECT_EQ(Gnd.GN[kGNTimeAxis].N, 15);
    EXPECT_EQ(TimeAxis[1].TmSW, QStringLiteral("2011-006"));
    TidDelForm = nullptr;
}

// The history is not cut past the plan's start: the grower is told which
// period the plan starts in, and nothing is deleted.
TEST_F(AxisHistoryTest, TheCutCannotTakeThePlansStart)
{
    TTidDelForm dialog;
    TidDelForm = &dialog;
    TTidForm window;
    window.show();
    const QString before = Everything();
    for (const char *period : {"2011-010", "2011-012"}) {
        SCOPED_TRACE(period);
        messages.Clear();
        test::ModalScript script;
        script.Then([period](Dialog &d) {
            auto &form = static_cast<TTidDelForm &>(d);
            form.ComboBox1->setEditText(QString::fromLatin1(period));
            form.PressButton(ModalResult::Ok);
        });
        messages.Answer(ModalResult::Yes);
        plan.Mast().TbTid.Open();
        window.ButtonDelClick();
        ASSERT_EQ(messages.Count(), 2);
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Tidsaxeln kan inte kortas t.o.m. %1: planens start 2011-010 "
                                 "skulle då försvinna från den. Flytta först planens start till "
                                 "en period efter %1 (Inställningar för aktuell plan, "
                                 "Planeringsperiod).")
                      .arg(QString::fromLatin1(period)));
        EXPECT_EQ(Everything(), before);
    }
    window.hide();
    TidDelForm = nullptr;
}

// Cut past the budget start (2011-003), the budget start moves to the
// axis's first period, the header says so with the budget marked out of
// date, and the grower is told; the fuel of the empty house area is then
// worked out over the budget periods again instead of keeping what the
// axis stored.
TEST_F(AxisHistoryTest, TheBudgetStartMovesWithTheCutAndTheEmptyAreaFuelIsWorkedOutAgain)
{
    BudgetFrom(3);
    plan.Conn().execute(QStringLiteral("UPDATE TidAxel SET TomBransle = 99"));
    TTidDelForm dialog;
    TidDelForm = &dialog;
    TTidForm window;
    window.show();
    test::ModalScript script;
    ChooseCut(script, "2011-005");
    messages.Answer(ModalResult::Yes);
    plan.Mast().TbTid.Open();
    window.ButtonDelClick();
    EXPECT_EQ(ToldMoved("2011-003", "2011-006"), 1);
    const GndType stored = ReadPlanHeaderFile(plan.HeaderPath());
    EXPECT_EQ(PeriodCodeToText(stored.BudStart), QStringLiteral("2011-006"));
    EXPECT_TRUE(stored.CalcFlags.contains(kBudgetMatrixDue));

    CalcEmptyAreaFuel(plan.Mast().Calc());
    for (int p = 1; p <= TimeAxisCount(); ++p)
        EXPECT_EQ(TimeAxis[p].TomBransle, 0) << TimeAxis[p].TmSW.toStdString();
    window.hide();
    EXPECT_EQ(ToldMoved("2011-003", "2011-006"), 1) << "hiding the window moves nothing more";
    TidDelForm = nullptr;
}

// The axis's first rows deleted in the window's grid, past the budget
// start: hiding the window, which reads the axis again, moves the budget
// start to the new first period and says so (the short axis of the
// fixture is also told to be lengthened).
TEST_F(AxisHistoryTest, FirstRowsDeletedInTheGridMoveTheBudgetStartWhenTheWindowHides)
{
    BudgetFrom(2);
    TTidForm window;
    window.show();
    Dataset &tid = plan.Mast().TbTid;
    tid.Open();
    for (int i = 0; i < 3; ++i) {
        tid.First();
        tid.Delete();
    }
    EXPECT_EQ(messages.Count(), 0);
    window.hide();
    EXPECT_EQ(ToldMoved("2011-002", "2011-004"), 1);
    EXPECT_EQ(PeriodCodeToText(ReadPlanHeaderFile(plan.HeaderPath()).BudStart),
              QStringLiteral("2011-004"));
}

// A climate value typed and not yet stored is asked about when the window
// is closed, as in the other windows of the plan: Yes stores it.
TEST_F(AxisHistoryTest, AClimateValueTypedIsStoredWhenTheWindowCloses)
{
    TTidForm window;
    window.show();
    Dataset &tid = plan.Mast().TbTid;
    tid.Open();
    ASSERT_TRUE(tid.Locate(QStringLiteral("TmSW"), QStringLiteral("2011-012")));
    tid.Edit();
    tid.FieldByName(QStringLiteral("YtterTemp")).SetValue(17.5);
    messages.Answer(ModalResult::Yes);
    EXPECT_TRUE(window.CloseForm());
    ASSERT_GE(messages.Count(), 1);
    EXPECT_TRUE(messages.Shown().front().text.startsWith(
        QStringLiteral("Det finns ändringar som inte är sparade.")));
    EXPECT_DOUBLE_EQ(
        plan.Conn()
            .queryValue(QStringLiteral("SELECT YtterTemp FROM TidAxel WHERE TmSW = '2011-012'"))
            .toDouble(),
        17.5);
}

// A line-production plan of weeks or of months cut through period 5 from
// the time-axis window: the weekly production rows go through the week that
// holds the last day of week 5 or of May, the rows after it stay.
TEST(AxisHistoryOfWeeksAndMonths, TheCutIsReadInThePlansOwnPeriods)
{
    const struct {
        int perYear;
        const char *left;
    } cases[] = {
        {53, "2011-06 2011-10 2011-18 2011-22 2011-23"},
        {12, "2011-23"}, // 31 May 2011 lies in week 22
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perYear);
        test::FixturePlan plan;
        test::ScriptedMessages messages;
        plan.AddTimeAxis(2011, 1, 10, c.perYear, 8);
        plan.Header().Linjeproduktion = true;
        plan.WriteHeader();
        plan.AddProduct(QStringLiteral("P"));
        for (const char *week :
             {"2011-02", "2011-05", "2011-06", "2011-10", "2011-18", "2011-22", "2011-23"})
            plan.Insert(QStringLiteral("VeckoProd"),
                        {{"IDP", QStringLiteral("P")}, {"TmSVecka", QString::fromLatin1(week)}});
        TTidDelForm dialog;
        TidDelForm = &dialog;
        TTidForm window;
        window.show();
        test::ModalScript script;
        ChooseCut(script, "2011-005");
        messages.Answer(ModalResult::Yes);
        plan.Mast().TbTid.Open();
        window.ButtonDelClick();
        QStringList left;
        Statement s =
            plan.Conn().prepare(QStringLiteral("SELECT TmSVecka FROM VeckoProd ORDER BY TmSVecka"));
        while (s.step())
            left << s.columnText(0).trimmed();
        EXPECT_EQ(left.join(u' '), QString::fromLatin1(c.left));
        window.hide();
        TidDelForm = nullptr;
    }
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

class HouseAndAxisMenuTest : public test::ShellFixture {};

TEST_F(HouseAndAxisMenuTest, MenuItemsOpenTheWindowsWithTheirRulesAttached)
{
    StartProgram();
    NewPlan(File(QStringLiteral("Ros.teu")));

    MainForm->MenuItem(QStringLiteral("Odlingsytor1"))->trigger();
    ASSERT_TRUE(Ytor->isVisible());
    Dataset &hus = MastData->TbHus;
    ASSERT_TRUE(hus.Active());
    hus.Append();
    EXPECT_EQ(hus.FieldByName(QStringLiteral("Nr")).AsInteger(), 1);
    hus.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("A"));
    hus.Post();
    Ytor->close();
    EXPECT_FALSE(hus.Active());
    EXPECT_EQ(MastData->ADOConn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Hus")).toInt(), 1);

    MainForm->MenuItem(QStringLiteral("Tidsaxel1"))->trigger();
    ASSERT_TRUE(TidForm->isVisible());
    Dataset &tid = MastData->TbTid;
    ASSERT_TRUE(tid.Active());
    const int rows = tid.RecordCount();
    tid.Last();
    const QString last = tid.FieldByName(QStringLiteral("TmSW")).AsString();
    tid.Append();
    EXPECT_GT(tid.FieldByName(QStringLiteral("TmSW")).AsString(), last);
    tid.Post();
    TidForm->close();
    EXPECT_EQ(Gnd.GN[kGNTimeAxis].N, rows + 1);

    test::ModalScript script;
    QString proposed;
    script.Then([&proposed](Dialog &d) {
        proposed = static_cast<TTidDelForm &>(d).ComboBox1->currentText();
        d.PressButton(ModalResult::Cancel);
    });
    MainForm->MenuItem(QStringLiteral("Raderatidsaxel"))->trigger();
    EXPECT_EQ(proposed, PeriodCodeToText(Gnd.PlanStart));
}

// A plan whose climate file cannot be read (here: gone from the program
// folder) gets no period from the climate read before for another plan or
// place: the time axis and the working-time windows stay closed after the
// file's message.
TEST_F(HouseAndAxisMenuTest, AMissingClimateFileKeepsTheWindowsThatMakePeriodsClosed)
{
    StartProgram();
    NewPlan(File(QStringLiteral("Ros.teu")));
    ASSERT_FALSE(ClimateTableFile.isEmpty()) << "the new plan's climate was read";
    Gnd.Temperaturfil = QStringLiteral("SAKNAS");
    WritePlanHeader();
    const std::pair<const char *, std::function<QWidget *()>> commands[] = {
        {"Tidsaxel1", [] { return static_cast<QWidget *>(TidForm); }},
        {"Arbetstillgng1", [] { return static_cast<QWidget *>(WorkForm); }},
    };
    for (const auto &[menu, window] : commands) {
        SCOPED_TRACE(menu);
        messages_->Clear();
        MainForm->MenuItem(QString::fromLatin1(menu))->trigger();
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_TRUE(messages_->Last().text.startsWith(
            QStringLiteral("Problem med temperaturfil SAKNAS.CSV")));
        EXPECT_FALSE(window()->isVisible());
        EXPECT_TRUE(ClimateTableFile.isEmpty());
    }
}

} // namespace
} // namespace brumeo
