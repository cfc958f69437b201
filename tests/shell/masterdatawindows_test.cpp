#include "core/db/maindatamodule.h"
#include "core/planfile/planheader.h"
#include "core/rules/workingtime.h"
#include "core/time/timeaxis.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/openedits.h"
#include "print/economic/grossmarginbatches.h"
#include "shell/calcheadingsform.h"
#include "shell/rateform.h"
#include "shell/workinginputdialog.h"
#include "shell/workingtimeform.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/inputahead.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"
#include "tests/support/windowvisit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A week plan of 60 weeks from 2011-001, 52 plan weeks from 2011-005.
class MasterDataWindowsTest : public ::testing::Test {
protected:
    MasterDataWindowsTest() { plan.AddTimeAxis(2011, 1, 60, 53, 5); }
    Connection &conn() { return plan.Conn(); }
    int Count(const QString &sql) { return conn().queryValue(sql).toInt(); }
    QString Period(Dataset &ds)
    {
        return ds.FieldByName(QStringLiteral("TmSPeriod")).AsString().trimmed();
    }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
    test::ModalScript dialogs;
};

TEST_F(MasterDataWindowsTest, WorkingTimeIsSetOverTheChosenRangeFromTheCurrentRow)
{
    TArbInpForm input;
    ArbInpForm = &input;
    TWorkForm form;
    form.show();
    Dataset &tid = plan.Mast().TbTid;
    tid.Locate(QStringLiteral("W"), TimeAxis[10].W);
    tid.Edit();
    tid.FieldByName(QStringLiteral("FastArbete")).SetValue(12);
    tid.Post();

    // Presets: this period, the next one, this period's hours. Cancel
    // changes nothing.
    dialogs.Then([](Dialog &d) {
        auto &f = static_cast<TArbInpForm &>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fast anställdas arbetstid per vecka"));
        EXPECT_EQ(f.FromEdit->Value(), QStringLiteral("2011-010"));
        EXPECT_EQ(f.ToEdit->Value(), QStringLiteral("2011-011"));
        EXPECT_EQ(f.HoursEdit->text(), QStringLiteral("12"));
        f.PressButton(ModalResult::Cancel);
    });
    form.SetRange(WorkingTimeColumn::Employees);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE FastArbete = 12")), 1);

    dialogs.Then([](Dialog &d) {
        auto &f = static_cast<TArbInpForm &>(d);
        f.ToEdit->SetValue(QStringLiteral("2011-020"));
        f.HoursEdit->setText(QStringLiteral("37"));
        f.PressButton(ModalResult::Ok);
    });
    form.SetRange(WorkingTimeColumn::Own);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE EgetArbete = 37")), 11);
    EXPECT_EQ(tid.FieldByName(QStringLiteral("W")).AsInteger(), TimeAxis[10].W);
    ArbInpForm = nullptr;
}

// OK over a period that is not of the axis, or over a last period before
// the first, says why and keeps the dialog open on the field to mend;
// nothing is set until the range is one of the axis.
TEST_F(MasterDataWindowsTest, WorkingTimeOverPeriodsNotOfTheAxisIsRefusedInTheDialog)
{
    TArbInpForm input;
    ArbInpForm = &input;
    TWorkForm form;
    form.show();
    const QString set = QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE EgetArbete = 37");
    const struct {
        const char *from, *to;
        const char *message;
    } cases[] = {
        {"2011-054", "2012-002", "2011-054: Denna tidpunkt är ej definierad!"},
        {"2011-010", "2099-001", "2099-001: Denna tidpunkt är ej definierad!"},
        {"2011-020", "2011-010", "Den sista perioden 2011-010 ligger före den första 2011-020."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        messages.Clear();
        dialogs.Then([&c, this](Dialog &d) {
            auto &f = static_cast<TArbInpForm &>(d);
            f.FromEdit->SetValue(QString::fromLatin1(c.from));
            f.ToEdit->SetValue(QString::fromLatin1(c.to));
            f.HoursEdit->setText(QStringLiteral("37"));
            f.PressButton(ModalResult::Ok);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_TRUE(messages.Last().text.startsWith(QString::fromUtf8(c.message)))
                << messages.Last().text.toStdString();
            EXPECT_EQ(f.GetModalResult(), ModalResult::None);
            f.PressButton(ModalResult::Cancel);
        });
        form.SetRange(WorkingTimeColumn::Own);
        EXPECT_EQ(Count(set), 0);
    }
    ArbInpForm = nullptr;
}

// Hours typed into the grid and not yet stored are asked about before the
// range dialog: Cancel sets nothing and stores nothing. Coming back to the
// window from another leaves the grower on the period being typed.
TEST_F(MasterDataWindowsTest, TheWorkingTimeWindowKeepsWhatIsTypedAndWhereItIs)
{
    const auto previous = SetOpenEditsSettler([this] {
        OpenEdits pending(plan.Mast().PendingEdits(), {});
        return pending.Settle(
            QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas först?"));
    });
    TArbInpForm input;
    ArbInpForm = &input;
    TWorkForm form;
    form.show();
    Dataset &tid = plan.Mast().TbTid;
    EXPECT_EQ(tid.FieldByName(QStringLiteral("W")).AsInteger(), TimeAxis[5].W); // the plan start
    ASSERT_TRUE(tid.Locate(QStringLiteral("W"), TimeAxis[30].W));
    test::ComeBack(form);
    EXPECT_EQ(tid.FieldByName(QStringLiteral("W")).AsInteger(), TimeAxis[30].W);

    tid.Edit();
    tid.FieldByName(QStringLiteral("EgetArbete")).SetValue(44);
    messages.Answer(ModalResult::Cancel);
    form.SetRange(WorkingTimeColumn::Own);
    EXPECT_TRUE(dialogs.Shown().isEmpty());
    EXPECT_EQ(tid.State(), DatasetState::Edit);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE EgetArbete = 44")), 0);
    tid.Cancel();
    ArbInpForm = nullptr;
    SetOpenEditsSettler(previous);
}

// Working hours are read as every typed number is, in the range dialog and
// in the grid alike: "37,5" is 37.5 hours (the dialog's field dropped the
// comma and set 375), a stored 37.5 is offered as it stands, and hours below
// 0 or above 999 a week are refused where typed, storing nothing.
TEST_F(MasterDataWindowsTest, WorkingHoursAreReadAsTypedAndHeldToOneRangeInDialogAndGrid)
{
    test::SwedishFormatGuard swedish;
    TArbInpForm input;
    ArbInpForm = &input;
    TWorkForm form;
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Dataset &tid = plan.Mast().TbTid;
    const QString range = QStringLiteral("Arbetstid måste vara från 0 till 999 timmar per vecka.");
    const auto hoursAt = [this](int Slot) {
        return conn()
            .queryValue(QStringLiteral("SELECT EgetArbete FROM TidAxel WHERE W = ?"),
                        {TimeAxis[Slot].W})
            .toDouble();
    };

    // The dialog: refused hours keep it open on the field; then 37,5.
    ASSERT_TRUE(tid.Locate(QStringLiteral("W"), TimeAxis[10].W));
    dialogs.Then([&](Dialog &d) {
        auto &f = static_cast<TArbInpForm &>(d);
        f.ToEdit->SetValue(QStringLiteral("2011-012"));
        for (const char *refused : {"-5", "1000", "37;5"}) {
            SCOPED_TRACE(refused);
            messages.Clear();
            f.HoursEdit->setText(QString::fromLatin1(refused));
            f.PressButton(ModalResult::Ok);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(f.GetModalResult(), ModalResult::None);
        }
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Arbetstid måste vara ett tal; decimaltecknet är komma."));
        f.HoursEdit->setText(QStringLiteral("37,5"));
        f.PressButton(ModalResult::Ok);
    });
    form.SetRange(WorkingTimeColumn::Own);
    for (int slot : {10, 11, 12})
        EXPECT_DOUBLE_EQ(hoursAt(slot), 37.5);
    dialogs.Then([](Dialog &d) {
        EXPECT_EQ(static_cast<TArbInpForm &>(d).HoursEdit->text(), QStringLiteral("37,5"));
        d.PressButton(ModalResult::Cancel);
    });
    form.SetRange(WorkingTimeColumn::Own);

    // The grid: the same range, refused on leaving the cell; Escape gives
    // the refused text up.
    ASSERT_TRUE(tid.Locate(QStringLiteral("W"), TimeAxis[20].W));
    const double stored = hoursAt(20);
    DbGrid &grid = *form.DBGrid1;
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid.setFocus();
    grid.SetSelectedIndex(1); // EgetArbete
    messages.Clear();
    test::InputAhead refused;
    refused.Type(QStringLiteral("-5")).Key(Qt::Key_Tab);
    ASSERT_TRUE(refused.Run());
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, range);
    test::InputAhead escape;
    escape.Pause(50).Key(Qt::Key_Escape);
    ASSERT_TRUE(escape.Run());
    tid.CheckBrowseMode();
    EXPECT_DOUBLE_EQ(hoursAt(20), stored);

    grid.SetSelectedIndex(1);
    test::InputAhead taken;
    taken.Type(QStringLiteral("8,5")).Key(Qt::Key_Tab);
    ASSERT_TRUE(taken.Run());
    tid.CheckBrowseMode();
    EXPECT_DOUBLE_EQ(hoursAt(20), 8.5);
    ArbInpForm = nullptr;
}

TEST_F(MasterDataWindowsTest, FirstAndLastGoToThePlanBeforeTheAxis)
{
    TWorkForm form;
    form.show();
    Dataset &tid = plan.Mast().TbTid;
    const struct {
        NavigateBtn button;
        int first, second; // axis slots after one and two presses
    } cases[] = {{NavigateBtn::First, 5, 1}, {NavigateBtn::Last, 56, 60}};
    for (const auto &c : cases) {
        tid.Locate(QStringLiteral("W"), TimeAxis[30].W);
        form.DBNavigator1->BtnClick(c.button);
        EXPECT_EQ(tid.FieldByName(QStringLiteral("W")).AsInteger(), TimeAxis[c.first].W);
        form.DBNavigator1->BtnClick(c.button);
        EXPECT_EQ(tid.FieldByName(QStringLiteral("W")).AsInteger(), TimeAxis[c.second].W);
    }
}

// A new rate row nothing was typed into (a copy of the row it was made on)
// goes with the close without a word, where the close stored it, or refused
// it as a second row of its period. A row typed into is asked about: Yes
// stores it, and a row its period refuses keeps the window open on it.
TEST_F(MasterDataWindowsTest, ClosingARateWindowStoresOnlyWhatWasTypedAndKeepsARefusedRow)
{
    plan.AddEAPris(QStringLiteral("2011-010"), 2.5);
    TRateForm form(RateTable::LabourEnergy);
    form.show();
    form.Rates.Insert(); // a copy of 2011-010, nothing typed
    EXPECT_TRUE(form.CloseForm());
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EAPris")), 1);

    form.show();
    form.Rates.Insert();
    form.Rates.FieldByName(QStringLiteral("El")).SetValue(1.25); // its period left as copied
    messages.Answer(ModalResult::Yes);
    EXPECT_FALSE(form.CloseForm());
    EXPECT_EQ(messages.Last().text, QStringLiteral("Prisrad för denna vecka finns redan!"));
    EXPECT_EQ(form.Rates.State(), DatasetState::Insert);
    form.Rates.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("2011-012"));
    messages.Answer(ModalResult::Yes);
    EXPECT_TRUE(form.CloseForm());
    EXPECT_TRUE(messages.Last().text.startsWith(
        QStringLiteral("Det finns ändringar som inte är sparade.")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EAPris WHERE Bransle = 2.5")), 2);
    EXPECT_FALSE(form.Rates.Active());
}

TEST_F(MasterDataWindowsTest, SavedHeadingReachesTheGrossMarginCaptions)
{
    TRubForm form;
    form.show();
    form.ShowHeadings();
    form.StringGrid1->item(2, 4)->setText(QStringLiteral("Frö"));   // row 3, "Del1"
    form.StringGrid1->item(23, 3)->setText(QStringLiteral("3010")); // row 24, "Kontonr"
    form.SaveClick();
    Gnd.KalkRubDel1[3] = QStringLiteral("x");
    ReadPlanHeader();
    EXPECT_EQ(GroupReportedBatches(GrossMarginKind::PerBatch, true, false).Heading1[3],
              QStringLiteral("Frö"));
    EXPECT_EQ(Gnd.KalkRubKonto[24].str(), QStringLiteral("inget"));
    EXPECT_EQ(form.StringGrid1->item(23, 3)->text(), QStringLiteral("inget"));
}

// The budget books each heading on its account: a saved heading whose
// account changed marks the budget out of date in the header written, so
// that no printout shows the budget of the old accounts as current; a
// heading renamed, or its account typed again as it stood, leaves the mark
// as it was.
TEST_F(MasterDataWindowsTest, AHeadingsAccountChangedMarksTheBudgetDue)
{
    TRubForm form;
    form.show();
    const auto dueAfterSaving = [&](int row, int column, const QString &text) {
        ClearCalcFlag(kBudgetMatrixDue);
        WritePlanHeader();
        form.ShowHeadings();
        form.StringGrid1->item(row - 1, column)->setText(text);
        form.SaveClick();
        ReadPlanHeader();
        return IsCalcFlag(kBudgetMatrixDue);
    };
    const QString account = Gnd.KalkRubKonto[8].str().trimmed();
    EXPECT_FALSE(dueAfterSaving(8, 2, QStringLiteral("Löner")));     // "Namn"
    EXPECT_FALSE(dueAfterSaving(8, 3, QStringLiteral(" ") + account)); // "Kontonr" as it stood
    EXPECT_TRUE(dueAfterSaving(8, 3, QStringLiteral("7011")));
    EXPECT_TRUE(dueAfterSaving(8, 3, QString()));
}

// A heading typed and not yet saved stays when the grower comes back to the
// window from another one; closing the window over it asks: Cancel keeps
// the window, No drops the heading, Yes saves it.
TEST_F(MasterDataWindowsTest, AHeadingTypedStaysThroughAVisitToAnotherWindow)
{
    TRubForm form;
    form.show();
    const QString stored = form.StringGrid1->item(2, 4)->text();
    const auto comeBack = [&form] {
        QEvent leave(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &leave);
        QApplication::sendEvent(&form, &back);
    };
    form.StringGrid1->item(2, 4)->setText(QStringLiteral("Frö"));
    comeBack();
    EXPECT_EQ(form.StringGrid1->item(2, 4)->text(), QStringLiteral("Frö"));

    messages.Answer(ModalResult::Cancel);
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(messages.Last().text.startsWith(
        QStringLiteral("Det finns ändringar som inte är sparade.")));
    messages.Answer(ModalResult::No);
    form.close();
    EXPECT_FALSE(form.isVisible());
    form.show();
    comeBack();
    EXPECT_EQ(form.StringGrid1->item(2, 4)->text(), stored);

    form.StringGrid1->item(2, 4)->setText(QStringLiteral("Torv"));
    messages.Answer(ModalResult::Yes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Gnd.KalkRubDel1[3].str().trimmed(), QStringLiteral("Torv"));
    form.show();

    // Once saved, a heading changed elsewhere shows on the next visit.
    form.SaveClick();
    Gnd.KalkRubDel1[3] = QStringLiteral("Ny");
    comeBack();
    EXPECT_EQ(form.StringGrid1->item(2, 4)->text(), QStringLiteral("Ny"));
}

// Escape in the grid undoes the cell being typed and nothing more: a second
// one never closes the window, which would drop the headings not saved.
TEST_F(MasterDataWindowsTest, EscapeInTheHeadingsGridNeverClosesTheWindow)
{
    TRubForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTableWidget &grid = *form.StringGrid1;
    grid.setFocus();
    grid.setCurrentCell(2, 4);
    const QString stored = grid.item(2, 4)->text();
    grid.item(3, 4)->setText(QStringLiteral("Frö"));
    test::InputAhead grower;
    grower.Type(QStringLiteral("Jord")).Key(Qt::Key_Escape).Key(Qt::Key_Escape);
    ASSERT_TRUE(grower.Run());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(grid.item(2, 4)->text(), stored);
    EXPECT_EQ(grid.item(3, 4)->text(), QStringLiteral("Frö"));
}

} // namespace
} // namespace brumeo
