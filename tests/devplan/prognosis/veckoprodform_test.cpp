/*
 * These tests drive the weekly production window of a 2011 lane plan through its buttons, keys and
 * pickers, and check its effect on the stored VeckoProd rows of product P1. SetUp builds the plan
 * and reads it, then builds the product data, the week-row rules, the three picker dialogs and
 * finally the form, which takes the data and rules by reference. The pickers are reached through
 * global pointers that SetUp sets and TearDown clears. TearDown destroys the form before the
 * objects it refers to.
 */
#include "devplan/prognosis/calc/weekrowrules.h"
#include "devplan/prognosis/hamtabanprod.h"
#include "devplan/prognosis/valjmarvoprod.h"
#include "devplan/prognosis/valtosalj.h"
#include "devplan/prognosis/veckoprodform.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/openedits.h"
#include "tests/devplan/laneplan_fixture.h"
#include "tests/support/modalscript.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace brumeo::test {
namespace {

// The weekly window on the lane plan of 2011 with product P1 grown in
// lanes 1 and 2 (one batch each, ending on Wednesday 9 and 16 February).
class VeckoProdFormTest : public LanePlanTest {
protected:
    void SetUp() override
    {
        LanePlanTest::SetUp();
        plan.AddHouseGroup(QStringLiteral("2"));
        AddCrop(QStringLiteral("ROS"), QStringLiteral("2"));
        plan.AddProduct(QStringLiteral("P1"));
        // Each batch runs 30 days up to its end day: day 40 (9 February) falls in harvest week
        // 2011-06 and day 47 (16 February) in 2011-07, so each week gets 2 x 500 = 1000 when
        // computed.
        for (const auto &[lane, day] : {std::pair{"1", 40}, std::pair{"2", 47}})
            plan.AddBatch({.HGrupp = QString::fromLatin1(lane),
                           .IDK = QStringLiteral("ROS"),
                           .IDP = QStringLiteral("P1"),
                           .TmSStart = Day(day - 30),
                           .TmSSlut = Day(day),
                           .Antal = 2,
                           .Utfall = 50});
        // The plan is read before TMarvoData is built from plan.Mast(), so the product and batch
        // data it opens already hold the rows added above.
        DataModule3->ReadAccessData();
        data = std::make_unique<TMarvoData>(plan.Mast());
        rules = std::make_unique<WeekRowRules>(*data);
        lanePicker = std::make_unique<THamtaBanProd>();
        weekPicker = std::make_unique<TValToSalj>();
        productPicker = std::make_unique<TValjMarvoProd>(*data);
        // The form and ModalScript find the pickers through these globals, so they must be set
        // before the form is built.
        HamtaBanProd = lanePicker.get();
        ValToSalj = weekPicker.get();
        ValjMarvoProd = productPicker.get();
        // Built last because it needs data and rules; TearDown resets it first for the same
        // reason.
        form = std::make_unique<TVeckoProdForm>(*data, *rules);
        form->show();
    }
    void TearDown() override
    {
        // The globals are cleared before the picker they point to is destroyed, so none is left
        // dangling.
        form.reset();
        HamtaBanProd = nullptr;
        ValToSalj = nullptr;
        ValjMarvoProd = nullptr;
        productPicker.reset();
        rules.reset();
        data.reset();
    }

    // Name is pasted into the SQL text and Week is bound; a missing row yields a null value, read
    // as 0.
    double Column(const QString &Week, const char *Name)
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT %1 FROM VeckoProd WHERE IDP='P1' AND TmSVecka=?")
                            .arg(QLatin1String(Name)),
                        {Week})
            .toDouble();
    }

    std::unique_ptr<TMarvoData> data;
    std::unique_ptr<WeekRowRules> rules;
    std::unique_ptr<THamtaBanProd> lanePicker;
    std::unique_ptr<TValToSalj> weekPicker;
    std::unique_ptr<TValjMarvoProd> productPicker;
    std::unique_ptr<TVeckoProdForm> form;
};

TEST_F(VeckoProdFormTest, ComputingTheProductionShowsItAndClearsTheNotComputedLabel)
{
    // A cancelled settling of the open windows' edits computes nothing and
    // stores nothing: a product name typed here stays unstored.
    const auto settler = SetOpenEditsSettler([] { return false; });
    Dataset &product = data->TbProd;
    ASSERT_TRUE(product.Active());
    product.Edit();
    product.FieldByName(QStringLiteral("ProduktNamn")).SetAsString(QStringLiteral("Rosor"));
    // Button2 is the compute button; with the settling refused it must leave both the week rows
    // and the typed product name untouched.
    form->Button2->click();
    EXPECT_EQ(data->TBVeckoProd.RecordCount(), 0);
    EXPECT_EQ(product.State(), DatasetState::Edit);
    EXPECT_TRUE(plan.Conn()
                    .queryValue(QStringLiteral("SELECT ProduktNamn FROM Produkter"))
                    .toString()
                    .isEmpty());
    product.Cancel();

    SetOpenEditsSettler(settler);
    int announced = 0;
    // Counts the signal so the test can check that computing wrote the batches' sold shares
    // exactly once.
    QObject::connect(&plan.Mast(), &TMastData::BatchesChanged, [&announced] { ++announced; });
    EXPECT_TRUE(form->NotComputedLabel->isVisible());
    form->Button2->click();
    EXPECT_EQ(announced, 1); // the batches' sold shares were written
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-06"), "ProdProg"), 1000); // 2 x 500
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-07"), "ProdProg"), 1000);
    EXPECT_FALSE(form->NotComputedLabel->isVisible());
    EXPECT_EQ(data->TBVeckoProd.RecordCount(), 63); // 365 / 7 + 10 = 62.1: weeks 0..62
}

// "Del" and "Kop" stand beside the week rows with their hints and carry no
// action: a click changes no row and says nothing.
TEST_F(VeckoProdFormTest, DelAndKopCarryNoAction)
{
    // Button1 makes the week rows, so there are rows the disabled buttons could have changed.
    form->Button1->click();
    const int rows = data->TBVeckoProd.RecordCount();
    ASSERT_GT(rows, 0);
    messages.Clear();
    const struct {
        QToolButton *button;
        const char *caption, *hint;
    } cases[] = {{form->SpeedButton2, "Del", "Radera flera prisrader"},
                 {form->SpeedButton3, "Kop", "Kopiera priser"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.button, nullptr);
        EXPECT_TRUE(c.button->isVisible());
        EXPECT_EQ(c.button->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(c.button->toolTip(), QString::fromLatin1(c.hint));
        EXPECT_FALSE(c.button->isEnabled());
        // A click on a disabled button is not delivered, so neither the row count nor the dataset
        // state may change.
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(data->TBVeckoProd.RecordCount(), rows);
        EXPECT_EQ(data->TBVeckoProd.State(), DatasetState::Browse);
    }
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(VeckoProdFormTest, LaneProductionComesFromTheLaneTheGrowerPicks)
{
    // The script answers the next modal dialog, the lane picker opened by Button3. Only P1's two
    // lanes are listed, and picking lane 2 puts its batch (ending in 2011-07) into BanProd alone.
    ModalScript script;
    script.Then([](Dialog &d) {
        auto &picker = static_cast<THamtaBanProd &>(d);
        EXPECT_EQ(picker.ComboBox1->count(), 2);
        EXPECT_EQ(picker.Label1->text(), QStringLiteral("Banor där P1 odlas"));
        picker.ComboBox1->setEditText(QStringLiteral("2"));
        d.PressButton(ModalResult::Ok);
    });
    form->Button3->click();
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-07"), "BanProd"), 1000);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-06"), "BanProd"), 0);
    // Only the lane production was computed, so the label still shows that the planned production
    // is not.
    EXPECT_TRUE(form->NotComputedLabel->isVisible());
}

TEST_F(VeckoProdFormTest, PasteGoesIntoTheSalesPrognosisFromThePickedWeek)
{
    form->Button1->click();
    // The current row is the week the week picker offers first when the paste starts.
    ASSERT_TRUE(data->TBVeckoProd.Locate(QStringLiteral("TmSVecka"), QStringLiteral("2011-03")));
    form->Urklipp->setPlainText(QStringLiteral("1 234\n2 000"));
    // Button7 removes the first blank of each line, joining thousands written as "1 234" into
    // 1234.
    form->Button7->click();
    EXPECT_EQ(form->Urklipp->toPlainText(), QStringLiteral("1234\n2000"));
    ModalScript script;
    script.Then([](Dialog &d) {
        auto &picker = static_cast<TValToSalj &>(d);
        EXPECT_EQ(picker.ComboBox1->currentText(), QStringLiteral("2011-03")); // the current row
        d.PressButton(ModalResult::Ok);
    });
    // The pasted lines fill SaljProg from the picked week onward: line one into 2011-03, line two
    // into 2011-04. The form's current row then shows the new value.
    form->Button5->click();
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-03"), "SaljProg"), 1234);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-04"), "SaljProg"), 2000);
    EXPECT_DOUBLE_EQ(data->TBVeckoProd.FieldByName(QStringLiteral("SaljProg")).AsFloat(), 1234);
}

TEST_F(VeckoProdFormTest, ShiftDownCopiesATypedValueIntoTheNextRowLeftOpen)
{
    form->Button1->click();
    // Key clicks reach only the focus widget of the active window, so the form must be active
    // first.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Dataset &rows = data->TBVeckoProd;
    // Typed and confirmed with Enter first, or typed and sent down at once.
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed);
        ASSERT_TRUE(rows.Locate(QStringLiteral("TmSVecka"), QStringLiteral("2011-10")));
        form->DBGrid1->setFocus();
        form->DBGrid1->SetSelectedIndex(form->DBGrid1->ColumnOf(QStringLiteral("SaljProg")));
        // The first key opens the cell editor.
        QTest::keyClick(form->DBGrid1, confirmed ? '7' : '8');
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("00"));
        if (confirmed) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents(); // the editor closes after the key
        }
        // Shift+Down moves to 2011-11 and copies the typed value into it, leaving that row open in
        // Edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(rows.FieldByName(QStringLiteral("TmSVecka")).AsString(),
                  QStringLiteral("2011-11"));
        EXPECT_EQ(rows.State(), DatasetState::Edit);
        // Enter posts the row and stays on it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(rows.State(), DatasetState::Browse);
        // The first key plus "00" gives 700 on the confirmed pass and 800 on the other.
        const double typed = confirmed ? 700 : 800;
        EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-10"), "SaljProg"), typed);
        EXPECT_DOUBLE_EQ(Column(QStringLiteral("2011-11"), "SaljProg"), typed);
        EXPECT_EQ(rows.FieldByName(QStringLiteral("TmSVecka")).AsString(),
                  QStringLiteral("2011-11"));
    }
}

TEST_F(VeckoProdFormTest, ProductPickerStandsTheWindowOnTheProductClicked)
{
    // The product table is requeried so that it holds the P2 row added after SetUp.
    plan.AddProduct(QStringLiteral("P2"));
    data->TbProd.Requery();
    form->SpeedButton1Click();
    ASSERT_TRUE(productPicker->isVisible());
    ASSERT_TRUE(data->TbProd.Locate(QStringLiteral("ProduktKod"), QStringLiteral("P2")));
    // Stands for a click on the grid's current row, P2; the picker records the code, hides itself
    // and sets the form's product code.
    productPicker->DBGrid1CellClick();
    EXPECT_EQ(productPicker->PickedCode, QStringLiteral("P2"));
    EXPECT_FALSE(productPicker->isVisible());
    EXPECT_EQ(form->EditProduktKod->text().trimmed(), QStringLiteral("P2"));
}

// A plan of weeks from 2026-040, a year long, gets the rows of its own
// weeks: from week 2026-40 for 52 + 10 weeks more.
TEST_F(VeckoProdFormTest, APlanOfWeeksMakesTheRowsOfItsWeeks)
{
    // The year sits in the upper 16 bits of PlanStart: (2026 << 16) + 40 is week 40 of 2026. The
    // header is saved and put back so the change does not leak.
    const GndType saved = plan.Header();
    plan.Header().PeriodsPerYear = 53;
    plan.Header().PlanStart = (2026 << 16) + 40;
    plan.Header().PlanLength = 52;
    // Making the rows of a week plan must show no message.
    const int shown = messages.Count();
    form->Button1->click();
    EXPECT_EQ(messages.Count(), shown);
    EXPECT_EQ(data->TBVeckoProd.RecordCount(), 63);
    data->TBVeckoProd.First();
    EXPECT_EQ(data->TBVeckoProd.FieldByName(QStringLiteral("TmSVecka")).AsString(),
              QStringLiteral("2026-40"));
    plan.Header() = saved;
}

} // namespace
} // namespace brumeo::test
