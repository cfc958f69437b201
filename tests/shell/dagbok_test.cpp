#include "core/db/maindatamodule.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/pagecontrol.h"
#include "print/choicedialogs.h"
#include "shell/dagbok.h"
#include "shell/mainform.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/dbrows.h"
#include "tests/support/mnemonics.h"
#include "tests/support/modalscript.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace brumeo::test {
namespace {

class DiaryWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
    }
    void Open()
    {
        MainForm->MenuItem(QStringLiteral("Dagbok1"))->trigger();
        ASSERT_TRUE(Dagbok->isVisible());
        Dagbok->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Dagbok));
    }
    // Types a period into the list and presses Enter.
    static void Choose(const QString &period)
    {
        QLineEdit *edit = Dagbok->PeriodList->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, period);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QStringList Entries()
    {
        return ColumnTexts(MastData->ADOConn,
                           QStringLiteral("SELECT TPkt || ':' || COALESCE(Odling, '') FROM Dagbok"
                                          " ORDER BY TPkt"));
    }
};

TEST_F(DiaryWindowTest, ThePeriodListGoesToEntriesAndTextTypedIsKeptAcrossTheChange)
{
    MainForm->EnableAllMenus();
    MainForm->MenuItem(QStringLiteral("Dagbok1"))->trigger();
    EXPECT_FALSE(Dagbok->isVisible());
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Ingen plan är vald!"));
    messages_->Clear();

    NewPlan(File(QStringLiteral("Dagbok.teu")));
    Open();
    // The clock stands at 15 March 2011, week 11.
    EXPECT_EQ(Dagbok->CurrentButton->text(), QStringLiteral("2011-011"));
    EXPECT_EQ(Dagbok->windowTitle(), QStringLiteral("Dagbok"));
    EXPECT_EQ(ClashingMnemonics(*Dagbok), QStringList());

    Choose(QStringLiteral("2011-020"));
    EXPECT_EQ(Dagbok->Book().Period(), QStringLiteral("2011-020"));
    EXPECT_EQ(TDagbok::ChosenPeriod(), QStringLiteral("2011-020"));
    Dagbok->Pages->SetActivePage(Dagbok->TabOdling);
    Dagbok->Odling->setFocus();
    QTest::keyClicks(Dagbok->Odling, QStringLiteral("Sådd"));
    Choose(QStringLiteral("2011-021"));
    EXPECT_EQ(Entries(), (QStringList{"2011-020:Sådd", "2011-021:"}));
    EXPECT_EQ(Dagbok->PeriodList->currentText(), QStringLiteral("2011-021"));

    Dagbok->DiaryNav->BtnClick(NavigateBtn::Prior);
    EXPECT_EQ(Dagbok->PeriodList->currentText(), QStringLiteral("2011-020"));
    EXPECT_EQ(Dagbok->Odling->toPlainText(), QStringLiteral("Sådd"));

    // A new entry is today's.
    Dagbok->DiaryNav->BtnClick(NavigateBtn::Insert);
    EXPECT_EQ(Dagbok->Book().Period(), QStringLiteral("2011-011"));
    EXPECT_EQ(Entries().size(), 3);

    // A text that names no period gives way to the entry's.
    Choose(QStringLiteral("2011-9"));
    Dagbok->SprutGrid->setFocus();
    EXPECT_EQ(Dagbok->PeriodList->currentText(), QStringLiteral("2011-011"));
    EXPECT_EQ(Entries().size(), 3);

    // The row number is never edited: entering the grid selects the day.
    EXPECT_EQ(Dagbok->SprutGrid->SelectedIndex(), 1);

    Dagbok->close();
    EXPECT_FALSE(Dagbok->isVisible());
    EXPECT_FALSE(Dagbok->Book().Active());
}

TEST_F(DiaryWindowTest, ARowKeptWithoutItsDayKeepsTheDiaryOpenWhenAllWindowsClose)
{
    NewPlan(File(QStringLiteral("Dagbok.teu")));
    Open();
    Dagbok->CurrentButton->click();
    Dataset &log = Dagbok->Book().TbSprutbok;
    log.Append();
    log.FieldByName(QStringLiteral("Motiv")).SetAsString(QStringLiteral("Trips"));

    // The row is asked about with the plan's other edits first: Yes stores
    // it, and its rule then asks about the day it lacks.
    messages_->Clear();
    messages_->Answer(ModalResult::Yes); // store the edits
    messages_->Answer(ModalResult::Yes); // keep the row
    MainForm->MenuItem(QStringLiteral("MenuCloseAllWindows"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages_->Count(), 2);
    EXPECT_TRUE(messages_->Shown()[0].text.startsWith(
        QStringLiteral("Det finns ändringar som inte är sparade.")));
    EXPECT_TRUE(messages_->Last().text.startsWith(QStringLiteral("Raden saknar dag")));
    EXPECT_TRUE(Dagbok->isVisible());
    EXPECT_EQ(log.State(), DatasetState::Insert);
    EXPECT_EQ(log.FieldByName(QStringLiteral("Motiv")).AsString(), QStringLiteral("Trips"));

    log.FieldByName(QStringLiteral("Datum")).SetAsString(QStringLiteral("110315"));
    EXPECT_TRUE(CloseStoring(*Dagbok));
    EXPECT_FALSE(Dagbok->isVisible());
    EXPECT_EQ(
        ColumnTexts(MastData->ADOConn, QStringLiteral("SELECT TPkt || ':' || Motiv FROM Sprutbok")),
        QStringList{"2011-011:Trips"});
}

// A log's "+" takes the keys typed after it into its own new row, whichever
// control held the focus: the other log's grid or the period list.
TEST_F(DiaryWindowTest, KeysTypedAfterALogsInsertButtonGoIntoThatLogsNewRow)
{
    NewPlan(File(QStringLiteral("Dagbok.teu")));
    Open();
    Dagbok->CurrentButton->click();
    // Typed as a grower types: the key goes to whatever has the focus now.
    const auto type = [](const QString &text) {
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    struct Case {
        const char *from;
        QWidget *focus;
        DbNavigator *nav;
        const char *table, *second;
    };
    const Case cases[] = {
        {"the water log's + from the plant-protection grid", Dagbok->SprutGrid, Dagbok->VattenNav,
         "Vattenbok", "Hus"},
        {"the plant-protection log's + from the period list", Dagbok->PeriodList,
         Dagbok->SprutNav, "Sprutbok", "Motiv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        c.focus->setFocus();
        QTest::mouseClick(c.nav->Button(NavigateBtn::Insert), Qt::LeftButton);
        type(QStringLiteral("110316"));
        type(QStringLiteral("H1"));
        ASSERT_TRUE(c.nav->BtnClick(NavigateBtn::Post));
        EXPECT_EQ(ColumnTexts(MastData->ADOConn,
                              QStringLiteral("SELECT TPkt || ':' || Datum || ':' || %1 FROM %2")
                                  .arg(QString::fromLatin1(c.second), QString::fromLatin1(c.table))),
                  QStringList{"2011-011:110316:H1"});
        EXPECT_EQ(Dagbok->Book().Period(), QStringLiteral("2011-011"));
    }
    EXPECT_EQ(Entries(), QStringList{"2011-011:"});
}

// The plant-protection button asks for the period of its printout,
// preselected with the diary's, and Cancel ends it.
TEST_F(DiaryWindowTest, TheSprayBookButtonAsksForItsPeriodAndCancelEndsIt)
{
    NewPlan(File(QStringLiteral("Dagbok.teu")));
    Open();
    messages_->Clear();
    ModalScript script;
    script.Then([](Dialog &d) {
        auto &form = dynamic_cast<TDagbokValForm &>(d);
        EXPECT_EQ(form.Label3->text(), QStringLiteral("Växtskydd och näring"));
        d.PressButton(ModalResult::Cancel);
    });
    Dagbok->SprayButton->click();
    EXPECT_EQ(script.PendingSteps(), 0);
    EXPECT_EQ(messages_->Count(), 0);
}

} // namespace
} // namespace brumeo::test
