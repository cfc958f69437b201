// Commands and grids of the crop data form that compute or check what the
// grower asks for: the maximum number of plants of a batch, the lighting
// weeks of a crop, batches inserted into a plan timed by development-time
// tables and work rows added to a crop that has batches.

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "crops/kultform.h"
#include "crops/omginsform.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/pagecontrol.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/support/modalscript.h"

#include <QApplication>

#include <QAction>

namespace brumeo::test {
namespace {

class CropFormCommandsTest : public EndToEndTest {
protected:
    void TearDown() override
    {
        if (KultForm)
            KultForm->hide();
        EndToEndTest::TearDown();
    }
    Connection &Db() { return MastData->ADOConn; }
    // The axis text of the period Steps after the plan start.
    static QString At(int Steps)
    {
        return TimeAxis[PeriodCodeToIndex(Gnd.PlanStart) + Steps].TmSW.trimmed();
    }
    // The plan closed and opened again from the recent list, so that it is
    // read as stored.
    void ReopenPlan()
    {
        Menu("CloseDBMenuChoice");
        MainForm->RecentList[0]->trigger();
    }
    void OpenCropForm(QWidget *TKultForm::*Page)
    {
        Menu("Kulturdata1");
        ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
        KultForm->Pages->SetActivePage((*KultForm).*Page);
    }
};

// ---- Maximum number of plants ------------------------------------------------

// House A of 123,45 m², alone in the plan. Crop ROS needs 100 m² per 1000
// plants (10 plants per m²) from the batch start to its end; with a
// propagation row it needs 100 m² per 1000 plants two periods before the
// start and 50 m² from the start on. The batch of 1000 plants has house A
// in its first slot. The question names the number it stores, as the
// batch's field shows it.
TEST_F(CropFormCommandsTest, MaxQuantityCountsTheBatchOnceAndReadsItsNeedFromItsFirstRow)
{
    MenuNewPlan(QStringLiteral("Max.teu"));
    Db().execute(QStringLiteral(
        "INSERT INTO Hus (Nr, ID, Namn, YtaN, YtaB) VALUES (1, 'A', 'Norra', 123.45, 130)"));
    DataModule3->LoadHus();
    struct Case {
        const char *name;
        bool areaPlanned;
        bool propagationRow;
        double expected; // thousands of plants
        const char *shown;
    };
    const Case cases[] = {
        {"the batch alone", false, false, 1.234, "1,234"},
        {"after an area planning", true, false, 1.234, "1,234"},
        {"with a propagation row before the start", false, true, 2.469, "2,469"},
        {"with a propagation row after an area planning", true, true, 2.469, "2,469"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (KultForm)
            KultForm->hide();
        for (const char *table : {"OmgRad", "Omg", "ArbRad", "Klt"})
            Db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        const int rows = c.propagationRow ? 2 : 1;
        Db().execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                    "VALUES (1, '0', 'ROS', 'Rosor', ?, 1)"),
                     {rows});
        const double density[] = {10, 20}; // plants per m² of rows 1 and 2
        for (int r = 1; r <= rows; ++r)
            Db().execute(
                QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom, Yta, AktAntal) "
                               "VALUES ('0', 'ROS', ?, 'Rad', ?, 1000)"),
                {r, density[r - 1]});
        Db().execute(
            QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, TmSSlut, "
                           "TmSUtv0, TmSUtv9, Antal, Utfall, HVal, Till) VALUES (1, '0', 'ROS', "
                           "'B1', 1, ?, ?, ?, ?, 1, 100, '1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ', '0')"),
            {At(4), At(8), At(4), At(8)});
        const QVariant batch = Db().queryValue(QStringLiteral("SELECT Recnum FROM Omg"));
        const QString times[] = {c.propagationRow ? At(2) : At(4), At(4)};
        for (int r = 1; r <= rows; ++r)
            Db().execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, "
                                        "TmSTPkt) VALUES (?, '0', 'ROS', 1, ?, ?)"),
                         {batch, r, times[r - 1]});
        c.areaPlanned ? SetCalcFlag(kAreaPlanDone) : ClearCalcFlag(kAreaPlanDone);
        WritePlanHeader();
        ReopenPlan();
        OpenCropForm(&TKultForm::TabSheet6);
        ASSERT_EQ(MastData->TbOmg.RecordCount(), 1);

        messages_->Clear();
        messages_->Answer(ModalResult::Yes);
        auto *command = KultForm->findChild<QAction *>(QStringLiteral("Berknamaxantal1"));
        ASSERT_NE(command, nullptr);
        command->trigger();
        EXPECT_EQ(messages_->Count(), 1) << Boxes();
        EXPECT_EQ(messages_->Last().text,
                  QStringLiteral("Maximalt antal i plantor i valda hus: %1. Ska detta antal "
                                 "väljas?")
                      .arg(QLatin1String(c.shown)))
            << Boxes();
        EXPECT_NEAR(Db().queryValue(QStringLiteral("SELECT Antal FROM Omg")).toDouble(), c.expected,
                    1e-9);
    }
}

// ---- Batch navigator of page "Omgång" ---------------------------------------------

// Stepping through the batches with the page's navigator stores none of
// them, so the area planning done among them stays done; a move week typed
// and not yet left is taken by the post the navigator's move makes.
TEST_F(CropFormCommandsTest, TheBatchPagesNavigatorStoresOnlyATypedMoveWeek)
{
    MenuNewPlan(QStringLiteral("Nav.teu"));
    Gnd.MaxFlytt = 2;
    Db().execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                "VALUES (1, '0', 'ROS', 'Rosor', 0, 1)"));
    for (int n = 1; n <= 2; ++n)
        Db().execute(
            QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, TmSSlut, "
                           "TmSUtv0, TmSUtv9, Antal, Utfall, Changed) VALUES (?, '0', 'ROS', "
                           "'B', ?, ?, ?, ?, ?, 1, 100, 0)"),
            {n, n, At(4), At(12), At(4), At(12)});
    SetCalcFlag(kAreaPlanDone);
    WritePlanHeader();
    ReopenPlan();
    OpenCropForm(&TKultForm::TabSheet6);
    const QString stored = QStringLiteral(
        "SELECT group_concat(Rnum||':'||Changed||':'||IFNULL(TmSDel1,''), ' ') FROM Omg");
    const QString before = Db().queryValue(stored).toString();
    messages_->Clear();

    ASSERT_TRUE(KultForm->DBNavigator3->BtnClick(NavigateBtn::Next));
    ASSERT_TRUE(KultForm->DBNavigator3->BtnClick(NavigateBtn::Prior));
    EXPECT_EQ(Db().queryValue(stored).toString(), before);
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
    EXPECT_EQ(messages_->Count(), 0) << Boxes();

    KultForm->BatchPhaseStart[1]->setText(PeriodTextToShort(At(6)));
    ASSERT_TRUE(KultForm->DBNavigator3->BtnClick(NavigateBtn::Next));
    EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT TmSDel1 FROM Omg WHERE Rnum=1"))
                  .toString()
                  .trimmed(),
              At(6));
}

// Batch 1 of crop ROS has a start row at its start and a sale row without a
// time point. The grower types the sale row's week into the batch-row grid
// and the quantity into the batch, and presses the page's post: the week
// shown in the grid is the one the batch is checked against, and both are
// stored.
TEST_F(CropFormCommandsTest, TheBatchPagesPostTakesTheTimePointTypedInTheRowGrid)
{
    MenuNewPlan(QStringLiteral("NavRad.teu"));
    Db().execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                "VALUES (1, '0', 'ROS', 'Rosor', 2, 1)"));
    for (int r = 1; r <= 2; ++r)
        Db().execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom, MomTyp, Yta, "
                                    "Skord) VALUES ('0', 'ROS', ?, 'Rad', ?, 50, ?)"),
                     {r, r == 1 ? 1 : 9, r == 1 ? 0 : 100});
    Db().execute(
        QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, TmSSlut, "
                       "TmSUtv0, TmSUtv9, Antal, Utfall, Changed) VALUES (1, '0', 'ROS', "
                       "'B', 1, ?, ?, ?, ?, 1, 100, 0)"),
        {At(4), At(10), At(4), At(10)});
    const QVariant batch = Db().queryValue(QStringLiteral("SELECT Recnum FROM Omg"));
    for (int r = 1; r <= 2; ++r)
        Db().execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, "
                                    "RefRad, TmSTPkt) VALUES (?, '0', 'ROS', 1, ?, ?, ?)"),
                     {batch, r, r, r == 1 ? QVariant(At(4)) : QVariant()});
    WritePlanHeader();
    ReopenPlan();
    OpenCropForm(&TKultForm::TabSheet6);
    Dataset &batches = MastData->TbOmg;
    Dataset &rows = MastData->TbOmgR;
    ASSERT_EQ(rows.RecordCount(), 2);
    messages_->Clear();

    batches.Edit();
    batches.FieldByName(QStringLiteral("Antal")).SetValue(10);
    ASSERT_TRUE(rows.Locate(QStringLiteral("RadNr"), 2));
    rows.Edit();
    rows.FieldByName(QStringLiteral("TmSTPkt")).SetAsString(At(8));
    KultForm->DBNavigator3->BtnClick(NavigateBtn::Post);

    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT TmSTPkt FROM OmgRad WHERE RadNr=2"))
                  .toString()
                  .trimmed(),
              At(8));
    EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT Antal FROM Omg")).toDouble(), 10);
}

// ---- Lighting weeks -------------------------------------------------------------

// The grower types into the lighting grid of crop ROS: what no lighting row
// can hold is refused where it is typed, naming the column, and a 37th week
// is refused when it would be made. Nothing of it is stored.
TEST_F(CropFormCommandsTest, TheLightingGridRefusesWhatNoLightingRowHolds)
{
    MenuNewPlan(QStringLiteral("Ljus.teu"));
    Db().execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, KulturTyp) "
                                "VALUES (1, '0', 'ROS', 'Rosor', 1)"));
    for (int week = 1; week <= 36; ++week)
        Db().execute(QStringLiteral("INSERT INTO Belysn (HGrupp, IDK, Vecka, tim1, ppm1) "
                                    "VALUES ('0', 'ROS', ?, 16, 800)"),
                     {week});
    ReopenPlan();
    OpenCropForm(&TKultForm::TabSheet3);
    DbGrid &grid = *KultForm->DBGrid1;
    Dataset &weeks = MastData->TbBel;
    ASSERT_EQ(weeks.RecordCount(), 36);
    const QString stored = QStringLiteral("SELECT group_concat(Vecka||':'||tim1||':'||ppm1||':'||"
                                          "CO2tim1, ' ') FROM Belysn");
    const QString before = Db().queryValue(stored).toString();

    const struct {
        int column;
        const char *typed;
        const char *message;
    } cases[] = {
        {0, "0", "Vecka: vecka 0 finns inte (1..53)."},
        {0, "60", "Vecka: vecka 60 finns inte (1..53)."},
        {1, "25", "Tim 1: 25 timmar per dygn ryms inte (0..24)."},
        {3, "30", "CO2 tim 1: 30 timmar per dygn ryms inte (0..24)."},
        {1, "-1", "Tim 1: -1 timmar per dygn ryms inte (0..24)."},
        {2, "70000", "ppm 1: CO2-halten 70000 ryms inte (ett heltal 0..65535)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        messages_->Clear();
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, c.column));
        TypeText(QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(messages_->Count(), 1) << Boxes();
        EXPECT_EQ(messages_->Last().text, QString::fromUtf8(c.message));
        // The editor stays open with the text for correction.
        EXPECT_TRUE(grid.isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        weeks.Cancel();
    }

    // The last of 36 weeks: a move down would make a 37th.
    messages_->Clear();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(35, 0));
    QTest::keyClick(&grid, Qt::Key_Down);
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("En kultur har högst 36 belysningsveckor."));
    EXPECT_EQ(weeks.RecordCount(), 36);

    EXPECT_TRUE(KultForm->close());
    EXPECT_EQ(Db().queryValue(stored).toString(), before);
}

// ---- Batches of a plan timed by development-time tables ---------------------------

// A week plan timed by development-time tables (template use 4): crop ROS
// with a template of three rows (start row 1, end row 3) and a
// development-time row for harvest week 20 steps after the plan start: 70
// days of development, 14 in germination, 35 before the gutters. A batch
// inserted in the crop window for that harvest week is timed by that row;
// for a harvest week without a row the grower is told so and no batch is
// made.
TEST_F(CropFormCommandsTest, ABatchInsertedInAPlanTimedByDevelopmentTimesIsTimedByThem)
{
    MenuNewPlan(QStringLiteral("Utv.teu"));
    Gnd.MallTyp = 4;
    WritePlanHeader();
    Db().execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                "VALUES (1, '0', 'ROS', 'Rosor', 3, 1)"));
    Db().execute(QStringLiteral("INSERT INTO Odl (HGrupp, IDK, IDP, Start, Slut, Utfall) "
                                "VALUES ('0', 'ROS', '', 1, 3, 100)"));
    const QVariant odl = Db().queryValue(QStringLiteral("SELECT Recnum FROM Odl"));
    for (int r = 1; r <= 3; ++r) {
        Db().execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom) "
                                    "VALUES ('0', 'ROS', ?, 'Rad')"),
                     {r});
        Db().execute(QStringLiteral("INSERT INTO OdlRad (OdlRnum, HGrupp, IDK, OmgNr, RadNr, "
                                    "RefRad, Frm1, Tom1, Vec1) VALUES (?, '0', 'ROS', 0, ?, ?, "
                                    "1, 53, 1)"),
                     {odl, r, r});
    }
    Db().execute(QStringLiteral("INSERT INTO UtvTid (HGrupp, IDK) VALUES ('0', 'ROS')"));
    const QString harvest = At(20);
    Db().execute(QStringLiteral("INSERT INTO UtvTidRad (HGrupp, IDK, TmSTPkt, UtvTid, TidIGro, "
                                "UtvInnanRannor) VALUES ('0', 'ROS', ?, 70, 14, 35)"),
                 {harvest.left(5) + harvest.right(2)});
    ReopenPlan();
    OpenCropForm(&TKultForm::TabSheet5);

    const auto insert = [&](const QString &week) {
        ModalScript script;
        script.Then([&](Dialog &d) {
            auto &ask = static_cast<TOmgInsForm &>(d);
            EXPECT_EQ(ask.Label1->text(), QStringLiteral("Slutvecka"));
            ask.Edit1->setText(week);
            ask.Edit2->setText(QStringLiteral("2"));
            ask.Button1->click();
        });
        KultForm->DBNavigator2->Button(NavigateBtn::Insert)->click();
        EXPECT_EQ(script.PendingSteps(), 0);
    };
    const QString stored = QStringLiteral(
        "SELECT (SELECT TmSStart||' '||TmSSlut||' '||Antal FROM Omg)||' | '||"
        "(SELECT group_concat(TmSTPkt, ' ') FROM (SELECT TmSTPkt FROM OmgRad ORDER BY RadNr))");

    messages_->Clear();
    insert(At(21));
    ASSERT_EQ(messages_->Count(), 1) << Boxes();
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Utvecklingstidsrad saknas för skördevecka ")
                                          + At(21).left(5) + At(21).right(2));
    EXPECT_EQ(Rows(QStringLiteral("Omg")), 0);
    EXPECT_EQ(Rows(QStringLiteral("OmgRad")), 0);

    messages_->Clear();
    insert(harvest);
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(Db().queryValue(stored).toString(), At(10) + u' ' + harvest
                                                      + QStringLiteral(" 2.0 | ") + At(10) + u' '
                                                      + At(12) + u' ' + harvest);

    // The next edit of a batch is posted by the batch's own rules: an end
    // after the last row widens the batch's window to it.
    Dataset &omg = MastData->TbOmg;
    omg.Edit();
    omg.FieldByName(QStringLiteral("TmSSlut")).SetAsString(At(22));
    omg.Post();
    EXPECT_EQ(Db().queryValue(QStringLiteral("SELECT TmSUtv9 FROM Omg")).toString().trimmed(),
              At(22));
}

} // namespace
} // namespace brumeo::test
