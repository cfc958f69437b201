#include "core/db/maindatamodule.h"
#include "core/rules/materialrules.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "shell/materialsetpicker.h"
#include "shell/materialsetwindow.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Articles BULT and SKRUV; set BAS with one row (BULT 4).
class MaterialSetWindowTest : public ::testing::Test {
protected:
    MaterialSetWindowTest()
    {
        for (const char *code : {"BULT", "SKRUV"})
            plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", QString::fromLatin1(code)}});
        plan.Insert(QStringLiteral("MaterialSats"),
                    {{"Kod", QStringLiteral("BAS")}, {"Namn", QStringLiteral("Bas")}});
        plan.Insert(QStringLiteral("MaterialRad"), {{"SatsKod", QStringLiteral("BAS")},
                                                    {"ArtKod", QStringLiteral("BULT")},
                                                    {"ArtAntal", 4}});
        MaterialRules = MaterialRuleState{};
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    Dataset &sats() { return plan.Mast().TbMatSats; }
    Dataset &rad() { return plan.Mast().TbMatRad; }
    QStringList Rows()
    {
        return test::ColumnTexts(plan.Conn(),
                                 QStringLiteral("SELECT SatsKod||':'||ArtKod||':'||ArtAntal"
                                                " FROM MaterialRad ORDER BY SatsKod, ArtKod"));
    }
    // Typed key by key as a grower types: each key goes to the control that
    // has the focus by then (the first opens the cell).
    static void TypeIntoCell(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
    void AddRow(const char *article, double quantity)
    {
        rad().Append();
        rad().FieldByName(QStringLiteral("ArtKod")).SetValue(QString::fromLatin1(article));
        rad().FieldByName(QStringLiteral("ArtAntal")).SetAsFloat(quantity);
    }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
    TMatSatsForm form;
};

// A new row or set nothing was typed into (Down past the last row, "+")
// goes as the window closes, which closes at once, asking nothing.
TEST_F(MaterialSetWindowTest, ClosingOverAnUntouchedNewRowOrSetDropsIt)
{
    for (Dataset *ds : {&rad(), &sats()}) {
        SCOPED_TRACE(ds->Name.toStdString());
        form.show();
        ds->Append();
        messages.Clear();
        EXPECT_TRUE(form.close());
        EXPECT_EQ(messages.Count(), 0);
        EXPECT_EQ(ds->State(), DatasetState::Browse);
    }
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("BAS:BULT:4.0")});
    EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM MaterialSats")).toInt(),
              1);
}

// "+" with the focus in the set's name starts the new set in its code field.
TEST_F(MaterialSetWindowTest, ANewSetIsTypedFromItsCode)
{
    form.DBEdit2->setFocus();
    QTest::mouseClick(form.DBNavigator1->Button(NavigateBtn::Insert), Qt::LeftButton);
    ASSERT_EQ(sats().State(), DatasetState::Insert);
    EXPECT_TRUE(form.DBEdit1->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ny"));
    EXPECT_EQ(form.DBEdit1->text(), QStringLiteral("NY"));
    EXPECT_TRUE(form.DBEdit2->text().isEmpty());
    sats().Cancel();
}

TEST_F(MaterialSetWindowTest, ASetWithRowsIsStoredAndAnUnpostedRowIsAskedAboutAtTheClose)
{
    form.DBEdit1->setFocus();
    sats().Append();
    QTest::keyClicks(form.DBEdit1, QStringLiteral("krukor-och-j"));
    EXPECT_EQ(form.DBEdit1->text(), QStringLiteral("KRUKOR-OCH-J")) << "upper case";
    EXPECT_EQ(form.ModeLabel->text(), QStringLiteral("[Sats: Ny rad]"));

    // Entering the grid stores the set and turns the navigator to the rows.
    form.DBGrid1->setFocus();
    EXPECT_EQ(sats().State(), DatasetState::Browse);
    EXPECT_EQ(form.ActiveSource.DataSet(), &rad());
    EXPECT_EQ(form.DBGrid1->SelectedIndex(), 1) << "the article code column";
    EXPECT_EQ(form.ModeLabel->text(), QStringLiteral("[Rad: Visar]"));
    form.DBGrid1->SetSelectedIndex(0);
    EXPECT_EQ(form.DBGrid1->SelectedIndex(), 1) << "the set code column is passed over";

    AddRow("SKRUV", 2);
    rad().Post();
    AddRow("BULT", 3.5);
    // Leaving the grid keeps the row pending; the navigator is back on the sets.
    form.DBEdit2->setFocus();
    EXPECT_EQ(rad().State(), DatasetState::Insert);
    EXPECT_EQ(form.ActiveSource.DataSet(), &sats());

    // Closing asks about the pending row: Yes stores it.
    messages.Answer(ModalResult::Yes);
    form.close();
    EXPECT_EQ(messages.UnusedAnswers(), 0);
    EXPECT_EQ(Rows(),
              (QStringList{"BAS:BULT:4.0", "KRUKOR-OCH-J:BULT:3.5", "KRUKOR-OCH-J:SKRUV:2.0"}));
}

TEST_F(MaterialSetWindowTest, ClosingStoresASetBeingTyped)
{
    sats().Append();
    sats().FieldByName(QStringLiteral("Kod")).SetValue(QStringLiteral("ny"));
    messages.Answer(ModalResult::Yes); // to storing the changes
    form.close();
    EXPECT_EQ(messages.UnusedAnswers(), 0);
    EXPECT_EQ(
        test::ColumnTexts(plan.Conn(), QStringLiteral("SELECT Kod FROM MaterialSats ORDER BY Kod")),
        (QStringList{"BAS", "NY"}));
}

// A code the register does not hold, refused as the row is stored from the
// navigator: the cell then shows the refused code closed, and the code typed
// next takes its place, where it was typed on after the refused text.
TEST_F(MaterialSetWindowTest, ACodeTypedAfterARefusedOneTakesItsPlace)
{
    DbGrid &grid = *form.DBGrid1;
    grid.setFocus();
    ASSERT_EQ(form.ActiveSource.DataSet(), &rad());
    QTest::keyClick(&grid, Qt::Key_Down); // a new row
    ASSERT_EQ(rad().State(), DatasetState::Insert);
    rad().FieldByName(QStringLiteral("ArtAntal")).SetValue(3);
    grid.SetSelectedIndex(1);
    TypeIntoCell("XYZ");
    ASSERT_TRUE(grid.HasOpenCell());
    form.DBNavigator1->Button(NavigateBtn::Post)->click();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Materialkoden XYZ finns inte i materialregistret."));
    EXPECT_EQ(rad().State(), DatasetState::Insert) << "the row is kept for correction";
    EXPECT_FALSE(grid.HasOpenCell());

    TypeIntoCell("SKRUV");
    form.DBNavigator1->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(messages.Count(), 1) << messages.Last().text.toStdString();
    EXPECT_EQ(Rows(), (QStringList{"BAS:BULT:4.0", "BAS:SKRUV:3.0"}));
}

// Cancel to the close question leaves the new row's cell open as it was:
// the code typed on after it goes on from what was typed before.
TEST_F(MaterialSetWindowTest, CancelAtTheCloseLeavesTheNewRowsCellOpen)
{
    DbGrid &grid = *form.DBGrid1;
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down); // a new row
    ASSERT_EQ(rad().State(), DatasetState::Insert);
    rad().FieldByName(QStringLiteral("ArtAntal")).SetValue(3);
    grid.SetSelectedIndex(1);
    TypeIntoCell("SKR");
    ASSERT_TRUE(grid.HasOpenCell());
    messages.Answer(ModalResult::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(messages.UnusedAnswers(), 0);
    EXPECT_TRUE(grid.HasOpenCell());

    TypeIntoCell("UV");
    form.DBNavigator1->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(Rows(), (QStringList{"BAS:BULT:4.0", "BAS:SKRUV:3.0"}));
}

TEST_F(MaterialSetWindowTest, TheSetListMakesTheClickedSetCurrentAndKeepsItsCode)
{
    plan.Insert(QStringLiteral("MaterialSats"), {{"Kod", QStringLiteral("ZON")}});
    sats().Requery();
    TValjSats list;
    list.show();
    ASSERT_TRUE(sats().Locate(QStringLiteral("Kod"), QStringLiteral("ZON")));
    list.DBGrid1CellClick();
    EXPECT_EQ(list.PickedCode, QStringLiteral("ZON"));
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(form.DBEdit1->text(), QStringLiteral("ZON"));
    EXPECT_EQ(rad().RecordCount(), 0);
}

} // namespace
} // namespace brumeo
