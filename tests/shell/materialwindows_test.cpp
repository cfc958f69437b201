#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/rules/materialrules.h"
#include "core/time/periodmessages.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "print/choicedialogs.h"
#include "shell/materialgroupform.h"
#include "shell/materialwindow.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A week plan of 60 weeks from 2011-001; articles BULT, MUTTER and SKRUV,
// SKRUV with purchases at weeks 10 and 12.
class MaterialWindowTest : public ::testing::Test {
protected:
    MaterialWindowTest()
    {
        plan.AddTimeAxis(2011, 1, 60, 53, 5);
        for (const char *code : {"BULT", "MUTTER", "SKRUV"})
            plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", QString::fromLatin1(code)}});
        for (const char *point : {"2011-010", "2011-012"})
            plan.Insert(QStringLiteral("MaterialPris"), {{"MatKod", QStringLiteral("SKRUV")},
                                                         {"TmSTPkt", QString::fromLatin1(point)},
                                                         {"Pris", 2.5}});
        MaterialRules = MaterialRuleState{};
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    Dataset &art() { return plan.Mast().TbMatArt; }
    Dataset &pris() { return plan.Mast().TbMatPris; }
    QString Code() { return art().FieldByName(QStringLiteral("Kod")).AsString().trimmed(); }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
    TMatForm form;
};

// "Utskrift" needs the article's stocktaking date and opening stock; with
// another house group current it offers to make all houses current, then
// asks for the periods.
TEST_F(MaterialWindowTest, PrintChecksTheStocktakingAndOffersAllHouses)
{
    form.PrintButton->click();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Inventeringsdag måste anges!"));

    art().Edit();
    art().FieldByName(QStringLiteral("InvDag")).SetAsString(QStringLiteral("2011-010"));
    art().Post();
    messages.Clear();
    form.PrintButton->click();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Ingående lager måste anges!"));

    art().Edit();
    art().FieldByName(QStringLiteral("IngLager")).SetAsFloat(100);
    art().Post();
    Gnd.AktHusGrupp = QStringLiteral("1");
    TUtskrValForm periods;
    TUtskrValForm *saved = UtskrValForm;
    UtskrValForm = &periods;
    // Avbryt at the question ends the printout; Nej prints the house group
    // as it stands; neither changes it.
    for (const ModalResult answer : {ModalResult::Cancel, ModalResult::No}) {
        messages.Clear();
        messages.Answer(answer);
        test::ModalScript asked;
        asked.Then([](Dialog &d) { d.PressButton(ModalResult::Cancel); });
        form.PrintButton->click();
        EXPECT_EQ(asked.PendingSteps(), answer == ModalResult::Cancel ? 1 : 0);
        EXPECT_EQ(Gnd.AktHusGrupp.str().trimmed(), QStringLiteral("1"));
    }
    messages.Clear();
    messages.Answer(ModalResult::Yes);
    test::ModalScript script;
    script.Then([](Dialog &d) {
        EXPECT_EQ(dynamic_cast<TUtskrValForm &>(d).Label3->text(), QStringLiteral("Material"));
        d.PressButton(ModalResult::Cancel);
    });
    form.PrintButton->click();
    UtskrValForm = saved;
    EXPECT_EQ(script.PendingSteps(), 0);
    // (The reload of this short plan also says its axis is too short.)
    ASSERT_GE(messages.Count(), 1);
    EXPECT_TRUE(
        messages.Shown().front().text.startsWith(QStringLiteral("Bana måste sättas till 0")));
    EXPECT_EQ(Gnd.AktHusGrupp.str().trimmed(), QStringLiteral("0"));
    EXPECT_EQ(Gnd.LastHusGrupp.str().trimmed(), QStringLiteral("1"));
}

TEST_F(MaterialWindowTest, PageKeysInTheCodeFieldMoveBetweenArticles)
{
    form.CodeEdit->setFocus();
    const std::pair<Qt::Key, const char *> steps[] = {{Qt::Key_PageDown, "MUTTER"},
                                                      {Qt::Key_End, "SKRUV"},
                                                      {Qt::Key_PageUp, "MUTTER"},
                                                      {Qt::Key_Home, "BULT"}};
    for (const auto &[key, code] : steps) {
        QTest::keyClick(form.CodeEdit, key);
        EXPECT_EQ(Code(), QString::fromLatin1(code));
        EXPECT_EQ(art().State(), DatasetState::Browse);
    }
    // Other keys type, in upper case (a code wider than its 16 characters is
    // refused when the field is left).
    form.CodeEdit->selectAll();
    QTest::keyClicks(form.CodeEdit, QStringLiteral("bricka-m8-galvan"));
    EXPECT_EQ(form.CodeEdit->text(), QStringLiteral("BRICKA-M8-GALVAN"));
    EXPECT_EQ(art().State(), DatasetState::Edit);
}

// Tab goes down the article's fields in the order they stand and then into
// the purchases; "+" with the focus anywhere in the fields starts the new
// article in its code field.
TEST_F(MaterialWindowTest, TabFollowsTheFieldsAndANewArticleIsTypedFromItsCode)
{
    QWidget *const order[] = {form.CodeEdit,      form.NameEdit,         form.SupplierEdit,
                              form.UnitEdit,      form.CommentMemo,      form.ReorderEdit,
                              form.DeliveryEdit,  form.WasteEdit,        form.GroupCombo,
                              form.StockDayCombo, form.OpeningStockEdit, form.PurchaseGrid};
    const auto holds = [](QWidget *control) {
        QWidget *focus = QApplication::focusWidget();
        return focus == control || control->isAncestorOf(focus);
    };
    form.CodeEdit->setFocus();
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(holds(order[i])) << "Tab number " << i << " reached "
                                     << QApplication::focusWidget()->objectName().toStdString();
    }
    EXPECT_EQ(art().State(), DatasetState::Browse);

    form.NameEdit->setFocus();
    QTest::mouseClick(form.DBNavigator1->Button(NavigateBtn::Insert), Qt::LeftButton);
    ASSERT_EQ(art().State(), DatasetState::Insert);
    EXPECT_TRUE(form.CodeEdit->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("spik"));
    EXPECT_EQ(form.CodeEdit->text(), QStringLiteral("SPIK"));
    EXPECT_TRUE(form.NameEdit->text().isEmpty());
    art().Cancel();
}

// The material groups window closes over a new row nothing was typed into
// (Down past the last row), dropping it; it posted the row and was refused
// by the database, staying open.
TEST_F(MaterialWindowTest, TheGroupsWindowClosesOverAnUntouchedNewRow)
{
    plan.Insert(QStringLiteral("MaterialGrupp"), {{"GruppKod", QStringLiteral("G")}});
    TMatGruppForm groups;
    groups.show();
    Dataset &rows = plan.Mast().TbMatGr;
    rows.Last();
    rows.Append();
    messages.Clear();
    EXPECT_TRUE(groups.close());
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(rows.State(), DatasetState::Browse);
    EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM MaterialGrupp")).toInt(),
              1);
}

TEST_F(MaterialWindowTest, ARenamedCodeIsPostedOnLeavingAndItsPurchasesFollow)
{
    ASSERT_TRUE(art().Locate(QStringLiteral("Kod"), QStringLiteral("SKRUV")));
    form.CodeEdit->setFocus();
    form.CodeEdit->selectAll();
    QTest::keyClicks(form.CodeEdit, QStringLiteral("skruv2"));
    form.NameEdit->setFocus();
    EXPECT_EQ(art().State(), DatasetState::Browse);
    EXPECT_EQ(Code(), QStringLiteral("SKRUV2"));
    ASSERT_EQ(pris().RecordCount(), 2);
    EXPECT_EQ(pris().FieldByName(QStringLiteral("MatKod")).AsString().trimmed(),
              QStringLiteral("SKRUV2"));
}

// A code pasted with a tab in it (a spreadsheet's two cells) is refused
// where it is pasted, naming the field: the article and its purchases keep
// their code, in the window and in the plan.
TEST_F(MaterialWindowTest, ACodePastedWithATabIsNeverStored)
{
    ASSERT_TRUE(art().Locate(QStringLiteral("Kod"), QStringLiteral("SKRUV")));
    QApplication::clipboard()->setText(QStringLiteral("ab\tcd"));
    form.CodeEdit->setFocus();
    form.CodeEdit->selectAll();
    QTest::keyClick(form.CodeEdit, Qt::Key_V, Qt::ControlModifier);
    form.NameEdit->setFocus();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("MaterialKod har ett styrtecken (tabb)."));
    EXPECT_TRUE(form.CodeEdit->hasFocus());
    EXPECT_EQ(Code(), QStringLiteral("SKRUV"));
    EXPECT_EQ(plan.Conn()
                  .queryValue(QStringLiteral("SELECT COUNT(*) FROM MaterialArt WHERE "
                                             "Kod = 'SKRUV'"))
                  .toInt(),
              1);
    EXPECT_EQ(plan.Conn()
                  .queryValue(QStringLiteral("SELECT COUNT(*) FROM MaterialPris WHERE "
                                             "MatKod = 'SKRUV'"))
                  .toInt(),
              2);
}

TEST_F(MaterialWindowTest, ATimePointOffTheAxisKeepsTheCursorInItsColumn)
{
    ASSERT_TRUE(art().Locate(QStringLiteral("Kod"), QStringLiteral("SKRUV")));
    form.PurchaseGrid->setFocus();
    EXPECT_EQ(form.PurchaseGrid->SelectedIndex(), 1);
    EXPECT_TRUE(form.ModeLabel->text().startsWith(QStringLiteral("[Pris")));
    pris().Edit();
    pris().FieldByName(QStringLiteral("TmSTPkt")).SetValue(QStringLiteral("2099-001"));
    form.PurchaseGrid->SetSelectedIndex(2);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, UndefinedPeriodMessage());
    EXPECT_EQ(form.PurchaseGrid->SelectedIndex(), 1);

    // A time point of the axis may be left.
    pris().FieldByName(QStringLiteral("TmSTPkt")).SetValue(QStringLiteral("2011-011"));
    form.PurchaseGrid->SetSelectedIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.PurchaseGrid->SelectedIndex(), 2);
    EXPECT_EQ(messages.Count(), 1);
}

} // namespace
} // namespace brumeo
