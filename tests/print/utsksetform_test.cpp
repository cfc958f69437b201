// The printout settings window: its pages and tables, the cursor kept in
// the editable columns, marks posted when the window closes, and the
// area-need button.

#include "tests/print/printfixture.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/pagecontrol.h"
#include "print/choicedialogs.h"
#include "print/printoutentries.h"
#include "print/utsksetform.h"
#include "tests/support/gridclicks.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::PrintFixture;

struct SettingsWindow {
    explicit SettingsWindow(PrintFixture &f) : form(*f.form)
    {
        f.AddSettingsRows({0});
        f.plan.AddCrop({.IDK = QStringLiteral("ROS"), .Namn = QStringLiteral("Rosor")});
        f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukros"));
        YtUtskForm = &areaNeed;
    }
    ~SettingsWindow() { YtUtskForm = nullptr; }

    TUtskSetForm form;
    TYtUtskForm areaNeed;
};

TEST(SettingsWindow, OpensOnTheChoicePageWithItsTablesFilled)
{
    PrintFixture f;
    SettingsWindow w(f);
    w.form.ShowSettings();
    EXPECT_EQ(w.form.PageControl1->ActivePage(), w.form.TabKulturer);
    EXPECT_EQ(w.form.OvcDbTable1->model()->rowCount(), 18);
    EXPECT_EQ(w.form.OvcDbTable2->model()->rowCount(), 1);
    EXPECT_EQ(w.form.OvcDbTable3->model()->rowCount(), 1);
    EXPECT_EQ(w.form.OvcDbTable1->LockedCols(), 2);
    EXPECT_FALSE(w.form.OvcDbTable1->Column(0).Visible) << "the row key is hidden";
    for (const char *flag : {"Alla", "Kultur", "Liggande", "SkrivUt", "Innehall"})
        EXPECT_TRUE(
            w.form.OvcDbTable1->Column(w.form.OvcDbTable1->ColumnOf(QString::fromLatin1(flag)))
                .CheckBox)
            << flag;

    // Only the choice mark can be edited in the crop table.
    w.form.OvcDbTable2->SetSelectedIndex(0);
    w.form.OvcDbTable2->OnColEnter(*w.form.OvcDbTable2);
    EXPECT_EQ(w.form.OvcDbTable2->SelectedIndex(),
              w.form.OvcDbTable2->ColumnOf(QStringLiteral("Vald")));
    w.form.CloseForm();
}

// Every lane's crops are offered for the limited printouts: where two
// lanes grow a crop of one code (compared as keys are), each row says
// which lane's it is.
TEST(SettingsWindow, TheCropTableNamesTheLaneOfACodeTwoLanesShare)
{
    PrintFixture f;
    SettingsWindow w(f);
    f.plan.AddHouseGroup(QStringLiteral("2"));
    f.plan.AddCrop({.HGrupp = QStringLiteral("2"), .IDK = QStringLiteral("ros"),
                    .Namn = QStringLiteral("Rosor")});
    f.plan.AddCrop({.HGrupp = QStringLiteral("2"), .IDK = QStringLiteral("LIL"),
                    .Namn = QStringLiteral("Liljor")});
    w.form.ShowSettings();
    QAbstractItemModel &model = *w.form.OvcDbTable2->model();
    const int code = w.form.OvcDbTable2->ColumnOf(QStringLiteral("IDK"));
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown << model.data(model.index(r, code)).toString();
    shown.sort();
    EXPECT_EQ(shown, QStringList({"LIL", "ROS (husgrupp 0)", "ros (husgrupp 2)"}));
    w.form.CloseForm();
}

TEST(SettingsWindow, MarksArePostedWhenTheWindowClosesAfterTheQuestion)
{
    PrintFixture f;
    SettingsWindow w(f);
    w.form.ShowSettings();
    Dataset &crops = f.form->TbKltUtsk;
    crops.First();
    crops.Edit();
    crops.FieldByName(QStringLiteral("Vald")).SetAsBoolean(true);
    Dataset &rows = f.form->TbUtsk;
    rows.Locate(QStringLiteral("Nr"), 4);
    rows.Edit();
    rows.FieldByName(QStringLiteral("SkrivUt")).SetAsBoolean(true);
    // The question about the unsaved marks, answered Yes.
    test::ScriptedMessages boxes;
    boxes.Answer(ModalResult::Yes);
    w.form.CloseForm();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(
        f.plan.Conn().queryValue(QStringLiteral("SELECT Vald FROM Klt WHERE IDK = 'ROS'")).toInt(),
        1);
    EXPECT_EQ(f.plan.Conn()
                  .queryValue(QStringLiteral("SELECT SkrivUt FROM Utskrifter WHERE Nr = 4"))
                  .toInt(),
              1);
}

// The window marks printouts, crops and products: Ctrl+Delete, Insert and
// Down on the last row of any of its tables make or delete no row (a crop
// deleted here took its batches along; a printout's row could not be made
// again), and ask nothing.
TEST(SettingsWindow, NoKeyOfItsTablesMakesOrDeletesARow)
{
    PrintFixture f;
    SettingsWindow w(f);
    f.plan.AddBatch({.IDK = QStringLiteral("ROS"),
                     .TmSStart = QStringLiteral("2011-012"),
                     .TmSSlut = QStringLiteral("2011-020"),
                     .RowTimes = {QStringLiteral("2011-012")}});
    w.form.ShowSettings();
    const auto counts = [&] {
        return f.plan.Conn()
            .queryValue(QStringLiteral(
                "SELECT (SELECT count(*) FROM Utskrifter) || ' ' || (SELECT count(*) FROM Klt) "
                "|| ' ' || (SELECT count(*) FROM Produkter) || ' ' || (SELECT count(*) FROM Omg)"))
            .toString();
    };
    const QString before = counts();
    ASSERT_EQ(before, QStringLiteral("18 1 1 1"));
    test::ScriptedMessages boxes;
    for (DbGrid *grid : {w.form.OvcDbTable1, w.form.OvcDbTable2, w.form.OvcDbTable3}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        grid->DataSet()->Last();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Insert);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(grid->DataSet()->State(), DatasetState::Browse);
        EXPECT_EQ(counts(), before);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(SettingsWindow, AreaNeedButtonAsksWhichBatchesThenPrintsTheirAreaNeed)
{
    PrintFixture f;
    SettingsWindow w(f);
    w.form.ShowSettings();
    {
        test::ModalScript script;
        script.Press(ModalResult::Cancel);
        test::ScriptedMessages boxes;
        w.form.Button3Click();
        EXPECT_EQ(boxes.Count(), 0) << "Cancel ends silently";
    }
    test::ModalScript script;
    script.Then([](Dialog &d) {
        dynamic_cast<TYtUtskForm &>(d).ChosenProducts->setChecked(true);
        d.PressButton(ModalResult::Ok);
    });
    test::ScriptedMessages boxes;
    w.form.Button3Click();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(f.recorder->Texts().contains(QStringLiteral("Ytbehov för produkt ")));
    EXPECT_TRUE(f.form->TbUtsk.Active());
    EXPECT_TRUE(w.areaNeed.ChosenProducts->isChecked()) << "the dialog keeps the last choice";
    w.form.CloseForm();
}


// The marks a grower clicks in the open window count for a printout
// started while the window stays open, without leaving the row first.
TEST(SettingsWindow, APrintoutStartedWhileTheWindowIsOpenPrintsTheMarksItShows)
{
    PrintFixture f;
    SettingsWindow w(f);
    w.form.ShowSettings();
    w.form.PageControl1->SetActivePage(w.form.TabUtskriftsval);
    DbGrid *grid = w.form.OvcDbTable1;
    QAbstractItemModel *model = grid->model();
    int row = -1;
    for (int r = 0; r < model->rowCount() && row < 0; ++r)
        if (grid->CellValue(r, "Namn").toString() == QStringLiteral("Lediga ytor"))
            row = r;
    ASSERT_GE(row, 0);
    for (const char *mark : {"Alla", "Kultur"})
        test::ClickCheckBox(*grid, model->index(row, grid->ColumnOf(QString::fromLatin1(mark))));
    ASSERT_EQ(f.form->TbUtsk.State(), DatasetState::Edit) << "the marks are not posted yet";

    PrintoutCall call;
    call.nr = SettingsRowOf(Printout::FreeAreas);
    f.form->RunPrintout([&] { StartOf(Printout::FreeAreas).entry(*f.form, call); });
    EXPECT_TRUE(f.recorder->Texts().contains(
        QStringLiteral("Lediga ytor när plats avsatts till valda produkter")))
        << f.recorder->Texts().join(QLatin1Char('|')).toStdString();
    // The window goes on showing the settings after the printout, the
    // marks as stored.
    EXPECT_EQ(grid->model()->rowCount(), 18);
    EXPECT_FALSE(grid->CellValue(row, "Alla").toBool());
    EXPECT_EQ(w.form.OvcDbTable2->model()->rowCount(), 1);
    EXPECT_EQ(w.form.OvcDbTable3->model()->rowCount(), 1);
    // The contents page of the batch print reads every row; the window's
    // cursor stays on the row the grower was on, so keys typed on while
    // the printouts go out do not land in another printout's name.
    const int current = f.form->TbUtsk.FieldByName(QStringLiteral("Nr")).AsInteger();
    f.form->VPEngine1.CloseDoc();
    f.form->SkrivInnehall(0, 1, false);
    EXPECT_EQ(f.form->TbUtsk.FieldByName(QStringLiteral("Nr")).AsInteger(), current);
    w.form.CloseForm();
    // Without the window a printout closes them as before.
    f.form->RunPrintout([&] { StartOf(Printout::FreeAreas).entry(*f.form, call); });
    EXPECT_FALSE(f.form->TbUtsk.Active());
}

} // namespace
} // namespace brumeo
