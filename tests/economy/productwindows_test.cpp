// The two product windows offscreen: how the cursor steps over the plan
// columns, what the rows look up and calculate, the picker that positions
// the product, the discard dialog's defaults and the printout buttons.
#include "economy/kastvalform.h"
#include "economy/prodform.h"
#include "economy/prodformquorvel.h"
#include "economy/productwindows.h"
#include "economy/valjpro3.h"

#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/printoutentries.h"
#include "tests/support/fixedclock.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/mnemonics.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brumeo {
namespace {

// A week plan of 200 weeks from 2011-001 (slot n is week n of 2011 up to
// 52), the plan from week 5, today week 10. Products ROS (10 pots a box)
// and TUL (AntPerLada 0). ROS has outcome rows for weeks 3 to 12 and price
// rows for weeks 5 and 10; TUL one outcome row in week 10.
class ProductWindowsTest : public ::testing::Test {
protected:
    ProductWindowsTest()
    {
        plan.AddTimeAxis(2011, 1, 200, 53, 5);
        plan.AddProduct(QStringLiteral("ROS"), QStringLiteral("Rosor"));
        plan.AddProduct(QStringLiteral("TUL"), QStringLiteral("Tulpaner"));
        plan.Conn().execute(QStringLiteral(
            "UPDATE Produkter SET AntPerLada = CASE ProduktKod WHEN 'ROS' THEN 10 ELSE 0 END"));
        // KastAntal is five times the week, so week 5 holds 25 pots (2.5 boxes at 10 a box) and
        // week 10 holds 50; TUL gets its own single row below.
        for (int week = 3; week <= 12; ++week)
            plan.Insert(QStringLiteral("Utfall"), {{"ProduktKod", QStringLiteral("ROS")},
                                                   {"TmSPeriod", T(week)},
                                                   {"KastAntal", week * 5}});
        plan.Insert(
            QStringLiteral("Utfall"),
            {{"ProduktKod", QStringLiteral("TUL")}, {"TmSPeriod", T(10)}, {"KastAntal", 7}});
        // ROS has prices in weeks 5 and 10 only, so week 6 has no price row of its own; TUL's
        // week-10 row is given a single price, which the rows show as Pris1 "3,00".
        plan.AddPrice(QStringLiteral("ROS"), T(5), 12.5, 6);
        plan.AddPrice(QStringLiteral("ROS"), T(10), 14, 7);
        plan.AddPrice(QStringLiteral("TUL"), T(10), 3);
        // The code under test reaches the printouts, dialogs and both product windows through
        // these globals, so each is pointed at the fixture's own instance.
        utskrifter = std::make_unique<TUtskrifter>(plan.Conn());
        Utskrifter = utskrifter.get();
        UtskrValForm = &periodDialog;
        UtskrVeckoValForm = &weekDialog;
        KastValForm = &kastDialog;
        ValjPro3 = &picker;
        ProdFormQuorvel = &quorvel;
        ProdForm = &line;
    }
    // Every global set here or by a test (the printout entry hooks too) is cleared, so none still
    // points at a member once the fixture's members are destroyed.
    ~ProductWindowsTest() override
    {
        ProdFormQuorvel = nullptr;
        ProdForm = nullptr;
        ValjPro3 = nullptr;
        KastValForm = nullptr;
        UtskrVeckoValForm = nullptr;
        UtskrValForm = nullptr;
        Utskrifter = nullptr;
        UtfallQuorvelEntry = nullptr;
        KastListaQuorvelEntry = nullptr;
        KastListaEntry = nullptr;
    }

    // A period key as stored in TmSPeriod; slot n is week n of 2011 up to 52, and T(10) is today's
    // row.
    static QString T(int slot) { return TimeAxis[slot].TmSW; }
    static QString Text(const Dataset &ds, const char *field)
    {
        // Display text under the Swedish format guard, so a price reads "12,50" and a box count
        // "2,5", as the grid shows them.
        return ds.FieldByName(QString::fromLatin1(field)).DisplayText().trimmed();
    }
    static QString Period(const ProductLabourWindow &w) { return w.CurrentPeriod(); }

    // The product window of the plan's kind, shown and active.
    ProductLabourWindow &Show()
    {
        // The window opened depends on the header's Linjeproduktion flag, so a test that changes
        // the flag calls Show again to get the other window.
        ShowProductWindow();
        ProductLabourWindow &w = *PlanProductWindow();
        QApplication::setActiveWindow(&w);
        // Entering a grid and other focus-driven handlers only run once the window is active, so a
        // failure here makes the later checks meaningless.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    // Members are destroyed in reverse order, so the windows and dialogs below go before the plan
    // and its connection; the clock is fixed on a day of week 10.
    test::SwedishFormatGuard swedish;
    test::FixedClockGuard clock{QDate(2011, 3, 10)}; // week 10
    test::FixturePlan plan;
    test::ScriptedMessages messages;
    test::ModalScript dialogs;
    std::unique_ptr<TUtskrifter> utskrifter;
    TUtskrValForm periodDialog;
    TUtskrVeckoValForm weekDialog;
    TKastValForm kastDialog;
    TValjPro3 picker;
    TProdFormQuorvel quorvel;
    TProdForm line;
};

TEST_F(ProductWindowsTest, TheMenuOpensTheWindowOfThePlansKindOnTodaysRow)
{
    Show();
    EXPECT_TRUE(quorvel.isVisible());
    EXPECT_FALSE(line.isVisible());
    // The window opens on the first product, ROS, and on today's row, not the plan start.
    EXPECT_EQ(quorvel.CurrentProduct(), QStringLiteral("ROS"));
    EXPECT_EQ(Period(quorvel), T(10));
    EXPECT_EQ(quorvel.Button5->text(), QStringLiteral("&Beräkna ROS"));
    // Button2 goes to the plan start (week 5) and Button3 to today (week 10).
    EXPECT_EQ(quorvel.Button2->text(), QStringLiteral("Gå till ") + T(5));
    EXPECT_EQ(quorvel.Button3->text(), QStringLiteral("Gå till ") + T(10));
    // An empty list means no two controls share an Alt shortcut.
    EXPECT_EQ(test::ClashingMnemonics(quorvel), QStringList());
    // An outcome typed and not yet posted is asked about when the window
    // closes, and kept at Yes.
    quorvel.TbUtfall.Edit();
    quorvel.TbUtfall.FieldByName(QStringLiteral("ProdKval1")).SetAsFloat(77);
    messages.Answer(ModalResult::Yes);
    quorvel.CloseForm();
    // No answer left over proves the close question was actually asked.
    EXPECT_EQ(messages.UnusedAnswers(), 0);
    EXPECT_EQ(
        plan.Conn()
            .queryValue(
                QStringLiteral(
                    "SELECT ProdKval1 FROM Utfall WHERE ProduktKod = 'ROS' AND TmSPeriod = ?"),
                {T(10)})
            .toDouble(),
        77.0);
    EXPECT_FALSE(quorvel.TbUtfall.Active());
    EXPECT_FALSE(quorvel.TbPris.Active());

    // The header change takes effect on the next Show, which opens the line window instead.
    plan.Header().Linjeproduktion = true;
    Show();
    EXPECT_TRUE(line.isVisible());
    EXPECT_TRUE(line.TbPris.Active());
    EXPECT_EQ(Period(line), T(10));
    EXPECT_EQ(test::ClashingMnemonics(line), QStringList());
    line.CloseForm();
}

TEST_F(ProductWindowsTest, RowsLookUpTheirPricesAndCountBoxes)
{
    // Added after the constructor's AntPerLada update, and only to give a product code containing
    // "&".
    plan.AddProduct(QStringLiteral("Z&Z"), QStringLiteral("Bär"));
    Show();
    Dataset &rows = quorvel.TbUtfall;
    // The week-5 row takes both prices from ROS's week-5 price row and its box count from 25 pots
    // divided by 10.
    ASSERT_TRUE(quorvel.LocatePeriod(T(5)));
    EXPECT_EQ(Text(rows, "Pris1"), QStringLiteral("12,50"));
    EXPECT_EQ(Text(rows, "Pris2"), QStringLiteral("6,00"));
    EXPECT_EQ(Text(rows, "Boxes"), QStringLiteral("2,5")); // 25 pots, 10 a box
    // A period without a price row of the product has no planned price,
    // whatever other products have.
    ASSERT_TRUE(quorvel.LocatePeriod(T(6)));
    // The price is not carried forward from week 5 either.
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("Pris1")).IsNull());
    // A product with AntPerLada 0 shows 0 boxes. What was typed in the
    // rows of the product left is stored first.
    rows.Edit();
    rows.FieldByName(QStringLiteral("ProdKval1")).SetAsFloat(12);
    // Moving to another product posts the ROS edit, which the query on the next line reads back
    // from the database.
    ASSERT_TRUE(quorvel.TbProd.Locate(QStringLiteral("ProduktKod"), QStringLiteral("TUL")));
    EXPECT_EQ(plan.Conn()
                  .queryValue(QStringLiteral("SELECT ProdKval1 FROM Utfall WHERE ProduktKod = "
                                             "'ROS' AND TmSPeriod = ?"),
                              {T(6)})
                  .toDouble(),
              12.0);
    // A newly chosen product opens on today's row.
    EXPECT_EQ(Period(quorvel), T(10));
    EXPECT_EQ(Text(rows, "Pris1"), QStringLiteral("3,00"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Boxes")).AsFloat(), 0.0);
    EXPECT_EQ(quorvel.Button5->text(), QStringLiteral("&Beräkna TUL"));
    // An "&" in a product code shows as it stands.
    ASSERT_TRUE(quorvel.TbProd.Locate(QStringLiteral("ProduktKod"), QStringLiteral("Z&Z")));
    // The "&" of the code is doubled so it is not taken as a shortcut, while the leading "&B"
    // still is one.
    EXPECT_EQ(quorvel.Button5->text(), QStringLiteral("&Beräkna Z&&Z"));
}

TEST_F(ProductWindowsTest, TheDateColumnShowsOnlyInADayPlan)
{
    Show();
    // The column is found by field name, so the check does not depend on where Datum stands in the
    // grid.
    const int datum = quorvel.DBGrid1->ColumnOf(QStringLiteral("Datum"));
    EXPECT_FALSE(quorvel.DBGrid1->Column(datum).Visible);
    EXPECT_EQ(quorvel.DBGrid2->Column(2).Title, QStringLiteral("Startarbete"));
    // 366 periods a year makes this a day plan; the window reapplies its layout when activated, so
    // sending WindowActivate is enough without reopening it.
    plan.Header().PeriodsPerYear = 366;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&quorvel, &activate);
    EXPECT_TRUE(quorvel.DBGrid1->Column(datum).Visible);
    // A day plan also retitles the labour grid's columns.
    EXPECT_EQ(quorvel.DBGrid2->Column(2).Title, QStringLiteral("Sådd (tim)"));
    EXPECT_EQ(quorvel.DBGrid2->Column(4).Title, QStringLiteral("Utställning"));
}

// Entering a column moves the cursor on to the outcome column the user
// types in.
TEST_F(ProductWindowsTest, TheCursorStepsOverPlanAndReadOnlyColumns)
{
    struct Case {
        bool lineProduction;
        int grid; // 0..2
        int entered;
        int expected;
    };
    // Grid 0 to 2 stand for DBGrid1 to DBGrid3. In the general window, entering column 0 or 2 of
    // the first grid lands on 3, while 7 is already an outcome column and stays. A step can also
    // go back: entering 11 of the second grid lands on 9.
    const Case cases[] = {
        {false, 0, 0, 3}, {false, 0, 2, 3},  {false, 0, 4, 5}, {false, 0, 8, 9}, {false, 0, 10, 11},
        {false, 0, 7, 7}, {false, 1, 11, 9}, {false, 1, 4, 5}, {false, 2, 3, 4}, {false, 2, 5, 6},
        {true, 0, 9, 7},  {true, 0, 4, 5},   {true, 1, 8, 9},  {true, 2, 2, 3},  {true, 2, 4, 5},
    };
    // Both windows are shown once so that each case's grids exist with their columns set up.
    Show();
    plan.Header().Linjeproduktion = true;
    Show();
    for (const Case &c : cases) {
        ProductLabourWindow &w = c.lineProduction ? static_cast<ProductLabourWindow &>(line)
                                                  : static_cast<ProductLabourWindow &>(quorvel);
        DbGrid *grid = std::array<DbGrid *, 3>{w.DBGrid1, w.DBGrid2, w.DBGrid3}[c.grid];
        // From the first outcome column, which no rule moves away from.
        grid->SetSelectedIndex(c.lineProduction && c.grid == 2 ? 3 : (c.grid == 2 ? 4 : 3));
        grid->SetSelectedIndex(c.entered);
        EXPECT_EQ(grid->SelectedIndex(), c.expected)
            << (c.lineProduction ? "line" : "general") << " grid " << c.grid + 1 << " column "
            << c.entered;
    }
}

TEST_F(ProductWindowsTest, TabFromTheLastLabourOutcomeGoesToTheNextRow)
{
    Show();
    // The labour page must be active for its grid to take focus.
    quorvel.PageControl1->SetActivePage(quorvel.TabSheets[1]);
    DbGrid *grid = quorvel.DBGrid2;
    grid->setFocus();
    ASSERT_TRUE(quorvel.LocatePeriod(T(6)));
    // Column 9 is the last labour outcome column; Tab from it moves to the next period, week 7,
    // and back to the first outcome column, 3, with that cell selected.
    grid->SetSelectedIndex(9);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(Period(quorvel), T(7));
    EXPECT_EQ(grid->SelectedIndex(), 3);
    EXPECT_TRUE(grid->selectionModel()->isSelected(grid->currentIndex()));
}

TEST_F(ProductWindowsTest, EnteringAGridHandsTheNavigatorToTheRows)
{
    Show();
    EXPECT_EQ(quorvel.ActiveSource.DataSet(), &quorvel.TbProd);
    // The mode label names the dataset the navigator drives and its state, so it changes with
    // focus and with Edit.
    EXPECT_EQ(quorvel.ModeLabel->text(), QStringLiteral("[Produkt: Visar]"));
    quorvel.DBGrid1->setFocus();
    EXPECT_EQ(quorvel.ActiveSource.DataSet(), &quorvel.TbUtfall);
    EXPECT_EQ(quorvel.ModeLabel->text(), QStringLiteral("[Utfall: Visar]"));
    quorvel.TbUtfall.Edit();
    EXPECT_EQ(quorvel.ModeLabel->text(), QStringLiteral("[Utfall: Ändrar]"));
    quorvel.TbUtfall.Cancel();
    quorvel.EditProduktNamn->setFocus();
    EXPECT_EQ(quorvel.ActiveSource.DataSet(), &quorvel.TbProd);

    // The discard page keeps the rows for the comment box below its grid.
    quorvel.PageControl1->SetActivePage(quorvel.TabSheets[2]);
    quorvel.DBGrid3->setFocus();
    // Entering the discard grid puts the cursor on its first outcome column, 4.
    EXPECT_EQ(quorvel.DBGrid3->SelectedIndex(), 4);
    quorvel.DBMemo2->setFocus();
    // Focus in the comment box leaves the navigator on the rows rather than handing it back to the
    // product.
    EXPECT_EQ(quorvel.ActiveSource.DataSet(), &quorvel.TbUtfall);
}

TEST_F(ProductWindowsTest, PastRowsAreGreyInThePlanColumns)
{
    Show();
    DbGrid *grid = quorvel.DBGrid1;
    ASSERT_TRUE(grid->OnCellColors);
    struct Case {
        int row; // 0: week 3 (before the plan start), 2: week 5
        int column;
        bool selected;
        bool grey;
    };
    // Row 0 is week 3, before the plan start: its plan column 2 is grey, its outcome column 3 is
    // not, and a selected cell is never grey. Row 2 is week 5, the plan start itself, and is not
    // grey.
    for (const Case c : {Case{0, 2, false, true}, Case{0, 3, false, false}, Case{0, 2, true, false},
                         Case{2, 2, false, false}}) {
        DbGridCellColors colors;
        // The colour handler is called directly; only the background it fills in is checked
        // against silver.
        grid->OnCellColors(*grid, c.row, c.column, c.selected, colors);
        EXPECT_EQ(colors.background == QColor(192, 192, 192), c.grey)
            << "row " << c.row << " column " << c.column;
    }
}

TEST_F(ProductWindowsTest, GoToButtonsFindThePlanStartAndToday)
{
    Show();
    quorvel.Button2Click();
    EXPECT_EQ(Period(quorvel), T(5));
    quorvel.Button3Click();
    EXPECT_EQ(Period(quorvel), T(10));
}

TEST_F(ProductWindowsTest, RecomputingStaysOnThePeriodAndShowsTheResetColumns)
{
    // No batches: the recomputation leaves the planned columns at 0.
    plan.Conn().execute(QStringLiteral("UPDATE Utfall SET PlanKval1 = 40, PlanSalj = 30"));
    // The line window's rows come from the price table, so its planned column is preset there.
    plan.Conn().execute(QStringLiteral("UPDATE Pris SET PlanKval1 = 50"));
    Show();
    ASSERT_TRUE(quorvel.LocatePeriod(T(7)));
    EXPECT_EQ(Text(quorvel.TbUtfall, "PlanKval1"), QStringLiteral("40"));
    quorvel.Button5->click();
    EXPECT_EQ(Period(quorvel), T(7));
    EXPECT_EQ(Text(quorvel.TbUtfall, "PlanKval1"), QStringLiteral("0"));
    EXPECT_EQ(Text(quorvel.TbUtfall, "PlanSalj"), QStringLiteral("0"));
    // The general window recomputes without asking and leaves no status text.
    EXPECT_TRUE(quorvel.StatusLine->text().isEmpty());
    EXPECT_EQ(messages.Count(), 0);

    // Line production asks first; No changes nothing. Afterwards the
    // cursor goes on to the period after the one it stood on.
    plan.Header().Linjeproduktion = true;
    Show();
    ASSERT_TRUE(line.LocatePeriod(T(5)));
    // The two answers are used in order: the first click gets No, the second Yes.
    messages.Answer(ModalResult::No).Answer(ModalResult::Yes);
    line.Button1->click();
    EXPECT_EQ(Text(line.TbPris, "PlanKval1"), QStringLiteral("50"));
    line.Button1->click();
    EXPECT_EQ(messages.Count(), 2);
    // From week 5 the cursor moves to week 10, the next period with a price row of ROS.
    EXPECT_EQ(Period(line), T(10));
    EXPECT_EQ(Text(line.TbPris, "PlanKval1"), QStringLiteral("0"));
}

// Recomputing reads the plan from the database: the open edits are settled
// first, and a Cancel leaves the typed row open and recomputes nothing.
TEST_F(ProductWindowsTest, RecomputingAsksAboutTheOpenEditsBeforeItPostsThem)
{
    plan.Conn().execute(QStringLiteral("UPDATE Utfall SET PlanKval1 = 40"));
    Show();
    ASSERT_TRUE(quorvel.LocatePeriod(T(7)));
    int asked = 0;
    // The hook stands in for the question about open edits; returning false acts as Cancel. The
    // previous hook is returned and restored at the end.
    const auto settler = SetOpenEditsSettler([&asked] {
        ++asked;
        return false;
    });
    quorvel.TbProd.Edit();
    quorvel.TbProd.FieldByName(QStringLiteral("ProduktNamn"))
        .SetAsString(QStringLiteral("Tulpaner"));
    quorvel.Button5->click();
    EXPECT_EQ(asked, 1);
    // After Cancel the product row is still in Edit, its name was not posted and the plan keeps
    // 40.
    EXPECT_EQ(quorvel.TbProd.State(), DatasetState::Edit);
    EXPECT_EQ(Text(quorvel.TbUtfall, "PlanKval1"), QStringLiteral("40"));
    EXPECT_NE(plan.Conn()
                  .queryValue(QStringLiteral("SELECT ProduktNamn FROM Produkter WHERE "
                                             "ProduktKod = 'ROS'"))
                  .toString(),
              QStringLiteral("Tulpaner"));
    // The edit is cancelled so that closing the window raises no further question.
    quorvel.TbProd.Cancel();
    SetOpenEditsSettler(settler);
}

TEST_F(ProductWindowsTest, ThePickerPositionsTheProductOfThePlansWindow)
{
    struct Case {
        bool lineProduction;
        int column; // the code is taken from the first column either way
    };
    // The general window is tried with a click in either column and the line window with the
    // second column; the code always comes from the first.
    for (const Case c : {Case{false, 0}, Case{false, 1}, Case{true, 1}}) {
        plan.Header().Linjeproduktion = c.lineProduction;
        ProductLabourWindow &w = Show();
        // Starting on ROS means that picking TUL in row 1 of the picker has to move the window.
        w.TbProd.First();
        w.SpeedButton1Click();
        ASSERT_TRUE(picker.isVisible());
        picker.DBGrid1->setCurrentIndex(picker.DBGrid1->model()->index(1, c.column));
        // The click closes the picker, records the code and positions the window's product, which
        // also renames the compute button.
        picker.DBGrid1CellClick();
        EXPECT_FALSE(picker.isVisible());
        EXPECT_EQ(picker.PickedCode, QStringLiteral("TUL"));
        EXPECT_EQ(w.CurrentProduct(), QStringLiteral("TUL"));
        EXPECT_EQ(w.Button5->text(), QStringLiteral("&Beräkna TUL"));
    }
}

TEST_F(ProductWindowsTest, TheDiscardDialogsLastPeriodStaysOnTheAxis)
{
    struct Case {
        int from; // slot; 0: not on the axis
        int to;
    };
    // The default end is seven slots after the start, capped at the last slot 200: 10 gives 17,
    // 193 gives 200, 198 gives 200. A start that is not on the axis gives week 7.
    for (const Case c : {Case{10, 17}, Case{193, 200}, Case{198, 200}, Case{200, 200}, Case{0, 7}})
        EXPECT_EQ(KastDefaultTo(c.from ? T(c.from) : QStringLiteral("2030-001")), T(c.to))
            << c.from;
}

TEST_F(ProductWindowsTest, DiscardPrintoutTakesTheDialogsChoice)
{
    Show();
    // With no printout entry hooked, the button shows a not-yet message and opens no dialog.
    quorvel.Button6Click();
    EXPECT_EQ(dialogs.Shown().size(), 0);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("\"Kastutskrift\" finns inte ännu i denna version."));

    std::vector<ProductPrintoutCall> calls;
    // The hook records each call instead of printing.
    KastListaQuorvelEntry = [&calls](TUtskrifter &, const ProductPrintoutCall &call) {
        calls.push_back(call);
    };
    // Proposed: today's row to seven weeks later, every reason; the step
    // button swaps in the plan start and back.
    dialogs.Then([this](Dialog &d) {
        auto &f = static_cast<TKastValForm &>(d);
        EXPECT_EQ(f.Label3->text(), QStringLiteral("Kassationslista"));
        EXPECT_EQ(test::ClashingMnemonics(f), QStringList());
        EXPECT_EQ(f.ComboBox1->currentText(), T(10));
        EXPECT_EQ(f.ComboBox2->currentText(), T(17));
        EXPECT_EQ(f.ComboBox3->currentText(), QStringLiteral("alla"));
        EXPECT_EQ(f.Button4->text(), T(56)); // 52 plan weeks from week 5
        // Button3 switches the start between the plan start and today; the third press leaves it
        // on week 5.
        f.Button3->click();
        EXPECT_EQ(f.ComboBox1->currentText(), T(5));
        f.Button3->click();
        EXPECT_EQ(f.ComboBox1->currentText(), T(10));
        f.Button3->click();
        // The reason is passed on trimmed, as "lager".
        f.ComboBox3->setCurrentText(QStringLiteral(" lager "));
        // The check box becomes AllaDagar in the call.
        f.CheckBox1->setChecked(true);
        f.PressButton(ModalResult::Ok);
    });
    dialogs.Press(ModalResult::Cancel);
    quorvel.Button6Click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].VBeg, T(5));
    EXPECT_EQ(calls[0].VEnd, T(17));
    EXPECT_EQ(calls[0].Orsak, QStringLiteral("lager"));
    EXPECT_TRUE(calls[0].AllaDagar);
    EXPECT_EQ(calls[0].Product, QStringLiteral("ROS"));
    EXPECT_EQ(calls[0].Mode, 0);
    // The Cancel step closes this dialog, so the hook is not called again.
    quorvel.Button6Click(); // cancelled: no printout
    EXPECT_EQ(calls.size(), 1u);
    // No steps left shows that both scripted dialogs were opened.
    EXPECT_EQ(dialogs.PendingSteps(), 0);
}

} // namespace
} // namespace brumeo
