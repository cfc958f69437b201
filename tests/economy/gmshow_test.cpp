// The gross-margin display stepping through a small plan with the engine:
// average mode computes each batch alone; house mode books the old batches
// first and the plannable ones as a stack, unbooking on the way back. Then
// the window itself, offscreen.
#include "economy/calc/gmdisplay.h"
#include "economy/calc/gmstepping.h"
#include "economy/choseklk.h"
#include "economy/gmshow.h"

#include "core/db/batchtimeguard.h"
#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/chart/chart.h"
#include "platform/printengine/recordingbackend.h"
#include "print/core/utskrifter.h"
#include "platform/db/transaction.h"
#include "platform/text/formatsettings.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brumeo {
namespace {

// Weekly axis from 2011-001, the plan from slot 60. One house of 100 m2 and a
// greenhouse vegetable (1000 m2 per production unit) kept at 20 degrees by
// day and 15 by night, sold at 5 in every period. Batches in running order:
//   1  plannable, slots 62..66, 20 m2
//   2  old, running at the plan start, slots 55..65, 10 m2
//   3  plannable, slots 64..68, 30 m2
class GMSteppingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 400, 53, 60);
        GndType &g = plan.Header();
        g.Valuta = QStringLiteral("kr");
        g.ComparisonDays = 7;
        g.NormBelaggning = 365;
        g.Energiinnehall = 10;
        g.Verkningsgrad = 90;
        g.BruttoNettoKvot = 1.2;
        plan.WriteHeader();
        plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 100, .YtaB = 120});
        plan.AddProduct(QStringLiteral("P"));
        {
            Transaction tx(plan.Conn());
            for (int p = 1; p <= 400; ++p)
                plan.AddPrice(QStringLiteral("P"), T(p), 5);
            tx.commit();
        }
        plan.Insert(QStringLiteral("EAPris"),
                    {{"TmSPeriod", T(1)}, {"Karbete", 100.0}, {"Bransle", 500.0}});
        plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 2});
        // Growing, then the harvest of all in the batch's last two periods.
        plan.AddWorkRow({.IDK = QStringLiteral("K"), .RadNr = 1, .NatTemp = 15, .DagTemp = 20});
        plan.AddWorkRow({.IDK = QStringLiteral("K"),
                         .RadNr = 2,
                         .Skord = 100,
                         .Ettor = 100,
                         .NatTemp = 15,
                         .DagTemp = 20});
        AddBatch(1, 62, 66, 0.02);
        AddBatch(2, 55, 65, 0.01);
        AddBatch(3, 64, 68, 0.03);
    }

    static QString T(int slot) { return TimeAxis[slot].TmSW; }
    void AddBatch(int rnum, int from, int to, double antal)
    {
        plan.AddBatch({.IDK = QStringLiteral("K"),
                       .Rnum = rnum,
                       .IDP = QStringLiteral("P"),
                       .TmSStart = T(from),
                       .TmSSlut = T(to),
                       .HVal = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                       .Till = QStringLiteral("0"),
                       .Antal = antal,
                       .RowTimes = {T(from), T(to - 1)}});
    }
    void HouseMode()
    {
        SetCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
    }
    // The batches booked in the house, in booking order.
    std::vector<int> Booked() const
    {
        std::vector<int> rnums;
        for (const RlViewOmg &view : state->HouseBatchViews[1])
            rnums.push_back(view.RNum);
        return rnums;
    }
    struct HouseTables {
        RlView used, day, night;
    };
    std::unique_ptr<HouseTables> Tables() const
    {
        return std::make_unique<HouseTables>(
            HouseTables{state->HouseUsedArea[1], state->HouseDayTemp[1], state->HouseNightTemp[1]});
    }
    static void ExpectSame(const RlView &a, const RlView &b, const char *what)
    {
        for (int c = RlView::low(); c <= RlView::high(); ++c)
            ASSERT_NEAR(a[c], b[c], 1e-9) << what << " column " << c;
    }
    void ExpectTables(const HouseTables &expected) const
    {
        ExpectSame(state->HouseUsedArea[1], expected.used, "area");
        ExpectSame(state->HouseDayTemp[1], expected.day, "day temperature");
        ExpectSame(state->HouseNightTemp[1], expected.night, "night temperature");
    }

    test::SwedishFormatGuard swedish;
    test::FixturePlan plan;
    test::ScriptedMessages messages;
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
};

TEST_F(GMSteppingTest, AverageModeComputesEachPositionAlone)
{
    GMStepping s(*state);
    ASSERT_TRUE(s.Activate());
    EXPECT_EQ(s.N(), 3);
    EXPECT_EQ(s.KalkPos, 1);
    EXPECT_EQ(CurrentBatch.RNum, 1);
    EXPECT_DOUBLE_EQ(CurrentBatch.Intakt, 5 * 100 * 1000.0);

    const struct {
        bool (GMStepping::*action)();
        int pos;
    } steps[] = {{&GMStepping::Next, 2},  {&GMStepping::Last, 3},  {&GMStepping::Prior, 2},
                 {&GMStepping::First, 1}, {&GMStepping::Prior, 1}, {&GMStepping::Recalculate, 1}};
    for (const auto &step : steps) {
        (s.*step.action)();
        EXPECT_EQ(s.KalkPos, step.pos);
        EXPECT_EQ(s.Row, step.pos);
        EXPECT_EQ(CurrentBatch.RNum, step.pos);
    }
    EXPECT_TRUE(Booked().empty()); // nothing is booked into the houses

    // The chooser's batch becomes the position: the next steps go on from it.
    ASSERT_TRUE(s.Choose(3));
    EXPECT_EQ(s.KalkPos, 3);
    EXPECT_FALSE(s.Next());
    s.Prior();
    EXPECT_EQ(CurrentBatch.RNum, 2);
    // Activated again: the same batch, computed afresh.
    s.Activate();
    EXPECT_EQ(s.KalkPos, 2);
    EXPECT_EQ(CurrentBatch.RNum, 2);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(GMSteppingTest, HouseModeBooksOldBatchesFirstAndUnbooksOnTheWayBack)
{
    HouseMode();
    GMStepping s(*state);
    ASSERT_TRUE(s.Activate());
    EXPECT_EQ(s.KalkPos, 1);
    EXPECT_EQ(s.KalkStartPos, 1);
    EXPECT_EQ(CurrentBatch.RNum, 1);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1}));
    const auto atStart = Tables();
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][63 - 60], 30);
    EXPECT_DOUBLE_EQ(state->HouseDayTemp[1][63 - 60], 30 * 20);

    // On the first plannable batch there is nothing to go back to.
    EXPECT_FALSE(s.Prior());
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1}));

    // Forward passes the old batch; back unbooks the batch left and books
    // the batch returned to afresh: area and temperatures as they were.
    ASSERT_TRUE(s.Next());
    EXPECT_EQ(s.KalkPos, 3);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1, 3}));
    EXPECT_DOUBLE_EQ(state->HouseDayTemp[1][65 - 60], 60 * 20);
    ASSERT_TRUE(s.Prior());
    EXPECT_EQ(s.KalkPos, 1);
    EXPECT_EQ(CurrentBatch.RNum, 1);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1}));
    ExpectTables(*atStart);

    ASSERT_TRUE(s.Last());
    EXPECT_EQ(s.KalkPos, 3);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1, 3}));
    ASSERT_TRUE(s.First());
    EXPECT_EQ(s.KalkPos, 1);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1}));
    ExpectTables(*atStart);
    EXPECT_EQ(messages.Count(), 0);
}

// The steps store the batches' results, which the batch list does not
// hold: it stays current through them (the next window to read the plan
// does not build it anew), but not through a batch changed by another
// writer.
TEST_F(GMSteppingTest, StoredResultsLeaveTheBatchListCurrent)
{
    HouseMode();
    GMStepping s(*state);
    const auto storedTB = [&](int rnum) {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT TB FROM Omg WHERE Rnum = ?"), {rnum})
            .toDouble();
    };
    ASSERT_TRUE(s.Activate());
    EXPECT_NE(storedTB(1), 0);
    EXPECT_TRUE(DataModule3->CurrentBatchListStamp().has_value());
    ASSERT_TRUE(s.Next());
    EXPECT_NE(storedTB(3), 0);
    EXPECT_TRUE(DataModule3->CurrentBatchListStamp().has_value());

    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 0.05 WHERE Rnum = 3"));
    EXPECT_FALSE(DataModule3->CurrentBatchListStamp().has_value());
}

TEST_F(GMSteppingTest, HouseModeChooserWalksOnOrRebuildsAndRecalculateStaysPut)
{
    HouseMode();
    GMStepping s(*state);
    s.Activate();
    const auto atStart = Tables();

    ASSERT_TRUE(s.Choose(3)); // after the batch shown: walks on
    EXPECT_EQ(s.KalkPos, 3);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1, 3}));
    ASSERT_TRUE(s.Choose(1)); // before it: the bookings are rebuilt
    EXPECT_EQ(s.KalkPos, 1);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1}));
    ExpectTables(*atStart);

    // "Räkna om" on the first plannable batch computes it again in place;
    // the old batch before it stays booked.
    ASSERT_TRUE(s.Recalculate());
    EXPECT_EQ(s.KalkPos, 1);
    EXPECT_EQ(CurrentBatch.RNum, 1);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1}));
    ExpectTables(*atStart);
    // ... and on a later one as well.
    s.Next();
    const auto onLast = Tables();
    ASSERT_TRUE(s.Recalculate());
    EXPECT_EQ(s.KalkPos, 3);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1, 3}));
    ExpectTables(*onLast);

    // Activated again: back to the first plannable batch.
    s.Activate();
    EXPECT_EQ(s.KalkPos, 1);
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1}));
}

// Batches that do not fit the house, old ones booked on activation and
// plannable ones walked over by one step, are told in one box an action,
// each batch named once, as the whole gross-margin run tells them.
TEST_F(GMSteppingTest, BatchesThatDoNotFitAreToldInOneBoxForEachAction)
{
    const auto add = [this](int rnum, const char *id, int from, int to) {
        plan.AddBatch({.IDK = QStringLiteral("K"),
                       .Rnum = rnum,
                       .ID = QString::fromLatin1(id),
                       .IDP = QStringLiteral("P"),
                       .TmSStart = T(from),
                       .TmSSlut = T(to),
                       .HVal = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                       .Till = QStringLiteral("0"),
                       .Antal = 0.2, // 200 m2 in a house of 100
                       .RowTimes = {T(from), T(to - 1)}});
    };
    add(4, "G1", 56, 64); // old, running at the plan start
    add(5, "G2", 57, 65);
    add(6, "G3", 58, 66);
    add(7, "N1", 70, 74); // plannable
    add(8, "N2", 71, 75);
    HouseMode();
    GMStepping s(*state);
    const auto told = [this](int box) {
        QStringList names;
        for (const QString &line : messages.Shown()[static_cast<std::size_t>(box)].text.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Omgången får ej plats i valda hus K")))
                names << line.section(QLatin1Char(' '), 8, 8);
        return names;
    };

    const auto id = [this](int rnum) {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT ID FROM Omg WHERE Rnum = ?"), {rnum})
            .toString();
    };

    // The old batches booked, then the first plannable one, which finds
    // the house full as well.
    ASSERT_TRUE(s.Activate());
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(told(0), (QStringList{"G1", "G2", "G3", id(1)}));

    ASSERT_TRUE(s.Last()); // walks over the batches 3, 7 and 8
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(told(1), (QStringList{id(3), "N1", "N2"}));
}

TEST_F(GMSteppingTest, ChooserTakesOnlyBatchesStartingInThePlanInHouseMode)
{
    DataModule3->ReadAccessData();
    const ChooserPlanWindow window = ChooserPlanWindow::OfPlan();
    EXPECT_EQ(window.First, T(60));
    EXPECT_EQ(window.Last, T(60 + 52 - 1));
    EXPECT_TRUE(window.Takes(T(62)));
    EXPECT_TRUE(window.Takes(T(111)));
    EXPECT_FALSE(window.Takes(T(112)));
    EXPECT_FALSE(window.Takes(T(55)));
    EXPECT_EQ(ChooserRowShade(window, T(55), T(65)), ChooserShade::Silver);
    EXPECT_EQ(ChooserRowShade(window, T(40), T(50)), ChooserShade::Gray);
    EXPECT_EQ(ChooserRowShade(window, T(120), T(130)), ChooserShade::Gray);
    EXPECT_EQ(ChooserRowShade(window, T(62), T(66)), ChooserShade::Normal);
}

// ---- The window ----

// A print form whose documents go to a recorder, standing in for the
// program's while it lives.
struct RecordedPrintForm {
    explicit RecordedPrintForm(Connection &Conn) : form(Conn, recorder) { Utskrifter = &form; }
    ~RecordedPrintForm() { Utskrifter = previous; }
    RecordedPrintForm(const RecordedPrintForm &) = delete;
    RecordedPrintForm &operator=(const RecordedPrintForm &) = delete;

    TUtskrifter *const previous = Utskrifter;
    const std::shared_ptr<RecordingBackend> recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form;
};

class GMShowTest : public GMSteppingTest {
protected:
    void SetUp() override
    {
        GMSteppingTest::SetUp();
        form = std::make_unique<TForm8>(*state);
        chooser = std::make_unique<TValjKalk>();
        ValjKalk = chooser.get();
    }
    void TearDown() override
    {
        ValjKalk = nullptr;
        GlobSettings.EngelskText = false;
    }
    void Open()
    {
        form->show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form.get(), &activate);
    }
    QString Cell(int row, int col) const { return form->Grid1->item(row, col)->text(); }
    QString Shown() const { return form->EditOmgNr->text(); }

    std::unique_ptr<TForm8> form;
    std::unique_ptr<TValjKalk> chooser;
};

TEST_F(GMShowTest, ShowsTheEngineFiguresAndStepsByKeys)
{
    Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bidragskalkyl per kulturomgång - Medelytor"));
    EXPECT_EQ(form->EditIDK->text(), QStringLiteral("K"));
    EXPECT_EQ(Shown(), QStringLiteral("1"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("kr/1000 m²"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("INTÄKTER"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("500 000 kr"));
    EXPECT_TRUE(form->Grid1->item(1, 1)->font().bold());
    EXPECT_EQ(form->Label14->text(), QStringLiteral("  5,00"));
    EXPECT_EQ(form->Label27->text(), QStringLiteral("inga 2:or"));
    EXPECT_EQ(form->Label25->text(), QStringLiteral("Skörd"));
    EXPECT_EQ(form->Series1->Count(), 5);
    EXPECT_EQ(form->Chart3->Title, QStringLiteral("Försäljning"));

    QTest::keyClick(form->EditIDK, Qt::Key_PageDown);
    EXPECT_EQ(Shown(), QStringLiteral("2"));
    QTest::keyClick(form->EditIDK, Qt::Key_End);
    EXPECT_EQ(Shown(), QStringLiteral("3"));
    EXPECT_EQ(CurrentBatch.RNum, 3);
    QTest::keyClick(form->EditIDK, Qt::Key_Home);
    EXPECT_EQ(Shown(), QStringLiteral("1"));
    form->DBNavigator1->BtnClick(NavigateBtn::Last);
    EXPECT_EQ(Shown(), QStringLiteral("3"));
    form->DBNavigator1->BtnClick(NavigateBtn::Prior);
    EXPECT_EQ(Shown(), QStringLiteral("2"));
    EXPECT_EQ(CurrentBatch.RNum, 2);
    EXPECT_EQ(messages.Count(), 0);
}

// Another lane growing a crop of the batch's code: the batch shows its
// lane beside the code (in the chooser's grid, and in the crop field
// whenever it has not the focus).
TEST_F(GMShowTest, TheCropCodeShowsItsLaneWhereLanesShareIt)
{
    Open();
    ASSERT_NE(form->EditIDK->GetField(), nullptr);
    EXPECT_EQ(form->EditIDK->GetField()->DisplayText(), QStringLiteral("K"));
    plan.AddCrop({.HGrupp = QStringLiteral("2"), .IDK = QStringLiteral("K"), .KulturTyp = 2});
    form->close();
    Open();
    EXPECT_EQ(form->EditIDK->GetField()->DisplayText(), QStringLiteral("K (husgrupp 0)"));
    // The field keeps the focus for the stepping keys and cannot be edited:
    // it shows the lane there too.
    form->activateWindow();
    form->EditIDK->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form->EditIDK->hasFocus());
    EXPECT_EQ(form->EditIDK->text(), QStringLiteral("K (husgrupp 0)"));
    form->hide();
}

// The grower changes batches in another window and comes back: the
// window's fields and its chooser show the batches as they now stand, the
// number and name of the batch whose figures are shown, and a batch picked
// in the chooser is the one shown.
TEST_F(GMShowTest, ComingBackShowsTheBatchesAsTheyNowStand)
{
    Open();
    ASSERT_EQ(Shown(), QStringLiteral("1"));
    // Batches 1 and 3 change places in the order; batch 2 is renamed.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Rnum = 4 - Rnum WHERE Rnum IN (1, 3)"));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET ID = 'NYTT' WHERE Rnum = 2"));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(form.get(), &deactivate);
    Open();
    EXPECT_EQ(CurrentBatch.RNum, 1);
    EXPECT_EQ(Shown(), QStringLiteral("1"));
    EXPECT_EQ(form->EditID->text(), CurrentBatch.ID.trimmed());
    QTest::keyClick(form->EditIDK, Qt::Key_PageDown);
    EXPECT_EQ(Shown(), QStringLiteral("2"));
    EXPECT_EQ(form->EditID->text(), QStringLiteral("NYTT"));

    test::ModalScript script;
    script.Then([](Dialog &d) {
        auto &dialog = static_cast<TValjKalk &>(d);
        ASSERT_TRUE(dialog.DBGrid1->DataSet()->Locate(QStringLiteral("Rnum"), 3));
        dialog.Button1Click();
    });
    form->SpeedButton1Click();
    EXPECT_EQ(CurrentBatch.RNum, 3);
    EXPECT_EQ(Shown(), QStringLiteral("3"));
    EXPECT_EQ(script.PendingSteps(), 0);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(GMShowTest, ChooserPicksOrLeavesEverythingAsItWas)
{
    HouseMode();
    Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bidragskalkyl per kulturomgång - Valda ytor"));
    EXPECT_EQ(Shown(), QStringLiteral("1"));

    test::ModalScript script;
    // A batch that started before the plan is refused in house mode; the
    // dialog stays open until cancelled, and the row goes back.
    script.Then([](Dialog &d) {
        auto &dialog = static_cast<TValjKalk &>(d);
        dialog.DBGrid1->DataSet()->Locate(QStringLiteral("Rnum"), 2);
        // The chooser lists batches of every crop: each quantity in its
        // crop type's unit, this greenhouse vegetable's in m².
        EXPECT_EQ(dialog.DBGrid1->DataSet()->FieldByName(QStringLiteral("Antal")).DisplayText(),
                  QStringLiteral("10 m²"));
        dialog.DBGrid1CellClick();
        dialog.Button1Click();
        EXPECT_EQ(dialog.GetModalResult(), ModalResult::None);
        dialog.PressButton(ModalResult::Cancel);
    });
    script.Then([](Dialog &d) {
        auto &dialog = static_cast<TValjKalk &>(d);
        dialog.DBGrid1->DataSet()->Locate(QStringLiteral("Rnum"), 3);
        dialog.Button1Click();
    });
    form->SpeedButton1Click();
    EXPECT_EQ(Shown(), QStringLiteral("1"));
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1}));
    form->SpeedButton1Click();
    EXPECT_EQ(Shown(), QStringLiteral("3"));
    EXPECT_EQ(Booked(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(script.PendingSteps(), 0);
}

TEST_F(GMShowTest, EnglishTexts)
{
    GlobSettings.EngelskText = true;
    Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("GM calculation per crop batch - Average areas"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("INCOME"));
    EXPECT_EQ(Cell(3, 0), QStringLiteral("Labor"));
    EXPECT_EQ(form->Label9->text(), QStringLiteral("Cost price"));
    EXPECT_EQ(form->Label18->text(), QStringLiteral("1st quality"));
    EXPECT_EQ(form->Label27->text(), QStringLiteral("no 2nd qu"));
    EXPECT_EQ(form->Chart3->Title, QStringLiteral("Sale"));
    EXPECT_TRUE(form->Chart2->Title.startsWith(QStringLiteral("Work: ")));
    EXPECT_EQ(form->BitBtn1->toolTip(), QStringLiteral("Print calculation"));
}

// "Skriv ut kalkyl" prints the sheet of the batch the window shows, with
// the price texts the window shows in its language.
TEST_F(GMShowTest, PrintButtonPrintsTheSheetOfTheBatchShownInTheWindowsLanguage)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        GlobSettings.EngelskText = english;
        const RecordedPrintForm print(plan.Conn());
        const auto &recorder = print.recorder;
        Open();
        QTest::keyClick(form->EditIDK, Qt::Key_PageDown);
        ASSERT_EQ(Shown(), QStringLiteral("2"));
        form->BitBtn1->click();
        ASSERT_NE(recorder->Document(), nullptr);
        const PrintObject *title = recorder->FindText(
            QStringLiteral("Kalkyl för ") + CurrentBatch.IDK + CurrentBatch.ID);
        EXPECT_NE(title, nullptr);
        EXPECT_NE(recorder->FindText(form->Label14->text()), nullptr)
            << form->Label14->text().toStdString();
        form->hide();
    }
    EXPECT_EQ(messages.Count(), 0);
}

// A batch whose harvest period has no price row of its own: its income
// counts 0 and the prices say "Saknas"; under them the window names the
// product and the period, and so does the sheet it prints. A batch whose
// periods have their prices shows no such line; stepping asks nothing.
TEST_F(GMShowTest, APriceMissingForTheSalePeriodIsNamedInTheWindowAndOnTheSheet)
{
    plan.Conn().execute(QStringLiteral("DELETE FROM Pris WHERE TmSPeriod = ?"), {T(67)});
    const RecordedPrintForm print(plan.Conn());
    const auto &recorder = print.recorder;
    Open();
    QTest::keyClick(form->EditIDK, Qt::Key_End);
    ASSERT_EQ(Shown(), QStringLiteral("3"));
    EXPECT_EQ(form->Label14->text(), QStringLiteral("Saknas"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("0 kr"));
    const QString line = QStringLiteral("Pris saknas för vecka ") + T(67).trimmed()
                         + QStringLiteral("  P (intäkten räknas som 0)");
    EXPECT_EQ(form->MissingPriceLabel->text(), line);
    form->BitBtn1->click();
    ASSERT_NE(recorder->Document(), nullptr);
    EXPECT_NE(recorder->FindText(line), nullptr);
    QTest::keyClick(form->EditIDK, Qt::Key_Home);
    ASSERT_EQ(Shown(), QStringLiteral("1"));
    EXPECT_EQ(form->MissingPriceLabel->text(), QString());
    EXPECT_EQ(messages.Count(), 0);
}

// A batch whose calculation is refused (its end lies before its first row)
// has no calculation of its own to print: "Skriv ut kalkyl" then prints
// nothing of what the plan stored of it before and says why; back on a
// batch the engine computes, the sheet prints again.
TEST_F(GMShowTest, PrintButtonPrintsNothingOfABatchWhoseCalculationWasRefused)
{
    {
        const BatchesAsTheyStand earlier; // as an earlier version stored it
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSSlut = ? WHERE Rnum = 2"), {T(50)});
    }
    const RecordedPrintForm print(plan.Conn());
    const auto &recorder = print.recorder;
    Open();
    form->DBNavigator1->BtnClick(NavigateBtn::Next);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("Fel i omgång K")))
        << messages.Last().text.toStdString();
    EXPECT_EQ(CurrentBatch.RNum, 2);

    form->BitBtn1->click();
    EXPECT_EQ(recorder->Document(), nullptr);
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Last().text,
              NotCalculatedMessage(CurrentBatch.IDK.trimmed() + CurrentBatch.ID.trimmed(), false));

    form->DBNavigator1->BtnClick(NavigateBtn::First);
    ASSERT_EQ(Shown(), QStringLiteral("1"));
    form->BitBtn1->click();
    EXPECT_NE(recorder->Document(), nullptr);
    EXPECT_EQ(messages.Count(), 2);
    form->hide();
}

// On a computer without a locale (C) the amounts follow the program's
// language and stand in the plan's currency, never in dollars.
TEST_F(GMShowTest, AmountsWithoutASystemLocaleFollowTheProgramLanguage)
{
    if (QLocale::system().language() != QLocale::C)
        GTEST_SKIP() << "the system sets a locale";
    const struct {
        bool english;
        const char *income;
        const char *price;
    } cases[] = {
        {false, "500 000 kr", "  5,00"},
        {true, "500,000 kr", "  5.00"},
    };
    for (const auto &c : cases) {
        const FormatSettings previous =
            SetFormatSettings(FormatSettings::FromSystemLocale(c.english));
        GlobSettings.EngelskText = c.english;
        form->hide();
        Open();
        EXPECT_EQ(Cell(0, 1), QStringLiteral("kr/1000 m²"));
        EXPECT_EQ(Cell(1, 1), QString::fromLatin1(c.income)) << c.english;
        EXPECT_EQ(form->Label14->text(), QString::fromLatin1(c.price)) << c.english;
        SetFormatSettings(previous);
    }
}

TEST(GMShowEmptyPlan, SaysThereIsNoBatch)
{
    test::FixturePlan plan;
    plan.AddTimeAxis(2011, 1, 400);
    test::ScriptedMessages messages;
    auto state = std::make_unique<CalcState>();
    TForm8 form(*state);
    form.show();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Ingen omgång finns i planen!"));
    EXPECT_EQ(form.Grid1->item(1, 1)->text(), QString());
    EXPECT_EQ(form.Series1->Count(), 0);
}

} // namespace
} // namespace brumeo
