// Every way the installed program makes, numbers, deletes or gives a
// quantity to a batch keeps the batch rules: the planning order runs 1..N
// without a gap, the plan header counts the current group's batches in
// memory and in its file as the database holds them, a batch's number is
// its own within its crop, the plan holds at most 12000 batches (refused
// before anything is written), a quantity lies in its range, and a new
// batch is in none of the plan's other versions. Each way
// is taken through its window or command; what it stored is read back from
// the plan's files.

#include "core/db/batchtimeguard.h"
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "crops/omgseqform.h"
#include "crops/orderdialog.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchcommands.h"
#include "crops/startform.h"
#include "devplan/devkultform.h"
#include "devplan/rules/batchrangeupdates.h"
#include "devplan/rules/planninggrid.h"
#include "economy/insaleform.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/ui/dbgrid.h"
#include "tests/shell/cropwindowfixture.h"
#include "tests/support/dbrows.h"

#include <QApplication>

#include <functional>
#include <vector>

namespace brumeo::test {
namespace {

class BatchWritesTest : public CropWindowTest {
protected:
    void SetUp() override
    {
        CropWindowTest::SetUp();
        plan_ = MenuNewPlan(QStringLiteral("Omgangar.teu"));
    }
    void TearDown() override
    {
        for (Form *form : std::initializer_list<Form *>{InSaleForm.Made(), StartForm.Made(),
                                                        MarvoKultForm.Made()})
            if (form)
                form->hide();
        CropWindowTest::TearDown();
    }
    static Connection &Db() { return MastData->ADOConn; }
    static QString At(int Slot) { return TimeAxis[static_cast<std::size_t>(Slot)].TmSW.trimmed(); }

    // The plan every case starts from, as the windows leave a plan: in
    // house group (lane) Group, crop ROS with batches number 1 and 2 and
    // crop LIL with batch 1, one work row each, every batch sold as much
    // as planned; the plan starts at axis slot 10, and LIL's one batch
    // before it. A lane has a gutter house and a nursery. Opened again from
    // the recent list, read as stored; what the windows held unstored is
    // dropped first.
    void StartFrom(const QString &Group, bool Lanes)
    {
        for (Form *form : std::initializer_list<Form *>{KultForm.Made(), InSaleForm.Made(),
                                                        StartForm.Made(), MarvoKultForm.Made()})
            if (form && form->isVisible())
                form->hide();
        // What a case left typed and not stored goes.
        std::vector<Dataset *> views = MastData->Datasets();
        if (InData)
            views.push_back(&InData->TbOmgSold);
        if (StartForm.Made())
            views.insert(views.end(), {&StartForm->TbStartOmg, &StartForm->TbStartOmgR});
        if (MarvoKultForm.Made())
            for (Dataset *ds : MarvoKultForm->Data.Datasets())
                views.push_back(ds);
        for (Dataset *ds : views)
            if (ds->Editing())
                ds->Cancel();
        for (const char *sql : {"DELETE FROM Omg", "DELETE FROM Klt", "DELETE FROM HusGHus",
                                "DELETE FROM HusGrupp", "DELETE FROM Hus"})
            Db().execute(QString::fromLatin1(sql));
        if (Lanes) {
            Db().execute(QStringLiteral("INSERT INTO Hus (Nr, ID, Namn, YtaN, YtaB, Skala, "
                                        "Arealtyp, RannAnt, BrickorIBK) VALUES (1, 'A', 'Norra', "
                                        "100, 110, 1, '1', 20, 0), (2, 'B', 'Barn', 50, 55, 1, "
                                        "'1', 0, 300)"));
            Db().execute(QStringLiteral("INSERT INTO HusGrupp (ID, Namn) VALUES (?, 'Bana')"),
                         {Group});
            Db().execute(QStringLiteral("INSERT INTO HusGHus (HusGID, HusNr, Skala) VALUES (?, 1, "
                                        "1), (?, 2, 1)"),
                         {Group, Group});
        }
        int crop = 0;
        for (const char *code : {"ROS", "LIL"}) {
            Db().execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, "
                                        "KulturTyp, AntPerBratt, HusID) VALUES (?, ?, ?, ?, 1, 1, "
                                        "50, 'A')"),
                         {++crop, Group, QString::fromLatin1(code), QString::fromLatin1(code)});
            Db().execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom) "
                                        "VALUES (?, ?, 1, 'Rad')"),
                         {Group, QString::fromLatin1(code)});
        }
        const struct {
            const char *crop;
            int number, start, end;
        } batches[] = {{"ROS", 1, 11, 20}, {"LIL", 1, 4, 24}, {"ROS", 2, 14, 30}};
        int rnum = 0;
        for (const auto &b : batches) {
            Db().execute(QStringLiteral("INSERT INTO Omg (Rnum, OmgNr, HGrupp, IDK, ID, TmSStart, "
                                        "TmSSlut, TmSUtv0, TmSUtv9, Antal, ResR4, Utfall) VALUES "
                                        "(?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 2, 100)"),
                         {++rnum, b.number, Group, QString::fromLatin1(b.crop),
                          MakeOmgID(At(b.start), At(b.end)), At(b.start), At(b.end), At(b.start),
                          At(b.end)});
            Db().execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, "
                                        "RefRad, TmSTPkt) SELECT MAX(Recnum), ?, ?, ?, 1, 1, ? "
                                        "FROM Omg"),
                         {Group, QString::fromLatin1(b.crop), b.number, At(b.start)});
        }
        Gnd.PlanStart = TimeAxis[10].W;
        Gnd.Linjeproduktion = Lanes;
        Gnd.AktHusGrupp = Group;
        Gnd.MallTyp = 0;
        Gnd.GN[kGNBatches].N = 3;
        WritePlanHeader();
        Menu("CloseDBMenuChoice");
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan_) << Boxes();
        messages_->Clear();
    }

    // Each crop's batch numbers: "LIL 1, ROS 1 2".
    static QString Numbers()
    {
        return Db()
            .queryValue(QStringLiteral(
                "SELECT group_concat(k, ', ') FROM (SELECT TRIM(IDK) || ' ' || "
                "group_concat(OmgNr, ' ') AS k FROM (SELECT IDK, OmgNr FROM Omg ORDER BY IDK, "
                "OmgNr) GROUP BY IDK ORDER BY IDK)"))
            .toString();
    }
    // The rules of order and count as the database and both header copies
    // hold them: the order 1..N, and the current group's batches counted
    // alike in the database, in memory and in the header file.
    static void ExpectOrderAndCount(int Batches)
    {
        EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt(), Batches);
        const QStringList order =
            ColumnTexts(Db(), QStringLiteral("SELECT Rnum FROM Omg ORDER BY Rnum"));
        QStringList dense;
        for (int i = 1; i <= order.size(); ++i)
            dense << QString::number(i);
        EXPECT_EQ(order, dense);
        const int group =
            Db().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE HGrupp = ? OR ? = '0'"),
                            {Gnd.AktHusGrupp.str().trimmed(), Gnd.AktHusGrupp.str().trimmed()})
                .toInt();
        EXPECT_EQ(Gnd.GN[kGNBatches].N, group) << "in memory";
        EXPECT_EQ(ReadPlanHeaderFile(PlanFile).GN[kGNBatches].N, group) << "in the header file";
    }
    // The crop window on its batch page, on the crop Crop's batch Number.
    void CropWindowOn(const char *Crop, int Number)
    {
        Menu("Kulturdata1");
        Activate(*KultForm);
        KultForm->Pages->SetActivePage(KultForm->TabSheet5);
        ASSERT_TRUE(MastData->TbKlt.Locate(QStringLiteral("IDK"), QString::fromLatin1(Crop)));
        ASSERT_TRUE(MastData->TbOmg.Locate(QStringLiteral("OmgNr"), Number));
    }
    // Text typed into the grid's current cell, then Key: the first key
    // opens the cell's editor, which takes the rest.
    static void TypeIntoCell(DbGrid &Grid, const QString &Text, Qt::Key Key)
    {
        QTest::keyClicks(&Grid, Text.left(1));
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, Text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Key);
    }
    // The crop window's batch grid on ROS's batch 1, its Antal cell opened
    // with F2.
    void OpenAntalCellOfRosOne()
    {
        CropWindowOn("ROS", 1);
        DbGrid &grid = *KultForm->DBGrid3;
        grid.setFocus();
        grid.SetSelectedIndex(grid.ColumnOf(QStringLiteral("Antal")));
        QTest::keyClick(&grid, Qt::Key_F2);
    }
    // The grid's current cell opened with F2, its text selected (Ctrl+A)
    // and erased (BackSpace), then Key.
    static void EmptyCell(DbGrid &Grid, Qt::Key Key)
    {
        QTest::keyClick(&Grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, &Grid) << "the cell's editor";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Key);
    }
    // The window shown active, so that typed keys reach it.
    static void Activate(QWidget &Window)
    {
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 2000));
    }
    // The place dialog of a new batch answered "Sist".
    static void PlaceLast(ModalScript &Script)
    {
        Script.Then([](Dialog &d) { static_cast<OrderDialog &>(d).ButtonLastClick(); });
    }
    // The sales window's grid on the crop Crop's batch Number, in Antal.
    DbGrid &SalesGridOn(const char *Crop, int Number)
    {
        Menu("Inlsingfrnfrsljningssystem1");
        Activate(*InSaleForm);
        DbGrid &grid = *InSaleForm->DBGrid1;
        grid.setFocus();
        InData->TbOmgSold.Locate(QStringLiteral("IDK;OmgNr"), {QString::fromLatin1(Crop), Number});
        grid.SetSelectedIndex(grid.ColumnOf(QStringLiteral("Antal")));
        return grid;
    }
    // The lane window's planning grid on the crop Crop's batch Number.
    DbGrid &LaneGridOn(const char *Crop, int Number)
    {
        Menu("Kulturdata2");
        Activate(*MarvoKultForm);
        TMarvoKultForm &f = *MarvoKultForm;
        f.PageControl1->SetActivePage(f.PlanningPage);
        f.DBGrid7->setFocus();
        f.Data.TBHusOmg.Locate(QStringLiteral("IDK;OmgNr"), {QString::fromLatin1(Crop), Number});
        f.DBGrid7->SetSelectedIndex(kPlanAntal);
        return *f.DBGrid7;
    }

    // The crop start window's batch grid on the crop Crop's batch Number,
    // which starts in the axis slot Start (the period that lists it).
    DbGrid &StartGridOn(const char *Crop, int Number, int Start)
    {
        Menu("Kulturstart1");
        Activate(*StartForm);
        DbGrid &grid = *StartForm->DBGrid3;
        grid.setFocus();
        EXPECT_TRUE(StartForm->TbStartTid.Locate(QStringLiteral("TmSW"), At(Start)));
        EXPECT_TRUE(StartForm->TbStartOmg.Locate(QStringLiteral("IDK;OmgNr"),
                                                 {QString::fromLatin1(Crop), Number}));
        return grid;
    }

    QString plan_;
};

// One way a batch is written, taken on the plan StartFrom made: what the
// grower is told, and the numbers and batches it leaves.
struct WayCase {
    const char *way;
    bool lanes;
    std::function<void()> take;
    QStringList told;
    const char *numbers;
    int batches;
};

TEST_F(BatchWritesTest, EveryWayABatchIsWrittenKeepsTheBatchRules)
{
    const WayCase cases[] = {
        {"crop window: a new batch after ROS's batch 2", false,
         [this] {
             CropWindowOn("ROS", 2);
             ModalScript script;
             PlaceLast(script);
             KultForm->DBNavigator2->Button(NavigateBtn::Insert)->click();
             EXPECT_EQ(script.PendingSteps(), 0);
         },
         {}, "LIL 1, ROS 1 2 3", 4},
        {"crop window: ROS's batch 1 deleted", false,
         [this] {
             CropWindowOn("ROS", 1);
             messages_->Answer(ModalResult::Ok);
             KultForm->DBNavigator2->Button(NavigateBtn::Delete)->click();
         },
         {QStringLiteral("Radera raden?")}, "LIL 1, ROS 2", 2},
        {"batch copy: two copies of ROS's batch 2 timed after it", false,
         [] {
             const int source = Db()
                                    .queryValue(QStringLiteral("SELECT Recnum FROM Omg WHERE "
                                                               "IDK = 'ROS' AND OmgNr = 2"))
                                    .toInt();
             EXPECT_TRUE(MakeBatchSeries(*MastData, {.Source = source,
                                                     .First = At(16),
                                                     .Last = At(18),
                                                     .Interval = 2,
                                                     .Place = 4})
                             .Done);
         },
         {}, "LIL 1, ROS 1 2 3 4", 5},
        {"sales window: Ctrl+Delete on a row deletes no batch and asks nothing", false,
         [this] {
             DbGrid &grid = SalesGridOn("ROS", 1);
             QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
         },
         {}, "LIL 1, ROS 1 2", 3},
        {"sales window: Down from the last row and a digit begin no batch", false,
         [this] {
             DbGrid &grid = SalesGridOn("ROS", 2);
             InData->TbOmgSold.Last();
             QTest::keyClick(&grid, Qt::Key_Down);
             EXPECT_EQ(InData->TbOmgSold.State(), DatasetState::Browse);
             // The digit goes to the row the grid stands on.
             TypeIntoCell(grid, QStringLiteral("5"), Qt::Key_Return);
             InData->TbOmgSold.CheckBrowseMode();
             EXPECT_EQ(InData->TbOmgSold.RecordCount(), 3);
         },
         {}, "LIL 1, ROS 1 2", 3},
        {"crop start form: Insert and Ctrl+Delete in its batch grid", false,
         [this] {
             Menu("Kulturstart1");
             Activate(*StartForm);
             DbGrid &grid = *StartForm->DBGrid3;
             grid.setFocus();
             QTest::keyClick(&grid, Qt::Key_Insert);
             QTest::keyClicks(&grid, QStringLiteral("5"));
             StartForm->TbStartOmg.CheckBrowseMode();
             QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
         },
         {}, "LIL 1, ROS 1 2", 3},
        {"a range of ROS's batches given the crop code LIL", false,
         [] {
             EXPECT_EQ(ChangeRangeCropCode(Db(), QStringLiteral("0"), QStringLiteral("ROS"),
                                           QStringLiteral("LIL"), At(14), At(14)),
                       1);
         },
         {}, "LIL 1 2, ROS 1", 3},
        {"lane grid: Ctrl+I on LIL, whose one batch started before the plan", true,
         [this] {
             DbGrid &grid = LaneGridOn("LIL", 1);
             ModalScript script;
             PlaceLast(script);
             QTest::keyClick(&grid, Qt::Key_I, Qt::ControlModifier);
             EXPECT_EQ(script.PendingSteps(), 0);
         },
         {}, "LIL 1 2, ROS 1 2", 4},
        {"crop window: Ctrl+Delete in the open Antal cell deletes ROS's batch 1 after asking",
         false,
         [this] {
             OpenAntalCellOfRosOne();
             messages_->Answer(ModalResult::Ok);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
             // The grid keeps the focus for the batches left.
             EXPECT_EQ(QApplication::focusWidget(), KultForm->DBGrid3);
         },
         {QStringLiteral("Radera raden?")}, "LIL 1, ROS 2", 2},
        {"crop window: Ctrl+Delete in the open Antal cell answered Avbryt", false,
         [this] {
             OpenAntalCellOfRosOne();
             messages_->Answer(ModalResult::Cancel);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             MastData->TbOmg.CheckBrowseMode();
             EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE IDK = 'ROS' "
                                                      "AND OmgNr = 1"))
                           .toDouble(),
                       2);
         },
         {QStringLiteral("Radera raden?")}, "LIL 1, ROS 1 2", 3},
        {"sales window: Ctrl+Delete in an open cell deletes no batch and asks nothing", false,
         [this] {
             DbGrid &grid = SalesGridOn("ROS", 1);
             QTest::keyClick(&grid, Qt::Key_F2);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
         },
         {}, "LIL 1, ROS 1 2", 3},
        {"lane grid: Ctrl+D on LIL's batch", true,
         [this] {
             DbGrid &grid = LaneGridOn("LIL", 1);
             messages_->Answer(ModalResult::Ok);
             QTest::keyClick(&grid, Qt::Key_D, Qt::ControlModifier);
         },
         {QStringLiteral("Radera raden?")}, "ROS 1 2", 2},
    };
    for (const WayCase &c : cases) {
        SCOPED_TRACE(c.way);
        StartFrom(c.lanes ? QStringLiteral("1") : QStringLiteral("0"), c.lanes);
        // Every batch of the plan in each of its other versions.
        Db().execute(QStringLiteral(
            "UPDATE Omg SET LPAntal = 1, Reduced_cost = -1, OrgAntal = 2, SimAntal = 3"));
        const QVariant last = Db().queryValue(QStringLiteral("SELECT MAX(Recnum) FROM Omg"));
        c.take();
        QStringList told;
        for (const MessageRequest &box : messages_->Shown())
            told << box.text;
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(Numbers(), QString::fromLatin1(c.numbers));
        ExpectOrderAndCount(c.batches);
        EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE Recnum > ? AND "
                                                 "COALESCE(LPAntal, Reduced_cost, OrgAntal, "
                                                 "SimAntal) IS NOT NULL"),
                                  {last})
                      .toInt(),
                  0)
            << "a new batch is in no other plan version";
    }
}

// A plan holding its 12000 batches: a new batch in the crop window or in
// the lane grid is refused before anything is asked or written.
TEST_F(BatchWritesTest, APlanAtItsLimitRefusesANewBatchBeforeAskingAnything)
{
    for (const bool lanes : {false, true}) {
        SCOPED_TRACE(lanes ? "lane grid, Ctrl+I" : "crop window, navigator insert");
        StartFrom(lanes ? QStringLiteral("1") : QStringLiteral("0"), lanes);
        Db().execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (3, '9', "
                                    "'FYLL', 'Fyll')"));
        {
            Transaction tx(Db());
            Db().execute(QStringLiteral(
                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 11997) "
                "INSERT INTO Omg (HGrupp, IDK, Rnum, OmgNr, ID) SELECT '9', 'FYLL', 3 + x, x, "
                "printf('B%05d', x) FROM n"));
            tx.commit();
        }
        ModalScript none; // no dialog is expected
        if (lanes) {
            DbGrid &grid = LaneGridOn("ROS", 1);
            QTest::keyClick(&grid, Qt::Key_I, Qt::ControlModifier);
        } else {
            CropWindowOn("ROS", 2);
            KultForm->DBNavigator2->Button(NavigateBtn::Insert)->click();
        }
        ASSERT_EQ(messages_->Count(), 1) << Boxes();
        EXPECT_EQ(messages_->Last().text, QStringLiteral("Max antal kulturomgångar är 12000"));
        EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt(), 12000);
        EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT group_concat(OmgNr, ' ') FROM (SELECT "
                                                 "OmgNr FROM Omg WHERE IDK = 'ROS' ORDER BY "
                                                 "OmgNr)"))
                      .toString(),
                  QStringLiteral("1 2"));
    }
}

// A quantity outside a batch's range, 0 to 2 147 483,647 thousand plants,
// is refused wherever it is written, naming the batch and the field: where
// the grower types it (in each window that takes a batch's quantity) and,
// for a command, by the plan's database. Nothing is changed then; a
// quantity in range is stored, and the plan model reads it.
TEST_F(BatchWritesTest, AQuantityIsHeldToItsRangeWhereverItIsWritten)
{
    const QString rosOne = MakeOmgID(At(11), At(20));
    const QString typedOut =
        QString::fromUtf8("Omgång ROS %1: Antal måste vara ett tal från 0 till 2 147 483,647.")
            .arg(rosOne);
    const struct {
        const char *way;
        bool lanes;
        std::function<void()> write;
        QString told;
        double stored;
    } cases[] = {
        {"typed into the sales window", false,
         [this] {
             TypeIntoCell(SalesGridOn("ROS", 1), QStringLiteral("3000000"), Qt::Key_Return);
         },
         typedOut, 2},
        {"typed into the crop window's batch grid", false,
         [this] {
             CropWindowOn("ROS", 1);
             DbGrid &grid = *KultForm->DBGrid3;
             grid.setFocus();
             grid.SetSelectedIndex(grid.ColumnOf(QStringLiteral("Antal")));
             TypeIntoCell(grid, QStringLiteral("-1"), Qt::Key_Return);
         },
         typedOut, 2},
        {"typed into the crop start window's batch grid", false,
         [this] {
             TypeIntoCell(StartGridOn("ROS", 1, 11), QStringLiteral("3000000"), Qt::Key_Down);
         },
         typedOut, 2},
        {"typed into the lane window's planning grid", true,
         [this] { TypeIntoCell(LaneGridOn("ROS", 1), QStringLiteral("-3,0"), Qt::Key_Down); },
         typedOut, 2},
        {"the sold quantity accepted for every batch", false,
         [this] {
             Db().execute(QStringLiteral("UPDATE Omg SET ResR4 = 2500000 WHERE IDK = 'LIL'"));
             SalesGridOn("ROS", 1);
             InSaleForm->Button7Click();
         },
         QStringLiteral("Omgång LIL %1: Antal måste vara ett tal från 0 till 2 147 483,647, "
                        "inte 2500000.")
             .arg(MakeOmgID(At(4), At(24))),
         2},
        {"typed into the sales window, in range", false,
         [this] {
             TypeIntoCell(SalesGridOn("ROS", 1), QStringLiteral("7"), Qt::Key_Down);
         },
         QString(), 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        StartFrom(c.lanes ? QStringLiteral("1") : QStringLiteral("0"), c.lanes);
        try {
            c.write();
        } catch (const DbError &e) {
            ShowWarning(e.message());
        }
        EXPECT_EQ(messages_->Count() == 0 ? QString() : messages_->Last().text, c.told)
            << Boxes();
        for (Dataset *view : {&MastData->TbOmg, InData ? &InData->TbOmgSold : nullptr,
                              StartForm.Made() ? &StartForm->TbStartOmg : nullptr})
            if (view && view->Editing())
                view->Cancel();
        EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE IDK = 'ROS' AND "
                                                 "OmgNr = 1"))
                      .toDouble(),
                  c.stored);
        for (int i = 1; i <= BatchCount; ++i) {
            if (BatchList[i].IDK == QLatin1String("ROS") && BatchList[i].Rnum == 1) {
                EXPECT_EQ(BatchList[i].Antal, c.stored) << "in the plan model";
            }
        }
    }
}

// A quantity is a number: emptied where the grower types it (F2, Ctrl+A,
// BackSpace and on, in each grid that shows a batch's quantity, and on the
// crop window's batch page), it is refused naming the batch and the field,
// and so is a command writing it empty. Nothing is changed then.
TEST_F(BatchWritesTest, AnEmptiedQuantityIsRefusedWhereverItIsEmptied)
{
    const QString named = QStringLiteral("Omgång ROS %1: %2 måste anges.");
    const QString rosOne = MakeOmgID(At(11), At(20));
    // The lane grid's cell Column of ROS's batch 1 emptied, then Key.
    const auto laneColumn = [this](int Column, Qt::Key Key) {
        DbGrid &grid = LaneGridOn("ROS", 1);
        grid.SetSelectedIndex(Column);
        EmptyCell(grid, Key);
    };
    const struct {
        const char *way;
        bool lanes;
        std::function<void()> empty;
        QString told;
    } cases[] = {
        {"the crop window's batch grid", false,
         [this] {
             CropWindowOn("ROS", 1);
             DbGrid &grid = *KultForm->DBGrid3;
             grid.setFocus();
             grid.SetSelectedIndex(grid.ColumnOf(QStringLiteral("Antal")));
             EmptyCell(grid, Qt::Key_Down);
         },
         named.arg(rosOne, QStringLiteral("Antal"))},
        {"the crop window's batch page", false,
         [this] {
             CropWindowOn("ROS", 1);
             KultForm->Pages->SetActivePage(KultForm->TabSheet6);
             KultForm->DBEdit19->setFocus();
             QTest::keyClick(KultForm->DBEdit19, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(KultForm->DBEdit19, Qt::Key_Backspace);
             QTest::keyClick(KultForm->DBEdit19, Qt::Key_Tab);
             MastData->TbOmg.CheckBrowseMode();
         },
         named.arg(rosOne, QStringLiteral("Antal"))},
        {"the sales window", false, [this] { EmptyCell(SalesGridOn("ROS", 1), Qt::Key_Down); },
         named.arg(rosOne, QStringLiteral("Antal"))},
        {"the crop start window's batch grid", false,
         [this] { EmptyCell(StartGridOn("ROS", 1, 11), Qt::Key_Down); },
         named.arg(rosOne, QStringLiteral("Antal"))},
        {"the lane window's planning grid", true,
         [this] { EmptyCell(LaneGridOn("ROS", 1), Qt::Key_Down); },
         named.arg(rosOne, QStringLiteral("Antal"))},
        {"the lane window's planning grid, market min", true,
         [&laneColumn] { laneColumn(kPlanMarknMin, Qt::Key_Up); },
         named.arg(rosOne, QStringLiteral("MarknMin"))},
        {"the lane window's planning grid, market max", true,
         [&laneColumn] { laneColumn(kPlanMarknMax, Qt::Key_Return); },
         named.arg(rosOne, QStringLiteral("MarknMax"))},
        {"a command", false,
         [] {
             for (const char *column : {"Antal", "MarknMin", "MarknMax"})
                 Db().execute(QStringLiteral("UPDATE Omg SET %1 = NULL WHERE IDK = 'ROS' AND "
                                             "OmgNr = 1")
                                  .arg(QLatin1String(column)));
         },
         named.arg(rosOne, QStringLiteral("Antal"))},
    };
    const auto quantities = [] {
        return Db()
            .queryValue(QStringLiteral("SELECT group_concat(q, ' ') FROM (SELECT "
                                       "IFNULL(Antal, '-') || '/' || IFNULL(MarknMin, '-') || '/' "
                                       "|| IFNULL(MarknMax, '-') AS q FROM Omg ORDER BY Rnum)"))
            .toString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        StartFrom(c.lanes ? QStringLiteral("1") : QStringLiteral("0"), c.lanes);
        Db().execute(QStringLiteral("UPDATE Omg SET MarknMin = 1, MarknMax = 4"));
        const QString before = quantities();
        try {
            c.empty();
        } catch (const DbError &e) {
            ShowWarning(e.message());
        }
        EXPECT_EQ(messages_->Count() == 0 ? QString() : messages_->Last().text, c.told) << Boxes();
        for (Dataset *view : {&MastData->TbOmg, InData ? &InData->TbOmgSold : nullptr,
                              StartForm.Made() ? &StartForm->TbStartOmg : nullptr})
            if (view && view->Editing())
                view->Cancel();
        EXPECT_EQ(quantities(), before);
    }
}

// A quantity an earlier version stored empty stays so, read as 0, while
// the batch is written otherwise; a number typed is stored, and emptied
// again it is refused.
TEST_F(BatchWritesTest, AQuantityAnEarlierVersionLeftEmptyStaysUntilANumberIsTyped)
{
    StartFrom(QStringLiteral("0"), false);
    {
        const BatchesAsTheyStand earlier;
        Db().execute(QStringLiteral("UPDATE Omg SET Antal = NULL WHERE IDK = 'ROS' AND OmgNr = 1"));
    }
    const auto antal = [] {
        const QVariant v = Db().queryValue(
            QStringLiteral("SELECT Antal FROM Omg WHERE IDK = 'ROS' AND OmgNr = 1"));
        return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble());
    };
    Db().execute(QStringLiteral("UPDATE Omg SET Utfall = 80 WHERE IDK = 'ROS' AND OmgNr = 1"));
    Db().execute(QStringLiteral("UPDATE Omg SET Antal = NULL WHERE IDK = 'ROS' AND OmgNr = 1"));
    EXPECT_EQ(antal(), QStringLiteral("-"));

    CropWindowOn("ROS", 1);
    DbGrid &grid = *KultForm->DBGrid3;
    grid.setFocus();
    grid.SetSelectedIndex(grid.ColumnOf(QStringLiteral("Antal")));
    TypeIntoCell(grid, QStringLiteral("3"), Qt::Key_Return);
    MastData->TbOmg.CheckBrowseMode();
    EXPECT_EQ(antal(), QStringLiteral("3"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();

    grid.SetSelectedIndex(grid.ColumnOf(QStringLiteral("Antal")));
    EmptyCell(grid, Qt::Key_Return);
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Omgång ROS %1: Antal måste anges.").arg(MakeOmgID(At(11), At(20))));
    EXPECT_EQ(antal(), QStringLiteral("3"));
}

// A batch's number is its own within its crop. The plan's database refuses
// a number the crop has already, whoever writes it, naming both batches; a
// plan an earlier version stored with repeated numbers gives each batch a
// number of its own as it is opened, tells the grower which, and its next
// batch takes the number after the crop's highest.
TEST_F(BatchWritesTest, ABatchsNumberIsItsOwnWithinItsCrop)
{
    StartFrom(QStringLiteral("0"), false);
    try {
        Db().execute(QStringLiteral("UPDATE Omg SET OmgNr = 1 WHERE IDK = 'ROS' AND OmgNr = 2"));
        ADD_FAILURE() << "a repeated number was stored";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.refusedByRule());
        EXPECT_EQ(e.message(),
                  QStringLiteral("Omgång ROS %1: omgångsnumret 1 har redan omgången ROS %2 av "
                                 "samma kultur.")
                      .arg(MakeOmgID(At(14), At(30)), MakeOmgID(At(11), At(20))));
    }
    EXPECT_EQ(Numbers(), QStringLiteral("LIL 1, ROS 1 2"));

    {
        const BatchesAsTheyStand earlier; // as an earlier version stored them
        Db().execute(QStringLiteral("UPDATE Omg SET OmgNr = 1"));
    }
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Planen hade omgångar med samma nummer som en annan omgång av "
                             "kulturen. De har fått egna nummer:\nROS %1: nummer 1 blev 2")
                  .arg(MakeOmgID(At(14), At(30))));
    EXPECT_EQ(Numbers(), QStringLiteral("LIL 1, ROS 1 2"));
    EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT group_concat(o.OmgNr || '=' || r.OmgNr) "
                                             "FROM Omg o JOIN OmgRad r ON r.OmgRnum = o.Recnum "
                                             "WHERE o.OmgNr <> r.OmgNr"))
                  .toString(),
              QString())
        << "the rows follow their batch's number";
    messages_->Clear();
    CropWindowOn("ROS", 1);
    ModalScript script;
    PlaceLast(script);
    KultForm->DBNavigator2->Button(NavigateBtn::Insert)->click();
    EXPECT_EQ(Numbers(), QStringLiteral("LIL 1, ROS 1 2 3"));
    ExpectOrderAndCount(4);
}

// A batch an earlier version stored without its first or last time point
// (the development-time planning left the rows after the harvest row
// without a time) gets them from its rows, start and end as the plan is
// opened; they are figures of its own times, so nothing is told.
TEST_F(BatchWritesTest, ABatchWithoutItsFirstOrLastTimePointGetsThemOnOpening)
{
    StartFrom(QStringLiteral("0"), false);
    {
        const BatchesAsTheyStand earlier;
        Db().execute(QStringLiteral("UPDATE Omg SET TmSUtv0 = '' WHERE IDK = 'LIL'"));
        Db().execute(QStringLiteral("UPDATE Omg SET TmSUtv9 = NULL WHERE IDK = 'ROS' AND "
                                    "OmgNr = 2"));
        Db().execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, "
                                    "RefRad, TmSTPkt) SELECT Recnum, HGrupp, IDK, OmgNr, r, r, t "
                                    "FROM Omg, (SELECT 2 AS r, ? AS t UNION SELECT 3, '') "
                                    "WHERE IDK = 'ROS' AND OmgNr = 2"),
                     {At(32)});
    }
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT group_concat(TRIM(IDK) || ' ' || "
                                             "TRIM(TmSUtv0) || ' ' || TRIM(TmSUtv9), ', ') FROM "
                                             "(SELECT * FROM Omg ORDER BY Rnum)"))
                  .toString(),
              QStringLiteral("ROS %1 %2, LIL %3 %4, ROS %5 %6")
                  .arg(At(11), At(20), At(4), At(24), At(14), At(32)));
    bool listed = false;
    for (int i = 1; i <= BatchCount; ++i)
        if (BatchList[i].IDK.trimmed() == QLatin1String("ROS") && BatchList[i].Rnum == 3) {
            EXPECT_EQ(BatchList[i].TmSUtv9.trimmed(), At(32)) << "in the plan model";
            listed = true;
        }
    EXPECT_TRUE(listed);
}

} // namespace
} // namespace brumeo::test
