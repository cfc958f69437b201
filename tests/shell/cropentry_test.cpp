// What the crop window takes as typed: a crop needs a code and keeps it
// without blanks around it, a template's seasons are weeks (months in a
// month plan), the density column names its unit, and Escape cancels what
// is being typed before it closes the window.

#include "crops/kultform.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "tests/shell/cropwindowfixture.h"
#include "tests/support/dbrows.h"

#include <QApplication>
#include <QClipboard>

#include <functional>

namespace brumeo::test {
namespace {

using CropEntryTest = CropWindowTest;

QString Stored(const QString &sql)
{
    return MastData->ADOConn.queryValue(sql).toString();
}

// A new crop without a code is refused when it would be stored, and stays
// for the code; a code typed with blanks around it is stored without them.
TEST_F(CropEntryTest, ACropNeedsACodeAndKeepsItWithoutBlanks)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    ShowCropForm(&TKultForm::TabSheet1);
    TKultForm &f = *KultForm;
    EXPECT_EQ(f.DBGrid2->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("st/m²"));
    for (const char *code : {"", "   "}) {
        messages_->Clear();
        f.DBNavigator1->Button(NavigateBtn::Insert)->click();
        TypeAndLeave(f.DBEdit1, QString::fromLatin1(code), f.DBEdit3);
        f.DBNavigator1->Button(NavigateBtn::Post)->click();
        ASSERT_EQ(messages_->Count(), 1) << code << Boxes();
        EXPECT_EQ(messages_->Last().text, QStringLiteral("Kulturkod måste anges."));
        EXPECT_EQ(MastData->TbKlt.State(), DatasetState::Insert);
        f.DBNavigator1->Button(NavigateBtn::Cancel)->click();
    }
    messages_->Clear();
    f.DBNavigator1->Button(NavigateBtn::Insert)->click();
    TypeAndLeave(f.DBEdit1, QStringLiteral(" ROS"), f.DBEdit3);
    f.DBNavigator1->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(ColumnTexts(MastData->ADOConn, QStringLiteral("SELECT '['||IDK||']' FROM Klt")),
              QStringList{QStringLiteral("[ROS]")});
}

// A season of a template row is a week 1..53 (a month 1..12 in a month
// plan) or 0: another is refused, naming where it stands, and the row
// stays for correction.
TEST_F(CropEntryTest, ATemplateSeasonIsAWeekOrAMonthOfThePlan)
{
    struct Case {
        int periodsPerYear;
        const char *typed;
        const char *refusal; // "" when taken
    };
    const Case cases[] = {
        {53, "53", ""},
        {53, "60", "Frm1 på rad 1 är 60: en säsong är en vecka från 1 till 53 (0 för ingen)."},
        {12, "12", ""},
        {12, "13", "Frm1 på rad 1 är 13: en säsong är en månad från 1 till 12 (0 för ingen)."},
    };
    MenuNewPlan(QStringLiteral("Ros.teu"));
    StoreCropWithTemplate();
    ShowCropForm(&TKultForm::TabSheet4);
    TKultForm &f = *KultForm;
    Dataset &rows = MastData->TbOdlR;
    QString stored;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(c.periodsPerYear);
        messages_->Clear();
        rows.First();
        f.DBGrid5->setFocus();
        f.DBGrid5->SetSelectedIndex(TKultForm::kTemplateFirstTypedColumn);
        TypeText(QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // the row is stored
        EXPECT_EQ(messages_->Count() ? messages_->Last().text.toStdString() : std::string(),
                  c.refusal)
            << Boxes();
        const bool taken = *c.refusal == 0;
        EXPECT_EQ(rows.State(), taken ? DatasetState::Browse : DatasetState::Edit);
        if (taken)
            stored = QString::fromLatin1(c.typed);
        else
            rows.Cancel();
        EXPECT_EQ(Stored(QStringLiteral("SELECT IFNULL(Frm1, '') FROM OdlRad WHERE RadNr = 1")),
                  stored);
    }
}

// Escape in a field of the window takes back what is being typed: a
// pending entry in the field, then the row the field edits (a crop name
// cleared and left, a template house row typed and left). With nothing
// left to take back it does nothing: the window stays open on the crop.
TEST_F(CropEntryTest, EscapeTakesBackTheEditAndNeverClosesTheWindow)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
    ASSERT_TRUE(Ytor->close());
    StoreCropWithTemplate();
    struct Case {
        const char *edit;
        QWidget *TKultForm::*page;
        std::function<void()> type;
        const char *stored; // what the stored value stays
        std::function<QString()> shown;
        const char *query;
    };
    const Case cases[] = {
        {"crop name cleared", &TKultForm::TabSheet1,
         [] { TypeAndLeave(KultForm->DBEdit3, QString(), KultForm->DBEdit1); }, "Rosor",
         [] { return KultForm->DBEdit3->text(); }, "SELECT Namn FROM Klt"},
        {"crop name typed, not left", &TKultForm::TabSheet1,
         [] {
             KultForm->DBEdit3->setFocus();
             KultForm->DBEdit3->selectAll();
             QTest::keyClicks(KultForm->DBEdit3, QStringLiteral("Tulpaner"));
         },
         "Rosor", [] { return KultForm->DBEdit3->text(); }, "SELECT Namn FROM Klt"},
        {"template house row", &TKultForm::TabSheet4,
         [] {
             TypeAndLeave(KultForm->TemplateHouseRow[0], QStringLiteral("A"),
                          KultForm->TemplatePhaseStart[1]);
         },
         "", [] { return KultForm->TemplateHouseRow[0]->text(); },
         "SELECT TRIM(IFNULL(HusVal0, '')) FROM Odl"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        ShowCropForm(c.page);
        c.type();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(KultForm->isVisible());
        EXPECT_EQ(c.shown().trimmed().toStdString(), c.stored);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(KultForm->isVisible()) << "nothing left to take back";
        EXPECT_EQ(Stored(QString::fromLatin1(c.query)).trimmed().toStdString(), c.stored);
    }
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

// A crop name pasted with a line break in it (a spreadsheet cell, a line of
// a mail) is refused where it is pasted, naming the field, and the crop
// keeps its name: ending the program with the changes saved stores nothing
// of the paste while it stands, and the plan opens again with the name
// typed in its place.
TEST_F(CropEntryTest, ANamePastedWithALineBreakIsNeverStored)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    StoreCropWithTemplate();
    ShowCropForm(&TKultForm::TabSheet1);
    TKultForm &f = *KultForm;
    messages_->Clear();
    QApplication::clipboard()->setText(QStringLiteral("Ros\nröd"));
    f.DBEdit3->setFocus();
    f.DBEdit3->selectAll();
    QTest::keyClick(f.DBEdit3, Qt::Key_V, Qt::ControlModifier);
    f.DBEdit1->setFocus();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Namn har ett styrtecken (radbrytning)."));
    EXPECT_TRUE(f.DBEdit3->hasFocus());
    EXPECT_EQ(MastData->TbKlt.FieldByName(QStringLiteral("Namn")).AsString(),
              QStringLiteral("Rosor"));

    // Ending the program with the paste still in the field: saving the
    // changes refuses it again, and the program stays with the plan.
    messages_->Answer(ModalResult::Yes);
    Menu("FileExit");
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Namn har ett styrtecken (radbrytning)."))
        << Boxes();
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_EQ(Stored(QStringLiteral("SELECT Namn FROM Klt")), QStringLiteral("Rosor"));

    // Escape gives the field its name back; a name typed on one line is
    // stored when the program ends, and the plan opens again.
    f.DBEdit3->setFocus();
    QTest::keyClick(f.DBEdit3, Qt::Key_Escape);
    EXPECT_EQ(f.DBEdit3->text(), QStringLiteral("Rosor"));
    f.DBEdit3->selectAll();
    TypeText(QStringLiteral("Ros röd"));
    f.DBEdit1->setFocus();
    messages_->Clear();
    messages_->Answer(ModalResult::Yes);
    Menu("FileExit");
    EXPECT_FALSE(MainForm->isVisible()) << Boxes();
    Restart();
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan) << Boxes();
    EXPECT_EQ(Stored(QStringLiteral("SELECT Namn FROM Klt")), QStringLiteral("Ros röd"));
}

} // namespace
} // namespace brumeo::test
