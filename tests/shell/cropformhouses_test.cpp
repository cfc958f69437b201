// The houses of a batch's or growing template's phases typed in the crop
// window: what the window shows is what is stored, whatever the order of
// the edits; each phase keeps its houses when the moves make more or fewer
// phases; batches made from a template take its houses, and the work list
// names the houses the batch stands in.

#include "core/model/housechoice.h"
#include "core/time/periods.h"
#include "crops/kultform.h"
#include "crops/omginsform.h"
#include "crops/startform.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/form.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "print/core/utskrifter.h"
#include "print/work/veckoarbetslista.h"
#include "tests/shell/cropwindowfixture.h"
#include "tests/support/modalscript.h"

#include <QApplication>
#include <QFile>

#include <functional>

namespace brumeo::test {
namespace {

// A new plan with houses H1..H4 added in the houses window and crop ROS of
// three work rows.
class CropHousesTest : public CropWindowTest {
public:
    void SetUp() override
    {
        CropWindowTest::SetUp();
        MenuNewPlan(QStringLiteral("Ros.teu"));
        Menu("Odlingsytor1");
        for (const char *id : {"H1", "H2", "H3", "H4"})
            AddHouse(QString::fromLatin1(id), QStringLiteral("Hus ") + QString::fromLatin1(id));
        ASSERT_TRUE(Ytor->close());
        StoreCrop();
        MastData->ADOConn.execute(QStringLiteral("UPDATE ArbRad SET Yta = 10, Timmar = 2"));
        first_ = PeriodTextToIndex(PeriodCodeToText(Gnd.PlanStart)) + 5;
    }
    QString Text(const QString &sql, const SqlParams &values = {})
    {
        return MastData->ADOConn.queryValue(sql, values).toString().trimmed();
    }
    // The period Steps steps after the first week of the batches.
    QString At(int steps) const { return TimeAxis[first_ + steps].TmSW.trimmed(); }
    // A house choice written with house IDs, as stored: with house numbers.
    QString Numbers(QString choice)
    {
        for (const char *id : {"H1", "H2", "H3", "H4", "H5"})
            choice.replace(QString::fromLatin1(id),
                           Text(QStringLiteral("SELECT Nr FROM Hus WHERE ID=?"),
                                {QString::fromLatin1(id)}));
        return choice;
    }
    // Batch B of Moves moves (at steps 3 and 4) with its three rows, the
    // choice given with house IDs; it is the crop's last.
    void AddBatch(int Moves, const QString &Choice, const QStringList &Rows,
                  const QString &Till = QString())
    {
        Connection &c = MastData->ADOConn;
        const int nr = c.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt() + 1;
        c.execute(QStringLiteral("INSERT INTO Omg (Rnum, OmgNr, HGrupp, IDK, ID, TmSStart, "
                                 "TmSSlut, TmSUtv0, TmSUtv9, TmSDel1, TmSDel2, Antal, Utfall, "
                                 "HVal, HusVal0, HusVal1, HusVal2, Till) "
                                 "VALUES (?, ?, '0', 'ROS', ?, ?, ?, ?, ?, ?, ?, 1, 100, ?, ?, ?, "
                                 "?, ?)"),
                  {nr, nr, QStringLiteral("B%1").arg(nr), At(0), At(6), At(0), At(6),
                   Moves >= 1 ? At(3) : QString(), Moves >= 2 ? At(4) : QString(), Numbers(Choice),
                   Rows.value(0), Rows.value(1), Rows.value(2), Till});
        const int omg = c.queryValue(QStringLiteral("SELECT MAX(Recnum) FROM Omg")).toInt();
        for (int r = 1; r <= 3; ++r)
            c.execute(
                QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, TmSTPkt) "
                               "VALUES (?, '0', 'ROS', ?, ?, ?)"),
                {omg, nr, r, At(2 * r - 2)});
    }
    // The crop window on Page, on the crop's last batch.
    void ShowCropWindow(QWidget *TKultForm::*Page)
    {
        if (KultForm && KultForm->isVisible())
            KultForm->close();
        ShowCropForm(Page);
        MastData->TbOmg.Last();
    }
    // A cell of the batch grid typed as the grower types it: a click into
    // it, the text, then Tab Tab.
    static void TypeIntoBatchGrid(int Column, const QString &text)
    {
        DbGrid &grid = *KultForm->DBGrid3;
        grid.setFocus();
        const int row = grid.model()->rowCount() - 1;
        const QModelIndex cell = grid.model()->index(row, Column);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        QCoreApplication::processEvents();
        if (text.isEmpty()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        }
        TypeText(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // What the batch page shows, what the batch grid shows and what is
    // stored, of the crop's last batch: house rows 1..3 with "|" between.
    std::string PageRows() const
    {
        QStringList rows;
        for (MaskEdit *e : KultForm->BatchHouseRow)
            rows << e->text().trimmed();
        return rows.join(u'|').toStdString();
    }
    std::string GridRows() const
    {
        const DbGrid &grid = *KultForm->DBGrid3;
        const int row = grid.model()->rowCount() - 1;
        QStringList rows;
        for (int column : {6, 8, 10})
            rows << grid.model()->index(row, column).data().toString().trimmed();
        return rows.join(u'|').toStdString();
    }
    std::string StoredRows()
    {
        return Text(QStringLiteral("SELECT TRIM(HusVal0)||'|'||TRIM(HusVal1)||'|'||TRIM(HusVal2) "
                                   "FROM Omg ORDER BY Rnum DESC"))
            .toStdString();
    }
    std::string StoredChoice()
    {
        return Text(QStringLiteral("SELECT TRIM(HVal)||' : '||IFNULL(Till,'') FROM Omg "
                                   "ORDER BY Rnum DESC"))
            .toStdString();
    }

    int first_ = 0;
};

// The template typed top to bottom: house row 1, the first move, house row
// 2, the second move, house row 3. Each phase keeps the houses typed for
// it, and a batch made from the template stands in them.
TEST_F(CropHousesTest, ATemplateTypedTopToBottomKeepsEveryPhasesHouseForItsBatches)
{
    ShowCropWindow(&TKultForm::TabSheet4);
    TKultForm &f = *KultForm;
    f.DBNavigator4->Button(NavigateBtn::Insert)->click();
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    // Rows 1 and 2 last two periods each, in every week of the year.
    DbGrid &rows = *f.DBGrid5;
    rows.setFocus();
    MastData->TbOdlR.First();
    rows.SetSelectedIndex(TKultForm::kTemplateFirstTypedColumn);
    for (int r = 0; r < 2; ++r) {
        for (const char *cell : {"1", "53", "2"}) {
            TypeText(QString::fromLatin1(cell));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    TypeAndLeave(f.TemplateStart, QStringLiteral("1"), f.TemplateEnd);
    TypeAndLeave(f.TemplateEnd, QStringLiteral("3"), f.TemplateHouseRow[0]);
    TypeAndLeave(f.TemplateHouseRow[0], QStringLiteral("H1"), f.TemplatePhaseStart[1]);
    TypeAndLeave(f.TemplatePhaseStart[1], QStringLiteral("2"), f.TemplateHouseRow[1]);
    TypeAndLeave(f.TemplateHouseRow[1], QStringLiteral("H2"), f.TemplatePhaseStart[2]);
    TypeAndLeave(f.TemplatePhaseStart[2], QStringLiteral("3"), f.TemplateHouseRow[2]);
    TypeAndLeave(f.TemplateHouseRow[2], QStringLiteral("H3"), f.TemplateStart);
    f.DBNavigator4->Button(NavigateBtn::Post)->click();
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    const std::string typed = (Numbers(QStringLiteral("H1 0 H2 0 H3 0 0 0 0 0 0 0 0 0 0 0"))
                               + QStringLiteral("|H1|H2|H3"))
                                  .toStdString();
    const auto stored = [this] {
        return Text(
                   QStringLiteral("SELECT TRIM(HVal)||'|'||TRIM(HusVal0)||'|'||TRIM(HusVal1)||'|'||"
                                  "TRIM(HusVal2) FROM Odl"))
            .toStdString();
    };
    EXPECT_EQ(stored(), typed);
    EXPECT_EQ(f.TemplateHouseRow[1]->text().toStdString(), "H2");

    // A batch made from it.
    f.Pages->SetActivePage(f.TabSheet5);
    InsertBatchFromTemplate(At(0), QStringLiteral("1000"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(StoredChoice(),
              Numbers(QStringLiteral("H1 0 H2 0 H3 0 0 0 0 0 0 0 0 0 0 0 : 0 2 4")).toStdString());
    EXPECT_EQ(StoredRows(), "H1|H2|H3");
    f.Pages->SetActivePage(f.TabSheet6);
    EXPECT_EQ(PageRows(), "H1|H2|H3");

    // Both moves on one row would merge the second phase away with H2:
    // refused where typed, naming both fields, and nothing changed.
    f.Pages->SetActivePage(f.TabSheet4);
    TypeAndLeave(f.TemplatePhaseStart[2], QStringLiteral("2"), f.TemplateHouseRow[2]);
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("2:a flyttn (rad 2) är samma rad som 1:a flyttn: fasen mellan dem "
                             "skulle försvinna. Töm fältet för att ta bort flytten."));
    EXPECT_TRUE(f.TemplatePhaseStart[2]->hasFocus());
    TypeAndLeave(f.TemplatePhaseStart[2], QStringLiteral("3"), f.TemplateHouseRow[2]);
    f.DBNavigator4->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(stored(), typed);
    EXPECT_EQ(f.TemplateHouseRow[1]->text().toStdString(), "H2");
    messages_->Clear();

    // The second move taken away: the third phase goes with its houses,
    // and the grower is told which.
    TypeAndLeave(f.TemplatePhaseStart[2], QString(), f.TemplateHouseRow[2]);
    f.DBNavigator4->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(stored(), (Numbers(QStringLiteral("H1 0 0 0 H2 0 0 0 0 0 0 0 0 0 0 0"))
                         + QStringLiteral("|H1|H2|"))
                            .toStdString());
    EXPECT_EQ(f.TemplateHouseRow[2]->text().toStdString(), "");
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Fas 3 (från rad 3) togs bort med sin flytt, och dess hus med den: "
                             "H3."));

    // Closed and opened again, the window shows what is stored.
    f.close();
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    ShowCropWindow(&TKultForm::TabSheet4);
    EXPECT_EQ(KultForm->TemplateHouseRow[0]->text().toStdString(), "H1");
    EXPECT_EQ(KultForm->TemplateHouseRow[1]->text().toStdString(), "H2");

    // With no moves in the plan's settings only the first house row shows:
    // a house typed into it and posted leaves the second phase's houses as
    // stored.
    KultForm->close();
    Gnd.MaxFlytt = 0;
    ShowCropWindow(&TKultForm::TabSheet4);
    TypeAndLeave(KultForm->TemplateHouseRow[0], QStringLiteral("H4"), KultForm->TemplateStart);
    KultForm->DBNavigator4->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(stored(), (Numbers(QStringLiteral("H4 0 0 0 H2 0 0 0 0 0 0 0 0 0 0 0"))
                         + QStringLiteral("|H4|H2|"))
                            .toStdString());
}

// One batch edited in the batch page and in the batch grid, in the orders
// a grower goes: the page, the grid and the stored house choice agree
// after every edit, and the slots the printouts read follow the choice.
TEST_F(CropHousesTest, ThePageTheGridAndTheStoredChoiceAgreeInEveryOrderOfEdits)
{
    struct Step {
        const char *edit;
        std::function<void(CropHousesTest &)> act;
        const char *rows;   // page, grid and stored house rows
        const char *choice; // stored HVal and Till, house IDs for numbers
        const char *box;    // a message shown, or ""
    };
    struct Case {
        int moves;
        const char *choice;
        QStringList rows;
        std::vector<Step> steps;
    };
    const auto pageRow = [](int row, const char *houses) {
        return [row, houses](CropHousesTest &) {
            TypeAndLeave(KultForm->BatchHouseRow[static_cast<std::size_t>(row)],
                         QString::fromLatin1(houses), KultForm->DBEdit19);
        };
    };
    const auto move = [](int row, int steps) {
        return [row, steps](CropHousesTest &t) {
            TypeAndLeave(KultForm->BatchPhaseStart[static_cast<std::size_t>(row)],
                         steps < 0 ? QString() : PeriodTextToShort(t.At(steps)),
                         KultForm->DBEdit19);
        };
    };
    const auto gridCell = [](int column, const char *text) {
        return [column, text](CropHousesTest &t) {
            t.TypeIntoBatchGrid(column, QString::fromLatin1(text));
            KultForm->Pages->SetActivePage(KultForm->TabSheet6);
        };
    };
    const auto gridRow = [gridCell](int row, const char *houses) {
        return gridCell(6 + 2 * row, houses);
    };
    const Case cases[] = {
        {1,
         "H1 0 0 0 H2 0 0 0 0 0 0 0 0 0 0 0",
         {"H1", "H2"},
         {{"grid row 2, Tab Tab", gridRow(1, "H3"), "H1|H3|",
           "H1 0 0 0 H3 0 0 0 0 0 0 0 0 0 0 0 : 0 4", ""},
          {"page row 2", pageRow(1, "H4 H2"), "H1|H4  H2|",
           "H1 0 0 0 H4 H2 0 0 0 0 0 0 0 0 0 0 : 0 4 5", ""},
          {"grid row 1 emptied", gridRow(0, ""), "|H4  H2|",
           "0 0 0 0 H4 H2 0 0 0 0 0 0 0 0 0 0 : 4 5", ""}}},
        {1,
         "H1 0 0 0 H2 0 0 0 0 0 0 0 0 0 0 0",
         {"H1", "H2"},
         {{"second move", move(2, 4), "H1|H2|", "H1 0 H2 0 0 0 0 0 0 0 0 0 0 0 0 0 : 0 2", ""},
          {"page row 3", pageRow(2, "H3"), "H1|H2|H3", "H1 0 H2 0 H3 0 0 0 0 0 0 0 0 0 0 0 : 0 2 4",
           ""},
          {"first move taken away", move(1, -1), "H1|H3|",
           "H1 0 0 0 H3 0 0 0 0 0 0 0 0 0 0 0 : 0 4",
           "Fas 2 (från {3}) togs bort med sin flytt, och dess hus med den: H2."},
          {"no move left", move(1, -1), "H1||", "H1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 : 0",
           "Fas 2 (från {4}) togs bort med sin flytt, och dess hus med den: H3."}}},
        // A period typed after a click on the move, meant for the move:
        // the move's cell takes no typing and says where it is changed; in
        // the house row after it the period is refused, naming the column.
        {1,
         "H1 0 0 0 H2 0 0 0 0 0 0 0 0 0 0 0",
         {"H1", "H2"},
         {{"a period typed into Flytt 1", gridCell(7, "2027-001"), "H1|H2|",
           "H1 0 0 0 H2 0 0 0 0 0 0 0 0 0 0 0 : 0", "Flytt 1 ändras på sidan Omgång."},
          {"a period typed into Ytor 2", gridCell(8, "2027-001"), "H1|H2|",
           "H1 0 0 0 H2 0 0 0 0 0 0 0 0 0 0 0 : 0",
           "Ytor 2: Okänt hus \"2027-001\". Ytor tar husens ID åtskilda med mellanslag "
           "(husen: H4, H3, H2, H1)."}}},
        {1,
         "H1 H3 H4 0 H2 0 0 0 0 0 0 0 0 0 0 0",
         {"H1  H3  H4", "H2"},
         {{"a move phase 1 has no room for", move(2, 4), "H1  H3|H2|",
           "H1 H3 H2 0 0 0 0 0 0 0 0 0 0 0 0 0 : 0 1 2",
           "Fas 1 har nu plats för 2 hus. Togs bort ur fasen: H4."}}},
    };
    for (const Case &c : cases) {
        AddBatch(c.moves, QString::fromLatin1(c.choice), c.rows, QStringLiteral("0"));
        ShowCropWindow(&TKultForm::TabSheet6);
        for (const Step &s : c.steps) {
            messages_->Clear();
            s.act(*this);
            EXPECT_EQ(PageRows(), s.rows) << s.edit;
            EXPECT_EQ(GridRows(), s.rows) << s.edit;
            EXPECT_EQ(StoredRows(), s.rows) << s.edit;
            EXPECT_EQ(StoredChoice(), Numbers(QString::fromLatin1(s.choice)).toStdString())
                << s.edit;
            // "{n}": the period n steps after the batches' first.
            QString box = QString::fromUtf8(s.box);
            for (int n = 0; n < 10; ++n)
                box.replace(QStringLiteral("{%1}").arg(n), At(n));
            EXPECT_EQ(messages_->Count() ? messages_->Last().text : QString(), box)
                << s.edit << Boxes();
        }
    }
}

// Houses typed on the page for a phase the batch or template does not have
// (row 2 without a first move) are refused where they are typed, naming the
// move, and the field keeps them to be put right: taken, they would replace
// the houses of its last phase.
TEST_F(CropHousesTest, HousesTypedOnThePageForAPhaseWithoutItsMoveAreRefused)
{
    const QString choice = Numbers(QStringLiteral("H1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "));
    AddBatch(0, choice, {"H1"}, QStringLiteral("0"));
    MastData->ADOConn.execute(QStringLiteral("INSERT INTO Odl (HGrupp, IDK, OmgNr, IDP, Start, "
                                             "Slut, HVal, HusVal0) VALUES ('0', 'ROS', 1, '', 1, "
                                             "3, ?, 'H1')"),
                              {choice});
    const struct {
        QWidget *TKultForm::*page;
        std::array<MaskEdit *, 3> TKultForm::*rows;
        const char *told;
    } cases[] = {
        {&TKultForm::TabSheet6, &TKultForm::BatchHouseRow,
         "Ytor 2: Omgången har ingen Flytt 1 och därmed ingen fas för dessa hus. Flytt 1 ändras "
         "på sidan Omgång."},
        {&TKultForm::TabSheet4, &TKultForm::TemplateHouseRow,
         "Ytor 2: Odlingsmallen har ingen 1:a flyttn och därmed ingen fas för dessa hus. 1:a "
         "flyttn ändras på sidan Odlingsmall."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told);
        ShowCropWindow(c.page);
        messages_->Clear();
        MaskEdit *row2 = (KultForm->*c.rows)[1];
        TypeAndLeave(row2, QStringLiteral("H3"), (KultForm->*c.rows)[0]);
        ASSERT_EQ(messages_->Count(), 1) << Boxes();
        EXPECT_EQ(messages_->Last().text.toStdString(), c.told);
        EXPECT_TRUE(row2->hasFocus());
        EXPECT_EQ(row2->text(), QStringLiteral("H3"));
        EXPECT_EQ((KultForm->*c.rows)[0]->text().trimmed(), QStringLiteral("H1"));
        // The refused houses given up: Escape undoes the typing, a second
        // Escape the batch's or template's change.
        QTest::keyClick(row2, Qt::Key_Escape);
        QTest::keyClick(row2, Qt::Key_Escape);
    }
    EXPECT_EQ(HouseChoiceText(KultForm->OmgHouses.HVal), choice);
    EXPECT_EQ(HouseChoiceText(KultForm->OdlHouses.HVal), choice);
    EXPECT_EQ(StoredRows(), "H1||");
    EXPECT_EQ(Text(QStringLiteral("SELECT HVal FROM Odl")), choice.trimmed());
}

// A batch without houses shown after one with houses has none, and keeps
// none when it is stored.
TEST_F(CropHousesTest, ABatchWithoutHousesShowsNoneOfTheBatchBefore)
{
    AddBatch(1, QStringLiteral("H1 0 0 0 H2 0 0 0 0 0 0 0 0 0 0 0"), {"H1", "H2"});
    AddBatch(1, QString(), {});
    ShowCropWindow(&TKultForm::TabSheet6);
    MastData->TbOmg.First();
    MastData->TbOmg.Last();
    EXPECT_EQ(PageRows(), "||");
    MastData->TbOmg.Edit();
    MastData->TbOmg.FieldByName(QStringLiteral("Antal")).SetAsFloat(2);
    MastData->TbOmg.Post();
    EXPECT_EQ(StoredRows(), "||");
    EXPECT_EQ(StoredChoice(), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 :");
}

// Tab from the last cell a batch row lets the grower type goes on to the
// size of the next batch, or back to the size of the last one; the grid
// keeps the focus, so what is typed next lands where the grid marks it.
TEST_F(CropHousesTest, TabFromTheLastTypedCellOfABatchStaysInTheGrid)
{
    const struct {
        int moves;
        int row; // 0: the first of two batches, 1: the last
        int column;
        const char *typed;
        int toRow;
    } cases[] = {{1, 0, 8, "H2", 1}, {1, 1, 8, "H2", 1}, {0, 0, 6, "H1", 1},
                 {0, 1, 6, "H1", 1}, {0, 1, 8, "", 1},   {2, 1, 10, "H3", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.moves << " moves, row " << c.row << ", column "
                                        << c.column);
        MastData->ADOConn.execute(QStringLiteral("DELETE FROM OmgRad"));
        MastData->ADOConn.execute(QStringLiteral("DELETE FROM Omg"));
        AddBatch(c.moves, QString(), {});
        AddBatch(c.moves, QString(), {});
        ShowCropWindow(&TKultForm::TabSheet5);
        DbGrid &grid = *KultForm->DBGrid3;
        grid.setFocus();
        const QModelIndex cell = grid.model()->index(c.row, c.column);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        QCoreApplication::processEvents();
        TypeText(QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == &grid || grid.isAncestorOf(focus))
            << (focus ? focus->objectName().toStdString() : "none");
        EXPECT_EQ(grid.currentIndex().row(), c.toRow);
        EXPECT_EQ(grid.SelectedIndex(), 4);
        EXPECT_EQ(MastData->TbOmg.CurrentRow(), c.toRow);
        if (*c.typed) {
            EXPECT_EQ(Text(QStringLiteral("SELECT TRIM(HusVal%1) FROM Omg WHERE OmgNr=?")
                               .arg(c.column / 2 - 3),
                           {c.row + 1})
                          .toStdString(),
                      c.typed);
        }
        EXPECT_EQ(messages_->Count(), 0) << Boxes();
    }
}

// The move weeks typed on the batch page follow the rules of a batch's time
// points and phases: a week that puts the moves out of order, that is no
// week of the axis, that lies on the other move's week or on the batch's
// first week (a phase would be left without a week, its house without a
// phase) is refused where it is typed, naming the batch or the field, and
// the batch keeps its moves and houses. A first move emptied takes its
// phase away, and says which houses go with it.
TEST_F(CropHousesTest, AMoveWeekTypedOutOfOrderIsRefusedAndABlankOneClosesUp)
{
    AddBatch(2, QStringLiteral("H1 0 H2 0 H3 0 0 0 0 0 0 0 0 0 0 0"), {"H1", "H2", "H3"});
    ShowCropWindow(&TKultForm::TabSheet6);
    const QString moves = QStringLiteral("SELECT IFNULL(TmSDel1, '') || '|' || IFNULL(TmSDel2, '')"
                                         " FROM Omg WHERE OmgNr = 1");
    const QString choice = StoredChoice().c_str();
    const QString vanish = QStringLiteral(": fasen mellan dem skulle försvinna. Töm fältet för "
                                          "att ta bort flytten.");
    const struct {
        int field;
        QString typed;
        QString told;
    } cases[] = {
        {1, PeriodTextToShort(At(5)),
         QStringLiteral("Omgång ROS B1: Flytt 2 %1 ligger inte efter "
                        "Flytt 1 %2.")
             .arg(At(4), At(5))},
        {1, QStringLiteral("11400"),
         QStringLiteral("Flytt 1: \"11400\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP eller ÅÅPPP.")},
        {1, PeriodTextToShort(At(4)),
         QStringLiteral("Omgång ROS B1: Flytt 1 %1 är samma period som Flytt 2").arg(At(4))
             + vanish},
        {2, PeriodTextToShort(At(3)),
         QStringLiteral("Omgång ROS B1: Flytt 2 %1 är samma period som Flytt 1").arg(At(3))
             + vanish},
        {1, PeriodTextToShort(At(0)),
         QStringLiteral("Omgång ROS B1: Flytt 1 %1 är samma period som Start").arg(At(0)) + vanish},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages_->Clear();
        MaskEdit *edit = KultForm->BatchPhaseStart[static_cast<std::size_t>(c.field)];
        TypeAndLeave(edit, c.typed, KultForm->DBEdit19);
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_TRUE(messages_->Last().text.startsWith(c.told)) << Boxes();
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(Text(moves), At(3) + u'|' + At(4));
        EXPECT_EQ(StoredChoice(), choice.toStdString());
        // Put back as it was shown.
        edit->setText(PeriodTextToShort(c.field == 1 ? At(3) : At(4)));
    }
    messages_->Clear();
    TypeAndLeave(KultForm->BatchPhaseStart[1], QString(), KultForm->DBEdit19);
    EXPECT_EQ(Text(moves), At(4) + u'|');
    EXPECT_EQ(KultForm->BatchPhaseStart[1]->text(), PeriodTextToShort(At(4)));
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Fas 2 (från %1) togs bort med sin flytt, och dess hus med den: H2.")
                  .arg(At(3)));
    EXPECT_EQ(StoredRows(), "H1|H3|");
}

// The crop window and Kulturstart open on one batch: what one of them
// stores, the other shows when the grower comes back to it, and ↻ shows
// what a command stored; an edit typed afterwards stores the batch as both
// now show it, not the phases and houses the window held before.
TEST_F(CropHousesTest, EachBatchWindowShowsWhatTheOtherStoredOnComingBack)
{
    AddBatch(2, QStringLiteral("H1 0 H2 0 H3 0 0 0 0 0 0 0 0 0 0 0"), {"H1", "H2", "H3"});
    ShowCropWindow(&TKultForm::TabSheet6);
    ASSERT_EQ(PageRows(), "H1|H2|H3");
    const auto activate = [](QWidget &Window) {
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 2000));
    };

    // Kulturstart on the batch: phase 2 in H4, then the second move taken
    // away, its phase and house H3 with it (told).
    Menu("Kulturstart1");
    activate(*StartForm);
    ASSERT_TRUE(StartForm->TbStartTid.Locate(QStringLiteral("TmSW"), At(0)));
    StartForm->Pages->SetActivePage(StartForm->TabOmgang);
    messages_->Clear();
    TypeAndLeave(StartForm->HouseRow[1], QStringLiteral("H4"), StartForm->HouseRow[0]);
    TypeAndLeave(StartForm->PhaseStart[2], QString(), StartForm->HouseRow[0]);
    StartForm->TbStartOmg.Post();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Fas 3 (från %1) togs bort med sin flytt, och dess hus med den: H3.")
                  .arg(At(4)));
    EXPECT_EQ(StoredRows(), "H1|H4|");

    // Back in the crop window: the batch as Kulturstart stored it.
    activate(*KultForm);
    EXPECT_EQ(PageRows(), "H1|H4|");
    EXPECT_EQ(KultForm->BatchPhaseStart[1]->text(), PeriodTextToShort(At(3)));
    EXPECT_EQ(KultForm->BatchPhaseStart[2]->text(), QString());
    // One field typed there stores the batch as shown.
    TypeAndLeave(KultForm->BatchHouseRow[0], QStringLiteral("H2"), KultForm->DBEdit19);
    MastData->TbOmg.CheckBrowseMode();
    EXPECT_EQ(StoredRows(), "H2|H4|");
    EXPECT_EQ(Text(QStringLiteral("SELECT IFNULL(TmSDel1, '') || '|' || IFNULL(TmSDel2, '') "
                                  "FROM Omg")),
              At(3) + u'|');

    // Back in Kulturstart: the batch as the crop window stored it.
    activate(*StartForm);
    EXPECT_EQ(StartForm->HouseRow[0]->text().trimmed(), QStringLiteral("H2"));
    EXPECT_EQ(StartForm->HouseRow[1]->text().trimmed(), QStringLiteral("H4"));
    EXPECT_EQ(StartForm->PhaseStart[2]->text(), QString());

    // A command's write without a word to the windows: ↻ shows it.
    activate(*KultForm);
    MastData->ADOConn.execute(QStringLiteral("UPDATE Omg SET HVal = ?, HusVal0 = 'H3'"),
                              {Numbers(QStringLiteral("H3 0 0 0 H4 0 0 0 0 0 0 0 0 0 0 0"))});
    KultForm->DBNavigator2->Button(NavigateBtn::Refresh)->click();
    EXPECT_EQ(PageRows(), "H3|H4|");
    StartForm->hide();
}

// A move week typed and not yet left when the grower goes to another window,
// which stores the batch with other houses: coming back, the crop window and
// Kulturstart show the houses as stored and keep the week typed, and
// leaving it stores the week with the houses now stored (the week typed
// was put back to the stored one without a word).
TEST_F(CropHousesTest, AMoveWeekTypedAndNotLeftStaysWhenTheBatchIsShownAsStored)
{
    AddBatch(2, QStringLiteral("H1 0 H2 0 H3 0 0 0 0 0 0 0 0 0 0 0"), {"H1", "H2", "H3"});
    const auto activate = [](QWidget &Window) {
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 2000));
    };
    const struct {
        const char *window;
        std::function<QWidget &()> show; // the window on the batch's page
        std::function<MaskEdit *(int)> move, houses;
    } cases[] = {
        {"crop window",
         [this]() -> QWidget & {
             ShowCropWindow(&TKultForm::TabSheet6);
             return *KultForm;
         },
         [](int r) { return KultForm->BatchPhaseStart[static_cast<std::size_t>(r)]; },
         [](int r) { return KultForm->BatchHouseRow[static_cast<std::size_t>(r)]; }},
        {"Kulturstart",
         [this, &activate]() -> QWidget & {
             Menu("Kulturstart1");
             activate(*StartForm);
             EXPECT_TRUE(StartForm->TbStartTid.Locate(QStringLiteral("TmSW"), At(0)));
             StartForm->Pages->SetActivePage(StartForm->TabOmgang);
             return *StartForm;
         },
         [](int r) { return StartForm->PhaseStart[static_cast<std::size_t>(r)]; },
         [](int r) { return StartForm->HouseRow[static_cast<std::size_t>(r)]; }},
    };
    QWidget other;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        MastData->ADOConn.execute(
            QStringLiteral("UPDATE Omg SET TmSDel1 = ?, HVal = ?, HusVal0 = 'H1'"),
            {At(3), Numbers(QStringLiteral("H1 0 H2 0 H3 0 0 0 0 0 0 0 0 0 0 0"))});
        QWidget &window = c.show();
        activate(window);
        ASSERT_EQ(c.houses(0)->text().trimmed(), QStringLiteral("H1"));
        MaskEdit *move = c.move(1);
        move->setFocus();
        move->selectAll();
        QTest::keyClicks(move, PeriodTextToShort(At(2)));
        // Elsewhere, phase 1 goes into H4.
        other.show();
        activate(other);
        MastData->ADOConn.execute(QStringLiteral("UPDATE Omg SET HVal = ?, HusVal0 = 'H4'"),
                                  {Numbers(QStringLiteral("H4 0 H2 0 H3 0 0 0 0 0 0 0 0 0 0 0"))});
        activate(window);
        EXPECT_EQ(c.houses(0)->text().trimmed(), QStringLiteral("H4"));
        EXPECT_EQ(move->text(), PeriodTextToShort(At(2)));
        QTest::keyClick(move, Qt::Key_Tab);
        if (&window == StartForm)
            StartForm->TbStartOmg.CheckBrowseMode();
        MastData->TbOmg.CheckBrowseMode();
        EXPECT_EQ(Text(QStringLiteral("SELECT TmSDel1 FROM Omg")), At(2));
        EXPECT_EQ(StoredRows(), "H4|H2|H3");
        window.hide();
    }
    other.hide();
}

// Houses typed into a house row of the batch page are a change of the
// batch in hand as soon as they are typed, before the row is left: ✓ serves
// them, the navigator's step to the next batch stores them, Escape gives
// them up and shows the houses stored, and closing the window asks.
TEST_F(CropHousesTest, HousesTypedAndNotLeftAreTheBatchsChange)
{
    AddBatch(0, QString(), {});
    AddBatch(0, QString(), {});
    ShowCropWindow(&TKultForm::TabSheet6);
    Dataset &omg = MastData->TbOmg;
    omg.First();
    DbNavigator &nav = *KultForm->DBNavigator3;
    MaskEdit *row = KultForm->BatchHouseRow[0];
    const auto typeOnly = [row](const char *houses) {
        row->setFocus();
        row->selectAll();
        QTest::keyClicks(row, QString::fromLatin1(houses));
    };
    const auto stored = [this](int Rnum) {
        return Text(QStringLiteral("SELECT TRIM(HusVal0) FROM Omg WHERE Rnum=?"), {Rnum})
            .toStdString();
    };

    typeOnly("H2");
    EXPECT_TRUE(nav.Button(NavigateBtn::Post)->isEnabled());
    nav.Button(NavigateBtn::Next)->click();
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Rnum")).AsInteger(), 2);
    EXPECT_EQ(stored(1), "H2");
    EXPECT_EQ(Text(QStringLiteral("SELECT TRIM(HVal) FROM Omg WHERE Rnum=1")),
              Numbers(QStringLiteral("H2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0")));
    EXPECT_EQ(row->text().trimmed(), QString()) << "the next batch's houses";

    // Escape undoes the typing, a second Escape gives the batch up.
    typeOnly("H3");
    QTest::keyClick(row, Qt::Key_Escape);
    EXPECT_EQ(row->text().trimmed(), QString());
    QTest::keyClick(row, Qt::Key_Escape);
    EXPECT_EQ(omg.State(), DatasetState::Browse);
    EXPECT_EQ(row->text().trimmed(), QString());
    EXPECT_EQ(stored(2), "");

    // A house no house has is refused by the step as by leaving the row.
    typeOnly("X9");
    nav.Button(NavigateBtn::Prior)->click();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(omg.FieldByName(QStringLiteral("Rnum")).AsInteger(), 2);
    EXPECT_EQ(stored(2), "");

    typeOnly("H4");
    messages_->Answer(ModalResult::Yes);
    EXPECT_TRUE(KultForm->close());
    ASSERT_EQ(messages_->Count(), 2) << Boxes();
    EXPECT_EQ(messages_->Last().text, WindowCloseQuestion());
    EXPECT_EQ(stored(2), "H4");
}

// A batch moved into a house added while the program runs: the work list
// names that house for the phase the batch stands in it.
TEST_F(CropHousesTest, TheWorkListNamesAHouseAddedWhileTheProgramRuns)
{
    // As the area planning left it: the one house of its single phase.
    AddBatch(0, QStringLiteral("H1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"), {"H1"}, QStringLiteral("0"));
    Menu("Odlingsytor1");
    MastData->TbHus.Last();
    MastData->TbHus.Next(); // a new last house
    AddHouse(QStringLiteral("H5"), QStringLiteral("Nytt"));
    ASSERT_TRUE(Ytor->close());
    ShowCropWindow(&TKultForm::TabSheet6);
    TypeAndLeave(KultForm->BatchPhaseStart[1], PeriodTextToShort(At(2)), KultForm->DBEdit19);
    TypeAndLeave(KultForm->BatchHouseRow[1], QStringLiteral("H5"), KultForm->DBEdit19);
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    KultForm->close();

    const QString csv = Dir() + QStringLiteral("/Arbete.csv");
    VeckoArbetsLista(*Utskrifter, At(0), At(6), 0, 0, true, true, csv);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(At(2) + QStringLiteral(";ROS;")) && text.contains(u";Nytt ;"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u";Flytta till hus  Nytt ;")) << text.toStdString();
}

} // namespace
} // namespace brumeo::test
