// The crop data form in the installed program: a grower opens a plan,
// opens "Kulturdata" from the menu, enters crops with work rows, a
// growing template and batches, and finds everything again after the plan
// was closed and opened.

#include "area/odldiag.h"
#include "core/time/periods.h"
#include "crops/kultform.h"
#include "crops/omginsform.h"
#include "crops/orderdialog.h"
#include "crops/rules/batchstate.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/waitcursor.h"
#include "tests/shell/cropwindowfixture.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/dbrows.h"
#include "tests/support/modalscript.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo::test {
namespace {

class CropFormTest : public CropWindowTest {
protected:
    TMastData &M() { return *MastData; }
    QString Text(const QString &sql, const SqlParams &params = {})
    {
        return MastData->ADOConn.queryValue(sql, params).toString().trimmed();
    }
    // Types into a data-aware edit as the user does, and leaves it.
    void Type(DbEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        ASSERT_TRUE(edit->UpdateRecord()) << Boxes();
    }
    // A new crop through the crop navigator: code, name and type.
    void AddCrop(const QString &code, const QString &name, int typeIndex)
    {
        KultForm->DBNavigator1->Button(NavigateBtn::Insert)->click();
        Type(KultForm->DBEdit1, code);
        Type(KultForm->DBEdit3, name);
        KultForm->ComboBox3->setCurrentIndex(typeIndex);
        emit KultForm->ComboBox3->activated(typeIndex);
        KultForm->DBNavigator1->Button(NavigateBtn::Post)->click();
    }
    // Houses A and B, added in the houses window.
    void AddHousesAB()
    {
        Menu("Odlingsytor1");
        AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
        AddHouse(QStringLiteral("B"), QStringLiteral("Sodra"));
        EXPECT_TRUE(Ytor->close());
    }
    // A click into a cell of a grid, and what the click leaves to do.
    static void ClickCell(DbGrid &grid, int row, int column)
    {
        const QModelIndex cell = grid.model()->index(row, column);
        static_cast<QTableView &>(grid).scrollTo(cell); // public in the view
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        QCoreApplication::processEvents();
    }
    static bool HasFocus(const QWidget *w)
    {
        const QWidget *f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    }
    // Work rows typed as digits into the description column.
    void AddWorkRows(const QStringList &digits)
    {
        DbGrid *grid = KultForm->DBGrid2;
        KultForm->Pages->SetActivePage(KultForm->TabSheet1);
        grid->setFocus(); // the first row is made on entry
        Dataset &rows = M().TbArbRad;
        ASSERT_EQ(KultForm->ActiveSource.DataSet(), &rows);
        for (int i = 0; i < digits.size(); ++i) {
            if (i > 0)
                QTest::keyClick(grid, Qt::Key_Down); // a new row after the last, stored at once
            ASSERT_EQ(rows.RecordCount(), i + 1) << Boxes();
            rows.Edit();
            rows.FieldByName(QStringLiteral("Mom")).SetAsString(digits[i]);
            rows.FieldByName(QStringLiteral("Timmar")).SetValue(2.0 + i);
            rows.Post();
        }
        KultForm->DBEdit1->setFocus(); // leaves the grid
        ASSERT_EQ(QApplication::focusWidget(), KultForm->DBEdit1)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
    }
};

TEST_F(CropFormTest, CropsWithWorkRowsAndTemplateAreEnteredAndKept)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    Menu("Kulturdata1");
    ASSERT_TRUE(KultForm->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    EXPECT_EQ(KultForm->windowTitle(), QStringLiteral("Kulturer"));
    EXPECT_EQ(KultForm->Pages->ActivePage(), KultForm->TabSheet1);

    // The first crop, a pot plant, with three work rows.
    AddCrop(QStringLiteral("ROS"), QStringLiteral("Rosor"), 0);
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    AddWorkRows({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("9")});
    EXPECT_EQ(
        ColumnTexts(MastData->ADOConn,
                    QStringLiteral("SELECT Mom FROM ArbRad WHERE IDK = 'ROS' ORDER BY RadNr")),
        (QStringList{"Start", "Inkrukning", "Försäljning"}));
    EXPECT_EQ(Text(QStringLiteral("SELECT Sista FROM Klt WHERE IDK = 'ROS'")), QStringLiteral("3"));
    EXPECT_EQ(KultForm->ActiveSource.DataSet(), &M().TbKlt)
        << "the crop again after the work-row grid";

    // Its growing template: one template row per work row.
    KultForm->Pages->SetActivePage(KultForm->TabSheet4);
    KultForm->DBNavigator4->Button(NavigateBtn::Insert)->click();
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM OdlRad WHERE IDK = 'ROS'")),
              QStringLiteral("3"));
    EXPECT_EQ(KultForm->TemplatePhaseStart[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(KultForm->TemplatePhaseEnd[0]->text(), QStringLiteral("3"));

    // A template row past the last work row is refused with the rule's text.
    Type(KultForm->TemplateLighting[0], QStringLiteral("7"));
    KultForm->TemplateLighting[1]->setFocus();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Radnr får ej vara större än antal arbetsrader!"));
    EXPECT_TRUE(KultForm->TemplateLighting[0]->hasFocus());
    Type(KultForm->TemplateLighting[0], QStringLiteral("0"));
    KultForm->TemplateLighting[1]->setFocus();
    EXPECT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(KultForm->TemplateLighting[0]->text(), QString());
    M().TbOdl.Post();

    // A second crop of another type, placed last by the crop-order dialog.
    {
        ModalScript script;
        script.Then([](Dialog &d) { static_cast<OrderDialog &>(d).ButtonLastClick(); });
        AddCrop(QStringLiteral("TOM"), QStringLiteral("Tomat"), 1);
        EXPECT_EQ(script.PendingSteps(), 0);
    }
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(Text(QStringLiteral("SELECT KulturTyp FROM Klt WHERE IDK = 'TOM'")),
              QStringLiteral("2"));
    EXPECT_EQ(Text(QStringLiteral("SELECT Rnum FROM Klt WHERE IDK = 'TOM'")), QStringLiteral("2"));
    EXPECT_EQ(KultForm->ComboBox3->currentIndex(), 1);
    AddWorkRows({QStringLiteral("1"), QStringLiteral("9")});

    // "Flytta" moves it in front of the first crop.
    {
        ModalScript script;
        script.Then([](Dialog &d) { static_cast<OrderDialog &>(d).ButtonFirstClick(); });
        KultForm->Button2->click();
        EXPECT_EQ(script.PendingSteps(), 0);
    }
    EXPECT_EQ(ColumnTexts(MastData->ADOConn, QStringLiteral("SELECT IDK FROM Klt ORDER BY Rnum")),
              (QStringList{"TOM", "ROS"}));
    EXPECT_EQ(M().TbKlt.FieldByName(QStringLiteral("IDK")).AsString().trimmed(),
              QStringLiteral("TOM"));

    // Closed and opened again: everything kept.
    EXPECT_TRUE(KultForm->close());
    Menu("CloseDBMenuChoice");
    ASSERT_TRUE(PlanFile.isEmpty());
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    Menu("Kulturdata1");
    ASSERT_TRUE(KultForm->isVisible());
    EXPECT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(M().TbKlt.RecordCount(), 2);
    EXPECT_EQ(M().TbKlt.FieldByName(QStringLiteral("IDK")).AsString().trimmed(),
              QStringLiteral("TOM"));
    M().TbKlt.Last();
    EXPECT_EQ(M().TbArbRad.RecordCount(), 3);
    EXPECT_EQ(M().TbOdl.RecordCount(), 1);
    EXPECT_EQ(KultForm->ComboBox3->currentIndex(), 0);
}

} // namespace
} // namespace brumeo::test

namespace brumeo::test {
namespace {

// Batches of a crop stored in the plan (as the batch rules leave them):
// the filters, and the refusals of the batch page with the texts the
// grower knows.
TEST_F(CropFormTest, BatchFiltersAndRefusedTimePoints)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    Connection &c = MastData->ADOConn;
    const QString start = PeriodCodeToText(Gnd.PlanStart);
    const QString before = TimeAxis[PeriodTextToIndex(start) - 5].TmSW;
    const QString later = TimeAxis[PeriodTextToIndex(start) + 10].TmSW;
    c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) VALUES "
                             "(1, '0', 'ROS', 'Rosor', 1, 1)"));
    int rnum = 1;
    for (const auto &[from, to] : {std::pair{before, start}, std::pair{start, later}}) {
        c.execute(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, "
                                 "TmSSlut, TmSUtv0, TmSUtv9) "
                                 "VALUES (?, '0', 'ROS', ?, ?, ?, ?, ?, ?)"),
                  {rnum, QStringLiteral("B%1").arg(rnum), rnum, from, to, from, to});
        ++rnum;
    }
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    Dataset &omg = M().TbOmg;
    EXPECT_EQ(omg.RecordCount(), 2);
    KultForm->FilterButtons[1][2]->click(); // "Framtida"
    EXPECT_EQ(omg.RecordCount(), 1);
    EXPECT_TRUE(KultForm->FilterButtons[1][2]->font().bold());
    EXPECT_FALSE(KultForm->FilterButtons[1][0]->font().bold());
    KultForm->FilterButtons[1][1]->click(); // "Aktuella": ends in the first plan period too
    EXPECT_EQ(omg.RecordCount(), 2);

    // An end before the start is refused and the end comes back.
    KultForm->Pages->SetActivePage(KultForm->TabSheet6);
    omg.Locate(QStringLiteral("TmSStart"), start);
    KultForm->DBEdit18->setFocus();
    Type(KultForm->DBEdit18, before);
    KultForm->DBEdit19->setFocus();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Startveckan måste ligga före slutveckan!"));
    EXPECT_EQ(omg.FieldByName(QStringLiteral("TmSSlut")).AsString().trimmed(), later);

    // A lighting period starting outside the crop is refused.
    Type(KultForm->BatchLighting[0], before);
    KultForm->BatchLighting[1]->setFocus();
    ASSERT_EQ(messages_->Count(), 2) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Belysningsstart måste ligga inom kulturperioden!"));
    EXPECT_TRUE(KultForm->BatchLighting[0]->hasFocus());
    omg.Cancel();
}

// A new batch's start moved on its page moves the batch and its rows in one
// write, through the checks of the start against the rows: a refused move
// stores neither (the rows are not moved again after being typed), the
// page shows the start as it was, and Escape gives the batch up as stored.
TEST_F(CropFormTest, ARefusedShiftOfANewBatchStoresNothing)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    Connection &c = MastData->ADOConn;
    const int first = PeriodTextToIndex(PeriodCodeToText(Gnd.PlanStart)) + 5;
    const auto at = [first](int steps) { return TimeAxis[first + steps].TmSW.trimmed(); };
    c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) VALUES "
                             "(1, '0', 'ROS', 'Rosor', 3, 1)"));
    c.execute(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, TmSSlut, "
                             "TmSUtv0, TmSUtv9, Utfall) VALUES (1, '0', 'ROS', 'B1', 1, ?, ?, ?, "
                             "?, 100)"),
              {at(0), at(6), at(0), at(6)});
    for (int r = 1; r <= 3; ++r)
        c.execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, TmSTPkt) "
                                 "VALUES (1, '0', 'ROS', 1, ?, ?)"),
                  {r, at(2 * r - 2)});
    const auto stored = [this] {
        return (ColumnTexts(MastData->ADOConn,
                            QStringLiteral("SELECT TmSStart||' '||TmSSlut FROM Omg"))
                + ColumnTexts(MastData->ADOConn,
                              QStringLiteral("SELECT TmSTPkt FROM OmgRad ORDER BY RadNr")))
            .join(u'|')
            .toStdString();
    };
    const auto times = [&](int start, int end, int r1, int r2, int r3) {
        return (QStringList{at(start) + u' ' + at(end), at(r1), at(r2), at(r3)})
            .join(u'|')
            .toStdString();
    };
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    KultForm->Pages->SetActivePage(KultForm->TabSheet6);
    Dataset &omg = M().TbOmg;

    // The first row typed later than the start: the batch is refused on
    // leaving the rows, the row is stored.
    Dataset &rows = M().TbOmgR;
    KultForm->DBGrid4->setFocus();
    ASSERT_TRUE(rows.Locate(QStringLiteral("RadNr"), 1));
    rows.Edit();
    rows.FieldByName(QStringLiteral("TmSTPkt")).SetAsString(at(1));
    KultForm->DBEdit16->setFocus();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Startveckan får ej ligga före första arbetsraden!"));
    EXPECT_EQ(stored(), times(0, 6, 1, 2, 4));

    // The start typed to meet it moves the whole batch, rows too: refused.
    TimeAdjustPossible = true; // as the batch's creation leaves it
    Type(KultForm->DBEdit16, at(1));
    KultForm->DBEdit19->setFocus();
    ASSERT_EQ(messages_->Count(), 2) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Startveckan får ej ligga före första arbetsraden!"));
    EXPECT_EQ(stored(), times(0, 6, 1, 2, 4));
    EXPECT_EQ(omg.FieldByName(QStringLiteral("TmSStart")).AsString().trimmed(), at(0));
    EXPECT_TRUE(KultForm->DBEdit16->hasFocus());
    EXPECT_EQ(rows.RecordCount(), 3);

    QTest::keyClick(KultForm->DBEdit16, Qt::Key_Escape);
    EXPECT_EQ(omg.State(), DatasetState::Browse);
    EXPECT_EQ(stored(), times(0, 6, 1, 2, 4));

    // Typed again, only the start moves, and the batch is stored.
    Type(KultForm->DBEdit16, at(1));
    KultForm->DBEdit19->setFocus();
    omg.CheckBrowseMode();
    EXPECT_EQ(messages_->Count(), 2) << Boxes();
    EXPECT_EQ(stored(), times(1, 6, 1, 2, 4));
}

} // namespace
} // namespace brumeo::test

namespace brumeo::test {
namespace {

// The main road of batch planning: a batch made from the crop's growing
// template through the batch navigator, its start then moved so that every
// time point follows, once; the plan closed and opened with the batch kept.
TEST_F(CropFormTest, ABatchFromTheTemplateIsTimedByItAndShiftedWholeOnce)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    AddHousesAB();
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    AddCrop(QStringLiteral("ROS"), QStringLiteral("Rosor"), 0);
    AddWorkRows({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("9")});

    // The template: from row 1 to row 3. What a batch takes from it: 85 %
    // sold, plant, royalty and sundry costs, market bounds, own plants.
    KultForm->Pages->SetActivePage(KultForm->TabSheet4);
    KultForm->DBNavigator4->Button(NavigateBtn::Insert)->click();
    const std::pair<DbEdit *, const char *> templateFields[] = {
        {KultForm->TemplateStart, "1"},     {KultForm->TemplateEnd, "3"},
        {KultForm->TemplateOutcome, "85"},  {KultForm->TemplatePlants, "150"},
        {KultForm->TemplateRoyalty, "30"},  {KultForm->TemplateSundry, "12"},
        {KultForm->TemplateMarketMin, "1"}, {KultForm->TemplateMarketMax, "3"}};
    for (const auto &[edit, text] : templateFields)
        Type(edit, QString::fromLatin1(text));
    KultForm->DBCheckBox4->click();
    KultForm->DBNavigator4->Button(NavigateBtn::Post)->click();

    // Its rows typed into the grid: row 1 lasts 2 periods, row 2 3. An
    // empty cell left ends a row; after the second-last row the move rows
    // are next.
    DbGrid &odlGrid = *KultForm->DBGrid5;
    odlGrid.setFocus();
    M().TbOdlR.First();
    odlGrid.SetSelectedIndex(TKultForm::kTemplateFirstTypedColumn);
    for (const char *periods : {"2", "3"}) {
        for (const char *cell : {"1", "53", periods}) {
            TypeText(QString::fromLatin1(cell));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // leaves the empty cell
        QCoreApplication::processEvents();                         // the step it asks for
    }
    EXPECT_TRUE(KultForm->TemplatePhaseStart[1]->hasFocus());
    EXPECT_EQ(ColumnTexts(MastData->ADOConn,
                          QStringLiteral("SELECT Frm1||'-'||Tom1||':'||Vec1 FROM OdlRad "
                                         "WHERE Vec1 IS NOT NULL ORDER BY RadNr")),
              (QStringList{"1-53:2", "1-53:3"}));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();

    const int first = PeriodTextToIndex(PeriodCodeToText(Gnd.PlanStart)) + 5;
    const auto at = [first](int steps) { return TimeAxis[first + steps].TmSW.trimmed(); };
    const auto batch = [this] {
        return (ColumnTexts(
                    MastData->ADOConn,
                    QStringLiteral(
                        "SELECT TmSStart||' '||TmSSlut||' '||TmSUtv0||' '||TmSUtv9 FROM Omg"))
                + ColumnTexts(MastData->ADOConn,
                              QStringLiteral("SELECT TmSTPkt FROM OmgRad ORDER BY RadNr")))
            .join(u'|')
            .toStdString();
    };
    const auto times = [&](int start, int second, int end) {
        return QStringList{at(start) + u' ' + at(end) + u' ' + at(start) + u' ' + at(end),
                           at(start), at(second), at(end)}
            .join(u'|')
            .toStdString();
    };

    // The Insert key in the batch grid makes nothing: only the navigator.
    KultForm->Pages->SetActivePage(KultForm->TabSheet5);
    KultForm->DBGrid3->setFocus();
    QTest::keyClick(KultForm->DBGrid3, Qt::Key_Insert);
    EXPECT_EQ(Rows(QStringLiteral("Omg")), 0);

    InsertBatchFromTemplate(at(0), QStringLiteral("1000"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(batch(), times(0, 2, 5)) << "timed by the template";
    EXPECT_EQ(Text(QStringLiteral("SELECT Utfall||' '||Plantor||' '||Royalty||' '||OmgDiv||' '||"
                                  "MarknMin||' '||MarknMax||' '||EgnaPlant||' '||IntSell FROM Omg"))
                  .toStdString(),
              "85.0 150.0 30.0 12.0 1.0 3.0 1 0")
        << "the template's values";
    EXPECT_EQ(KultForm->JustLabel->text(), QStringLiteral("Tidsjustering möjlig"));
    KultForm->activateWindow(); // back from the insert's dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    EXPECT_TRUE(TimeAdjustPossible) << "coming back from the insert's dialog keeps it";

    // The first change of the start moves every time point with it.
    KultForm->Pages->SetActivePage(KultForm->TabSheet6);
    Type(KultForm->DBEdit16, at(4));
    KultForm->DBEdit19->setFocus();
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(batch(), times(4, 6, 9));
    EXPECT_EQ(KultForm->JustLabel->text(), QString());
    EXPECT_EQ(KultForm->BatchPhaseStart[0]->text().toStdString(),
              PeriodTextToShort(at(4)).toStdString());
    EXPECT_EQ(KultForm->BatchPhaseEnd[0]->text().toStdString(),
              PeriodTextToShort(at(9)).toStdString());

    // A later change moves only the start.
    Type(KultForm->DBEdit16, at(5));
    KultForm->DBEdit19->setFocus();
    M().TbOmg.Post();
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    const std::string moved =
        (QStringList{at(5) + u' ' + at(9) + u' ' + at(4) + u' ' + at(9), at(4), at(6), at(9)})
            .join(u'|')
            .toStdString();
    EXPECT_EQ(batch(), moved);

    // A row later than the one below it is named on leaving the row grid.
    Dataset &batchRows = M().TbOmgR;
    KultForm->DBGrid4->setFocus();
    ASSERT_TRUE(batchRows.Locate(QStringLiteral("RadNr"), 2));
    batchRows.Edit();
    batchRows.FieldByName(QStringLiteral("TmSTPkt")).SetAsString(at(10));
    KultForm->DBEdit19->setFocus();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Veckonummer måste vara större än på föreg. rad! "));
    EXPECT_EQ(batchRows.FieldByName(QStringLiteral("RadNr")).AsInteger(), 3);
    EXPECT_TRUE(KultForm->DBGrid4->hasFocus());
    batchRows.Locate(QStringLiteral("RadNr"), 2);
    batchRows.Edit();
    batchRows.FieldByName(QStringLiteral("TmSTPkt")).SetAsString(at(6));
    KultForm->DBEdit19->setFocus();
    EXPECT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(batch(), moved);
    // Ctrl+Delete in a row grid (the batch page's, the text page's) deletes
    // none of the batch's rows and asks nothing: they go with the batch or
    // with the crop's work row.
    for (DbGrid *grid : {KultForm->DBGrid4, KultForm->DBGrid7}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(messages_->Count(), 1) << Boxes();
        EXPECT_EQ(batch(), moved);
    }

    // Closed and opened again: the batch is kept.
    EXPECT_TRUE(KultForm->close());
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    EXPECT_EQ(M().TbOmg.RecordCount(), 1);
    EXPECT_EQ(batch(), moved);
    messages_->Clear();

    // A house row names the houses of its phase: the batch's is stored on
    // leaving it, the template's with the template.
    const auto typeHouses = [](MaskEdit *edit, const QString &houses, QWidget *next) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, houses);
        next->setFocus();
    };
    const QString noHouses = QStringLiteral("0 ").repeated(14).trimmed();
    const auto nr = [this](const char *id) {
        return Text(QStringLiteral("SELECT Nr FROM Hus WHERE ID = ?"), {QString::fromLatin1(id)});
    };
    KultForm->Pages->SetActivePage(KultForm->TabSheet6);
    typeHouses(KultForm->BatchHouseRow[0], QStringLiteral("B A"), KultForm->DBEdit19);
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(
        Text(QStringLiteral("SELECT HVal||'|'||HusVal0 FROM Omg")).toStdString(),
        (nr("B") + u' ' + nr("A") + u' ' + noHouses + QStringLiteral("|B   A")).toStdString());
    EXPECT_EQ(batch(), moved);
    KultForm->Pages->SetActivePage(KultForm->TabSheet4);
    typeHouses(KultForm->TemplateHouseRow[0], QStringLiteral("A"), KultForm->TemplateStart);
    M().TbOdl.Post();
    EXPECT_EQ(Text(QStringLiteral("SELECT HVal||'|'||HusVal0 FROM Odl")).toStdString(),
              (nr("A") + QStringLiteral(" 0 ") + noHouses + QStringLiteral("|A")).toStdString());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

} // namespace
} // namespace brumeo::test

namespace brumeo::test {
namespace {

// The keyboard through the window: the record keys of the crop and batch
// fields; the template check without a template; closing the form closes
// the area chart with it.
TEST_F(CropFormTest, RecordKeysTemplateCheckAndCompanionWindows)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    Connection &c = MastData->ADOConn;
    const QString start = PeriodCodeToText(Gnd.PlanStart);
    for (int n = 1; n <= 3; ++n)
        c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                 "VALUES (?, '0', ?, ?, 1, 1)"),
                  {n, QStringLiteral("K%1").arg(n), QStringLiteral("Kultur %1").arg(n)});
    for (int n = 1; n <= 2; ++n)
        c.execute(
            QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, TmSSlut) "
                           "VALUES (?, '0', 'K1', ?, ?, ?, ?)"),
            {n, QStringLiteral("B%1").arg(n), n, start, start});
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    const auto crop = [this] {
        return M().TbKlt.FieldByName(QStringLiteral("IDK")).AsString().trimmed();
    };
    const auto batch = [this] {
        return M().TbOmg.FieldByName(QStringLiteral("OmgNr")).AsInteger();
    };

    KultForm->DBEdit3->setFocus();
    const std::pair<Qt::Key, const char *> cropKeys[] = {{Qt::Key_PageDown, "K2"},
                                                         {Qt::Key_End, "K3"},
                                                         {Qt::Key_PageUp, "K2"},
                                                         {Qt::Key_Home, "K1"}};
    for (const auto &[key, expected] : cropKeys) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(crop(), QString::fromLatin1(expected)) << key;
    }
    EXPECT_EQ(QApplication::focusWidget(), KultForm->DBEdit3)
        << "the keys leave the focus where it is";

    KultForm->Pages->SetActivePage(KultForm->TabSheet6);
    KultForm->DBEdit16->setFocus();
    ASSERT_EQ(batch(), 1);
    QTest::keyClick(KultForm->DBEdit16, Qt::Key_PageDown);
    EXPECT_EQ(batch(), 2);
    QTest::keyClick(KultForm->DBEdit16, Qt::Key_End); // not a batch key
    QTest::keyClick(KultForm->DBEdit16, Qt::Key_PageUp);
    EXPECT_EQ(batch(), 1);
    EXPECT_EQ(crop(), QStringLiteral("K1"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();

    KultForm->Pages->SetActivePage(KultForm->TabSheet4);
    KultForm->Button13->click();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Odlingsmall saknas för denna kultur"));

    OdlDiag->show();
    EXPECT_TRUE(KultForm->close());
    EXPECT_FALSE(OdlDiag->isVisible());
}

// What the form shows follows the crop: its type names the quantity and
// yield with their units and hides lighting for field crops; the cost
// units follow the type; a harvest row without a price is marked.
TEST_F(CropFormTest, CropTypeCaptionsUnitsAndTheMissingPriceMark)
{
    MenuNewPlan(QStringLiteral("Tomat.teu"));
    Connection &c = MastData->ADOConn;
    const QString start = PeriodCodeToText(Gnd.PlanStart);
    const auto period = [&start](int steps) {
        return TimeAxis[PeriodTextToIndex(start) + steps].TmSW.trimmed();
    };
    // Three work rows, rows 2 and 3 harvested; a batch of product P1 with a
    // price in row 2's period only.
    c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                             "VALUES (1, '0', 'TOM', 'Tomat', 3, 2)"));
    for (int r = 1; r <= 3; ++r)
        c.execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom, Skord) "
                                 "VALUES ('0', 'TOM', ?, 'Rad', ?)"),
                  {r, r == 1 ? 0 : 50});
    c.execute(QStringLiteral("INSERT INTO Produkter (ProduktKod, ProduktNamn) VALUES ('P1', 'T')"));
    c.execute(QStringLiteral("INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1) VALUES ('P1', ?, 9)"),
              {period(2)});
    c.execute(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, IDP, TmSStart, "
                             "TmSSlut) VALUES (1, '0', 'TOM', 'B1', 1, 'P1', ?, ?)"),
              {period(0), period(3)});
    const int batch = c.queryValue(QStringLiteral("SELECT Recnum FROM Omg")).toInt();
    for (int r = 1; r <= 3; ++r)
        c.execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, "
                                 "TmSTPkt) VALUES (?, '0', 'TOM', 1, ?, ?)"),
                  {batch, r, period(r)});
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));

    const QString currency = Gnd.Valuta.str().trimmed() + u'/';
    const auto unitsOn = [](QWidget *page, const QString &text) {
        int n = 0;
        for (const QLabel *l : page->findChildren<QLabel *>())
            n += l->text() == text ? 1 : 0;
        return n;
    };
    const auto captions = [] {
        QStringList texts;
        for (const QLabel *l : {KultForm->Label43, KultForm->Label57, KultForm->Label73,
                                KultForm->Label48, KultForm->Label129, KultForm->Label130})
            texts << l->text();
        return texts.join(u'|').toStdString();
    };
    EXPECT_EQ(captions(), "Areal|1000 m²|Skörd|kg/m²|Skörd|kg/m²");
    // Plants, royalty and the ten growing costs per 1000 m², the batch's
    // sundry sales cost per 1000 kg.
    EXPECT_EQ(unitsOn(KultForm->TabSheet2, currency + QStringLiteral("1000 m²")), 12);
    EXPECT_EQ(unitsOn(KultForm->TabSheet6, currency + QStringLiteral("1000 m²")), 2);
    EXPECT_EQ(unitsOn(KultForm->TabSheet6, currency + QStringLiteral("1000 kg")), 1);
    EXPECT_EQ(unitsOn(KultForm->TabSheet4, currency + QStringLiteral("1000 m²")), 3);
    EXPECT_FALSE(KultForm->Panel20->isHidden());
    EXPECT_FALSE(KultForm->Panel21->isHidden());

    // The harvest row without a price has a red mark; the priced one not.
    KultForm->Pages->SetActivePage(KultForm->TabSheet6);
    for (DbGrid *grid : {KultForm->DBGrid4, KultForm->DBGrid7}) {
        ASSERT_EQ(M().TbOmgR.RecordCount(), 3);
        const auto mark = [grid](int row) {
            return grid->model()
                ->index(row, TKultForm::kBatchRowSellColumn)
                .data(Qt::BackgroundRole)
                .value<QColor>();
        };
        EXPECT_NE(mark(1), QColor(Qt::red)) << grid->objectName().toStdString();
        EXPECT_EQ(mark(2), QColor(Qt::red)) << grid->objectName().toStdString();
    }

    // A field crop: no lighting, yield per hectare.
    KultForm->ComboBox3->setCurrentIndex(3);
    emit KultForm->ComboBox3->activated(3);
    EXPECT_EQ(captions(), "Areal|ha|Skörd|kg/ha|Skörd|kg/ha");
    EXPECT_TRUE(KultForm->Panel20->isHidden());
    EXPECT_TRUE(KultForm->Panel21->isHidden());
    EXPECT_EQ(unitsOn(KultForm->TabSheet2, currency + QStringLiteral("ha")), 12);
    M().TbKlt.Cancel();
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

// The price view shows the price rows of the batch's product whichever
// crop is shown and whatever product a batch is given.
TEST_F(CropFormTest, ThePriceViewFollowsTheCropAndTheBatchsProduct)
{
    MenuNewPlan(QStringLiteral("Priser.teu"));
    Connection &c = MastData->ADOConn;
    const QString start = PeriodCodeToText(Gnd.PlanStart);
    const auto period = [&start](int steps) {
        return TimeAxis[PeriodTextToIndex(start) + steps].TmSW.trimmed();
    };
    // Crops TOM and GUR with a batch of P1 and of P2; one, two and three
    // prices of P1, P2 and P3.
    const char *const crops[] = {"TOM", "GUR"};
    for (int k = 0; k < 2; ++k) {
        const QString crop = QString::fromLatin1(crops[k]);
        const QString product = QStringLiteral("P%1").arg(k + 1);
        c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, KulturTyp) "
                                 "VALUES (?, '0', ?, ?, 1)"),
                  {k + 1, crop, crop});
        c.execute(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, IDP, TmSStart, "
                                 "TmSSlut) VALUES (?, '0', ?, ?, 1, ?, ?, ?)"),
                  {k + 1, crop, QStringLiteral("B%1").arg(k + 1), product, period(0), period(3)});
    }
    for (int p = 1; p <= 3; ++p) {
        c.execute(QStringLiteral("INSERT INTO Produkter (ProduktKod, ProduktNamn) VALUES (?, 'X')"),
                  {QStringLiteral("P%1").arg(p)});
        for (int n = 0; n < p; ++n)
            c.execute(QStringLiteral("INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1) "
                                     "VALUES (?, ?, 9)"),
                      {QStringLiteral("P%1").arg(p), period(n)});
    }
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    Dataset &prices = M().TbOmgPris;
    const auto productShown = [&prices] {
        return prices.IsEmpty() ? QString()
                                : prices.FieldByName(QStringLiteral("ProduktKod")).AsString();
    };

    ASSERT_TRUE(M().TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("TOM")));
    EXPECT_EQ(prices.RecordCount(), 1);
    EXPECT_EQ(productShown(), "P1");
    ASSERT_TRUE(M().TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("GUR")));
    EXPECT_EQ(prices.RecordCount(), 2);
    EXPECT_EQ(productShown(), "P2");

    // A product typed into the batch, before and after it is stored.
    M().TbOmg.Edit();
    M().TbOmg.FieldByName(QStringLiteral("IDP")).SetAsString(QStringLiteral("P3"));
    EXPECT_EQ(prices.RecordCount(), 3);
    EXPECT_EQ(productShown(), "P3");
    M().TbOmg.Post();
    ASSERT_TRUE(M().TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("TOM")));
    ASSERT_TRUE(M().TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("GUR")));
    EXPECT_EQ(prices.RecordCount(), 3);
    EXPECT_EQ(productShown(), "P3");
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

// In a day plan the template rows' lengths count days.
// The mark "area planning done" stays while the crop form only gains and
// loses the focus, and goes with the first stored change of a batch, a
// crop or a template; the main window offers "Ytor ej kontrollerade" again.
TEST_F(CropFormTest, OnlyAStoredChangeOfCropDataUnchecksTheAreas)
{
    MenuNewPlan(QStringLiteral("Mark.teu"));
    AddHousesAB();
    StoreCropWithTemplate();
    const QString start = PeriodCodeToText(Gnd.PlanStart);
    const QString end = TimeAxis[PeriodTextToIndex(start) + 5].TmSW.trimmed();
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, TmSSlut, Antal) "
                       "VALUES (1, '0', 'ROS', 'B1', 1, ?, ?, 1)"),
        {start, end});
    ShowCropForm(&TKultForm::TabSheet5);
    const auto edit = [](Dataset &d, const char *field, const QVariant &value) {
        ASSERT_FALSE(d.IsEmpty());
        d.Edit();
        d.FieldByName(QString::fromLatin1(field)).SetValue(value);
        d.Post();
    };
    const struct Change {
        const char *what;
        std::function<void()> make;
    } changes[] = {
        {"batch", [&] { edit(M().TbOmg, "Antal", 2.0); }},
        {"crop", [&] { edit(M().TbKlt, "Namn", QStringLiteral("Rosa")); }},
        {"template", [&] { edit(M().TbOdl, "Utfall", 90.0); }},
        {"batch deleted", [&] { M().TbOmg.Delete(); }},
    };
    const auto markOnDisk = [] {
        return ReadPlanHeaderFile(PlanFile).CalcFlags.contains(kAreaPlanDone);
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        SetCalcFlag(kAreaPlanDone);
        WritePlanHeader();
        MainForm->SetYtBtn();
        // The focus goes to the main window and back.
        MainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm, 2000));
        KultForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
        EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
        EXPECT_TRUE(markOnDisk());
        EXPECT_FALSE(MainForm->Button1->isVisible());

        change.make();
        EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
        EXPECT_FALSE(markOnDisk());
        EXPECT_TRUE(MainForm->Button1->isVisible());
    }
    // Closed without a change, the window leaves the mark too.
    SetCalcFlag(kAreaPlanDone);
    WritePlanHeader();
    EXPECT_TRUE(KultForm->close());
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
    EXPECT_TRUE(markOnDisk());
}

// "Vänta ......." stands in the main window's status line only while the
// crop window opens: shown the first time, raised again, closed.
TEST_F(CropFormTest, TheWaitTextGoesOnceTheCropWindowShows)
{
    MenuNewPlan(QStringLiteral("Vanta.teu"));
    for (int i = 0; i < 2; ++i) {
        Menu("Kulturdata1");
        ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
        EXPECT_EQ(StatusText(), QString()) << i;
    }
    EXPECT_TRUE(KultForm->close());
    EXPECT_EQ(StatusText(), QString());
}

TEST_F(CropFormTest, ADayPlansTemplateLengthsAreDays)
{
    GlobSettings.PeriodsPerYear = 366;
    MenuNewPlan(QStringLiteral("Dag.teu"));
    ASSERT_EQ(Gnd.PeriodsPerYear, 366);
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    const DbGrid &grid = *KultForm->DBGrid5;
    for (int i : {1, 13}) {
        const DbGridColumn &length = grid.Column(TKultForm::TemplateLengthColumn(i));
        EXPECT_EQ(length.FieldName, QStringLiteral("Vec%1").arg(i));
        EXPECT_EQ(length.Title, QStringLiteral("Dag%1").arg(i));
        EXPECT_EQ(grid.Column(grid.ColumnOf(QStringLiteral("Frm%1").arg(i))).Title,
                  QStringLiteral("Frm%1").arg(i));
    }
    // A day plan's window names its firm and house group; the window outlives
    // the plan, and a week plan opened next shows no trace of the day plan.
    EXPECT_EQ(KultForm->windowTitle(),
              QStringLiteral("Kulturer - %1   Husgrupp - 0").arg(Gnd.Foretagsnamn.str().trimmed()));
    KultForm->hide();
    GlobSettings.PeriodsPerYear = 53;
    MenuNewPlan(QStringLiteral("Vecka.teu"));
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    EXPECT_EQ(KultForm->windowTitle(), QStringLiteral("Kulturer"));
}

// The form in English, chosen in the settings file before the program
// starts.
TEST_F(CropFormTest, EnglishTextsAfterALanguageChange)
{
    GlobSettings.EngelskText = true;
    WriteGlobSettings();
    Restart();
    MenuNewPlan(QStringLiteral("Rose.teu"));
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    EXPECT_EQ(KultForm->windowTitle(), QStringLiteral("Crops"));
    // The crop's code and name fields are wide enough to read (the button
    // row once squeezed them to a few pixels).
    EXPECT_GE(KultForm->DBEdit1->width(), KultForm->DBEdit1->fontMetrics().averageCharWidth() * 8);
    EXPECT_GE(KultForm->DBEdit3->width(), KultForm->DBEdit3->fontMetrics().averageCharWidth() * 30);
    QStringList pages;
    for (int i = 0; i < KultForm->Pages->count(); ++i)
        pages << KultForm->Pages->tabText(i);
    EXPECT_EQ(
        pages.join(u'|').toStdString(),
        "Planering|Labour tasks|Growing costs|Sales costs|Lighting|Patterns|Batches|Batch|Text");
    EXPECT_EQ(KultForm->ComboBox3->itemText(0), QStringLiteral("Pot plant"));
    EXPECT_EQ(KultForm->DBGrid2->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("plants/m²"));
    EXPECT_EQ(KultForm->Button13->text(), QStringLiteral("Check pattern against batches"));
    EXPECT_EQ(KultForm->FilterButtons[1][0]->text(), QStringLiteral("All"));
    EXPECT_EQ(messages_->Count(), 0) << Boxes();

    // The task-type legend names the steps the typed digits give: those of
    // pot plants in this plan, those of field crops in a plan of field
    // vegetables.
    const auto legend = [](int step) {
        const QLabel *l = KultForm->findChild<QLabel *>(QStringLiteral("Label%1").arg(86 + step));
        return l ? l->text() : QString();
    };
    for (int step = 1; step <= 9; ++step)
        EXPECT_EQ(legend(step), QStringLiteral("%1 - %2").arg(step).arg(
                                    WorkStepText(QString::number(step), true, false, false)));
    EXPECT_EQ(legend(2), QStringLiteral("2 - Spacing"));
    KultForm->hide();
    Gnd.Produktionstyp = 4;
    Menu("Kulturdata1");
    EXPECT_EQ(legend(2), QStringLiteral("2 - Sowing"));
    EXPECT_EQ(legend(7), QStringLiteral("7 - Weed spraying"));
    // A day plan's caption names the lane in the program's language.
    KultForm->hide();
    Gnd.PeriodsPerYear = 366;
    Gnd.Linjeproduktion = true;
    Gnd.Foretagsnamn = QStringLiteral("Dayfarm");
    Menu("Kulturdata1");
    EXPECT_EQ(KultForm->windowTitle(), QStringLiteral("Crops - Dayfarm   Lane - 0"));
}

} // namespace
} // namespace brumeo::test

namespace brumeo::test {
namespace {

// A template row typed just before the window is closed is stored at the
// question about unsaved changes, whether its cell was confirmed with
// Return or its editor was still open.
TEST_F(CropFormTest, ATemplateRowTypedBeforeTheWindowClosesIsStored)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    StoreCropWithTemplate();
    const auto stored = [this] {
        return Text(QStringLiteral("SELECT IFNULL(Frm1,'')||'-'||IFNULL(Tom1,'') FROM OdlRad "
                                   "WHERE RadNr = 1"))
            .toStdString();
    };
    const struct {
        const char *how;
        int column;
        const char *text;
        bool confirmed;
        const char *expected;
    } cases[] = {{"confirmed with Return", TKultForm::kTemplateFirstTypedColumn, "1", true, "1-"},
                 {"editor still open", TKultForm::kTemplateFirstTypedColumn + 1, "53", false,
                  "1-53"}};
    for (const auto &k : cases) {
        Menu("Kulturdata1");
        ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
        KultForm->Pages->SetActivePage(KultForm->TabSheet4);
        DbGrid &grid = *KultForm->DBGrid5;
        grid.setFocus();
        M().TbOdlR.First();
        grid.SetSelectedIndex(k.column);
        TypeText(QString::fromLatin1(k.text));
        if (k.confirmed)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(CloseStoring(*KultForm)) << k.how;
        EXPECT_EQ(stored(), k.expected) << k.how;
    }
    EXPECT_EQ(messages_->Count(), 2) << Boxes(); // the questions alone
}

// A new lighting row the grower typed into is stored when the window closes
// (Yes to the question), its last cell's editor still open; a new row only
// begun, holding what its rules copied into it, goes without a word.
TEST_F(CropFormTest, ANewRowTypedBeforeTheWindowClosesIsStoredAndOneOnlyBegunIsNot)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    StoreCropWithTemplate();
    MastData->ADOConn.execute(QStringLiteral(
        "INSERT INTO Belysn (HGrupp, IDK, Vecka, tim1) VALUES ('0', 'ROS', 12, 8)"));
    const auto weeks = [this] {
        return Text(QStringLiteral("SELECT group_concat(Vecka||':'||IFNULL(tim1,''), ' ') FROM "
                                   "(SELECT * FROM Belysn ORDER BY Vecka)"))
            .toStdString();
    };
    const struct {
        const char *how;
        QString typed;
        std::string expected;
    } cases[] = {{"only begun", QString(), "12:8.0"},
                 {"typed, editor open", QStringLiteral("53\t12"), "12:8.0 53:12.0"}};
    for (const auto &k : cases) {
        Menu("Kulturdata1");
        ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
        KultForm->Pages->SetActivePage(KultForm->TabSheet3);
        DbGrid &grid = *KultForm->DBGrid1;
        grid.setFocus();
        M().TbBel.Append();
        for (const QString &part : k.typed.split(u'\t', Qt::SkipEmptyParts)) {
            TypeText(part);
            if (!k.typed.endsWith(part))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Only a row typed into is asked about.
        EXPECT_TRUE(k.typed.isEmpty() ? KultForm->close() : CloseStoring(*KultForm)) << k.how;
        EXPECT_EQ(weeks(), k.expected) << k.how;
    }
    EXPECT_EQ(messages_->Count(), 1) << Boxes();
}

} // namespace
} // namespace brumeo::test

namespace brumeo::test {
namespace {

std::string FocusName()
{
    const QWidget *f = QApplication::focusWidget();
    return f ? (f->objectName() + u' ' + QString::fromLatin1(f->metaObject()->className()))
                   .toStdString()
             : "none";
}

// A grid filled as a grower fills it: row 1 typed cell by cell, then a
// click into row 2, whose typing lands there; read back once the window
// was closed. Leaving a work row's description names its step digit.
TEST_F(CropFormTest, TypingAfterAClickIntoTheNextRowLandsInThatRow)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    StoreCropWithTemplate();
    const struct {
        const char *grid;
        QWidget *TKultForm::*page;
        DbGrid *TKultForm::*rows;
        int column;
        QStringList row1, row2;
        const char *stored;
        QStringList expected;
    } cases[] = {
        {"template rows", &TKultForm::TabSheet4, &TKultForm::DBGrid5,
         TKultForm::kTemplateFirstTypedColumn, QStringList{"1", "53", "4"},
         QStringList{"2", "52", "3"},
         "SELECT Frm1||'-'||Tom1||':'||Vec1 FROM OdlRad WHERE Vec1 IS NOT NULL ORDER BY RadNr",
         QStringList{"1-53:4", "2-52:3"}},
        {"work rows", &TKultForm::TabSheet1, &TKultForm::DBGrid2, ColMom, QStringList{"3", "2"},
         QStringList{"9", "1"}, "SELECT Mom||':'||IFNULL(MomTyp,'') FROM ArbRad ORDER BY RadNr",
         QStringList{"Inkrukning:2", "Försäljning:1", "Rad:"}},
    };
    for (const auto &k : cases) {
        ShowCropForm(k.page);
        DbGrid &grid = *((*KultForm).*k.rows);
        const auto typeRow = [&](int row, const QStringList &texts) {
            ClickCell(grid, row, k.column);
            for (int i = 0; i < texts.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                TypeText(texts[i]);
                QCoreApplication::processEvents();
                EXPECT_TRUE(HasFocus(&grid)) << k.grid << " row " << row << ": " << FocusName();
                EXPECT_EQ(grid.currentIndex().row(), row) << k.grid;
                EXPECT_EQ(grid.currentIndex().column(), k.column + i) << k.grid;
            }
        };
        typeRow(0, k.row1);
        typeRow(1, k.row2);
        EXPECT_TRUE(CloseStoring(*KultForm)) << k.grid;
        EXPECT_EQ(ColumnTexts(MastData->ADOConn, QString::fromLatin1(k.stored)), k.expected)
            << k.grid;
    }
    EXPECT_EQ(messages_->Count(), 2) << Boxes(); // the questions alone
}

// Entering the work rows of a crop that has batches but no rows yet asks
// before the first row is made. The question's box takes the focus from
// the window and gives it back: it is asked once, whatever the answer.
TEST_F(CropFormTest, TheFirstWorkRowOfACropWithBatchesIsAskedForOnce)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    AddCropWithBatch();
    MastData->ADOConn.execute(QStringLiteral("DELETE FROM ArbRad"));
    ShowCropForm(&TKultForm::TabSheet1);
    const QString question =
        QStringLiteral("Omgångar finns för denna kultur. Ska likväl ny rad göras?");
    // ModalResult::None: the box closed with Escape.
    for (const ModalResult answer :
         {ModalResult::No, ModalResult::Cancel, ModalResult::None, ModalResult::Yes}) {
        SCOPED_TRACE(answer == ModalResult::None ? std::string("Escape")
                                                 : ButtonText(answer).toStdString());
        KultForm->DBEdit3->setFocus();
        test::BoxesOnScreen boxes(answer);
        KultForm->DBGrid2->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Asked().join(QStringLiteral(" | ")).toStdString(), question.toStdString());
        EXPECT_TRUE(HasFocus(KultForm->DBGrid2)) << FocusName();
        EXPECT_EQ(M().TbArbRad.RecordCount(), answer == ModalResult::Yes ? 1 : 0);
    }
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

// Entering the work rows stores a new crop first. A crop with the code of
// another cannot be stored: the box with the refusal takes the focus from
// the grid and gives it back, and is shown once per entry, also when a busy
// window manager is slow to give the box the focus. The grower gets out by
// cancelling the crop or by giving it a code of its own.
TEST_F(CropFormTest, ACropThatCannotBeStoredIsRefusedOncePerEntryIntoItsWorkRows)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    ShowCropForm(&TKultForm::TabSheet1);
    // Crop ROS stored after the window showed the plan's (no) crops.
    MastData->ADOConn.execute(QStringLiteral(
        "INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, KulturTyp) VALUES (1, '0', 'ROS', 'Rosor', 1)"));
    const QString refusal =
        QStringLiteral("Kulturkoden ROS finns redan i husgruppen.");
    DbGrid *grid = KultForm->DBGrid2;
    const auto crops = [] {
        return ColumnTexts(MastData->ADOConn, QStringLiteral("SELECT IDK FROM Klt ORDER BY Rnum"));
    };
    const std::pair<const char *, std::function<void()>> waysOut[] = {
        {"the crop cancelled",
         [&] { KultForm->DBNavigator1->Button(NavigateBtn::Cancel)->click(); }},
        {"the crop given a code of its own",
         [&] {
             Type(KultForm->DBEdit1, QStringLiteral("TOM"));
             grid->setFocus();
         }},
    };
    for (const auto &[wayOut, getOut] : waysOut) {
        SCOPED_TRACE(wayOut);
        KultForm->DBNavigator1->Button(NavigateBtn::Insert)->click();
        Type(KultForm->DBEdit1, QStringLiteral("ROS"));
        for (const bool slowly : {false, true}) {
            SCOPED_TRACE(slowly ? "the box activated slowly" : "the box activated at once");
            KultForm->DBEdit3->setFocus();
            BoxesOnScreen boxes(ModalResult::Ok);
            if (slowly)
                boxes.ActivateSlowly();
            grid->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return HasFocus(grid); }, 2000)) << FocusName();
            QCoreApplication::processEvents();
            EXPECT_EQ(boxes.Asked().join(QStringLiteral(" | ")).toStdString(),
                      refusal.toStdString());
            EXPECT_EQ(M().TbKlt.State(), DatasetState::Insert);
        }
        getOut();
        EXPECT_EQ(M().TbKlt.State(), DatasetState::Browse);
    }
    EXPECT_EQ(crops(), (QStringList{"ROS", "TOM"}));
    EXPECT_EQ(KultForm->ActiveSource.DataSet(), &M().TbArbRad) << "the work rows entered";
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

// The first key typed on a clicked cell is its first character, whether
// the cell was clicked once or again; F2 opens a clicked cell.
TEST_F(CropFormTest, AClickedCellKeepsTheFirstKeyAndF2OpensIt)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    StoreCropWithTemplate();
    ShowCropForm(&TKultForm::TabSheet4);
    DbGrid &grid = *KultForm->DBGrid5;
    const int frm1 = TKultForm::kTemplateFirstTypedColumn;
    const struct {
        const char *how;
        int row, column, clicks;
        bool f2;
        const char *typed;
    } cases[] = {{"typed on a cell clicked once", 0, frm1, 1, false, "12"},
                 {"typed on a cell clicked again", 0, frm1 + 1, 2, false, "34"},
                 {"F2 on a cell clicked once", 1, frm1, 1, true, "5"},
                 {"F2 on a cell clicked again", 1, frm1 + 1, 2, true, "6"}};
    for (const auto &k : cases) {
        for (int i = 0; i < k.clicks; ++i)
            ClickCell(grid, k.row, k.column);
        if (k.f2) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            EXPECT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget())
                        && grid.isAncestorOf(QApplication::focusWidget()))
                << k.how << ": " << FocusName();
        }
        TypeText(QString::fromLatin1(k.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor confirms its cell once back in the loop
    }
    EXPECT_TRUE(CloseStoring(*KultForm));
    EXPECT_EQ(ColumnTexts(MastData->ADOConn,
                          QStringLiteral("SELECT IFNULL(Frm1,'')||'-'||IFNULL(Tom1,'') FROM OdlRad "
                                         "ORDER BY RadNr")),
              (QStringList{"12-34", "5-6", "-"}));
    EXPECT_EQ(messages_->Count(), 1) << Boxes(); // the question alone
}

// The template rows mark the rows at which the crop yields ("s"). The last
// row is grey and never the current row: a click on it leaves the current
// cell where it was, where the grid stepped back to the row above and took
// what was typed next for the grey row into that row.
TEST_F(CropFormTest, TemplateRowsMarkTheHarvestAndTheGreyLastRowTakesNoClick)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    StoreCropWithTemplate();
    MastData->ADOConn.execute(QStringLiteral("UPDATE ArbRad SET Skord=25 WHERE RadNr=2"));
    ShowCropForm(&TKultForm::TabSheet4);
    DbGrid &grid = *KultForm->DBGrid5;
    QStringList marks;
    for (int r = 0; r < 3; ++r)
        marks << grid.model()->index(r, grid.ColumnOf(QStringLiteral("Sell"))).data().toString();
    EXPECT_EQ(marks, (QStringList{"", "s", ""}));
    const int frm1 = TKultForm::kTemplateFirstTypedColumn;
    const int last = grid.model()->rowCount() - 1;
    ASSERT_EQ(last, 2);
    ClickCell(grid, 0, frm1);
    for (const int column : {frm1 + 1, 1}) {
        ClickCell(grid, last, column);
        EXPECT_EQ(MastData->TbOdlR.FieldByName(QStringLiteral("RadNr")).AsInteger(), 1) << column;
        EXPECT_EQ(grid.SelectedIndex(), frm1) << column;
    }
    TypeText(QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(CloseStoring(*KultForm));
    EXPECT_EQ(ColumnTexts(MastData->ADOConn,
                          QStringLiteral("SELECT IFNULL(Frm1,'')||'-'||IFNULL(Tom1,'') FROM OdlRad "
                                         "ORDER BY RadNr")),
              (QStringList{"7-", "-", "-"}));
    EXPECT_EQ(messages_->Count(), 1) << Boxes(); // the question alone
}

// The template's move rows: a phase ending before it starts is refused
// on leaving the field and on the template's post, with nothing stored;
// the template's cancel takes back the phase rows and the template row
// being typed.
TEST_F(CropFormTest, TemplatePhasesEndingBeforeTheyStartAreRefusedAndCancelTakesAllBack)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    StoreCropWithTemplate();
    ShowCropForm(&TKultForm::TabSheet4);
    TKultForm &f = *KultForm;
    const auto moves = [this] {
        return Text(QStringLiteral("SELECT IFNULL(Del1,'')||'-'||IFNULL(Del2,'') FROM Odl"))
            .toStdString();
    };
    const auto frm1 = [this] {
        return Text(QStringLiteral("SELECT IFNULL(Frm1,'') FROM OdlRad WHERE RadNr = 1"));
    };

    // A row typed in the grid and a move typed, then cancelled.
    ClickCell(*f.DBGrid5, 0, TKultForm::kTemplateFirstTypedColumn);
    TypeText(QStringLiteral("5"));
    TypeAndLeave(f.TemplatePhaseStart[1], QStringLiteral("2"), f.TemplateHouseRow[1]);
    EXPECT_EQ(f.TemplatePhaseEnd[0]->text(), QStringLiteral("1"));
    f.DBNavigator4->Button(NavigateBtn::Cancel)->click();
    EXPECT_EQ(f.TemplatePhaseStart[1]->text(), QString());
    EXPECT_EQ(f.TemplatePhaseEnd[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(f.DBGrid5->model()->index(0, TKultForm::kTemplateFirstTypedColumn).data().toString(),
              QString());
    EXPECT_EQ(moves(), "-");
    EXPECT_EQ(frm1(), QString());
    ASSERT_EQ(messages_->Count(), 0) << Boxes();

    // Phase 1 from row 1 to row 0: refused on leaving the field.
    TypeAndLeave(f.TemplatePhaseStart[1], QStringLiteral("1"), f.TemplateHouseRow[1]);
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Fas 1 skulle sluta före sin början (rad 1 till 0): en flyttrad "
                             "måste ligga efter fasens första rad."));
    EXPECT_TRUE(f.TemplatePhaseStart[1]->hasFocus());
    // Phase 2 from row 3 to row 1: refused by the post, nothing stored.
    TypeAndLeave(f.TemplatePhaseStart[1], QStringLiteral("3"), f.TemplateHouseRow[1]);
    EXPECT_EQ(messages_->Count(), 1) << Boxes();
    f.TemplatePhaseStart[2]->setFocus();
    f.TemplatePhaseStart[2]->selectAll();
    QTest::keyClicks(f.TemplatePhaseStart[2], QStringLiteral("2"));
    f.DBNavigator4->Button(NavigateBtn::Post)->click();
    ASSERT_EQ(messages_->Count(), 2) << Boxes();
    EXPECT_TRUE(messages_->Last().text.startsWith(
        QStringLiteral("Fas 2 skulle sluta före sin början (rad 3 till 1)")))
        << Boxes();
    EXPECT_EQ(moves(), "-");
    // Corrected, the post stores the moves.
    f.TemplatePhaseStart[2]->clear();
    f.DBNavigator4->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(messages_->Count(), 2) << Boxes();
    EXPECT_EQ(moves(), "3-");
    EXPECT_EQ(f.TemplatePhaseEnd[0]->text(), QStringLiteral("2"));
}

// The house row of a template phase takes house IDs: a name that is no
// house is refused with a message saying what the row takes.
TEST_F(CropFormTest, ATemplateHouseRowRefusesNamesThatAreNoHouse)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    AddHousesAB();
    StoreCropWithTemplate();
    ShowCropForm(&TKultForm::TabSheet4);
    TKultForm &f = *KultForm;
    for (const char *typed : {"1-3", "A 1"}) {
        messages_->Clear();
        TypeAndLeave(f.TemplateHouseRow[0], QString::fromLatin1(typed), f.TemplateStart);
        ASSERT_EQ(messages_->Count(), 1) << typed << Boxes();
        EXPECT_EQ(messages_->Last().text.toStdString(),
                  QStringLiteral("Okänt hus \"%1\". Ytor tar husens ID åtskilda med mellanslag "
                                 "(husen: B, A).") // in the plan's house order
                      .arg(QString::fromLatin1(typed).section(u' ', -1))
                      .toStdString());
        EXPECT_TRUE(f.TemplateHouseRow[0]->hasFocus()) << typed;
    }
    messages_->Clear();
    TypeAndLeave(f.TemplateHouseRow[0], QStringLiteral("B A"), f.TemplateStart);
    f.DBNavigator4->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(Text(QStringLiteral("SELECT HusVal0 FROM Odl")), QStringLiteral("B   A"));
}

} // namespace
} // namespace brumeo::test

namespace brumeo::test {
namespace {

// The crop's comment is typed in the crop panel, whatever page is shown.
TEST_F(CropFormTest, TheCropPanelTakesTheCropsComment)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    StoreCropWithTemplate();
    ShowCropForm(&TKultForm::TabSheet4);
    KultForm->CropComment->setFocus();
    QTest::keyClicks(KultForm->CropComment, QStringLiteral("Sorten tål kyla"));
    KultForm->DBEdit3->setFocus();
    KultForm->DBNavigator1->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(Text(QStringLiteral("SELECT Kommentar FROM Klt")), QStringLiteral("Sorten tål kyla"));
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

} // namespace
} // namespace brumeo::test
