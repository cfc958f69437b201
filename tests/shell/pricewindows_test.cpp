#include "core/db/maindatamodule.h"
#include "core/rules/productrules.h"
#include "economy/saleslimitform.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/openedits.h"
#include "shell/pricecommands.h"
#include "shell/pricecopyform.h"
#include "shell/pricedeleteform.h"
#include "shell/priceform.h"
#include "shell/salesrestrictionform.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/inputahead.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/windowvisit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A week plan of 120 weeks from 2011-001 (2011 and 2012 have 52 weeks),
// 52 plan weeks from 2011-005, product ROS with lines for weeks 3, 10, 11,
// 12 and 20 of 2011 (week 10 with outcome figures).
class PriceCommandsTest : public ::testing::Test {
protected:
    PriceCommandsTest()
    {
        plan.AddTimeAxis(2011, 1, 120, 53, 5);
        plan.AddProduct(QStringLiteral("ROS"));
        for (const char *period : {"2011-003", "2011-010", "2011-011", "2011-012", "2011-020"})
            plan.AddPrice(QStringLiteral("ROS"), QString::fromLatin1(period), 10, 5);
        conn().execute(QStringLiteral(
            "UPDATE Pris SET Pris1R = 9, ProdKval1 = 300, PlanKval1 = 400, Svinn = 2, "
            "MinSale = 1, MaxSale = 99 WHERE TmSPeriod = '2011-010'"));
    }

    Connection &conn() { return plan.Conn(); }
    QStringList Periods(const QString &product = QStringLiteral("ROS"))
    {
        QStringList out;
        Statement s = conn().prepare(
            QStringLiteral("SELECT TmSPeriod FROM Pris WHERE ProduktKod = ? ORDER BY TmSPeriod"));
        s.bind({product});
        while (s.step())
            out.append(s.columnText(0).trimmed());
        return out;
    }
    int Lines() { return static_cast<int>(Periods().size()); }

    test::FixturePlan plan;
};

TEST_F(PriceCommandsTest, MissingLinesAreMadeFromThePlanStartTo50WeeksPastThePlan)
{
    // 2011-005 + 52 + 50 weeks = slot 107 (2013-003); the earlier line of
    // week 3 and the existing ones stay as they are.
    EXPECT_EQ(ProduktPrisRader(conn(), QStringLiteral("ROS")), 103 - 4);
    const QStringList periods = Periods();
    EXPECT_EQ(periods.first(), QStringLiteral("2011-003"));
    EXPECT_EQ(periods.at(1), QStringLiteral("2011-005"));
    EXPECT_EQ(periods.last(), QStringLiteral("2013-003"));
    EXPECT_EQ(
        conn()
            .queryValue(QStringLiteral("SELECT ProdKval1 FROM Pris WHERE TmSPeriod = '2011-010'"))
            .toDouble(),
        300.0);
    EXPECT_EQ(ProduktPrisRader(conn(), QStringLiteral("ROS")), 0);

    // A shorter plan axis bounds the lines at its last period.
    plan.Header().PlanLength = 100;
    EXPECT_EQ(ProduktPrisRader(conn(), QStringLiteral("ROS")), 120 - 107);
    EXPECT_EQ(Periods().last(), QStringLiteral("2013-016"));
}

TEST_F(PriceCommandsTest, ACopyKeepsThePlanSideAndClearsTheOutcome)
{
    int copied = 0;
    EXPECT_EQ(CopyPriceRows(conn(), QStringLiteral("ROS"), QStringLiteral("2011-010"),
                            QStringLiteral("2011-012"), QStringLiteral("2012-010"), &copied),
              PriceCopyOutcome::Copied);
    EXPECT_EQ(copied, 3);
    const QVariantList row = [&] {
        Statement s = conn().prepare(
            QStringLiteral("SELECT Pris1, Pris1R, Pris2, PlanKval1, ProdKval1, Svinn, MinSale, "
                           "MaxSale FROM Pris WHERE TmSPeriod = '2012-010'"));
        s.step();
        QVariantList v;
        for (int i = 0; i < 8; ++i)
            v.append(s.columnValue(i));
        return v;
    }();
    EXPECT_EQ(row, (QVariantList{10.0, 0.0, 5.0, 400.0, 0.0, 2.0, 1.0, 99.0}));
    EXPECT_TRUE(Periods().contains(QStringLiteral("2012-012")));

    // Axis steps, not period numbers: 2011-050..052 to 2012-052 runs into
    // 2013.
    plan.AddPrice(QStringLiteral("ROS"), QStringLiteral("2011-052"), 7);
    EXPECT_EQ(CopyPriceRows(conn(), QStringLiteral("ROS"), QStringLiteral("2011-051"),
                            QStringLiteral("2011-052"), QStringLiteral("2012-051")),
              PriceCopyOutcome::Copied);
    EXPECT_TRUE(Periods().contains(QStringLiteral("2012-052")));
}

TEST_F(PriceCommandsTest, ACopyThatCannotBeMadeWritesNothing)
{
    struct Case {
        const char *from, *to, *target;
        PriceCopyOutcome outcome;
    };
    const Case cases[] = {
        {"2011-010", "2011-012", "2011-019",
         PriceCopyOutcome::TargetOccupied}, // 2011-020 is in the way
        {"2011-010", "2011-012", "2013-016",
         PriceCopyOutcome::PastAxisEnd}, // last slot is 2013-016
        {"2011-010", "2011-012", "2011-054", PriceCopyOutcome::NotOnAxis},
        {"2011-012", "2011-010", "2012-001", PriceCopyOutcome::NotOnAxis},
        {"2011-010", "2011-012", "2011-1'0", PriceCopyOutcome::NotOnAxis},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CopyPriceRows(conn(), QStringLiteral("ROS"), QString::fromLatin1(c.from),
                                QString::fromLatin1(c.to), QString::fromLatin1(c.target)),
                  c.outcome)
            << c.target;
        EXPECT_EQ(Lines(), 5) << c.target;
    }
}

TEST_F(PriceCommandsTest, RangeDeletionAndSalesLimitsTouchOnlyTheRange)
{
    plan.AddProduct(QStringLiteral("TUL"));
    plan.AddPrice(QStringLiteral("TUL"), QStringLiteral("2011-011"), 3);
    EXPECT_EQ(SetSalesLimits(conn(), QStringLiteral("ROS"), QStringLiteral("2011-005"),
                             QStringLiteral("2011-011"), 100, 500),
              2);
    EXPECT_EQ(conn()
                  .queryValue(QStringLiteral(
                      "SELECT COUNT(*) FROM Pris WHERE MinSale = 100 AND MaxSale = 500"))
                  .toInt(),
              2);
    EXPECT_EQ(DeletePriceRows(conn(), QStringLiteral("ROS"), QStringLiteral("2011-003"),
                              QStringLiteral("2011-011")),
              3);
    EXPECT_EQ(Periods(), (QStringList{QStringLiteral("2011-012"), QStringLiteral("2011-020")}));
    EXPECT_EQ(Periods(QStringLiteral("TUL")), QStringList{QStringLiteral("2011-011")});
}

// The windows on the shared product and price tables.
class PriceWindowsTest : public PriceCommandsTest {
protected:
    PriceWindowsTest()
    {
        SalesLimitForm = &limits;
        PrisCopyForm = &copy;
        PrisDelForm = &del;
        ProductRules = ProductRuleState{};
    }
    ~PriceWindowsTest() override
    {
        SalesLimitForm = nullptr;
        PrisCopyForm = nullptr;
        PrisDelForm = nullptr;
    }

    TSalesLimitForm limits;
    TPrisCopyForm copy;
    TPrisDelForm del;
    test::ScriptedMessages messages;
    test::ModalScript dialogs;
};

// Keys as a grower types them: each goes to whatever has the focus then
// (the grid, then the cell editor the first key opened).
void TypeKeys(const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Both windows show the current product's lines and take new lines typed
// into the grid: + in the navigator, the period (as shown, with its hyphen,
// or without it), Tab, the price, and the navigator's post; a second line
// is typed from its period although the first ended in a price column.
TEST_F(PriceWindowsTest, ALineTypedIntoTheGridIsStored)
{
    TPrisForm prices;
    TPrisForm2 limitsWindow;
    struct Line {
        const char *period;
        const char *price;
        double stored;
    };
    struct Case {
        PriceWindow *window;
        Line lines[2];
    };
    const Case cases[] = {{&prices, {{"2011030", "12.5", 12.5}, {"2011-032", "14", 14.0}}},
                          {&limitsWindow, {{"2011031", "8", 8.0}, {"2011-033", "9", 9.0}}}};
    for (const Case &c : cases) {
        PriceWindow &window = *c.window;
        SCOPED_TRACE(window.objectName().toStdString());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        DbGrid &grid = *window.PriceGrid;
        const int linesBefore = Lines();
        ASSERT_EQ(grid.model()->rowCount(), linesBefore);
        QStringList shown;
        for (int row = 0; row < linesBefore; ++row)
            shown << grid.model()->index(row, 1).data().toString();
        EXPECT_TRUE(shown.contains(QStringLiteral("2011-010"))) << shown.join(' ').toStdString();

        grid.setFocus();
        EXPECT_EQ(window.ModeLabel->text(), QStringLiteral("[Pris: Visar]"));
        int added = 0;
        for (const Line &line : c.lines) {
            SCOPED_TRACE(line.period);
            QTest::mouseClick(window.DBNavigator1->Button(NavigateBtn::Insert), Qt::LeftButton);
            TypeKeys(QString::fromLatin1(line.period));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            TypeKeys(QString::fromLatin1(line.price));
            QTest::mouseClick(window.DBNavigator1->Button(NavigateBtn::Post), Qt::LeftButton);
            ASSERT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
            ++added;

            QString period = QString::fromLatin1(line.period);
            if (!period.contains(QLatin1Char('-')))
                period.insert(4, QLatin1Char('-'));
            EXPECT_EQ(conn()
                          .queryValue(QStringLiteral("SELECT Pris1 FROM Pris WHERE ProduktKod = "
                                                     "'ROS' AND TmSPeriod = ?"),
                                      {period})
                          .toDouble(),
                      line.stored);
            EXPECT_EQ(Lines(), linesBefore + added);
            EXPECT_EQ(grid.model()->rowCount(), linesBefore + added);
        }
        window.close();
    }
}

// Lines typed one after the other with Tab: from the last line's last price
// Tab goes on to a new line (the line in hand stored), and what is typed next
// is its period; a new line nothing was typed into is left by Tab.
TEST_F(PriceWindowsTest, TabFromTheLastPriceGoesOnToANewLineTypedFromItsPeriod)
{
    TPrisForm prices;
    prices.show();
    QApplication::setActiveWindow(&prices);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prices));
    DbGrid &grid = *prices.PriceGrid;
    Dataset &pris = plan.Mast().TbPris;
    const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    const auto price = [this](const char *period, const char *column) {
        return conn()
            .queryValue(QStringLiteral("SELECT %1 FROM Pris WHERE ProduktKod = 'ROS'"
                                       " AND TmSPeriod = ?")
                            .arg(QLatin1String(column)),
                        {QString::fromLatin1(period)})
            .toDouble();
    };
    grid.setFocus();
    pris.Last();
    grid.SetSelectedIndex(3);
    TypeKeys(QStringLiteral("7")); // the open cell's Tab
    tab();
    TypeKeys(QStringLiteral("2011-021"));
    tab();
    TypeKeys(QStringLiteral("15"));
    tab();
    tab(); // the closed cell's Tab
    ASSERT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
    EXPECT_EQ(price("2011-020", "Pris2"), 7);
    EXPECT_EQ(price("2011-021", "Pris1"), 15);
    EXPECT_EQ(pris.State(), DatasetState::Insert);
    EXPECT_EQ(grid.SelectedIndex(), 1) << "the new line's period";
    EXPECT_TRUE(grid.isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == &grid);

    grid.SetSelectedIndex(3);
    tab();
    EXPECT_FALSE(grid.isAncestorOf(QApplication::focusWidget())
                 || QApplication::focusWidget() == &grid);
    EXPECT_EQ(pris.State(), DatasetState::Browse);
    EXPECT_EQ(Lines(), 6);
    prices.close();
}

// A line typed into the grid and left there pending when the focus goes to
// the product fields is still the navigator's: its post and cancel buttons
// store or drop it there, and the navigator then acts on the product again.
TEST_F(PriceWindowsTest, APendingLineIsStoredOrDroppedWhereverTheFocusIs)
{
    struct Case {
        NavigateBtn button;
        int added;
    };
    for (const Case c : {Case{NavigateBtn::Post, 1}, Case{NavigateBtn::Cancel, 0}}) {
        SCOPED_TRACE(c.added);
        TPrisForm window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const int before = Lines();
        window.PriceGrid->setFocus();
        QTest::mouseClick(window.DBNavigator1->Button(NavigateBtn::Insert), Qt::LeftButton);
        TypeKeys(QStringLiteral("2011030"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TypeKeys(QStringLiteral("12"));
        window.NameEdit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(window.NameEdit->hasFocus());
        ASSERT_EQ(plan.Mast().TbPris.State(), DatasetState::Insert);
        EXPECT_EQ(window.ModeLabel->text(), QStringLiteral("[Pris: Ny rad]"));
        QToolButton *button = window.DBNavigator1->Button(c.button);
        EXPECT_TRUE(button->isEnabled());

        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
        EXPECT_EQ(plan.Mast().TbPris.State(), DatasetState::Browse);
        EXPECT_EQ(Lines(), before + c.added);
        EXPECT_EQ(window.ModeLabel->text(), QStringLiteral("[Produkt: Visar]"));
        window.close();
    }
}

TEST_F(PriceWindowsTest, MinMaxSetsTheRangeAndRefusesWhatIsNotANumberOrCannotBeMet)
{
    TPrisForm2 form;
    form.show();
    Dataset &pris = plan.Mast().TbPris;
    pris.Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-010"));
    // Proposed: the current line to the last, with its limits. A quote in
    // the minimum is refused and the dialog stays; Cancel then changes
    // nothing.
    dialogs.Then([](Dialog &d) {
        auto &f = static_cast<TSalesLimitForm &>(d);
        EXPECT_EQ(f.MaskEdit1->Value(), QStringLiteral("2011-010"));
        EXPECT_EQ(f.MaskEdit2->Value(), QStringLiteral("2011-020"));
        EXPECT_EQ(f.Edit1->text(), QStringLiteral("1"));
        EXPECT_EQ(f.Edit2->text(), QStringLiteral("99"));
        f.Edit1->setText(QStringLiteral("1'0"));
        f.PressButton(ModalResult::Ok);
        EXPECT_EQ(f.GetModalResult(), ModalResult::None);
        // A minimum above the maximum: no plan could sell both.
        f.Edit1->setText(QStringLiteral("100"));
        f.Edit2->setText(QStringLiteral("50"));
        f.PressButton(ModalResult::Ok);
        EXPECT_EQ(f.GetModalResult(), ModalResult::None);
        f.PressButton(ModalResult::Cancel);
    });
    form.MinMaxClick();
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Shown()[0].text,
              QStringLiteral("Minimigräns måste vara ett tal; decimaltecknet är komma"));
    EXPECT_TRUE(messages.Last().text.startsWith(
        QStringLiteral("Minsta försäljning (100) är större än högsta försäljning (50)")))
        << messages.Last().text.toStdString();
    EXPECT_EQ(
        conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Pris WHERE MaxSale = 99")).toInt(),
        1);

    dialogs.Then([](Dialog &d) {
        auto &f = static_cast<TSalesLimitForm &>(d);
        f.MaskEdit2->SetValue(QStringLiteral("2011-011"));
        f.Edit1->setText(QStringLiteral("100"));
        f.Edit2->setText(QStringLiteral("500,5"));
        f.PressButton(ModalResult::Ok);
    });
    form.MinMaxClick();
    EXPECT_EQ(conn()
                  .queryValue(QStringLiteral(
                      "SELECT COUNT(*) FROM Pris WHERE MinSale = 100 AND MaxSale = 500.5"))
                  .toInt(),
              2);
    // The cursor ends on the line after the range.
    EXPECT_EQ(pris.FieldByName(QStringLiteral("TmSPeriod")).AsString().trimmed(),
              QStringLiteral("2011-012"));

    // A limit is proposed again as the grower's numbers are written.
    pris.Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-011"));
    dialogs.Then([](Dialog &d) {
        auto &f = static_cast<TSalesLimitForm &>(d);
        EXPECT_EQ(f.Edit2->text(), QStringLiteral("500,5"));
        f.PressButton(ModalResult::Cancel);
    });
    form.MinMaxClick();
}

TEST_F(PriceWindowsTest, CtrlBAddsAFastLineAndTheCopyRefusalIsShown)
{
    TPrisForm form;
    form.show();
    Dataset &pris = plan.Mast().TbPris;
    form.SlowFastClick();
    EXPECT_EQ(form.SlowFastButton->text(), QStringLiteral("Fast"));
    pris.Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-020"));
    QTest::keyClick(form.CodeEdit, Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(pris.State(), DatasetState::Insert);
    EXPECT_EQ(pris.FieldByName(QStringLiteral("TmSPeriod")).AsString(), QStringLiteral("2011-019"));
    pris.Post();
    EXPECT_EQ(Lines(), 6);

    // The copy dialog refuses at OK what cannot be copied, naming why: it
    // stays with the periods typed, on the box to mend, and nothing is
    // written until a copy that can be made is asked for.
    struct Refusal {
        const char *from, *to, *target;
        const char *starts;
        int box; // 0 "Fr.o.m", 1 "T.o.m", 2 "Kopiera till"
    };
    const Refusal refusals[] = {
        {"2011-010", "2011-012", "2011-018", "Priser finns i den period", 2},
        {"2011-054", "2011-012", "2011-030", "Välj perioder på tidsaxeln", 0},
        {"2011-012", "2011-010", "2011-030", "Välj perioder på tidsaxeln", 1},
        {"2011-010", "2011-012", "2013-015", "Kopian skulle nå förbi", 2},
    };
    dialogs.Then([&](Dialog &d) {
        auto &f = static_cast<TPrisCopyForm &>(d);
        QComboBox *const boxes[] = {f.FromBox, f.ToBox, f.TargetBox};
        for (const Refusal &r : refusals) {
            SCOPED_TRACE(r.starts);
            messages.Clear();
            f.FromBox->setEditText(QString::fromLatin1(r.from));
            f.ToBox->setEditText(QString::fromLatin1(r.to));
            f.TargetBox->setEditText(QString::fromLatin1(r.target));
            f.PressButton(ModalResult::Ok);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_TRUE(messages.Last().text.startsWith(QString::fromUtf8(r.starts)))
                << messages.Last().text.toStdString();
            EXPECT_EQ(f.GetModalResult(), ModalResult::None);
            QWidget *const focus = f.focusWidget();
            EXPECT_TRUE(focus == boxes[r.box] || boxes[r.box]->isAncestorOf(focus));
            EXPECT_EQ(f.TargetBox->currentText(), QString::fromLatin1(r.target));
            EXPECT_EQ(Lines(), 6);
        }
        messages.Clear();
        f.FromBox->setEditText(QStringLiteral("2011-010"));
        f.ToBox->setEditText(QStringLiteral("2011-012"));
        f.TargetBox->setEditText(QStringLiteral("2011-030"));
        f.PressButton(ModalResult::Ok);
    });
    form.CopyClick();
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(Lines(), 9);
    EXPECT_EQ(pris.FieldByName(QStringLiteral("TmSPeriod")).AsString().trimmed(),
              QStringLiteral("2011-030"));
}

TEST_F(PriceWindowsTest, ANewProductIsTypedInUpperCaseAndGetsItsFirstLineByKeyboard)
{
    TPrisForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Dataset &prod = plan.Mast().TbProd;
    // The navigator's "+" over the product's name: the keys after it type
    // the new product's code.
    form.NameEdit->setFocus();
    QTest::mouseClick(form.DBNavigator1->Button(NavigateBtn::Insert), Qt::LeftButton);
    ASSERT_EQ(prod.State(), DatasetState::Insert);
    ASSERT_EQ(QApplication::focusWidget(), form.CodeEdit);
    TypeKeys(QStringLiteral("tulpan12"));
    EXPECT_EQ(form.CodeEdit->text(), QStringLiteral("TULPAN12"));
    QTest::keyClick(form.CodeEdit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(prod.FieldByName(QStringLiteral("ProduktKod")).AsString(),
              QStringLiteral("TULPAN12"));
    Dataset &pris = plan.Mast().TbPris;
    ASSERT_EQ(pris.State(), DatasetState::Insert);
    EXPECT_EQ(form.focusWidget(), form.PriceGrid);
    EXPECT_EQ(pris.FieldByName(QStringLiteral("TmSPeriod")).AsString(), QStringLiteral("2011-005"));
    pris.Post();
    EXPECT_EQ(Periods(QStringLiteral("TULPAN12")), QStringList{QStringLiteral("2011-005")});
}

// The navigator names the table it acts on in its hints and its mode
// label. A "+" meant for a new product while the price grid has the focus
// makes a price line, which goes when the focus leaves for the product's
// code untouched (left to wait, it ate the Tab after the code typed, as
// its store was refused without a word). The code typed, Tab moves on,
// the unit typed, and the product is stored with its lines, which the
// grid shows under the new code at once. The lines proposed in both modes
// ("Slow" leaves the period blank, "Fast" proposes it).
TEST_F(PriceWindowsTest, TheNavigatorNamesItsTableAndAnUntouchedLineGoesWithTheFocus)
{
    const struct Case {
        bool fast;
        const char *from, *to;
    } cases[] = {{false, "ROS", "LET"}, {true, "LET", "KG"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        ProductRules.FastPriceRows = c.fast;
        TPrisForm window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Dataset &pris = plan.Mast().TbPris;
        QToolButton *insert = window.DBNavigator1->Button(NavigateBtn::Insert);
        EXPECT_EQ(insert->toolTip(), QStringLiteral("Ny rad (Produkt)"));
        window.PriceGrid->setFocus();
        EXPECT_EQ(insert->toolTip(), QStringLiteral("Ny rad (Pris)"));
        EXPECT_EQ(window.ModeLabel->text(), QStringLiteral("[Pris: Visar]"));
        QTest::mouseClick(insert, Qt::LeftButton);
        ASSERT_EQ(pris.State(), DatasetState::Insert);

        QTest::mouseClick(window.CodeEdit, Qt::LeftButton);
        ASSERT_TRUE(window.CodeEdit->hasFocus());
        EXPECT_EQ(pris.State(), DatasetState::Browse);
        EXPECT_EQ(Periods(QString::fromLatin1(c.from)).size(), 5);
        EXPECT_EQ(window.ModeLabel->text(), QStringLiteral("[Produkt: Visar]"));
        EXPECT_EQ(insert->toolTip(), QStringLiteral("Ny rad (Produkt)"));
        window.CodeEdit->selectAll();
        TypeKeys(QString::fromLatin1(c.to));
        QTest::keyClick(window.CodeEdit, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), window.UnitEdit) << "Tab moves on";
        TypeKeys(QStringLiteral("ST"));
        QTest::mouseClick(window.DBNavigator1->Button(NavigateBtn::Post), Qt::LeftButton);
        EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
        EXPECT_EQ(
            conn()
                .queryValue(QStringLiteral("SELECT Enhet FROM Produkter WHERE ProduktKod = ?"),
                            {QString::fromLatin1(c.to)})
                .toString(),
            QStringLiteral("ST"));
        EXPECT_EQ(Periods(QString::fromLatin1(c.to)).size(), 5);
        EXPECT_EQ(window.PriceGrid->model()->rowCount(), 5) << "the lines under the new code";
        window.close();
    }
}

// Every command button first posts the pending line; a line the rules
// refuse stops the command at the button with the rule's message, the line
// still being edited, and nothing reaches the event loop.
// A line typed for a period off the time axis is refused with the reason
// and the axis' range, at the navigator's post and at closing (Yes to
// storing it) alike; the line stays, its period cell taking the focus, and
// once corrected it is stored and the window closes.
TEST_F(PriceWindowsTest, APeriodOffTheAxisIsRefusedWithTheReasonAndKeptForCorrection)
{
    TPrisForm window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    DbGrid &grid = *window.PriceGrid;
    Dataset &pris = plan.Mast().TbPris;
    const int before = Lines();
    grid.setFocus();
    QTest::mouseClick(window.DBNavigator1->Button(NavigateBtn::Insert), Qt::LeftButton);
    TypeKeys(QStringLiteral("2099001"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    TypeKeys(QStringLiteral("12"));
    const auto refused = [&](const char *how, int boxes = 1) {
        SCOPED_TRACE(how);
        ASSERT_EQ(messages.Count(), boxes);
        EXPECT_TRUE(messages.Last().text.startsWith(
            QStringLiteral("Denna tidpunkt är ej definierad!\nTidsaxeln går från ")))
            << messages.Last().text.toStdString();
        EXPECT_EQ(pris.State(), DatasetState::Insert);
        EXPECT_EQ(grid.SelectedIndex(), grid.ColumnOf(QStringLiteral("TmSPeriod")));
        EXPECT_TRUE(grid.hasFocus());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(Lines(), before);
        messages.Clear();
    };
    QTest::mouseClick(window.DBNavigator1->Button(NavigateBtn::Post), Qt::LeftButton);
    refused("post");
    // Closing asks about the line first: Yes tries to store it.
    messages.Answer(ModalResult::Yes);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(messages.Shown().front().text.startsWith(
        QStringLiteral("Det finns ändringar som inte är sparade.")));
    refused("close", 2);

    TypeKeys(QStringLiteral("2011030"));
    QTest::mouseClick(window.DBNavigator1->Button(NavigateBtn::Post), Qt::LeftButton);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
    EXPECT_EQ(conn()
                  .queryValue(QStringLiteral("SELECT Pris1 FROM Pris WHERE ProduktKod = 'ROS' "
                                             "AND TmSPeriod = '2011-030'"))
                  .toDouble(),
              12.0);
    EXPECT_TRUE(window.close());
}

// Closed over a new line or product nothing was typed into (Down past the
// last line, "+"), the window drops it and closes at once, asking nothing.
TEST_F(PriceWindowsTest, ClosingOverAnUntouchedNewLineOrProductDropsIt)
{
    for (Dataset *ds : {&plan.Mast().TbPris, &plan.Mast().TbProd}) {
        SCOPED_TRACE(ds->Name.toStdString());
        TPrisForm window;
        window.show();
        const int before = Lines();
        ds->Last();
        ds->Append();
        messages.Clear();
        EXPECT_TRUE(window.close());
        EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
        EXPECT_EQ(ds->State(), DatasetState::Browse);
        EXPECT_EQ(Lines(), before);
    }
}

TEST_F(PriceWindowsTest, ButtonsStopAtAPendingLineTheRulesRefuse)
{
    TPrisForm prices;
    TPrisForm2 limitsWindow;
    prices.show();
    limitsWindow.show();
    Dataset &pris = plan.Mast().TbPris;
    ASSERT_TRUE(pris.Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-011")));
    pris.Edit();
    pris.FieldByName(QStringLiteral("TmSPeriod")).SetAsString(QStringLiteral("2011-010"));
    const int escapedBefore = Application::EscapedErrors();
    for (QPushButton *button : {prices.CreateThisButton, prices.CreateAllButton, prices.CopyButton,
                                prices.DelButton, limitsWindow.MinMaxButton}) {
        SCOPED_TRACE(button->text().toStdString());
        messages.Clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, QStringLiteral("Pris för denna vecka finns redan!"));
        EXPECT_EQ(pris.State(), DatasetState::Edit);
    }
    EXPECT_EQ(Application::EscapedErrors(), escapedBefore);
    EXPECT_EQ(Lines(), 5);
}

// The commands over the product's lines ask about a line typed and not yet
// stored before anything else: Cancel makes, copies, deletes and limits
// nothing, no dialog of theirs comes, and the typed price waits in its
// line, unstored.
TEST_F(PriceWindowsTest, CancelAtTheQuestionOfAPriceCommandRunsNothingAndStoresNothing)
{
    const auto previous = SetOpenEditsSettler([this] {
        OpenEdits pending(plan.Mast().PendingEdits(), {});
        return pending.Settle(
            QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas först?"));
    });
    plan.Header().Linjeproduktion = true; // the creation buttons are shown
    TPrisForm prices;
    TPrisForm2 limitsWindow;
    prices.show();
    limitsWindow.show();
    Dataset &pris = plan.Mast().TbPris;
    const auto stored = [this] {
        return conn()
            .queryValue(QStringLiteral("SELECT group_concat(TmSPeriod||'|'||Pris1||'|'||MinSale||"
                                       "'|'||MaxSale, ' ') FROM Pris"))
            .toString();
    };
    const QString before = stored();
    for (QPushButton *button : {prices.CreateThisButton, prices.CreateAllButton, prices.CopyButton,
                                prices.DelButton, limitsWindow.MinMaxButton}) {
        SCOPED_TRACE(button->text().toStdString());
        ASSERT_TRUE(pris.Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-011")));
        pris.Edit();
        pris.FieldByName(QStringLiteral("Pris1")).SetValue(77.0);
        messages.Clear();
        messages.Answer(ModalResult::Cancel);
        button->click();
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("Det finns ändringar")));
        EXPECT_EQ(pris.State(), DatasetState::Edit);
        EXPECT_EQ(pris.FieldByName(QStringLiteral("Pris1")).AsFloat(), 77.0);
        EXPECT_EQ(stored(), before);
        pris.Cancel();
    }
    EXPECT_TRUE(dialogs.Shown().isEmpty()) << dialogs.Shown().join(u' ').toStdString();
    SetOpenEditsSettler(previous);
}

// The "Slow"/"Fast" switch is one for both windows: each shows it as it
// stands when the grower comes back to it.
TEST_F(PriceWindowsTest, BothWindowsShowTheOneSlowFastSwitch)
{
    TPrisForm prices;
    TPrisForm2 limitsWindow;
    prices.show();
    limitsWindow.show();
    limitsWindow.SlowFastButton->click();
    test::ComeBack(prices);
    EXPECT_EQ(prices.SlowFastButton->text(), QStringLiteral("Fast"));
    prices.SlowFastButton->click();
    test::ComeBack(limitsWindow);
    EXPECT_EQ(limitsWindow.SlowFastButton->text(), QStringLiteral("Slow"));
}

// Down from a new line without its period drops that line, as the rules
// drop a line without one, and gives a new line again: what the grower goes
// on typing lands in a new line, never in the stored line the cursor came
// from. Else the period typed for the new line renamed the stored line
// (2011-020 gone from its week, without a word), or the "-" meant for the
// broken new line deleted the stored one.
TEST_F(PriceWindowsTest, KeysAfterABlankNewLineIsDroppedNeverChangeAStoredLine)
{
    const auto stored = [this] {
        QStringList lines;
        Statement s = conn().prepare(QStringLiteral(
            "SELECT TmSPeriod || '/' || Pris1 || '/' || Pris2 FROM Pris ORDER BY TmSPeriod"));
        while (s.step())
            lines << s.columnText(0);
        return lines.join(QLatin1Char(' '));
    };
    const QString before = stored();
    const struct Case {
        const char *how;
        int column; // where the cursor stands on the last stored line
        std::function<void(test::InputAhead &)> keys;
        bool deleteAfter; // the navigator's "-", confirmed
        const char *added;
    } cases[] = {
        {"Down twice, then the line's period and price", 1,
         [](test::InputAhead &g) {
             g.Key(Qt::Key_Down).Key(Qt::Key_Down).Type(QStringLiteral("2011-021"));
             g.Key(Qt::Key_Tab).Type(QStringLiteral("12")).Key(Qt::Key_Down);
         },
         false, " 2011-021/12.0/5.0"},
        // A new line starts in its period whatever column the line before was
        // left in, so the periods land where they were meant: the first line
        // is stored, the '-' takes only the second, still new.
        {"Down from Pris2, periods typed, Down between them, then '-'", 3,
         [](test::InputAhead &g) {
             g.Key(Qt::Key_Down).Type(QStringLiteral("2011-021")).Key(Qt::Key_Down);
             g.Type(QStringLiteral("2011-022")).Key(Qt::Key_Tab);
         },
         true, " 2011-021/10.0/5.0"},
    };
    for (const Case &c : cases)
        for (const int ms : {10, 80}) {
            SCOPED_TRACE(c.how);
            SCOPED_TRACE(ms);
            conn().execute(QStringLiteral("DELETE FROM Pris WHERE TmSPeriod > '2011-020'"));
            plan.Mast().TbPris.Close();
            TPrisForm window;
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            DbGrid &grid = *window.PriceGrid;
            grid.setFocus();
            plan.Mast().TbPris.Last();
            grid.SetSelectedIndex(c.column);
            test::BoxesOnScreen boxes(ModalResult::Ok);
            test::InputAhead grower;
            c.keys(grower);
            ASSERT_TRUE(grower.Run(ms));
            EXPECT_EQ(plan.Mast().TbPris.State(), DatasetState::Insert);
            if (c.deleteAfter)
                window.DBNavigator1->BtnClick(NavigateBtn::Delete);
            else
                plan.Mast().TbPris.Cancel();
            EXPECT_EQ(stored().toStdString(), (before + QLatin1String(c.added)).toStdString());
            window.close();
        }
}

TEST_F(PriceWindowsTest, RangeDeletionProposesEverythingBeforeTheCurrentLine)
{
    TPrisForm form;
    form.show();
    Dataset &pris = plan.Mast().TbPris;
    pris.Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-011"));
    dialogs.Press(ModalResult::Ok);
    form.DelClick();
    EXPECT_EQ(Periods(), (QStringList{QStringLiteral("2011-011"), QStringLiteral("2011-012"),
                                      QStringLiteral("2011-020")}));
    EXPECT_EQ(pris.FieldByName(QStringLiteral("TmSPeriod")).AsString().trimmed(),
              QStringLiteral("2011-011"));
}

} // namespace
} // namespace brumeo
