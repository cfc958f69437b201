#include "tests/devplan/laneplan_fixture.h"

#include "core/db/batchtimeguard.h"
#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "crops/kltseqform.h"
#include "crops/omgcopyform.h"
#include "crops/omgdelform.h"
#include "crops/omgseqform.h"
#include "crops/rules/batchbuilder.h"
#include "devplan/charts/lanecharts.h"
#include "devplan/charts/weekcharts.h"
#include "devplan/devkultform.h"
#include "devplan/devkultformcrops.h"
#include "devplan/devtablecommands.h"
#include "devplan/hamtaomgform.h"
#include "devplan/klttofilform.h"
#include "devplan/omginslpform.h"
#include "devplan/rules/batchlistfile.h"
#include "devplan/rules/devplanrules.h"
#include "devplan/rules/lanesetup.h"
#include "devplan/rules/lanesort.h"
#include "devplan/rules/phaseweeks.h"
#include "devplan/rules/planninggrid.h"
#include "lp/lpcommands.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/printengine/recordingbackend.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/popupmenu.h"
#include "print/core/utskrifter.h"
#include "print/work/veckoarbetslista.h"
#include "tests/crops/dialogtest.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/fixedclock.h"
#include "tests/support/fulldisk.h"
#include "tests/support/inputahead.h"
#include "tests/support/modalscript.h"
#include "tests/support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>

namespace brumeo::test {
namespace {

// The chart windows the program creates at start-up.
struct LaneFormCharts {
    explicit LaneFormCharts(TMastData &Mast) : rann(Mast), bk(Mast), tot(Mast), brick(Mast)
    {
        RannDiag = &rann;
        BKDiag = &bk;
        TotDiag = &tot;
        BrickDiag = &brick;
        ProgProdDiag = &prog;
        UtvDiagram = &utv;
        LPDiag = &lp;
    }
    ~LaneFormCharts()
    {
        RannDiag = nullptr;
        BKDiag = nullptr;
        TotDiag = nullptr;
        BrickDiag = nullptr;
        ProgProdDiag = nullptr;
        UtvDiagram = nullptr;
        LPDiag = nullptr;
    }
    // The lane charts, in the order of Visible().
    std::vector<QWidget *> All() { return {&rann, &bk, &tot, &brick, &prog}; }
    // "R", "B", "T", "H" (harvest), "P" (prognosis) for each visible lane chart.
    QString Visible()
    {
        QString shown;
        const QString letters = QStringLiteral("RBTHP");
        const std::vector<QWidget *> all = All();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->isVisible())
                shown += letters[static_cast<qsizetype>(i)];
        return shown;
    }
    TRannDiag rann;
    TBKDiag bk;
    TTotDiag tot;
    TBrickDiag brick;
    TProgProdDiag prog;
    TUtvDiagram utv;
    TLPDiag lp;
};

// Lane "02" of the line-production plan: two gutter houses (the higher
// number wins), a nursery, a gutter spill house stored as "S " and a
// nursery spill house; crop ROS of the lane at 54 plants a tray.
class LaneFormTest : public LanePlanTest {
protected:
    void SetUp() override
    {
        LanePlanTest::SetUp();
        plan.Header().AktHusGrupp = QStringLiteral("02");
        plan.WriteHeader();
        plan.AddHouseGroup(QStringLiteral("02"));
        const int gutter1 = plan.AddHouse({.ID = QStringLiteral("2R"), .RannAnt = 20});
        const int nursery = plan.AddHouse({.ID = QStringLiteral("2B"), .BrickorIBK = 300});
        const int gutter2 = plan.AddHouse({.ID = QStringLiteral("3R"), .RannAnt = 10});
        const int spill = plan.AddHouse({.ID = QStringLiteral("S "), .YtaB = 0});
        const int nurserySpill = plan.AddHouse({.ID = QStringLiteral("BS"), .YtaB = 0});
        for (int h : {gutter1, nursery, gutter2, spill, nurserySpill})
            plan.AddGroupMember(QStringLiteral("02"), h, 1);
        houses = {gutter1, nursery, gutter2, spill, nurserySpill};
        AddCrop(QStringLiteral("ROS"), QStringLiteral("02"));
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=54"));
    }
    void TearDown() override
    {
        form.reset();
        charts.reset();
        seq.reset();
        MarvoData = nullptr;
        OmgSeqForm = nullptr;
        data.reset();
    }

    int Batch02(int Start, int Slut, double Antal, int Rnum = 0, const QString &Lane = "02")
    {
        return plan.AddBatch({.HGrupp = Lane,
                              .IDK = QStringLiteral("ROS"),
                              .Rnum = Rnum,
                              .TmSStart = Day(Start),
                              .TmSSlut = Day(Slut),
                              .Antal = Antal,
                              .RowTimes = {Day(Start), Day(Start + 7), Day(Start + 21),
                                           Day(Slut)}});
    }

    // Sql stores batches as another window does, while the grower is in
    // that window; then the grower comes back to the window.
    void StoredInAnotherWindow(const QString &Sql)
    {
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        plan.Conn().execute(Sql);
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // A batch of crop ROS in lane 02 from day 1 to 30, moving on days 10
    // and 20 (three phases), in the houses of Choice.
    void ThreePhaseBatch(const QString &Choice)
    {
        plan.AddBatch({.HGrupp = QStringLiteral("02"),
                       .IDK = QStringLiteral("ROS"),
                       .TmSStart = Day(1),
                       .TmSSlut = Day(30),
                       .TmSDel1 = Day(10),
                       .TmSDel2 = Day(20),
                       .HVal = Choice,
                       .RowTimes = {Day(1), Day(30)}});
    }

    // The program's window on lane 02 after its first activation.
    // The plan as a general plan (no line production) with the LP form's
    // data module; the form itself is the test's.
    std::unique_ptr<TLpData> LpPlanData()
    {
        plan.Header().Linjeproduktion = false;
        plan.WriteHeader();
        DataModule3->ReadAccessData();
        messages.Clear();
        auto lp = std::make_unique<TLpData>(plan.Mast());
        AttachDevPlanRules(*lp);
        LpData = lp.get();
        return lp;
    }
    static void ShowLpForm(TLpKultForm &Form)
    {
        Form.show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&Form, &activate);
    }
    void ShowForm()
    {
        DataModule3->ReadAccessData();
        messages.Clear();
        data = std::make_unique<TMarvoData>(plan.Mast());
        AttachDevPlanRules(*data);
        MarvoData = data.get();
        seq = std::make_unique<TOmgSeqForm>();
        OmgSeqForm = seq.get();
        form = std::make_unique<TMarvoKultForm>();
        form->show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form.get(), &activate);
    }

    // The window shown and active, for typed keys.
    void ShowActiveForm()
    {
        ShowForm();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void Key(QWidget *Target, int KeyCode, Qt::KeyboardModifiers Modifiers = Qt::ShiftModifier)
    {
        QKeyEvent press(QEvent::KeyPress, KeyCode, Modifiers);
        QApplication::sendEvent(Target, &press);
    }

    QStringList Column(const char *Sql)
    {
        return ColumnTexts(plan.Conn(), QString::fromUtf8(Sql), {});
    }

    Dataset &View() { return data->TBHusOmg; }

    // The window manager's close request; whether the window closed.
    bool CloseRequest()
    {
        QCloseEvent request;
        QApplication::sendEvent(form.get(), &request);
        if (request.isAccepted())
            form->hide();
        return request.isAccepted();
    }

    // The planning grid's popup item with the text Text; none when missing.
    QAction *PopupItem(const char *Text)
    {
        for (QAction *a : form->PopupMenu1->actions())
            if (a->text() == QString::fromUtf8(Text))
                return a;
        return nullptr;
    }

    // The development-time table of crop ROS in lane 02: weeks 10 to 12.
    void AddDevelopmentTable()
    {
        AddDevHeader(QStringLiteral("ROS"));
        plan.Conn().execute(QStringLiteral("UPDATE UtvTid SET HGrupp='02'"));
        for (int week = 10; week <= 12; ++week)
            plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", QStringLiteral("02")},
                                                      {"IDK", QStringLiteral("ROS")},
                                                      {"RadNr", 0},
                                                      {"TmSTPkt", QStringLiteral("2011-%1").arg(week)},
                                                      {"UtvTid", 60},
                                                      {"TidIGro", 5},
                                                      {"UtvInnanRannor", 20}});
    }

    // The batch's variable as the LP model names it: by its place in the
    // order.
    QString Variable(int Recnum)
    {
        return QStringLiteral("OMG")
               + plan.Conn()
                     .queryValue(QStringLiteral("SELECT Rnum FROM Omg WHERE Recnum = ?"), {Recnum})
                     .toString();
    }
    // Ctrl+I in the lane's grid: one batch harvested on day 150, placed in
    // the order dialog by Place. The new batch's row, identifier and
    // quantity as stored (empty when none was made).
    QStringList InsertWithCtrlI(const std::function<void(TOmgSeqForm &)> &Place)
    {
        const QStringList rows = Column("SELECT IFNULL(MAX(Recnum), 0) FROM Omg");
        const QString last = rows.isEmpty() ? QString() : rows[0];
        TOmgInsLPForm dialog;
        OmgInsLPForm = &dialog;
        ModalScript script;
        ThenLook<TOmgInsLPForm>(script, [](TOmgInsLPForm &d) {
            d.Edit1->setText(QStringLiteral("2011-150"));
            d.Edit2->setText(QStringLiteral("1"));
            d.PressButton(ModalResult::Ok);
        });
        ThenLook<TOmgSeqForm>(script, Place);
        form->DBGrid7->setFocus();
        QTest::keyClick(form->DBGrid7, Qt::Key_I, Qt::ControlModifier);
        OmgInsLPForm = nullptr;
        EXPECT_EQ(script.PendingSteps(), 0);
        const QStringList made = Column("SELECT Recnum || ' ' || ID || ' ' || Antal FROM Omg"
                                        " ORDER BY Recnum DESC LIMIT 1");
        if (made.size() != 1 || made[0].section(u' ', 0, 0) == last)
            return {};
        return made[0].split(u' ');
    }
    // Crop ROS at 10 plants a tray with a four-row template and the
    // development-time row of week 22: what a batch inserted in the lane
    // view is laid out by.
    void AddTemplateAndDevelopmentRow()
    {
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=10"));
        const int odl = plan.AddTemplate(
            {.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS"), .Start = 1, .Slut = 4});
        for (int r = 1; r <= 4; ++r)
            plan.AddTemplateRow(odl, QStringLiteral("02"), QStringLiteral("ROS"), r, 1, 53, 7);
        plan.Insert(QStringLiteral("UtvTid"), {{"HGrupp", "02"}, {"IDK", "ROS"}});
        plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", "02"},
                                                  {"IDK", "ROS"},
                                                  {"TmSTPkt", "2011-22"},
                                                  {"UtvTid", 70},
                                                  {"TidIGro", 7},
                                                  {"UtvInnanRannor", 21}});
    }

    // The planning navigator's insert, the harvest day 2011-150 and one
    // thousand plants answered in its dialog (Look sees the dialog first).
    void InsertThroughNavigator(const std::function<void(TOmgInsLPForm &)> &Look = {})
    {
        TOmgInsLPForm dialog;
        OmgInsLPForm = &dialog;
        ModalScript script;
        ThenLook<TOmgInsLPForm>(script, [&Look](TOmgInsLPForm &d) {
            if (Look)
                Look(d);
            d.Edit1->setText(QStringLiteral("2011-150"));
            d.Edit2->setText(QStringLiteral("1"));
            d.PressButton(ModalResult::Ok);
        });
        form->DBNavigator8->BtnClick(NavigateBtn::Insert);
        OmgInsLPForm = nullptr;
        EXPECT_EQ(script.PendingSteps(), 0);
    }

    // ROS's development-time table in lane 02, a row for each week: 70 days
    // from start to harvest, 7 in germination, 21 before the gutters.
    void DevTable02(std::initializer_list<const char *> Weeks)
    {
        plan.Insert(QStringLiteral("UtvTid"), {{"HGrupp", QStringLiteral("02")}, {"IDK", "ROS"}});
        for (const char *week : Weeks)
            plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", QStringLiteral("02")},
                                                      {"IDK", "ROS"},
                                                      {"RadNr", 0},
                                                      {"TmSTPkt", week},
                                                      {"UtvTid", 70},
                                                      {"TidIGro", 7},
                                                      {"UtvInnanRannor", 21}});
    }

    // A new crop through the crop navigator, placed last.
    void InsertCropLast()
    {
        TKltSeqForm order;
        KltSeqForm = &order;
        ModalScript script;
        ThenLook<TKltSeqForm>(script, [](TKltSeqForm &d) { d.ButtonLast->click(); });
        form->DBNavigator1->BtnClick(NavigateBtn::Insert);
        KltSeqForm = nullptr;
    }

    // Batch A (150 plants, days 100-150) and batch B (200 plants, days
    // 120-170) of crop ROS, both in the gutter house 3R.
    void BatchesAAndBIn3R(double A = 0.15, double B = 0.2)
    {
        const QString inGutterHouse =
            QStringLiteral("%1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ").arg(houses[2]);
        for (const auto &[start, slut, antal] : {std::tuple{100, 150, A}, std::tuple{120, 170, B}})
            plan.AddBatch({.HGrupp = QStringLiteral("02"),
                           .IDK = QStringLiteral("ROS"),
                           .TmSStart = Day(start),
                           .TmSSlut = Day(slut),
                           .HVal = inGutterHouse,
                           .Antal = antal,
                           .RowTimes = {Day(start), Day(slut)}});
    }

    // Crop ROS of lane 02 with gutter house 3R and Rows work rows that
    // stand in the gutters at 25 plants a gutter.
    void RosInTheGuttersOf3R(int Rows)
    {
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET HusID = '3R'"));
        for (int r = 1; r <= Rows; ++r)
            plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", QStringLiteral("02")},
                                                   {"IDK", QStringLiteral("ROS")},
                                                   {"RadNr", r},
                                                   {"MomTyp", 3},
                                                   {"Yta", 25.0}});
    }

    std::vector<int> houses;
    std::unique_ptr<TMarvoData> data;
    std::unique_ptr<TOmgSeqForm> seq;
    std::unique_ptr<TMarvoKultForm> form;
    std::unique_ptr<LaneFormCharts> charts;
};

TEST_F(LaneFormTest, OpensOnTheLaneWithItsHousesAndStoresTheLaneDefaultsOnce)
{
    Batch02(20, 60, 1.08);
    Batch02(100, 150, 1.08);
    ShowForm();
    EXPECT_EQ(form->RannHus, houses[2]) << "the gutter house with the higher number";
    EXPECT_EQ(form->BarnHus, houses[1]);
    EXPECT_EQ(form->RannSlask, houses[3]) << "\"S \" counts as the gutter spill house";
    EXPECT_EQ(form->BarnSlask, houses[4]);
    EXPECT_EQ(messages.Count(), 0) << "a lane with a nursery opens silently";
    EXPECT_EQ(data->TbKlt.RecordCount(), 1) << "only the lane's crop";
    EXPECT_EQ(View().FieldByName(QStringLiteral("TmSStart")).AsString(), Day(100))
        << "the lane view stands on its last batch";
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Bana - 02")));
    // Without LP columns; the lock ends with the period after the plan.
    EXPECT_FALSE(form->DBGrid7->Column(kPlanLPAntal).Visible);
    EXPECT_EQ(Column("SELECT LpLockTPkt || ' ' || LpLockFrom || ' ' || PlanTill FROM HusGrupp"
                     " WHERE ID='02'"),
              QStringList({QStringLiteral("2011-001 2012-001 2011-001")}));
    // A stored point is kept at the next activation.
    plan.Conn().execute(QStringLiteral("UPDATE HusGrupp SET PlanTill='2011-100' WHERE ID='02'"));
    MastData->TbHusGr.Requery();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
    EXPECT_EQ(Column("SELECT PlanTill FROM HusGrupp WHERE ID='02'"),
              QStringList({QStringLiteral("2011-100")}));
}

// The unit labels name the crop type's unit in the program's language.
// "Ändra" on the row "Markn.min. nya omgångar:" stores the new batches'
// market minimum from the lower LP bound (100 trays of 10: 1,000) and shows
// the maximum increase it leads to (a quarter, 25 trays: 0,250) beside the
// maximum-increase field, where that proposal belongs.
TEST_F(LaneFormTest, TheMarketMinimumsChangeShowsTheMaximumIncreaseBesideItsField)
{
    AddTemplateAndDevelopmentRow();
    plan.Conn().execute(QStringLiteral("UPDATE UtvTid SET SimLPLowBound=100"));
    ShowForm();
    form->Button32->click();
    EXPECT_NEAR(plan.Conn().queryValue(QStringLiteral("SELECT MarknMin FROM Odl")).toDouble(), 1.0,
                1e-9);
    EXPECT_EQ(form->MaxIncreaseLabel->text(), QStringLiteral("(Förslag: 0,250)"));
    EXPECT_NE(form->MarketMinLabel->text(), QStringLiteral("(Förslag: 0,250)"));
}

TEST_F(LaneFormTest, UnitLabelsFollowTheProgramLanguage)
{
    for (const bool english : {false, true}) {
        GlobSettings.EngelskText = english;
        ShowForm();
        for (QLabel *label : form->UnitLabels)
            EXPECT_EQ(label->text(), english ? QStringLiteral("plants") : QStringLiteral("plantor"))
                << english;
        form.reset();
    }
    GlobSettings.EngelskText = false;
}

// Each batch page names the unit of its batch's Antal by that batch's crop
// type, as the lane view moves between the lane's crops: a field crop's
// quantity is hectares, a pot plant's thousands of plants.
TEST_F(LaneFormTest, BatchPagesNameTheQuantitysUnitByTheShownBatchsCrop)
{
    AddCrop(QStringLiteral("FALT"), QStringLiteral("02"));
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET KulturTyp=CASE IDK WHEN 'FALT' THEN 4"
                                       " ELSE 1 END"));
    Batch02(10, 30, 2);
    plan.AddBatch({.HGrupp = QStringLiteral("02"),
                   .IDK = QStringLiteral("FALT"),
                   .TmSStart = Day(40),
                   .TmSSlut = Day(60),
                   .Antal = 0.5,
                   .RowTimes = {Day(40), Day(47), Day(54), Day(60)}});
    const auto lp = LpPlanData();
    {
        TLpKultForm lpForm;
        ShowLpForm(lpForm);
        const struct {
            const char *crop;
            bool english;
            const char *unit;
        } cases[] = {{"FALT", false, "ha"},
                     {"ROS", false, "1000 plantor"},
                     {"FALT", true, "ha"},
                     {"ROS", true, "1000 plants"}};
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.crop) + (c.english ? " en" : " sv"));
            GlobSettings.EngelskText = c.english;
            ASSERT_TRUE(lp->TBHusOmg.Locate(QStringLiteral("IDK"), QString::fromLatin1(c.crop)));
            EXPECT_EQ(lpForm.LaneQuantityUnit->text(), c.unit);
            EXPECT_EQ(lpForm.CropQuantityUnit->text(), c.unit);
        }
        GlobSettings.EngelskText = false;
        lpForm.close();
    }
    LpData = nullptr;
}

// The planning grid's titles in English where the crop data window gives
// the same columns English titles; the others read the same in both
// languages.
TEST_F(LaneFormTest, PlanningGridTitlesFollowTheProgramLanguage)
{
    const struct {
        int column;
        const char *swedish, *english; // "" : the field's name in both
    } titles[] = {
        {0, "", "Row"},    {4, "Start", "Start"}, {5, "dag", "dag"},  {6, "", "Size"},
        {7, "Bri", "Bri"}, {10, "Slut", "End"},   {11, "dag", "dag"}, {16, "Arkiv", "Arkiv"},
    };
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        GlobSettings.EngelskText = english;
        ShowForm();
        for (const auto &t : titles)
            EXPECT_EQ(form->DBGrid7->Column(t.column).Title,
                      QString::fromUtf8(english ? t.english : t.swedish))
                << t.column;
        form.reset();
    }
    GlobSettings.EngelskText = false;
}

// "Ska nya rader skapas?" is asked once: its own box takes the window's
// activation and gives it back, which is no new activation by the grower;
// going to another window and back asks again.
TEST_F(LaneFormTest, NewDevelopmentRowsAreConfirmedOnceUntilTheGrowerComesBack)
{
    DevTable02({"2011-10"});
    ShowForm();
    messages.Clear();
    Dataset &rows = data->TbUtvTidRad;
    const auto activation = [this](QEvent::Type Type) {
        QEvent event(Type);
        QApplication::sendEvent(form.get(), &event);
    };

    messages.Answer(ModalResult::Yes);
    rows.Append();
    {
        QDialog box(form.get());
        box.setModal(true);
        box.show();
        activation(QEvent::WindowDeactivate);
    }
    activation(QEvent::WindowActivate);
    rows.Post();
    rows.Append();
    rows.Post();
    EXPECT_EQ(messages.Count(), 1);

    activation(QEvent::WindowDeactivate);
    activation(QEvent::WindowActivate);
    messages.Answer(ModalResult::No);
    EXPECT_THROW(rows.Append(), SilentAbort);
    EXPECT_EQ(messages.Count(), 2);
    EXPECT_EQ(rows.RecordCount(), 3);
}

// "+" in the empty grid of a crop without a development-time table makes the
// table, a row for each week of the plan, as entering the grid does.
TEST_F(LaneFormTest, PlusInAnEmptyDevelopmentGridMakesTheTable)
{
    ShowForm();
    form->PageControl1->SetActivePage(form->DevPage);
    ASSERT_TRUE(data->TbUtvTid.IsEmpty());
    messages.Clear();
    form->DBNavigator4->BtnClick(NavigateBtn::Insert);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
    EXPECT_EQ(Column("SELECT COUNT(*) FROM UtvTid WHERE HGrupp='02' AND IDK='ROS'"),
              QStringList({"1"}));
    // The plan's 365 days from Saturday 1 January 2011: 53 weeks.
    EXPECT_EQ(data->TbUtvTidRad.RecordCount(), 53);
    EXPECT_EQ(data->TbUtvTidRad.State(), DatasetState::Browse);
    // With the table there, "+" appends a row after asking, as before.
    messages.Answer(ModalResult::Yes);
    data->TbUtvTidRad.Last();
    form->DBNavigator4->BtnClick(NavigateBtn::Insert);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Ska nya rader skapas?"));
    EXPECT_EQ(data->TbUtvTidRad.State(), DatasetState::Insert);
    data->TbUtvTidRad.Cancel();
}

// Beside the navigator the window names the week its "+" adds; a posted
// row takes its place by week, so the next "+" reads the right neighbour.
TEST_F(LaneFormTest, PlusNamesItsWeekAndAPostedRowTakesItsPlaceByWeek)
{
    ShowForm();
    form->PageControl1->SetActivePage(form->DevPage);
    form->DBNavigator4->BtnClick(NavigateBtn::Insert); // the table, 2010-52 .. 2011-52
    Dataset &rows = data->TbUtvTidRad;
    const auto weeks = [&rows] {
        QStringList all;
        const int at = rows.RecNo();
        for (rows.First(); !rows.Eof(); rows.Next())
            all << rows.FieldByName(QStringLiteral("TmSTPkt")).AsString().trimmed();
        rows.SetRecNo(at);
        return QStringList{all.first(), all.at(1), all.last()}.join(u' ');
    };
    rows.First();
    EXPECT_EQ(form->DevInsertWeekLabel->text(), QStringLiteral("+ lägger till vecka 2010-51"));
    form->DBNavigator4->BtnClick(NavigateBtn::Insert);
    form->DBNavigator4->BtnClick(NavigateBtn::Post);
    EXPECT_EQ(form->DevInsertWeekLabel->text(), QStringLiteral("+ lägger till vecka 2010-50"));
    EXPECT_EQ(weeks(), QStringLiteral("2010-51 2010-52 2011-52"));

    // The last week taken away and typed into the first row instead.
    rows.Last();
    form->DBNavigator4->ConfirmDelete = false;
    form->DBNavigator4->BtnClick(NavigateBtn::Delete);
    rows.First();
    rows.Edit();
    rows.FieldByName(QStringLiteral("TmSTPkt")).SetAsString(QStringLiteral("2011-52"));
    form->DBNavigator4->BtnClick(NavigateBtn::Post);
    EXPECT_EQ(form->DevInsertWeekLabel->text(), QStringLiteral("+ lägger till vecka 2011-51"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("TmSTPkt")).AsString().trimmed(),
              QStringLiteral("2011-52"));
    EXPECT_EQ(weeks(), QStringLiteral("2010-52 2011-01 2011-52"));
}

// A gutter house without gutters is named as such when the grower chooses
// it for the crop.
TEST_F(LaneFormTest, AGutterHouseWithoutGuttersIsToldWhenChosen)
{
    ShowForm();
    form->PageControl1->SetActivePage(form->CropPage);
    DbComboBox &houses = *form->DBComboBox1;
    for (const auto &[id, told] : {std::pair{"2B", true}, std::pair{"2R", false}}) {
        SCOPED_TRACE(id);
        messages.Clear();
        const int index = houses.findText(QString::fromLatin1(id));
        ASSERT_GE(index, 0);
        houses.setCurrentIndex(index);
        emit houses.activated(index);
        ASSERT_EQ(messages.Count(), told ? 1 : 0);
        if (told) {
            EXPECT_EQ(messages.Last().text,
                      QStringLiteral("Huset 2B har inga rännor (Antal rännor i huset är 0). "
                                     "Ange husets rännor i Odlingsytor."));
        }
    }
}

// The crop's work rows come with the crop; their grid edits the editable
// columns only: no key there begins or deletes a row (a begun row could not
// be stored, and the database's refusal would reach the grower).
TEST_F(LaneFormTest, TheWorkRowGridNeitherBeginsNorDeletesRows)
{
    for (int r = 1; r <= 2; ++r)
        plan.AddWorkRow({.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS"), .RadNr = r});
    ShowActiveForm();
    form->PageControl1->SetActivePage(form->CropPage);
    DbGrid &grid = *form->DBGrid2;
    grid.setFocus();
    data->TbArbRad.Last();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Insert, Qt::NoModifier},
        {Qt::Key_Delete, Qt::ControlModifier}};
    for (const auto &[key, modifiers] : keys) {
        SCOPED_TRACE(key);
        messages.Clear();
        QTest::keyClick(&grid, key, modifiers);
        EXPECT_EQ(data->TbArbRad.State(), DatasetState::Browse);
        EXPECT_EQ(data->TbArbRad.RecordCount(), 2);
        EXPECT_EQ(messages.Count(), 0);
    }
    EXPECT_EQ(Column("SELECT COUNT(*) FROM ArbRad"), QStringList{QStringLiteral("2")});
}

// Left Shift+Down repeats the row's value on the next row in every time and
// outcome column; Shift+Right steps only the times.
TEST_F(LaneFormTest, ShiftKeysInTheDevelopmentGridRepeatAndStepTheRowsValues)
{
    DevTable02({"2011-10", "2011-11"});
    plan.Conn().execute(QStringLiteral("UPDATE UtvTidRad SET UtvTidUtfall=66,"
                                       " PlanteringUtfall=18 WHERE TmSTPkt='2011-10'"));
    ShowForm();
    form->PageControl1->SetActivePage(form->DevPage);
    Dataset &rows = data->TbUtvTidRad;
    const struct {
        int column;
        const char *field;
        int after; // the next row's value after Shift+Down, then Shift+Right
    } cases[] = {{1, "UtvTid", 71},         {2, "UtvTidUtfall", 66}, {3, "UtvInnanRannor", 22},
                 {4, "PlanteringUtfall", 18}, {6, "TidIGro", 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        plan.Conn().execute(
            QStringLiteral("UPDATE UtvTidRad SET %1=0 WHERE TmSTPkt='2011-11'").arg(c.field));
        rows.Refresh();
        rows.First();
        form->DBGrid1->SetSelectedIndex(c.column);
        Key(form->DBGrid1, Qt::Key_Down);
        ASSERT_EQ(rows.FieldByName(QStringLiteral("TmSTPkt")).AsString(), "2011-11");
        rows.Post();
        Key(form->DBGrid1, Qt::Key_Right);
        if (rows.State() != DatasetState::Browse)
            rows.Post();
        EXPECT_EQ(Column(QStringLiteral("SELECT %1 FROM UtvTidRad WHERE TmSTPkt='2011-11'")
                             .arg(c.field)
                             .toUtf8()),
                  QStringList({QString::number(c.after)}));
    }
}

// A development time emptied in the grid is refused by the column's caption,
// in the program's language; the row keeps its stored time.
TEST_F(LaneFormTest, AnEmptiedDevelopmentTimeIsRefusedByItsColumnsCaption)
{
    DevTable02({"2011-10"});
    ShowActiveForm();
    form->PageControl1->SetActivePage(form->DevPage);
    DbGrid *grid = form->DBGrid1;
    const struct {
        bool english;
        const char *told;
    } cases[] = {{false, "Småplant måste vara ett tal"}, {true, "Småplant must be a number"}};
    for (const auto &c : cases) {
        GlobSettings.EngelskText = c.english;
        messages.Clear();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 3)); // "Småplant", the days before the gutters
        // A typed digit opens the cell; erased, the cell is left empty.
        QTest::keyClick(grid, Qt::Key_1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        form->DBNavigator4->BtnClick(NavigateBtn::Post);
        ASSERT_GE(messages.Count(), 1);
        EXPECT_TRUE(messages.Last().text.startsWith(QString::fromUtf8(c.told)))
            << messages.Last().text.toStdString();
        data->TbUtvTidRad.Cancel();
    }
    GlobSettings.EngelskText = false;
    EXPECT_EQ(Column("SELECT UtvInnanRannor FROM UtvTidRad"), QStringList({"21"}));
}


// A page chosen by its tab takes the focus into its grid, wherever the
// focus was (the planning grid, the crop code field): typed digits open the
// grid's cell, never reach the crop code, and Escape cancels that cell and
// leaves the window open. A click beside the controls leaves the focus
// where it is.
TEST_F(LaneFormTest, KeysTypedAfterAPageIsChosenGoToItsGridAndEscapeCancelsTheCell)
{
    DevTable02({"2011-10"});
    ShowActiveForm();
    auto *bar = form->PageControl1->findChild<QTabBar *>();
    ASSERT_NE(bar, nullptr);
    const auto clickTab = [&](QWidget *Page) {
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->tabRect(form->PageControl1->indexOf(Page)).center());
    };
    DbGrid *grid = form->DBGrid1;
    const struct {
        const char *from;
        QWidget *focus;
    } cases[] = {{"the planning grid", form->DBGrid7}, {"the crop code", form->DBEdit1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        clickTab(form->PlanningPage);
        QTest::mouseClick(c.focus, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        clickTab(form->DevPage);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        grid->setCurrentIndex(grid->model()->index(0, 1)); // UtvTid of 2011-10
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && grid->isAncestorOf(editor)) << "a cell editor";
        EXPECT_EQ(qobject_cast<QLineEdit *>(editor)->text(), QStringLiteral("35"));
        EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("ROS"));
        EXPECT_EQ(data->TbKlt.State(), DatasetState::Browse);

        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(data->TbUtvTidRad.FieldByName(QStringLiteral("UtvTid")).AsInteger(), 70);
        data->TbUtvTidRad.Cancel();
    }
    // A click on a caption of the page leaves the focus in the grid.
    auto *caption = form->DevPage->findChild<QLabel *>();
    ASSERT_NE(caption, nullptr);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(Column("SELECT UtvTid FROM UtvTidRad"), QStringList({"70"}));
    EXPECT_EQ(Column("SELECT IDK FROM Klt WHERE HGrupp='02'"), QStringList({"ROS"}));
}

// The work rows of the crop page and the rows of the lane's batch (on its
// page and on the comment page) are changed in their cells only: Down on
// the last row, Insert and Ctrl+Delete in their grids neither begin a row
// (one without its number could never be stored) nor delete one, and ask
// nothing.
TEST_F(LaneFormTest, TheWorkRowAndBatchRowGridsBeginAndDeleteNoRow)
{
    RosInTheGuttersOf3R(2);
    BatchesAAndBIn3R();
    ShowActiveForm();
    messages.Clear();
    const struct {
        const char *name;
        QWidget *page;
        DbGrid *grid;
        const char *table;
    } grids[] = {{"work rows", form->CropPage, form->DBGrid2, "ArbRad"},
                 {"the lane batch's rows", form->BatchPage, form->DBGrid6, "OmgRad"},
                 {"the comment page's rows", form->CommentPage, form->DBGrid8, "OmgRad"}};
    for (const auto &g : grids) {
        SCOPED_TRACE(g.name);
        ASSERT_NE(g.grid, nullptr);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(g.table);
        const QStringList before = Column(count.toUtf8().constData());
        form->PageControl1->SetActivePage(g.page);
        g.grid->setFocus();
        Dataset &rows = *g.grid->DataSet();
        ASSERT_EQ(rows.RecordCount(), 2);
        rows.Last();
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Down, Qt::NoModifier},
                                             std::pair{Qt::Key_Insert, Qt::NoModifier},
                                             std::pair{Qt::Key_Delete, Qt::ControlModifier}}) {
            SCOPED_TRACE(key);
            QTest::keyClick(g.grid, key, modifiers);
            EXPECT_EQ(rows.State(), DatasetState::Browse);
            EXPECT_EQ(rows.RecordCount(), 2);
        }
        EXPECT_EQ(Column(count.toUtf8().constData()), before);
    }
    EXPECT_EQ(messages.Count(), 0) << "no question about a row that is not deleted";
}

// Entered from the planning page, the development-time grid goes to the
// row of the current batch's harvest week (2011-13), a focus change made
// while Qt moves the focus onto the page: the first key typed there opens
// the cell and is its first character, not taken for an entry of the grid
// that posts the row it has just begun.
TEST_F(LaneFormTest, TheFirstKeyTypedOnTheHarvestWeeksRowIsTheCellsFirst)
{
    DevTable02({"2011-10", "2011-11", "2011-12", "2011-13", "2011-14"});
    Batch02(20, 88, 1.08);
    ShowActiveForm();
    ASSERT_EQ(QApplication::focusWidget(), form->DBGrid7);
    auto *bar = form->PageControl1->findChild<QTabBar *>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->tabRect(form->PageControl1->indexOf(form->DevPage)).center());
    DbGrid *grid = form->DBGrid1;
    ASSERT_EQ(QApplication::focusWidget(), grid);
    ASSERT_EQ(data->TbUtvTidRad.FieldByName(QStringLiteral("TmSTPkt")).AsString(),
              QStringLiteral("2011-13"));
    QTest::keyClick(grid, Qt::Key_3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor && grid->isAncestorOf(editor)) << "a cell editor";
    EXPECT_EQ(editor->text(), QStringLiteral("35"));
    QTest::keyClick(editor, Qt::Key_Escape);
    data->TbUtvTidRad.Cancel();
}

// A development time of 500 days typed for harvest week 2011-20 starts
// the batch in 2009, more than a year before the harvest and before the
// time axis: the grower is told with the start week's year, the row is
// kept, and the header's time in the gutters follows the table; typed back
// to 70 days, nothing is told and the header follows again.
TEST_F(LaneFormTest, ATooLongDevelopmentTimeIsToldAndTheHeaderFollowsTheTable)
{
    DevTable02({"2011-20", "2011-21"});
    ShowActiveForm();
    form->PageControl1->SetActivePage(form->DevPage);
    DbGrid *grid = form->DBGrid1;
    const auto typeUtvTid = [&](const char *Days) {
        messages.Clear();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 1)); // UtvTid of 2011-20
        // The first digit opens the cell, the rest go into it.
        QTest::keyClick(grid, Days[0]);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(Days + 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        form->DBNavigator4->BtnClick(NavigateBtn::Post);
    };
    const auto header = [this] {
        data->TbUtvTid.Refresh();
        return data->TbUtvTid.FieldByName(QStringLiteral("MinRannTid")).AsString() + "-"
               + data->TbUtvTid.FieldByName(QStringLiteral("MaxRannTid")).AsString();
    };
    typeUtvTid("500");
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Utvecklingstiden 500 dagar för skörd vecka 2011-20 ger start vecka "
                             "2009-53, mer än ett år före skörden, före tidsaxelns början "
                             "(2010-52): ingen omgång kan skapas för den skördeveckan."));
    EXPECT_EQ(Column("SELECT UtvTid FROM UtvTidRad WHERE TmSTPkt = '2011-20'"),
              QStringList({"500"}));
    EXPECT_EQ(header(), QStringLiteral("49-479"));
    typeUtvTid("70");
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(header(), QStringLiteral("49-49"));
}

TEST_F(LaneFormTest, LaneWithoutNurserySaysSoAndOpensAllTheSame)
{
    plan.Conn().execute(QStringLiteral("UPDATE Hus SET BrickorIBK=0"));
    ShowForm();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Barnkammare måste anges för vald bana!"));
    EXPECT_EQ(form->BarnHus, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(LaneFormTest, ShiftArrowsStepTheQuantityInWholeTraysAndPostOnTheNextRow)
{
    Batch02(100, 150, 1.08);
    Batch02(110, 160, 1.1);
    ShowForm();
    struct Case {
        int row;
        int key;
        double expected;
    };
    for (const Case c : {Case{1, Qt::Key_Right, 1.134}, Case{1, Qt::Key_Left, 1.026},
                         Case{2, Qt::Key_Right, 1.08}, Case{2, Qt::Key_Left, 1.026}}) {
        View().SetRecNo(c.row);
        form->DBGrid7->SetSelectedIndex(kPlanAntal);
        const double before = View().FieldByName(QStringLiteral("Antal")).AsFloat();
        Key(form->DBGrid7, c.key);
        EXPECT_NEAR(View().FieldByName(QStringLiteral("Antal")).AsFloat(), c.expected, 1e-9)
            << c.row << " " << c.key;
        View().Cancel();
        EXPECT_EQ(View().FieldByName(QStringLiteral("Antal")).AsFloat(), before);
    }
    // A step posted by moving on is stored as it stands: no tray
    // conversion of a quantity that was not typed.
    View().SetRecNo(1);
    form->DBGrid7->SetSelectedIndex(kPlanAntal);
    Key(form->DBGrid7, Qt::Key_Right);
    View().Next();
    EXPECT_EQ(Column("SELECT Antal FROM Omg ORDER BY Rnum"),
              QStringList({QStringLiteral("1.134"), QStringLiteral("1.1")}));
    // With Ctrl held too the key is no command.
    View().SetRecNo(1);
    Key(form->DBGrid7, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(View().State(), DatasetState::Browse);
    // A crop without plants per tray takes no step, and says why.
    for (const QVariant &perTray : {QVariant(), QVariant(0)}) {
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=?"), {perTray});
        form->Data.TbKlt.Refresh();
        messages.Clear();
        View().SetRecNo(1);
        form->DBGrid7->SetSelectedIndex(kPlanAntal);
        Key(form->DBGrid7, Qt::Key_Right);
        EXPECT_NEAR(View().FieldByName(QStringLiteral("Antal")).AsFloat(), 1.134, 1e-9)
            << perTray.toString().toStdString();
        ASSERT_EQ(messages.Count(), 1) << perTray.toString().toStdString();
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Kulturen har inget antal plantor per bricka: antalet kan inte "
                                 "stegas i brickor."));
    }
}

TEST_F(LaneFormTest, QuantitiesSetByKeysAreNotTakenForTypedTrays)
{
    // 50 plants a tray: a step to 20 trays or a copy of 2 gives a whole
    // number of thousands, which a typed tray count would also be.
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=50"));
    Batch02(100, 150, 0.95);
    Batch02(110, 160, 2);
    Batch02(120, 170, 1);
    ShowForm();
    View().SetRecNo(1);
    form->DBGrid7->SetSelectedIndex(kPlanAntal);
    Key(form->DBGrid7, Qt::Key_Right);
    View().Next();
    Key(form->DBGrid7, Qt::Key_Down);
    View().Post();
    EXPECT_EQ(Column("SELECT Antal FROM Omg ORDER BY Rnum"),
              QStringList({QStringLiteral("1.0"), QStringLiteral("2.0"), QStringLiteral("2.0")}));
    // A number typed afterwards is still a tray count.
    View().Edit();
    View().FieldByName(QStringLiteral("Antal")).SetText(QStringLiteral("40"));
    View().Post();
    EXPECT_EQ(Column("SELECT Antal FROM Omg WHERE Rnum=3"), QStringList({QStringLiteral("2.0")}));
}

// A quantity typed and stored on one page is the one the window's other
// pages show: the batch list after the planning grid and back, the batch
// page, and a batch row's time in both views of the rows.
TEST_F(LaneFormTest, AQuantityStoredOnOnePageIsShownOnTheOthers)
{
    Batch02(100, 150, 1.08);
    Batch02(110, 160, 1.08);
    ShowActiveForm();
    // Trays typed into a quantity cell, stored by moving to another row.
    const auto type = [&](QWidget *Page, DbGrid *Grid, int Row, int Column, const char *Trays,
                          Qt::Key Move) {
        form->PageControl1->SetActivePage(Page);
        Grid->setFocus();
        Grid->setCurrentIndex(Grid->model()->index(Row, Column));
        QTest::keyClicks(Grid, QString::fromLatin1(Trays).left(1));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(Trays).mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(Grid, Move);
    };
    const auto shown = [](DbGrid *Grid, int Row, int Column) {
        return Grid->model()->index(Row, Column).data().toString();
    };
    constexpr int kListAntal = 3, kListBrickor = 4; // the batch list's columns

    type(form->PlanningPage, form->DBGrid7, 1, kPlanAntal, "30", Qt::Key_Up);
    EXPECT_EQ(Column("SELECT Antal FROM Omg ORDER BY Rnum"),
              QStringList({QStringLiteral("1.08"), QStringLiteral("1.62")}));
    EXPECT_EQ(shown(form->DBGrid3, 1, kListAntal), QStringLiteral("1,620"));
    EXPECT_EQ(shown(form->DBGrid3, 1, kListBrickor), QStringLiteral("30"));

    type(form->BatchesPage, form->DBGrid3, 0, kListAntal, "10", Qt::Key_Down);
    EXPECT_EQ(Column("SELECT Antal FROM Omg ORDER BY Rnum"),
              QStringList({QStringLiteral("0.54"), QStringLiteral("1.62")}));
    EXPECT_EQ(shown(form->DBGrid7, 0, kPlanAntal), QStringLiteral("0,540"));
    EXPECT_EQ(shown(form->DBGrid7, 0, kPlanBrickor), QStringLiteral("10"));
    ASSERT_EQ(View().RecNo(), 1);
    EXPECT_EQ(form->findChild<DbEdit *>(QStringLiteral("LaneAntal"))->text(),
              QStringLiteral("0,540"));

    // Both views stand on batch 1: its third row's time stored through the
    // lane view's rows.
    ASSERT_TRUE(data->TbOmg.Locate(QStringLiteral("Rnum"), 1));
    Dataset &laneRows = data->TbHusOmgR;
    ASSERT_TRUE(laneRows.Locate(QStringLiteral("RadNr"), 3));
    laneRows.Edit();
    laneRows.FieldByName(QStringLiteral("TmSTPkt")).SetAsString(Day(125));
    laneRows.Post();
    EXPECT_EQ(data->TbOmgR.Lookup(QStringLiteral("RadNr"), {3}, QStringLiteral("TmSTPkt")),
              QVariant(Day(125)));
}

// The planning grid's quantity says where it is typed that a whole number
// counts as trays, and refuses what no batch can hold (a whole number is
// trays of 54 plants) and what is no whole number of plants, as it refuses
// letters, with nothing stored.
TEST_F(LaneFormTest, QuantitiesNoBatchCanHoldAreRefusedWhereTyped)
{
    Batch02(100, 150, 1.08);
    ShowActiveForm();
    DbGrid &grid = *form->DBGrid7;
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, kPlanAntal));
    EXPECT_TRUE(form->StatusBar1->text().startsWith(
        QStringLiteral("Antal i tusen plantor; ett heltal räknas som brickor.")));
    // A quantity refused names its batch; a text that is no number is told
    // as in any field that takes one.
    const QString batch = QString::fromUtf8("Omgång ROS (bana 02) 11100·11150: ");
    const struct {
        const char *typed;
        const char *message;
        bool named;
    } cases[] = {
        {"-3", "Antal måste vara ett tal från 0 till 39 768 215 brickor.", true},
        {"-3,0", "Antal måste vara ett tal från 0 till 2 147 483,647.", true},
        {"99999999999", "Antal måste vara ett tal från 0 till 39 768 215 brickor.", true},
        {"2147484,5", "Antal måste vara ett tal från 0 till 2 147 483,647.", true},
        {"0,0005",
         "Antal måste vara ett helt antal plantor: 0,0005 tusen plantor är 0,5 plantor.", true},
        {"tolv", "Antal måste vara ett tal; decimaltecknet är komma.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        messages.Clear();
        grid.setCurrentIndex(grid.model()->index(0, kPlanAntal));
        QTest::keyClicks(&grid, QString::fromUtf8(c.typed).left(1));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed).mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, (c.named ? batch : QString()) + QString::fromUtf8(c.message));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        View().Cancel();
    }
    EXPECT_EQ(Column("SELECT Antal FROM Omg"), QStringList({QStringLiteral("1.08")}));
}

// A quantity of whole thousands is edited as thousands ("1,000"): a cell
// showing its value again after a refused text, or opened on it and left as
// it is, keeps the quantity (a "1" would be read as one tray).
TEST_F(LaneFormTest, AWholeThousandLeftAsItIsKeepsItsQuantity)
{
    Batch02(100, 150, 1);
    Batch02(110, 160, 2);
    ShowActiveForm();
    DbGrid &grid = *form->DBGrid7;
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, kPlanAntal));
    QTest::keyClicks(&grid, "2");
    QTest::keyClicks(QApplication::focusWidget(), "x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, "Antal måste vara ett tal; decimaltecknet är komma.");
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.currentIndex().data().toString(), "1,000");
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    View().Post();
    EXPECT_EQ(Column("SELECT Antal FROM Omg ORDER BY Rnum"), QStringList({"1.0", "2.0"}));
}

TEST_F(LaneFormTest, NavigatorInsertAsksTheHarvestDayAndLaysTheBatchOut)
{
    AddTemplateAndDevelopmentRow();
    ShowForm();
    form->DBGrid7->setFocus();
    InsertThroughNavigator([](TOmgInsLPForm &d) {
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Slutdag"));
    });
    EXPECT_EQ(Column("SELECT TmSStart || ' ' || TmSSlut || ' ' || Antal FROM Omg"),
              QStringList({QStringLiteral("2011-080 2011-150 0.01")}));
    EXPECT_EQ(View().FieldByName(QStringLiteral("Brickor")).AsString().trimmed(),
              QStringLiteral("1"))
        << "the grid shows the new batch in trays";
    EXPECT_EQ(form->PhaseEnd[0]->text(), QStringLiteral("11150"));
}

// A new batch takes its template's house choice and stores the house rows
// of that choice in its own phases, and the slots it holds as used: the
// grid's Ytor columns, the batch page and the work list name its houses,
// whatever texts the template itself kept (none here, as a template from an
// older plan may have).
TEST_F(LaneFormTest, ANewBatchStoresTheHouseRowsOfItsChoiceAndTheWorkListNamesThem)
{
    RosInTheGuttersOf3R(4);
    AddTemplateAndDevelopmentRow();
    // Houses: 1R 1, 2R 2, 2B 3, 3R 4. Phase 1 in 2B, phase 2 in 2B and 2R,
    // phase 3 in 3R.
    plan.Conn().execute(QStringLiteral("UPDATE Odl SET Del1=2, Del2=3, HusVal0='', HusVal1='',"
                                       " HusVal2='', HVal='3 0 3 2 4 0 0 0 0 0 0 0 0 0 0 0 '"));
    plan.Conn().execute(QStringLiteral("UPDATE Hus SET Namn='Hus ' || trim(ID)"));
    ShowForm();
    form->DBGrid7->setFocus();
    InsertThroughNavigator();

    EXPECT_EQ(Column("SELECT trim(HVal) || '|' || HusVal0 || '|' || HusVal1 || '|' || HusVal2"
                     " || '|' || Till FROM Omg"),
              QStringList({"3 0 3 2 4 0 0 0 0 0 0 0 0 0 0 0|2B|2B  2R|3R|0 2 3 4"}));
    form->PageControl1->SetActivePage(form->BatchPage);
    EXPECT_EQ(form->HouseRow[0]->text().trimmed() + u'|' + form->HouseRow[1]->text().trimmed()
                  + u'|' + form->HouseRow[2]->text().trimmed(),
              QStringLiteral("2B|2B  2R|3R"));

    test::TempDir folder;
    const QString csv = folder.file(QStringLiteral("Arbete.csv"));
    TUtskrifter printForm(plan.Conn(), std::make_shared<RecordingBackend>());
    TUtskrifter *previous = Utskrifter;
    Utskrifter = &printForm;
    VeckoArbetsLista(printForm, Day(80), Day(150), 0, 0, false, true, csv);
    Utskrifter = previous;
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    for (const char *house : {";Hus 2B ;", ";Hus 2B Hus 2R ;", "Flytta till hus  Hus 2B Hus 2R",
                              "Flytta till hus  Hus 3R"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(house))) << house << "\n"
                                                               << text.toStdString();
}

// A template without its start row, as typed: the message names the field
// as this window shows it, in the program's language; no batch is made.
TEST_F(LaneFormTest, AMissingStartPhaseIsNamedByTheWindowsField)
{
    AddTemplateAndDevelopmentRow();
    ShowForm();
    // The start row emptied on the crop page and not yet stored.
    data->TbOdl.Edit();
    data->TbOdl.FieldByName(QStringLiteral("Start")).SetAsInteger(0);
    const struct {
        bool english;
        const char *told;
    } cases[] = {
        {false, "Startfas saknas i odlingsmall\nFyll i fältet \"Start\" på sidan Kulturdata."},
        {true, "Startfas saknas i odlingsmall\nFill in the field \"Start\" on the page Crop data."}};
    for (const auto &c : cases) {
        GlobSettings.EngelskText = c.english;
        messages.Clear();
        form->DBGrid7->setFocus();
        InsertThroughNavigator();
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.told));
        EXPECT_EQ(messages.Last().caption, QStringLiteral("Odlingsmall kan ej användas"));
        EXPECT_EQ(Column("SELECT COUNT(*) FROM Omg"), QStringList({"0"}));
    }
    GlobSettings.EngelskText = false;
}

// The first batch of a fresh crop: the harvest day proposed is the plan's
// first day, which the development time would start before the time axis;
// the batch is refused whole. A harvest day the axis allows makes the batch,
// its identifier shown whole in the lane's grid.
TEST_F(LaneFormTest, ABatchTheDevelopmentTimeStartsBeforeTheAxisIsRefused)
{
    const int odl = plan.AddTemplate(
        {.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS"), .Start = 1, .Slut = 4});
    for (int r = 1; r <= 4; ++r)
        plan.AddTemplateRow(odl, QStringLiteral("02"), QStringLiteral("ROS"), r, 1, 53, 7);
    DevTable02({"2010-52", "2011-22"});
    ShowForm();
    TOmgInsLPForm dialog;
    OmgInsLPForm = &dialog;
    QString proposed;
    ModalScript script;
    ThenLook<TOmgInsLPForm>(script, [&proposed](TOmgInsLPForm &d) {
        proposed = d.Edit1->text();
        d.PressButton(ModalResult::Ok);
    });
    ThenLook<TOmgInsLPForm>(script, [](TOmgInsLPForm &d) {
        d.Edit1->setText(QStringLiteral("2011-150"));
        d.PressButton(ModalResult::Ok);
    });
    form->DBGrid7->setFocus();
    form->DBNavigator8->BtnClick(NavigateBtn::Insert);
    EXPECT_EQ(proposed, Day(1));
    EXPECT_EQ(messages.Last().text, QStringLiteral("Startvecka ligger före tidsaxelns början"));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Omg"), QStringList({"0"}));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM OmgRad"), QStringList({"0"}));

    form->DBGrid7->setFocus();
    form->DBNavigator8->BtnClick(NavigateBtn::Insert);
    OmgInsLPForm = nullptr;
    EXPECT_EQ(script.PendingSteps(), 0);
    EXPECT_EQ(Column("SELECT TmSStart || ' ' || ID FROM Omg"),
              QStringList({QString::fromUtf8("2011-080 11080·11150")}));
    DbGrid *grid = form->DBGrid7;
    const QString id = View().FieldByName(QStringLiteral("ID")).AsString();
    EXPECT_GT(grid->columnWidth(kPlanID), grid->fontMetrics().horizontalAdvance(id))
        << "the identifier is not cut";
}

// Two of six batches deleted in the window, then a batch made for a crop
// without batches: the order dialog stands on the place after the last
// batch, and the order stays without gaps. Then every batch deleted by a
// start range ("Del"): the next new batch is the plan's first.
TEST_F(LaneFormTest, DeletedBatchesLeaveNoGapForTheNextNewBatch)
{
    for (int i = 0; i < 6; ++i)
        Batch02(100 + 10 * i, 150 + 10 * i, 1);
    AddCrop(QStringLiteral("TOM"), QStringLiteral("02"));
    ShowForm();
    for (int i = 0; i < 2; ++i) {
        messages.Answer(ModalResult::Ok);
        form->DBNavigator8->BtnClick(NavigateBtn::Delete);
    }
    ASSERT_EQ(Column("SELECT COUNT(*) FROM Omg"), QStringList({"4"}));

    const auto insertForTom = [this] {
        ASSERT_TRUE(data->TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("TOM")));
        ASSERT_TRUE(data->TbOmg.IsEmpty());
        form->DBNavigator2->BtnClick(NavigateBtn::Insert);
    };
    {
        ModalScript script;
        ThenLook<TOmgSeqForm>(script, [](TOmgSeqForm &d) {
            EXPECT_EQ(d.TbOmg.RecordCount(), 4);
            d.ButtonLast->click();
        });
        insertForTom();
        EXPECT_EQ(script.PendingSteps(), 0);
    }
    EXPECT_EQ(Column("SELECT Rnum || IDK FROM Omg ORDER BY Rnum"),
              QStringList({"1ROS", "2ROS", "3ROS", "4ROS", "5TOM"}));

    // Every batch of the plan goes by start ranges; the lane is then empty
    // and its next batch needs no order dialog.
    TOmgDelForm rangeDialog;
    OmgDelForm = &rangeDialog;
    for (const char *crop : {"ROS", "TOM"}) {
        ASSERT_TRUE(data->TbKlt.Locate(QStringLiteral("IDK"), QString::fromLatin1(crop)));
        ModalScript script;
        ThenLook<TOmgDelForm>(script, [this](TOmgDelForm &d) {
            d.MaskEdit1->SetValue(Day(1));
            d.MaskEdit2->SetValue(Day(365));
            d.PressButton(ModalResult::Ok);
        });
        messages.Answer(ModalResult::Yes);
        form->findChild<QPushButton *>(QStringLiteral("SpeedButton15"))->click();
        EXPECT_EQ(script.PendingSteps(), 0) << crop;
    }
    OmgDelForm = nullptr;
    ASSERT_EQ(Column("SELECT COUNT(*) FROM Omg"), QStringList({"0"}));
    ModalScript none; // no dialog is expected
    insertForTom();
    EXPECT_EQ(Column("SELECT Rnum || IDK FROM Omg"), QStringList({"1TOM"}));
}

// A lane whose plan gives start periods (not harvest days) asks for the
// series by periods: that dialog has no weekdays, and every period of the
// series gets its batch.
TEST_F(LaneFormTest, ASeriesAskedByStartPeriodsMakesABatchEachInterval)
{
    plan.Header().MallTyp = 2;
    plan.WriteHeader();
    const int odl = plan.AddTemplate(
        {.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS"), .Start = 1, .Slut = 4});
    for (int r = 1; r <= 4; ++r)
        plan.AddTemplateRow(odl, QStringLiteral("02"), QStringLiteral("ROS"), r, 1, 366, 7);
    Batch02(100, 121, 1.08);
    ShowForm();
    TKData batchModule(plan.Mast());
    KData = &batchModule;
    TOmgCopyForm byPeriods;
    TOmgCopyForm3 byDays;
    OmgCopyForm = &byPeriods;
    OmgCopyForm3 = &byDays;
    ModalScript script;
    ThenLook<TOmgCopyForm>(script, [this](TOmgCopyForm &d) {
        d.MaskEdit1->SetValue(Day(110));
        d.MaskEdit2->SetValue(Day(112));
        d.PressButton(ModalResult::Ok);
    });
    ThenLook<TOmgSeqForm>(script, [](TOmgSeqForm &d) { d.ButtonLast->click(); });
    form->findChild<QPushButton *>(QStringLiteral("SpeedButton16"))->click();
    OmgCopyForm = nullptr;
    OmgCopyForm3 = nullptr;
    KData = nullptr;
    EXPECT_EQ(script.PendingSteps(), 0);
    EXPECT_EQ(Column("SELECT TmSStart FROM Omg ORDER BY Rnum"),
              QStringList({Day(100), Day(110), Day(111), Day(112)}));
}

// "Lista" shows the current crop's own list, in whatever case it was
// stored: "konv" for a crop without one (the list the sowing list takes it
// on), never the crop shown before.
TEST_F(LaneFormTest, TheListBoxShowsTheCurrentCropsList)
{
    AddCrop(QStringLiteral("BAS"), QStringLiteral("02"));
    AddCrop(QStringLiteral("DIL"), QStringLiteral("02"));
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET Lista = CASE IDK WHEN 'BAS' THEN 'eko'"
                                       " WHEN 'DIL' THEN 'KRYDD' ELSE NULL END"));
    ShowForm();
    Dataset &crops = data->TbKlt;
    ASSERT_EQ(crops.RecordCount(), 3);
    QStringList shown;
    for (const char *crop : {"BAS", "ROS", "DIL", "ROS"}) {
        ASSERT_TRUE(crops.Locate(QStringLiteral("IDK"), QString::fromLatin1(crop)));
        shown << form->ComboBox1->currentText();
    }
    EXPECT_EQ(shown, (QStringList{"eko", "konv", "krydd", "konv"}));
}

TEST_F(LaneFormTest, ClosingPostsTheCropOrStaysOpenWhenItsPostIsRefused)
{
    Batch02(100, 150, 1);
    ShowForm();
    // "Lista" puts the crop into edit; a refused post keeps the window.
    form->ComboBox1->setCurrentIndex(1);
    emit form->ComboBox1->activated(1);
    EXPECT_EQ(data->TbKlt.State(), DatasetState::Edit);
    data->TbKlt.FieldByName(QStringLiteral("IDK")).SetAsString(QString());
    // Yes to storing the changed crop.
    messages.Answer(ModalResult::Yes);
    EXPECT_FALSE(form->CloseForm());
    EXPECT_TRUE(form->isVisible());
    data->TbKlt.FieldByName(QStringLiteral("IDK")).SetAsString(QStringLiteral("ROS"));
    messages.Answer(ModalResult::Yes);
    EXPECT_TRUE(form->CloseForm());
    EXPECT_EQ(messages.UnusedAnswers(), 0);
    EXPECT_EQ(Column("SELECT Lista FROM Klt WHERE HGrupp='02'"), QStringList({"eko"}));
    EXPECT_FALSE(data->TbKlt.Active());
    EXPECT_FALSE(data->TbOmg.Active());
    EXPECT_TRUE(View().Active()) << "the lane view stays open for the lane charts";
}

// Holes per gutter and plants per tray divide the lane's figures: 0 typed
// is refused where it is typed, in the program's language, and the stored
// count stays. The template's "Utfall" typed is stored as it is left, and
// with the crop's check mark while it is still being typed.
TEST_F(LaneFormTest, AZeroCountIsRefusedAndTheTemplatesOutcomeIsStoredWithTheCrop)
{
    AddTemplateAndDevelopmentRow();
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET HalPerRanna=25, AntPerBratt=54"));
    ShowActiveForm();
    const auto type = [](QWidget *Edit, const char *Text) {
        Edit->setFocus();
        static_cast<QLineEdit *>(Edit)->selectAll();
        if (*Text)
            QTest::keyClicks(Edit, QString::fromUtf8(Text));
        else
            QTest::keyClick(Edit, Qt::Key_Backspace);
    };
    struct Case {
        DbEdit *edit;
        const char *typed;
        const char *told;
        const char *stored;
    };
    form->PageControl1->SetActivePage(form->CropPage);
    const Case cases[] = {
        {form->DBEdit37, "0", "Ange antal hål per ränna!",
         "SELECT HalPerRanna FROM Klt WHERE HGrupp='02' AND IDK='ROS'"},
        {form->DBEdit37, "", "Ange antal hål per ränna!",
         "SELECT HalPerRanna FROM Klt WHERE HGrupp='02' AND IDK='ROS'"},
        {form->DBEdit10, "0", "Ange antal plantor per brätt!",
         "SELECT AntPerBratt FROM Klt WHERE HGrupp='02' AND IDK='ROS'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.told);
        const QStringList before = Column(c.stored);
        messages.Clear();
        type(c.edit, c.typed);
        QTest::keyClick(c.edit, Qt::Key_Tab);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.told));
        EXPECT_TRUE(c.edit->hasFocus()) << "refused where it is typed";
        EXPECT_EQ(Column(c.stored), before);
        QTest::keyClick(c.edit, Qt::Key_Escape);
        EXPECT_EQ(c.edit->text().toDouble(), before.value(0).toDouble());
    }
    GlobSettings.EngelskText = true;
    messages.Clear();
    type(form->DBEdit37, "0");
    QTest::keyClick(form->DBEdit37, Qt::Key_Tab);
    GlobSettings.EngelskText = false;
    EXPECT_EQ(messages.Last().text, QStringLiteral("Enter holes per gutter!"));
    QTest::keyClick(form->DBEdit37, Qt::Key_Escape);
    type(form->DBEdit37, "30");
    QTest::keyClick(form->DBEdit37, Qt::Key_Tab);
    EXPECT_EQ(Column("SELECT HalPerRanna FROM Klt WHERE HGrupp='02' AND IDK='ROS'"),
              QStringList({"30.0"}));

    auto *outcome = form->CropPage->findChild<DbEdit *>(QStringLiteral("Utfall"));
    ASSERT_NE(outcome, nullptr);
    type(outcome, "85");
    QTest::keyClick(outcome, Qt::Key_Tab);
    EXPECT_EQ(Column("SELECT Utfall FROM Odl WHERE IDK='ROS'"), QStringList({"85.0"}))
        << "stored as it is left";
    type(outcome, "90");
    data->TbKlt.Edit();
    data->TbKlt.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Rosor"));
    ASSERT_TRUE(outcome->hasFocus());
    ASSERT_TRUE(form->DBNavigator1->BtnClick(NavigateBtn::Post));
    EXPECT_EQ(Column("SELECT Namn || ' ' || Utfall FROM Klt JOIN Odl USING (HGrupp, IDK)"
                     " WHERE IDK='ROS'"),
              QStringList({"Rosor 90.0"}))
        << "the crop's check mark stores the template being typed";
}

TEST_F(LaneFormTest, LaneOverviewsRunFromTodaysWeekToThePlansLastWeek)
{
    Batch02(100, 150, 1.08);
    ShowForm();
    FixedClockGuard clock(QDate(2011, 3, 15)); // day 74, week 11
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter printForm(plan.Conn(), recorder);
    TUtskrifter *previous = Utskrifter;
    Utskrifter = &printForm;
    form->PrintLaneOverview(true);
    Utskrifter = previous;
    const QStringList texts = recorder->Texts();
    const auto has = [&texts](const QString &Text) {
        return std::any_of(texts.begin(), texts.end(),
                           [&Text](const QString &t) { return t.contains(Text); });
    };
    // From the Sunday starting today's week (day 72) to the plan's last day.
    EXPECT_TRUE(has(QStringLiteral("Skördeöversikt bana 02    2011-072 - 2011-365")))
        << texts.join(QLatin1Char('|')).left(200).toStdString();
}

// The overviews' weeks in a plan of days, weeks and months: today's week,
// and the week of the last day of the plan's last period, never a period
// number read as a day of the year.
TEST(LaneOverviewWeeksTest, RunFromTodaysWeekToTheWeekOfThePlansLastDay)
{
    struct Case {
        const char *plan;
        int perYear, year, periods, planLength;
        QString from, to;
    };
    const Case cases[] = {
        {"days", 366, 2011, 400, 365, QStringLiteral("2011-11"), QStringLiteral("2011-52")},
        // The axis' 60th week is 2012's week 8: 2011 has 52 weeks.
        {"weeks", 53, 2011, 104, 60, QStringLiteral("2011-11"), QStringLiteral("2012-08")},
        // December 2011 ends on a Saturday of week 52; the plan runs on
        // into 2012's January, whose last day is in week 5.
        {"months", 12, 2011, 36, 13, QStringLiteral("2011-11"), QStringLiteral("2012-05")},
    };
    FixedClockGuard clock(QDate(2011, 3, 15)); // week 11
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plan);
        FixturePlan plan;
        ScriptedMessages messages; // the short axis is told of
        plan.AddTimeAxis(c.year, 1, c.periods, c.perYear);
        plan.Header().PlanLength = static_cast<decltype(Gnd.PlanLength)>(c.planLength);
        plan.WriteHeader();
        DataModule3->ReadAccessData();
        const WeekSpan weeks = LaneOverviewWeeks();
        EXPECT_EQ(weeks.From, c.from);
        EXPECT_EQ(weeks.To, c.to);
    }
}

// "Kör LP" writes the lane's model into the program folder: a batch that
// starts after the lane's LP window keeps its size; without the solver in
// the folder the grower is told it was not found.
TEST_F(LaneFormTest, RunLpWritesTheLanesModelWithItsWindow)
{
    test::TempDir folder;
    const QString previousStartDir = StartDir;
    StartDir = folder.path();
    plan.Conn().execute(QStringLiteral("UPDATE HusGrupp SET LpLockTpkt = '2011-001', "
                                       "LpLockFrom = '2011-120' WHERE ID = '02'"));
    for (int r = 1; r <= 4; ++r)
        plan.AddWorkRow({.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS"), .RadNr = r});
    const int inside = Batch02(100, 150, 1.08);
    const int after = Batch02(200, 250, 2.16);
    SellEveryBatch();
    ShowForm();
    auto *run = form->findChild<QPushButton *>(QStringLiteral("Button15"));
    ASSERT_NE(run, nullptr);
    run->click();
    StartDir = previousStartDir;
    QFile script(folder.file(QStringLiteral("LPPLAN.LTX")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(script.readAll());
    const auto rnumOf = [this](int Recnum) {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT Rnum FROM Omg WHERE Recnum = ?"), {Recnum})
            .toString();
    };
    EXPECT_TRUE(text.contains(QStringLiteral("SLB  OMG%1  2.160\r\n").arg(rnumOf(after))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("SLB  OMG%1  ").arg(rnumOf(inside))));
    ASSERT_GE(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("LP-lösaren hittades inte: ") + folder.file("brumeo-lpsolver"));
}

// Every file the planning window writes (the development-time file, the
// crop and batch files, the batch list, the LP script of "Kör LP"), on a
// disk that fills up at any moment of the write: the file it was to
// replace stays as it was and the grower is told.
TEST_F(LaneFormTest, FilesWrittenOnAFullDiskLeaveTheOldOnesAndSaySo)
{
    test::TempDir folder;
    const QString previousStartDir = StartDir;
    StartDir = folder.path();
    // ROS is lane 02's alone: its files keep the code's name.
    plan.Conn().execute(QStringLiteral("DELETE FROM Klt WHERE HGrupp='1' AND IDK='ROS'"));
    DevTable02({"2011-10"});
    for (int r = 1; r <= 4; ++r)
        plan.AddWorkRow({.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS"), .RadNr = r});
    Batch02(200, 250, 2.16);
    SellEveryBatch();
    ShowForm();
    TKltToFilForm cropFileDialog;
    KltToFilForm = &cropFileDialog;
    const auto inFolder = [&](const char *Name) { return folder.file(QString::fromLatin1(Name)); };
    const struct Kind {
        const char *name;
        QStringList files;
        std::function<void()> write;
    } kinds[] = {
        {"development-time file", {inFolder("ROS.utv")}, [&] { WriteUtvFile(*form); }},
        {"crop and batch files",
         {inFolder("ROS.KLT"), inFolder("ROS.OMG")},
         [&] {
             ModalScript script;
             ThenLook<TKltToFilForm>(script, [](TKltToFilForm &d) {
                 d.CheckBox1->setChecked(true);
                 d.PressButton(ModalResult::Ok);
             });
             WriteCropFileClick(*form);
         }},
        {"batch list", {BatchListFileName(PlanFile)}, [&] { BatchListClick(*form); }},
        {"LP script",
         {inFolder("LPPLAN.LTX")},
         [&] { form->findChild<QPushButton *>(QStringLiteral("Button15"))->click(); }},
    };
    for (const FullDiskMoment &moment : FullDiskMoments()) {
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + moment.name);
            const OldFiles old(kind.files);
            messages.Clear();
            {
                const SimulatedFullDisk disk(moment.failing, moment.room);
                kind.write();
            }
            EXPECT_TRUE(old.Unchanged());
            QStringList told;
            for (const MessageRequest &shown : messages.Shown())
                told << shown.text;
            EXPECT_TRUE(ToldDiskFull(told, kind.files.front()));
        }
    }
    KltToFilForm = nullptr;
    StartDir = previousStartDir;
}

// "Hämta omgångar från annan bana" with nothing to fetch says so after its
// dialog, before the place of the copies is asked for: a crop without
// batches has none to fetch after, and without a family crop holding
// newer batches no crop to fetch from is chosen.
TEST_F(LaneFormTest, TheFetchWithNothingToFetchSaysSoBeforeAskingThePlace)
{
    const struct {
        const char *what;
        bool batch;
        const char *said;
    } cases[] = {
        {"a crop without batches", false,
         "Kulturen ROS har inga omgångar att hämta efter: inget hämtas."},
        {"no crop with newer batches", true, "Ingen kultur att hämta från är vald: inget hämtas."},
    };
    THamtaOmgForm fetch;
    HamtaOmgForm = &fetch;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.batch)
            Batch02(100, 150, 1.08);
        form.reset(); // the window goes before the module it shows
        ShowForm();
        const QStringList before = test::TableRows(plan.Conn(), {"Omg", "OmgRad"});
        messages.Clear();
        ModalScript script;
        ThenLook<THamtaOmgForm>(script, [](THamtaOmgForm &d) { d.PressButton(ModalResult::Ok); });
        PopupItem("Hämta omgångar från annan bana")->trigger();
        EXPECT_EQ(script.PendingSteps(), 0);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.said));
        EXPECT_EQ(test::TableRows(plan.Conn(), {"Omg", "OmgRad"}), before);
    }
    HamtaOmgForm = nullptr;
}

// "Plan --> Arkiv" and back with ROS (54 plants a tray) and XYZ (no tray
// size), 3 thousand plants each: XYZ cannot be counted in trays and keeps
// its 3, named before and after each way; ROS is kept as whole trays (56,
// rounded, as told before it was stored) and comes back as its 3, whose
// trays they still are.
TEST_F(LaneFormTest, TheArchiveRoundTripKeepsACropWithoutTraySizeAndSaysSo)
{
    AddCrop(QStringLiteral("XYZ"), QStringLiteral("02"));
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=NULL WHERE IDK='XYZ'"));
    const int ros = Batch02(100, 150, 3);
    const int xyz = plan.AddBatch({.HGrupp = QStringLiteral("02"),
                                   .IDK = QStringLiteral("XYZ"),
                                   .TmSStart = Day(100),
                                   .TmSSlut = Day(150),
                                   .Antal = 3,
                                   .RowTimes = {Day(100), Day(150)}});
    ShowForm();
    const auto value = [&](int Recnum, const char *Column) {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT %1 FROM Omg WHERE Recnum=?")
                            .arg(QLatin1String(Column)),
                        {Recnum});
    };
    const QString noTrays = QString::fromUtf8("1 omgång kan inte räknas om till brätt (kulturen "
                                              "saknar antal per brätt) och lämnas som den är: XYZ "
                                              "11100·11150.");
    messages.Clear();
    messages.Answer(ModalResult::Yes).Answer(ModalResult::Yes);
    form->findChild<QPushButton *>(QStringLiteral("Button19"))->click(); // "Plan --> Arkiv"
    ASSERT_EQ(messages.Count(), 3);
    const QString rounded =
        QString::fromUtf8("1 omgång är inte ett helt antal brätt och avrundas "
                          "till hela brätt i arkivet: ROS (bana 02) "
                          "11100·11150.");
    EXPECT_EQ(messages.Shown()[1].text,
              noTrays + u'\n' + rounded + QString::fromUtf8("\nFortsätta?"));
    EXPECT_EQ(messages.Last().text, QString::fromUtf8("Aktuell plan har nu lagts in i Arkivet \n")
                                        + noTrays + u'\n' + rounded);
    EXPECT_EQ(value(ros, "OrgAntal").toDouble(), 56);
    EXPECT_TRUE(value(xyz, "OrgAntal").isNull());

    // No at the second question of the way back changes nothing.
    const QString noArchive = QString::fromUtf8("1 omgång saknar arkivvärde och lämnas som den "
                                                "är: XYZ 11100·11150.");
    messages.Clear();
    messages.Answer(ModalResult::Yes).Answer(ModalResult::No);
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 2 WHERE Recnum = ?"), {ros});
    form->findChild<QPushButton *>(QStringLiteral("Button20"))->click(); // "Arkiv --> Plan"
    EXPECT_EQ(messages.Last().text, noArchive + QString::fromUtf8("\nFortsätta?"));
    EXPECT_EQ(value(ros, "Antal").toDouble(), 2);

    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 3 WHERE Recnum = ?"), {ros});
    messages.Clear();
    messages.Answer(ModalResult::Yes).Answer(ModalResult::Yes);
    form->findChild<QPushButton *>(QStringLiteral("Button20"))->click();
    EXPECT_EQ(messages.Last().text,
              QString::fromUtf8("Arkivplanen har nu lagts in som Aktuell plan\n") + noArchive);
    EXPECT_EQ(value(ros, "Antal").toDouble(), 3);
    EXPECT_EQ(value(xyz, "Antal").toDouble(), 3);
    // A batch whose quantity changed since gets the archive's trays, and
    // the window shows what was stored.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 2 WHERE Recnum = ?"), {ros});
    messages.Answer(ModalResult::Yes).Answer(ModalResult::Yes);
    form->findChild<QPushButton *>(QStringLiteral("Button20"))->click();
    EXPECT_DOUBLE_EQ(value(ros, "Antal").toDouble(), 3.024);
    ASSERT_TRUE(data->TBHusOmg.Locate(QStringLiteral("Recnum"), ros));
    EXPECT_DOUBLE_EQ(data->TBHusOmg.FieldByName(QStringLiteral("Antal")).AsFloat(), 3.024);
}

// "Läs från fil" of a crop file whose crop line was renamed by hand: the
// work rows still name the old code. The file is refused naming the line
// and the cause, before the plan is touched.
TEST_F(LaneFormTest, ACropFileWhoseCropLineWasRenamedIsRefusedNamingTheLine)
{
    test::TempDir folder;
    const QString previousStartDir = StartDir;
    StartDir = folder.path();
    plan.Conn().execute(QStringLiteral("DELETE FROM Klt WHERE HGrupp='1' AND IDK='ROS'"));
    plan.AddWorkRow({.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS"), .RadNr = 1});
    ShowForm();
    TKltToFilForm cropFileDialog;
    KltToFilForm = &cropFileDialog;
    TKltSeqForm order;
    KltSeqForm = &order;
    {
        ModalScript script;
        ThenLook<TKltToFilForm>(script,
                                [](TKltToFilForm &d) { d.PressButton(ModalResult::Ok); });
        WriteCropFileClick(*form);
    }
    const QString path = folder.file(QStringLiteral("ROS.KLT"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.contains("\r\nROS;;IDK;;3\r\n"));
    bytes.replace("\r\nROS;;IDK;;3\r\n", "\r\nROSX;;IDK;;3\r\n");
    file.resize(0);
    file.write(bytes);
    file.close();
    const QStringList before = test::TableRows(plan.Conn(), {"Klt", "ArbRad", "UtvTid", "Omg"});
    const FileDialogHandler previous =
        SetFileDialogHandler([&path](const FileDialogRequest &) { return path; });
    messages.Clear();
    ReadCropFileClick(*form);
    SetFileDialogHandler(previous);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.endsWith(
        QString::fromUtf8(": arbetsraden hör till kulturen \"ROS\", inte till filens kultur "
                          "\"ROSX\" (rad 4).")))
        << messages.Last().text.toStdString();
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("Rad ")));
    EXPECT_EQ(test::TableRows(plan.Conn(), {"Klt", "ArbRad", "UtvTid", "Omg"}), before);
    KltSeqForm = nullptr;
    KltToFilForm = nullptr;
    StartDir = previousStartDir;
}

// Lanes 1 and 02 both grow ROS: the files the window writes for lane 02's
// ROS name the lane, and a file of that name already there is replaced
// only after a Yes, one question naming every file of the command.
TEST_F(LaneFormTest, FilesOfACodeTwoLanesShareNameTheLaneAndAskBeforeReplacing)
{
    test::TempDir folder;
    const QString previousStartDir = StartDir;
    StartDir = folder.path();
    DevTable02({"2011-10"});
    Batch02(200, 250, 2.16);
    ShowForm();
    TKltToFilForm cropFileDialog;
    KltToFilForm = &cropFileDialog;
    const auto writeCropFiles = [&] {
        ModalScript script;
        ThenLook<TKltToFilForm>(script, [](TKltToFilForm &d) {
            d.CheckBox1->setChecked(true);
            d.PressButton(ModalResult::Ok);
        });
        WriteCropFileClick(*form);
    };
    const struct Kind {
        const char *name;
        QStringList files;
        std::function<void()> write;
    } kinds[] = {
        {"development-time file",
         {folder.file(QStringLiteral("ROS (bana 02).utv"))},
         [&] { WriteUtvFile(*form); }},
        {"crop and batch files",
         {folder.file(QStringLiteral("ROS (bana 02).KLT")),
          folder.file(QStringLiteral("ROS (bana 02).OMG"))},
         writeCropFiles},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        messages.Clear();
        kind.write();
        QByteArray written;
        for (const QString &file : kind.files) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            written += f.readAll();
            f.close();
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("gammal");
        }
        for (const MessageRequest &shown : messages.Shown())
            EXPECT_FALSE(shown.text.contains(QStringLiteral("finns redan")))
                << shown.text.toStdString();
        // No keeps the files as they were; Yes replaces them all.
        for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
            messages.Clear();
            messages.Answer(answer);
            kind.write();
            ASSERT_GE(messages.Count(), 1);
            const QString asked = messages.Shown().front().text;
            QByteArray now;
            for (const QString &file : kind.files) {
                EXPECT_TRUE(asked.contains(QDir::toNativeSeparators(file))) << asked.toStdString();
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QByteArray bytes = f.readAll();
                if (answer == ModalResult::No) {
                    EXPECT_EQ(bytes, QByteArray("gammal"));
                }
                now += bytes;
            }
            if (answer == ModalResult::Yes) {
                EXPECT_EQ(now, written);
            }
        }
    }
    // Lane 1's files would take other names.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("ROS.utv"))));
    KltToFilForm = nullptr;
    StartDir = previousStartDir;
}

// A lane whose LP window has no upper end: the lane window's "Kör LP" keeps
// every batch of the lane at its size, while the LP form's export leaves
// the batches from the window's start free.
TEST_F(LaneFormTest, EmptyUpperLockEndFixesEveryBatchOnlyInTheLaneWindowsExport)
{
    test::TempDir folder;
    const QString previousStartDir = StartDir;
    StartDir = folder.path();
    for (int r = 1; r <= 4; ++r)
        plan.AddWorkRow({.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS"), .RadNr = r});
    Batch02(100, 150, 1.08);
    Batch02(200, 250, 2.16);
    SellEveryBatch();
    // The window gives an empty lane its defaults when it opens; the grower
    // then empties the upper end.
    const auto emptyUpperEnd = [this] {
        plan.Conn().execute(QStringLiteral("UPDATE HusGrupp SET LpLockTpkt = '2011-001', "
                                           "LpLockFrom = NULL WHERE ID = '02'"));
    };
    const auto boundLines = [&folder] {
        QFile script(folder.file(QStringLiteral("LPPLAN.LTX")));
        EXPECT_TRUE(script.open(QIODevice::ReadOnly));
        QStringList bounds;
        for (const QString &line : QString::fromLatin1(script.readAll()).split(QStringLiteral("\r\n")))
            if (line.startsWith(QStringLiteral("SLB ")) || line.startsWith(QStringLiteral("SUB ")))
                bounds << line;
        QFile::remove(script.fileName());
        return bounds;
    };

    ShowForm();
    emptyUpperEnd();
    form->findChild<QPushButton *>(QStringLiteral("Button15"))->click();
    EXPECT_EQ(boundLines(), QStringList({QStringLiteral("SLB  OMG1  1.080"),
                                         QStringLiteral("SUB  OMG1  1.080"),
                                         QStringLiteral("SLB  OMG2  2.160"),
                                         QStringLiteral("SUB  OMG2  2.160")}));
    form->close();
    form.reset();

    const auto lp = std::make_unique<TLpData>(plan.Mast());
    AttachDevPlanRules(*lp);
    LpData = lp.get();
    {
        TLpKultForm lpForm;
        ShowLpForm(lpForm);
        emptyUpperEnd();
        lpForm.findChild<QPushButton *>(QStringLiteral("Button15"))->click();
        EXPECT_EQ(boundLines(), QStringList());
        lpForm.close();
    }
    LpData = nullptr;
    StartDir = previousStartDir;
}

TEST_F(LaneFormTest, ChartButtonsShowTheirChartsOnTheLaneViewsBatch)
{
    Batch02(100, 150, 1.08);
    ShowForm();
    charts = std::make_unique<LaneFormCharts>(plan.Mast());
    const QString title = QStringLiteral("ROS  ") + Day(100) + QStringLiteral(" - ") + Day(150);
    struct Case {
        QPushButton *button;
        bool overview;
        const char *shown;
    };
    const Case cases[] = {
        {form->SpeedButton8, true, "RBT"},  // "Översikt"
        {form->SpeedButton11, false, "RBT"}, // "Detalj"
        {form->SpeedButton4, true, "RHP"},  // "alla"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        form->SpeedButton7->click(); // "X diagram"
        ASSERT_EQ(charts->Visible(), QString());
        c.button->click();
        EXPECT_EQ(charts->Visible(), QLatin1String(c.shown));
        EXPECT_EQ(charts->rann.LastOverview(), c.overview);
        EXPECT_EQ(charts->rann.Chart1->Title, title);
        EXPECT_TRUE(charts->rann.windowTitle().endsWith(QStringLiteral("bana 02")));
        for (QWidget *w : charts->All()) {
            if (auto *lane = dynamic_cast<LaneUseDiag *>(w); lane && lane->isVisible()) {
                EXPECT_EQ(lane->Chart1->Title, title) << lane->windowTitle().toStdString();
            }
        }
    }
    EXPECT_EQ(charts->prog.Chart1->Title, title);
    EXPECT_TRUE(charts->brick.LastOverview());
    form->SpeedButton8->click();
    ASSERT_EQ(charts->Visible(), QStringLiteral("RBTHP"));
    form->SpeedButton7->click();
    EXPECT_EQ(charts->Visible(), QString()) << "\"X diagram\" closes all five";

    form->SpeedButton19->click(); // "Utv"
    EXPECT_TRUE(charts->utv.isVisible());
    EXPECT_EQ(charts->utv.Chart1->Title, QStringLiteral("Aktuella utvecklingstider ROS"));
}

// Lane 02's gutter house 3R holds 10 gutters; crop ROS stands 25 plants a
// gutter. Batch A (150 plants, days 100-150) and batch B (200 plants, days
// 120-170) are both put in 3R: 6 gutters, then 14 from day 120 to 150, four
// more than the house has. "Detalj" on A draws the gutters in use against
// the 10 and names the overfilled lane once; stepping to B redraws without
// telling it again, the button asked again tells it again. The LP planning
// window's chart button draws the same (its rows' density is the same 25
// plants a gutter).
TEST_F(LaneFormTest, GutterChartDrawsTheLanesGuttersInUseAgainstItsCount)
{
    RosInTheGuttersOf3R(2);
    BatchesAAndBIn3R();
    const QString overfilled = QStringLiteral("Bana 02 har för få rännor: ") + Day(120)
                               + QStringLiteral(" – ") + Day(150)
                               + QStringLiteral(" (4 för mycket)");
    // The gutters the chart draws: the most in use, the days at it, the
    // capacity line and the batch's own need.
    struct Drawn {
        double most = 0;
        int daysAtMost = 0;
        double capacity = -1;
        double need = 0;
    };
    const auto drawn = [](TRannDiag &Chart) {
        Drawn d;
        for (int i = 0; i < Chart.Series2->Count(); ++i)
            d.most = std::max(d.most, Chart.Series2->Point(i).Y);
        for (int i = 0; i < Chart.Series2->Count(); ++i) {
            d.daysAtMost += Chart.Series2->Point(i).Y == d.most;
            d.capacity = Chart.Series1->Point(i).Y;
            d.need = std::max(d.need, Chart.Series3->Point(i).Y);
        }
        return d;
    };

    ShowForm();
    charts = std::make_unique<LaneFormCharts>(plan.Mast());
    View().First();
    form->SpeedButton11->click(); // "Detalj"
    Drawn d = drawn(charts->rann);
    EXPECT_DOUBLE_EQ(d.most, 14);
    EXPECT_EQ(d.daysAtMost, 31);
    EXPECT_EQ(d.capacity, 10);
    EXPECT_DOUBLE_EQ(d.need, 6) << "batch A's own gutters";
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.split('\n').contains(overfilled))
        << messages.Last().text.toStdString();
    View().Next();
    EXPECT_DOUBLE_EQ(drawn(charts->rann).need, 8) << "redrawn on batch B";
    EXPECT_EQ(messages.Count(), 1) << "the same overfill is not told at every step";
    form->SpeedButton11->click();
    EXPECT_EQ(messages.Count(), 2);
    form->close();
    form.reset();
    charts.reset();
    MarvoData = nullptr;

    const auto lp = LpPlanData();
    {
        TLpKultForm lpForm;
        ShowLpForm(lpForm);
        LaneFormCharts lpCharts(plan.Mast());
        lp->TBHusOmg.First();
        lpForm.SpeedButton11->click();
        d = drawn(lpCharts.rann);
        EXPECT_DOUBLE_EQ(d.most, 14);
        EXPECT_EQ(d.capacity, 10);
        EXPECT_DOUBLE_EQ(d.need, 6);
        EXPECT_TRUE(messages.Last().text.split('\n').contains(overfilled));
        lpForm.close();
    }
    LpData = nullptr;
}

// 3R's 10 gutters hold A's 200 plants (8 gutters) and B's 40 (1.6) from
// day 120 to 150. "Plan --> Arkiv" rounds both to whole trays of 54 plants
// (4 and 1, more than they hold) and names them; "Arkiv --> Plan" gives
// them back as they were, not as 216 and 54 plants, which would need 10.8
// gutters. An archive whose trays a batch no longer holds is given back in
// trays, and the lane it would overfill is named before anything is
// written.
TEST_F(LaneFormTest, ArchiveRoundTripKeepsTheQuantitiesAndAnOverfilledLaneIsNamed)
{
    RosInTheGuttersOf3R(2);
    BatchesAAndBIn3R(0.2, 0.04);
    ShowForm();
    const auto click = [this](const char *Button) {
        form->findChild<QPushButton *>(QString::fromLatin1(Button))->click();
    };
    const auto quantities = [this] { return Column("SELECT Antal FROM Omg ORDER BY Rnum"); };
    const QStringList before = quantities();
    messages.Answer(ModalResult::Yes);
    messages.Answer(ModalResult::Yes);
    click("Button19"); // "Plan --> Arkiv"
    ASSERT_EQ(messages.Count(), 3);
    EXPECT_EQ(messages.Shown()[1].text,
              QString::fromUtf8("2 omgångar är inte ett helt antal brätt och avrundas till hela "
                                "brätt i arkivet: ROS (bana 02) 11100·11150, ROS (bana 02) "
                                "11120·11170.\nFortsätta?"));
    EXPECT_EQ(Column("SELECT OrgAntal FROM Omg ORDER BY Rnum"), QStringList({"4.0", "1.0"}));

    messages.Clear();
    messages.Answer(ModalResult::Yes);
    click("Button20"); // "Arkiv --> Plan"
    EXPECT_EQ(quantities(), before);
    // Asked once, told once (besides what the plan's loading says of the
    // short time axis): no lane overfilled.
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("Ska AKTUELL plan skrivas över?"));
    EXPECT_EQ(messages.Last().text, QStringLiteral("Arkivplanen har nu lagts in som Aktuell plan"));
    for (const MessageRequest &box : messages.Shown())
        EXPECT_FALSE(box.text.contains(QStringLiteral("rännor"))) << box.text.toStdString();

    // B's archive holds 2 trays now, of a plan before this one: 108 plants.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET OrgAntal = 2 WHERE Antal = 0.04"));
    messages.Clear();
    messages.Answer(ModalResult::Yes);
    messages.Answer(ModalResult::No);
    click("Button20");
    EXPECT_EQ(messages.Last().text,
              QString::fromUtf8("Med de nya antalen får banorna för lite plats:\nBana 02 har för "
                                "få rännor: ")
                  + Day(120) + QString::fromUtf8(" – ") + Day(150)
                  + QStringLiteral(" (3 för mycket)\nFortsätta?"));
    EXPECT_EQ(quantities(), before) << "answered No";
}

// "LP --> Plan" after the solution was read and a batch was made in the
// lane: the new batch, which the LP model never held, keeps its quantity
// and is named apart from the batch the LP gives up (0), in the question
// and in the closing box.
TEST_F(LaneFormTest, LpToPlanLeavesABatchMadeAfterTheSolutionAsItIs)
{
    AddTemplateAndDevelopmentRow();
    const int kept = Batch02(20, 60, 1.08), givenUp = Batch02(30, 70, 1.08);
    TempDir folder;
    const QString previousStartDir = StartDir;
    StartDir = folder.path();
    WriteLpReport(folder.file(QStringLiteral("WINLINDO.OUT")),
                  {{Variable(kept), 2.5}, {Variable(givenUp), 0}});
    ShowForm();
    form->findChild<QPushButton *>(QStringLiteral("Button31"))->click(); // "Läs LP-lösning"

    // Ctrl+I's insert, placed last.
    const QStringList made = InsertWithCtrlI([](TOmgSeqForm &d) { d.ButtonLastClick(); });
    ASSERT_EQ(made.size(), 3);
    const QString madeId = made[1], madeAntal = made[2];

    messages.Clear();
    messages.Answer(ModalResult::Yes);
    messages.Answer(ModalResult::Yes);
    form->findChild<QPushButton *>(QStringLiteral("Button16"))->click(); // "LP --> Plan"
    const QString notInModel =
        QString::fromUtf8("1 omgång fanns inte i LP-modellen (den har inget LP-värde) och lämnas "
                          "som den är: ROS (bana 02) %1.")
            .arg(madeId);
    const QString zero = QString::fromUtf8("1 omgång har LP-värdet 0 och får antal 0: ROS "
                                           "(bana 02) 11030·11070.");
    ASSERT_GE(messages.Count(), 3);
    EXPECT_EQ(messages.Shown()[1].text,
              notInModel + u'\n' + zero + QString::fromUtf8("\nFortsätta?"));
    EXPECT_EQ(messages.Last().text, QStringLiteral("LP-Plan har nu lagts in som Aktuell plan\n")
                                        + notInModel + u'\n' + zero);
    EXPECT_EQ(Column("SELECT Antal FROM Omg ORDER BY Recnum"),
              QStringList({"2.5", "0.0", madeAntal}));
    StartDir = previousStartDir;
}

// "Läs LP-lösning och spara akt. antal" read again after Ctrl+I put a batch
// in the middle of the lane (lane 1 grows ROS too, after it in the order):
// the report's numbers are those of the model, so each of the model's
// batches gets its own value, and the new batch, which the model never
// held, keeps its quantity and is named.
TEST_F(LaneFormTest, ASolutionReadAgainAfterCtrlIGoesToTheBatchesOfItsModel)
{
    AddTemplateAndDevelopmentRow();
    const int first = Batch02(20, 60, 1.08), second = Batch02(30, 70, 1.08),
              third = Batch02(40, 80, 1.08), otherLane = Batch02(20, 60, 1.08, 0, "1");
    TempDir folder;
    const QString previousStartDir = StartDir;
    StartDir = folder.path();
    WriteLpReport(folder.file(QStringLiteral("WINLINDO.OUT")),
                  {{Variable(first), 2.592}, {Variable(second), 1.62}, {Variable(third), 0.54}});
    ShowForm();
    form->findChild<QPushButton *>(QStringLiteral("Button31"))->click(); // "Läs LP-lösning"

    // Ctrl+I's insert, placed on the second batch's place.
    const QStringList made = InsertWithCtrlI([](TOmgSeqForm &d) {
        ASSERT_TRUE(d.TbOmg.Locate(QStringLiteral("Rnum"), 2));
        d.Button1Click();
    });
    ASSERT_EQ(made.size(), 3);
    const QString madeRow = made[0], madeId = made[1], madeAntal = made[2];
    ASSERT_EQ(Column("SELECT Recnum FROM Omg ORDER BY Rnum"),
              QStringList({QString::number(first), madeRow, QString::number(second),
                           QString::number(third), QString::number(otherLane)}));

    messages.Clear();
    ReadLpSolution(true); // the main menu's "Läs LP-lösning och spara akt. antal"
    EXPECT_EQ(Column("SELECT Antal || ' ' || IFNULL(LPAntal, '-') FROM Omg ORDER BY Rnum"),
              QStringList({"2.592 2.592", madeAntal + " -", "1.62 1.62", "0.54 0.54", "1.08 -"}));
    const auto closing =
        std::find_if(messages.Shown().begin(), messages.Shown().end(), [](const auto &m) {
            return m.text.startsWith(QStringLiteral("LP-lösning har lästs in"));
        });
    ASSERT_NE(closing, messages.Shown().end());
    EXPECT_TRUE(closing->text.endsWith(
        QString::fromUtf8("\n1 omgång har lagts till sedan LP-modellen skrevs och finns inte i "
                          "LP-lösningen: den får inget LPAntal och behåller sitt planerade antal: "
                          "ROS (bana 02) %1.")
            .arg(madeId)))
        << closing->text.toStdString();
    StartDir = previousStartDir;
}

// Batch A is typed up to 175 plants, Return, and the grower clicks batch
// B's quantity and types 250 straight on. The click posts A, whose lane
// then overfills 3R: the box that tells it comes up while 250 is typed. The
// keys typed for B land in B once the box is answered, in the lane window
// and, with the crop's new code typed while its box comes up, in its crop
// page.
TEST_F(LaneFormTest, KeysTypedOnWhileABoxComesUpLandWhereTheyWereTyped)
{
    RosInTheGuttersOf3R(2);
    AddTemplateAndDevelopmentRow();
    BatchesAAndBIn3R();
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(300);
    ShowActiveForm();
    DbGrid &grid = *form->DBGrid7;
    View().First();
    grid.setFocus();
    grid.SetSelectedIndex(kPlanAntal);
    const QStringList before = boxes.Asked();
    test::InputAhead grower;
    grower.Type("0,175").Key(Qt::Key_Return);
    grower.Click(grid.viewport(), grid.visualRect(grid.model()->index(1, kPlanAntal)).center());
    grower.Type("0,25").Key(Qt::Key_Return);
    ASSERT_TRUE(grower.Run());
    ASSERT_EQ(boxes.Asked().size(), before.size() + 1);
    EXPECT_TRUE(boxes.Asked().last().contains(QStringLiteral("Bana 02 har för få rännor")))
        << boxes.Asked().last().toStdString();
    View().Post();
    EXPECT_EQ(Column("SELECT Antal FROM Omg ORDER BY Rnum"),
              QStringList({QStringLiteral("0.175"), QStringLiteral("0.25")}));

    // A new crop typed straight on once its order is chosen keeps every key
    // of its code.
    test::InputAhead crop;
    crop.Pause(50).Type("KRUKA").Key(Qt::Key_Tab);
    form->PageControl1->SetActivePage(form->CropPage);
    {
        TKltSeqForm order;
        KltSeqForm = &order;
        ModalScript script;
        ThenLook<TKltSeqForm>(script, [&crop](TKltSeqForm &d) {
            d.ButtonLast->click();
            crop.Start();
        });
        form->DBNavigator1->BtnClick(NavigateBtn::Insert);
        KltSeqForm = nullptr;
    }
    ASSERT_TRUE(crop.Wait());
    // Every key typed reaches the code field (after the code it proposes),
    // whatever box the new crop's making raises.
    EXPECT_TRUE(Column("SELECT IDK FROM Klt ORDER BY Rnum").last().endsWith(QStringLiteral("KRUKA")));
}

// A new crop's template proposes lane 02's own houses, its nursery 2B for
// the first two phases with the nursery's spill house BS, its gutter house
// 3R with the gutter spill house S: no house the plan lacks, nothing to be
// told while the grower types the new crop's code. In crop ROS's template
// a name that is no house is refused where it
// is typed; the gutter house 3R typed is stored, a batch made from the
// template stands there and the gutter chart draws it against 3R's 10
// gutters; the batch's own phase field typed 2R moves it out of 3R.
TEST_F(LaneFormTest, TypedPhaseHousesAreStoredAndTheGutterChartDrawsTheBatchThere)
{
    RosInTheGuttersOf3R(4);
    AddTemplateAndDevelopmentRow();
    ShowForm();
    charts = std::make_unique<LaneFormCharts>(plan.Mast());
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    messages.Clear();
    InsertCropLast();
    ASSERT_EQ(data->TbKlt.FieldByName(QStringLiteral("IDK")).AsString(), QStringLiteral("NY"));
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(Column("SELECT HusVal0 || '|' || HusVal1 || '|' || HusVal2 FROM Odl"
                     " WHERE IDK = 'NY'"),
              QStringList({"2B|2B BS|3R S"}));

    ASSERT_TRUE(data->TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("ROS")));
    form->PageControl1->SetActivePage(form->CropPage);
    const auto typeAndLeave = [this](MaskEdit *Edit, const char *Text) {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClicks(Edit, QString::fromLatin1(Text));
        form->DBEdit10->setFocus();
    };
    messages.Clear();
    typeAndLeave(form->MallHouseRow[0], "3R XX");
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("Okänt hus \"XX\".")));
    EXPECT_TRUE(form->MallHouseRow[0]->hasFocus()) << "refused where it is typed";
    typeAndLeave(form->MallHouseRow[0], "3R");
    EXPECT_EQ(Column("SELECT substr(Hval, 1, 4) || '|' || HusVal0 FROM Odl WHERE IDK = 'ROS'"),
              QStringList({"4 0 |3R"}));

    InsertThroughNavigator();
    ASSERT_EQ(Column("SELECT substr(HVal, 1, 4) || '|' || HusVal0 FROM Omg"),
              QStringList({"4 0 |3R"}));
    form->SpeedButton11->click(); // "Detalj"
    const auto most = [](const ChartSeries &Series) {
        double m = 0;
        for (int i = 0; i < Series.Count(); ++i)
            m = std::max(m, Series.Point(i).Y);
        return m;
    };
    const double gutters = most(*charts->rann.Series3);
    EXPECT_GT(gutters, 0);
    EXPECT_DOUBLE_EQ(most(*charts->rann.Series2), gutters) << "the batch's gutters in 3R";
    EXPECT_EQ(charts->rann.Series1->Point(0).Y, 10);

    form->PageControl1->SetActivePage(form->BatchPage);
    typeAndLeave(form->HouseRow[0], "2R");
    EXPECT_EQ(Column("SELECT substr(HVal, 1, 4) || '|' || HusVal0 FROM Omg"),
              QStringList({"2 0 |2R"}));
    EXPECT_EQ(most(*charts->rann.Series2), 0) << "nothing of it in 3R any more";
}

TEST_F(LaneFormTest, VisibleChartsFollowTheLaneViewAndCloseWithTheForm)
{
    Batch02(100, 150, 1.08);
    Batch02(200, 250, 1.08);
    AddCrop(QStringLiteral("NEJ"), QStringLiteral("02"));
    ShowForm();
    charts = std::make_unique<LaneFormCharts>(plan.Mast());
    View().First();
    form->SpeedButton11->click(); // "Detalj": gutters, nursery, total
    ASSERT_TRUE(charts->rann.Chart1->Title.endsWith(Day(100) + " - " + Day(150)));
    View().Next();
    for (LaneUseDiag *lane : {static_cast<LaneUseDiag *>(&charts->rann),
                              static_cast<LaneUseDiag *>(&charts->bk),
                              static_cast<LaneUseDiag *>(&charts->tot)}) {
        EXPECT_TRUE(lane->Chart1->Title.endsWith(Day(200) + " - " + Day(250)))
            << lane->Chart1->Title.toStdString();
        EXPECT_FALSE(lane->LastOverview()) << "redrawn in the range it was shown with";
    }
    EXPECT_FALSE(charts->prog.isVisible()) << "a hidden chart is not shown by a redraw";

    // The minimal-use chart follows the crop while it is shown.
    ShowMinimalUseChart(*data);
    data->TbKlt.Locate(QStringLiteral("IDK"), QVariant(QStringLiteral("NEJ")));
    EXPECT_EQ(charts->lp.Chart1->Title, QStringLiteral("Beräknat mininmalt ytutnyttjande NEJ"));
    // So does leaving one of the LP figures.
    for (const char *field : {"BrickorIHus", "UtvStdAvik", "Snabbast", "SimLPLowBound", "SommarOkn"}) {
        charts->lp.Chart1->Title.clear();
        auto *edit = form->DevPage->findChild<DbEdit *>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr) << field;
        ASSERT_TRUE(edit->OnExit) << field;
        edit->OnExit();
        EXPECT_EQ(charts->lp.Chart1->Title, QStringLiteral("Beräknat mininmalt ytutnyttjande NEJ"))
            << field;
    }

    form->SpeedButton4->click(); // "alla" adds harvest and prognosis
    ASSERT_TRUE(form->CloseForm());
    EXPECT_EQ(charts->Visible(), QStringLiteral("T"))
        << "closing the window closes the gutter, nursery, harvest and prognosis charts";
}

TEST_F(LaneFormTest, OneBKDrawsTheNurseryChartAndLeavesTheLanesOwnBatchList)
{
    Batch02(100, 150, 1.08);
    Batch02(200, 250, 1.08);
    // A nursery batch of another lane.
    Batch02(120, 170, 1, 0, QStringLiteral("1"));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET HusVal1 = '1BK 2B' WHERE HGrupp = '1'"));
    ShowForm();
    charts = std::make_unique<LaneFormCharts>(plan.Mast());
    ASSERT_EQ(form->Button7->text(), QStringLiteral("1BK"));
    View().First();
    form->Button7->click();
    EXPECT_EQ(charts->Visible(), QStringLiteral("B"));
    EXPECT_TRUE(charts->bk.LastOverview());
    EXPECT_TRUE(charts->bk.Chart1->Title.endsWith(Day(100) + " - " + Day(150)));
    ASSERT_EQ(LaneBatchCount, 2) << "the lane's own list again";
    for (int i = 1; i <= LaneBatchCount; ++i)
        EXPECT_EQ(LaneBatchList[i].HGrupp.trimmed(), QStringLiteral("02"));
}

TEST_F(LaneFormTest, LpSetUpChartButtonShowsTheMinimalUseOfTheCropComputedAgain)
{
    Batch02(100, 150, 1.08);
    AddDevelopmentTable();
    plan.Conn().execute(QStringLiteral("UPDATE UtvTid SET BrickorIHus=800, SimLPLowBound=10"));
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET UtvStdAvik=5, Snabbast=1"));
    ShowForm();
    charts = std::make_unique<LaneFormCharts>(plan.Mast());
    plan.Conn().execute(QStringLiteral("UPDATE UtvTidRad SET StartVecka = NULL"));
    ASSERT_NE(form->SpeedButton2, nullptr);
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("Visa LP-inställningsdiagram"));
    form->SpeedButton2->click();
    EXPECT_TRUE(charts->lp.isVisible());
    EXPECT_EQ(charts->lp.Chart1->Title, QStringLiteral("Beräknat mininmalt ytutnyttjande ROS"));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM UtvTidRad WHERE StartVecka IS NOT NULL"),
              QStringList({QStringLiteral("3")}))
        << "the rows' derived columns written again";
}

TEST_F(LaneFormTest, EnteredPageHasItsTabHighlighted)
{
    Batch02(100, 150, 1.08);
    ShowActiveForm();
    PageControl *pages = form->PageControl1;
    form->DBGrid7->setFocus();
    EXPECT_TRUE(pages->PageHighlighted(form->PlanningPage));
    pages->SetActivePage(form->BatchesPage);
    form->DBGrid3->setFocus();
    EXPECT_TRUE(pages->PageHighlighted(form->BatchesPage));
    EXPECT_FALSE(pages->PageHighlighted(form->PlanningPage)) << "left: cleared";
    EXPECT_EQ(pages->tabBar()->tabTextColor(pages->indexOf(form->BatchesPage)),
              pages->palette().color(QPalette::Highlight));
}

TEST_F(LaneFormTest, BatchPageShowsTheBatchsRevenueAndMargin)
{
    Batch02(100, 150, 1.08);
    plan.Conn().execute(QStringLiteral(
        "UPDATE Omg SET Intakt = 1234.5, TB = -56.25, ModerMat = 'M12', EgnaPlant = 1"));
    ShowForm();
    const auto text = [this](const char *Name) {
        auto *edit = form->BatchPage->findChild<DbEdit *>(QString::fromLatin1(Name));
        return edit ? edit->text().trimmed() : QStringLiteral("(none)");
    };
    EXPECT_EQ(text("LaneIntakt"), QStringLiteral("1234,50"));
    EXPECT_EQ(text("LaneTB"), QStringLiteral("-56,25"));
    EXPECT_EQ(text("LaneModerMat"), QStringLiteral("M12"));
    auto *own = form->BatchPage->findChild<DbCheckBox *>(QStringLiteral("LaneEgnaPlant"));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isChecked());
}

TEST_F(LaneFormTest, FiltersChooseTheBatchesOfBothViews)
{
    Batch02(300, 350, 1); // 2010 is off this plan: made below by text, as it stands
    Batch02(340, 20, 1);
    {
        const BatchesAsTheyStand stored;
        plan.Conn().execute(
            QStringLiteral("UPDATE Omg SET TmSStart='2010-300', TmSSlut='2010-360' WHERE Rnum=1"));
        plan.Conn().execute(
            QStringLiteral("UPDATE Omg SET TmSStart='2010-340', TmSSlut='2011-020' WHERE Rnum=2"));
    }
    Batch02(100, 150, 1);
    ShowForm();
    struct Case {
        QPushButton *button;
        int rows;
    };
    EXPECT_EQ(View().RecordCount(), 2) << "opened on the current batches";
    for (const Case c : {Case{form->PlanFilter[0], 3}, Case{form->PlanFilter[2], 1},
                         Case{form->ListFilter[1], 2}}) {
        c.button->click();
        EXPECT_EQ(View().RecordCount(), c.rows) << c.button->text().toStdString();
        EXPECT_EQ(data->TbOmg.RecordCount(), c.rows);
        EXPECT_TRUE(c.button->font().bold());
    }
    EXPECT_FALSE(form->PlanFilter[0]->font().bold());
}

TEST_F(LaneFormTest, DeviatingBatchesToggleAndTheLockEndStaysOnTheAxis)
{
    Batch02(100, 150, 1);
    Batch02(110, 160, 2);
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET LPAntal = Antal"));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET LPAntal = 3 WHERE Rnum = 2"));
    // Made after the LP run (no LP value): the solution does not hold it.
    const int madeLater = Batch02(120, 170, 1);
    // A plan that reaches the axis' end: the lock ends at its last period.
    plan.Header().PlanLength = 500;
    plan.WriteHeader();
    ShowForm();
    EXPECT_EQ(Column("SELECT LpLockFrom FROM HusGrupp WHERE ID='02'"),
              QStringList({Day(35, 2012)}));
    form->Button17->click();
    EXPECT_EQ(View().RecordCount(), 2);
    EXPECT_FALSE(View().Locate(QStringLiteral("Rnum"), 1)) << "its plan is the LP's";
    EXPECT_TRUE(View().Locate(QStringLiteral("Recnum"), madeLater));
    EXPECT_EQ(form->Button17->text(), QStringLiteral("Visa alla"));
    form->Button17->click();
    EXPECT_EQ(View().RecordCount(), 3);
    EXPECT_EQ(form->Button17->text(), QStringLiteral("Visa avvikande"));
}

TEST_F(LaneFormTest, BatchMovedFirstAndLaneSortedChronologically)
{
    Batch02(100, 150, 1); // 1
    Batch02(90, 140, 1);  // 2
    Batch02(80, 130, 1);  // 3
    ShowForm();
    View().Locate(QStringLiteral("Rnum"), 3);
    ModalScript script;
    script.Then([](Dialog &d) { dynamic_cast<TOmgSeqForm &>(d).ButtonFirst->click(); });
    form->SpeedButton9->click();
    EXPECT_EQ(Column("SELECT TmSStart FROM Omg ORDER BY Rnum"),
              QStringList({Day(80), Day(100), Day(90)}));
    EXPECT_EQ(View().FieldByName(QStringLiteral("Rnum")).AsInteger(), 1) << "on the moved batch";

    // Cancel changes nothing.
    script.Press(ModalResult::Cancel);
    form->SpeedButton9->click();
    EXPECT_EQ(Column("SELECT TmSStart FROM Omg ORDER BY Rnum"),
              QStringList({Day(80), Day(100), Day(90)}));
}

TEST_F(LaneFormTest, LaneSortPutsTheLanesBatchesInOneBlockFromItsFirstPlace)
{
    // Lane 02 at places 5, 9 and 12; lane 1 at the others.
    const int starts[] = {0, 50, 51, 52, 53, 120, 54, 55, 56, 110, 57, 58, 100};
    for (int rnum = 1; rnum <= 12; ++rnum) {
        const bool ours = rnum == 5 || rnum == 9 || rnum == 12;
        Batch02(starts[rnum], starts[rnum] + 30, 1, rnum,
                ours ? QStringLiteral("02") : QStringLiteral("1"));
    }
    EXPECT_EQ(SortLaneBatches(plan.Conn(), QStringLiteral("02 "), LaneSortOrder::Chronological),
              5);
    EXPECT_EQ(Column("SELECT HGrupp || ' ' || TmSStart FROM Omg WHERE Rnum BETWEEN 5 AND 8"
                     " ORDER BY Rnum"),
              QStringList({"02 " + Day(100), "02 " + Day(110), "02 " + Day(120), "1 " + Day(54)}));
    EXPECT_EQ(Column("SELECT COUNT(*) || ' ' || MAX(Rnum) FROM Omg"),
              QStringList({QStringLiteral("12 12")}));
    EXPECT_EQ(Column("SELECT TmSStart FROM Omg WHERE HGrupp='1' ORDER BY Rnum"),
              QStringList({Day(50), Day(51), Day(52), Day(53), Day(54), Day(55), Day(56), Day(57),
                           Day(58)}))
        << "the other lane keeps its order";
    EXPECT_EQ(SortLaneBatches(plan.Conn(), QStringLiteral("7"), LaneSortOrder::ByCrop), 0);
}

TEST_F(LaneFormTest, PopupSortAsksAndShowsTheLaneInItsNewOrder)
{
    // Lane 02 at places 5, 9 and 12, started late to early; lane 1 at the
    // others.
    const int starts[] = {0, 50, 51, 52, 53, 120, 54, 55, 56, 110, 57, 58, 100};
    for (int rnum = 1; rnum <= 12; ++rnum) {
        const bool ours = rnum == 5 || rnum == 9 || rnum == 12;
        Batch02(starts[rnum], starts[rnum] + 30, 1, rnum,
                ours ? QStringLiteral("02") : QStringLiteral("1"));
    }
    ShowForm();
    QAction *sort = PopupItem("Sortera kronologiskt");
    ASSERT_NE(sort, nullptr);
    const QString lane = "SELECT Rnum FROM Omg WHERE HGrupp = '02' ORDER BY TmSStart";
    messages.Answer(ModalResult::No);
    sort->trigger();
    EXPECT_EQ(Column(lane.toUtf8().constData()), QStringList({"12", "9", "5"})) << "No: unchanged";
    messages.Answer(ModalResult::Yes);
    sort->trigger();
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Ska omgångarna på denna bana sorteras i kronologisk ordning?"));
    EXPECT_EQ(Column(lane.toUtf8().constData()), QStringList({"5", "6", "7"}));
    EXPECT_EQ(View().FieldByName(QStringLiteral("TmSStart")).AsString(), Day(100))
        << "the view stands on the batch it stood on, at its new place";
    EXPECT_EQ(View().FieldByName(QStringLiteral("Rnum")).AsInteger(), 5);
    EXPECT_EQ(form->StatusBar1->text(), QString());
}

TEST_F(LaneFormTest, LaneOfMoreThanTenThousandBatchesStaysOneBlock)
{
    // Lane 02: 10005 batches at place 1 and from place 3 on, in reverse
    // start order; lane 1 at places 2 and 10007.
    plan.Conn().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10005)"
        " INSERT INTO Omg (Rnum, HGrupp, IDK, ID) SELECT CASE WHEN i = 1 THEN 1 ELSE i + 1 END,"
        " '02', 'ROS', printf('%05d', 20000 - i) FROM n"));
    for (int rnum : {2, 10007})
        plan.Conn().execute(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID)"
                                           " VALUES (?, '1', 'ROS', ?)"),
                            {rnum, QStringLiteral("L%1").arg(rnum)});
    EXPECT_EQ(SortLaneBatches(plan.Conn(), QStringLiteral("02"), LaneSortOrder::Chronological),
              1);
    EXPECT_EQ(Column("SELECT COUNT(*) || ' ' || MIN(Rnum) || ' ' || MAX(Rnum) || ' '"
                     " || MIN(ID) || ' ' || MAX(ID) FROM Omg WHERE HGrupp = '02'"),
              QStringList({QStringLiteral("10005 1 10005 09995 19999")}));
    EXPECT_EQ(Column("SELECT Rnum || ' ' || ID FROM Omg WHERE HGrupp = '02' AND Rnum IN (1, 10005)"
                     " ORDER BY Rnum"),
              QStringList({QStringLiteral("1 09995"), QStringLiteral("10005 19999")}));
    EXPECT_EQ(Column("SELECT Rnum || ' ' || ID FROM Omg WHERE HGrupp = '1' ORDER BY Rnum"),
              QStringList({QStringLiteral("10006 L2"), QStringLiteral("10007 L10007")}))
        << "the other lane follows the block in its old order";
}

TEST_F(LaneFormTest, SortByCropJoinsOnLaneAndCode)
{
    // ROS exists in lanes 1 and 02: each batch is listed once.
    Batch02(100, 130, 1);
    Batch02(50, 80, 1);
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET Rnum = Rnum + 10 WHERE HGrupp='1'"));
    EXPECT_EQ(SortLaneBatches(plan.Conn(), QStringLiteral("02"), LaneSortOrder::ByCrop), 1);
    EXPECT_EQ(Column("SELECT TmSStart FROM Omg ORDER BY Rnum"), QStringList({Day(50), Day(100)}));
}

TEST_F(LaneFormTest, TypedMoveWeekIsStoredBackWithThePhaseWeeks)
{
    plan.AddBatch({.HGrupp = QStringLiteral("02"),
                   .IDK = QStringLiteral("ROS"),
                   .TmSStart = Day(1),
                   .TmSSlut = Day(30),
                   .RowTimes = {Day(1), Day(30)}});
    ShowForm();
    form->PageControl1->setCurrentWidget(form->BatchPage);
    EXPECT_EQ(form->PhaseStart[1]->text(), QString());
    form->PhaseStart[1]->setFocus();
    form->PhaseStart[1]->setText(QStringLiteral("11010"));
    EXPECT_TRUE(form->ValjVecka().Changed);
    View().Post();
    EXPECT_EQ(Column("SELECT TmSDel1 FROM Omg"), QStringList({Day(10)}));
    View().Refresh();
    form->ShowBatchPhases(data->TbOmg, View());
    EXPECT_EQ(form->PhaseStart[0]->text(), QStringLiteral("11001"));
    EXPECT_EQ(form->PhaseEnd[0]->text(), QStringLiteral("11009"));
    EXPECT_EQ(form->PhaseStart[1]->text(), QStringLiteral("11010"));
    EXPECT_EQ(form->PhaseEnd[1]->text(), QStringLiteral("11030"));
    EXPECT_EQ(form->PhaseStart[2]->text(), QString());
    EXPECT_FALSE(form->ValjVecka().Changed) << "the same weeks write nothing";
    EXPECT_EQ(View().State(), DatasetState::Browse);
}

// A move week (a template move row) typed so that the batch (template)
// has one phase more: each phase keeps its houses in its new, smaller slot
// range, the new last phase starts empty, and a house the first phase has
// no more room for is named. Both planning windows, batch and template.
TEST_F(LaneFormTest, TypedMovesThatAddAPhaseKeepEachPhasesHouses)
{
    // Houses: 1R 1, 2R 2, 2B 3, 3R 4. Phase 1 holds 2R 2B 1R, phase 2 3R.
    const QString choice = QStringLiteral("2 3 1 0 4 0 0 0 0 0 0 0 0 0 0 0 ");
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET Sista=4 WHERE HGrupp='02'"));
    plan.AddBatch({.HGrupp = QStringLiteral("02"),
                   .IDK = QStringLiteral("ROS"),
                   .TmSStart = Day(1),
                   .TmSSlut = Day(30),
                   .TmSDel1 = Day(10),
                   .HVal = choice,
                   .RowTimes = {Day(1), Day(30)}});
    plan.AddTemplate({.HGrupp = QStringLiteral("02"),
                      .IDK = QStringLiteral("ROS"),
                      .Start = 1,
                      .Slut = 4,
                      .Del1 = 2,
                      .HVal = choice});
    const auto rows = [this](const char *Table) {
        return Column((QStringLiteral("SELECT trim(HusVal0) || '|' || trim(HusVal1) || '|' || "
                                      "trim(HusVal2) FROM ")
                       + QString::fromLatin1(Table) + QStringLiteral(" WHERE HGrupp='02'"))
                          .toUtf8()
                          .constData());
    };
    const QString leftOut = QStringLiteral("Fas 1 har nu plats för 2 hus. Togs bort ur fasen: 1R.");
    const auto typeAndLeave = [](MaskEdit *Edit, QWidget *Next, const char *Text) {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClicks(Edit, QString::fromLatin1(Text));
        Next->setFocus();
    };
    const auto check = [&](TDevKultForm &Form, Dataset &Batch, Dataset &Odl,
                           QWidget *TemplatePage) {
        QApplication::setActiveWindow(&Form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        Form.PageControl1->SetActivePage(Form.BatchPage);
        messages.Clear();
        typeAndLeave(Form.PhaseStart[2], Form.HouseRow[0], "11020");
        Batch.Post();
        EXPECT_EQ(Column("SELECT TmSDel1 || ' ' || TmSDel2 FROM Omg WHERE HGrupp='02'"),
                  QStringList({Day(10) + u' ' + Day(20)}));
        EXPECT_EQ(rows("Omg"), QStringList({QStringLiteral("2R  2B|3R|")}));
        EXPECT_EQ(Form.HouseRow[1]->text(), QStringLiteral("3R"));
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, leftOut);

        Form.PageControl1->SetActivePage(TemplatePage);
        messages.Clear();
        typeAndLeave(Form.MallPhaseStart[2], Form.MallHouseRow[0], "3");
        EXPECT_EQ(Column("SELECT Del1 || ' ' || Del2 FROM Odl WHERE HGrupp='02'"),
                  QStringList({QStringLiteral("2 3")}));
        EXPECT_EQ(rows("Odl"), QStringList({QStringLiteral("2R  2B|3R|")}));
        EXPECT_EQ(Form.MallHouseRow[1]->text(), QStringLiteral("3R"));
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, leftOut);
        EXPECT_EQ(Odl.State(), DatasetState::Browse);
    };
    {
        SCOPED_TRACE("line production");
        Transaction undo(plan.Conn());
        ShowForm();
        check(*form, View(), data->TbOdl, form->CropPage);
        form.reset();
    }
    {
        SCOPED_TRACE("LP planning");
        const auto lp = LpPlanData();
        {
            TLpKultForm lpForm;
            ShowLpForm(lpForm);
            check(lpForm, lp->TbOmg, lp->TbOdl, lpForm.TemplatePage);
            lpForm.close();
        }
        LpData = nullptr;
    }
}

// The template's move rows are taken by the crop window's rule: rows that
// window refuses are refused where they are typed and by the template's
// post, with the warning, the focus kept and nothing stored. Both planning
// windows.
TEST_F(LaneFormTest, TemplateMoveRowsTheCropWindowRefusesAreRefused)
{
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET Sista=8 WHERE HGrupp='02'"));
    plan.AddTemplate(
        {.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS"), .Start = 1, .Slut = 6});
    const struct {
        const char *name;
        int del1, del2; // stored
        const char *typed1, *typed2;
        const char *refused;
    } cases[] = {
        {"three phases, the second ending before it starts", 2, 5, "8", "3",
         "Fas 2 skulle sluta före sin början (rad 8 till 2): en flyttrad måste ligga efter "
         "fasens första rad."},
        {"two phases, the first ending before it starts", 2, 0, "1", "", //
         "Fas 1 skulle sluta före sin början (rad 1 till 0): en flyttrad måste ligga efter "
         "fasens första rad."},
        {"two moves on one row", 2, 5, "4", "4",
         "\"Från\" i fas 3 (rad 4) är samma rad som \"Från\" i fas 2: fasen mellan dem skulle "
         "försvinna. Töm fältet för att ta bort flytten."},
        {"after the template's end row", 2, 0, "7", "", //
         "Flyttrad 7 ligger efter mallens slutrad 6."},
        {"after the crop's last work row", 2, 0, "9", "",
         "Radnr får ej vara större än antal arbetsrader!"},
    };
    const auto stored = [this] {
        return Column("SELECT IFNULL(Del1, 0) || ' ' || IFNULL(Del2, 0) FROM Odl"
                      " WHERE HGrupp='02'");
    };
    const auto check = [&](TDevKultForm &Form, Dataset &Odl, QWidget *TemplatePage) {
        QApplication::setActiveWindow(&Form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        Form.PageControl1->SetActivePage(TemplatePage);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            plan.Conn().execute(QStringLiteral("UPDATE Odl SET Del1=?, Del2=? WHERE HGrupp='02'"),
                                {c.del1, c.del2 ? QVariant(c.del2) : QVariant()});
            Odl.Refresh();
            Form.ShowTemplatePhases(Odl);
            const QStringList before = stored();
            messages.Clear();
            Form.MallPhaseStart[2]->setText(QString::fromLatin1(c.typed2));
            MaskEdit *typed = Form.MallPhaseStart[1];
            typed->setFocus();
            typed->selectAll();
            QTest::keyClicks(typed, QString::fromLatin1(c.typed1));
            Form.MallHouseRow[0]->setFocus();
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.refused));
            EXPECT_TRUE(typed->hasFocus());
            // Posted as typed (the navigator's post): refused alike.
            Odl.Edit();
            EXPECT_THROW(Odl.Post(), SilentAbort);
            EXPECT_EQ(messages.Count(), 2);
            Odl.Cancel();
            EXPECT_EQ(stored(), before);
        }
    };
    {
        SCOPED_TRACE("line production");
        ShowForm();
        check(*form, data->TbOdl, form->CropPage);
        form.reset();
    }
    {
        SCOPED_TRACE("LP planning");
        const auto lp = LpPlanData();
        {
            TLpKultForm lpForm;
            ShowLpForm(lpForm);
            check(lpForm, lp->TbOdl, lpForm.TemplatePage);
            lpForm.close();
        }
        LpData = nullptr;
    }
}

// "Justera aktuell omgång enl. utv.tid" gives a batch of one phase its two
// moves: phase 1 keeps the houses it has room for, the grower is told of
// the one it has not, and the batch page shows what was stored.
TEST_F(LaneFormTest, RealigningABatchToThreePhasesKeepsItsHousesAndNamesTheOneLeftOut)
{
    DevTable02({"2011-22"}); // 70 days, 7 in germination, 21 before the gutters
    // Houses: 1R 1, 2R 2, 2B 3, 3R 4; the single phase in 2B, 3R and 2R.
    plan.AddBatch({.HGrupp = QStringLiteral("02"),
                   .IDK = QStringLiteral("ROS"),
                   .TmSStart = Day(100),
                   .TmSSlut = Day(150),
                   .HVal = QStringLiteral("3 4 2 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                   .RowTimes = {Day(100), Day(110), Day(120), Day(150)}});
    ShowForm();
    QAction *realign = PopupItem("Justera aktuell omgång enl. utv.tid");
    ASSERT_NE(realign, nullptr);
    realign->trigger();
    EXPECT_EQ(Column("SELECT TmSDel1 || ' ' || TmSDel2 || '|' || trim(HVal) || '|' || HusVal0"
                     " || '|' || HusVal1 || '|' || Till FROM Omg"),
              QStringList({Day(87) + u' ' + Day(101)
                           + QStringLiteral("|3 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0|2B  3R||0 1")}));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("ROS 11080·11150: Fas 1 har nu plats för 2 hus. Togs bort ur fasen: "
                             "2R."));
    form->PageControl1->SetActivePage(form->BatchPage);
    EXPECT_EQ(form->HouseRow[0]->text().trimmed() + u'|' + form->PhaseStart[2]->text(),
              QStringLiteral("2B  3R|11101"));
}

// Another window reads the plan's list of every batch (a printout, the
// weekly production) while the planning window is open; the lane chart
// button then works out the lane's area use on the lane's own batches and
// rows, not on the rows of the batch at the same place in the plan's list
// (here a batch of lane 1 without rows).
TEST_F(LaneFormTest, TheLaneChartsAfterAnotherWindowReadTheBatchesUseTheLanesOwnRows)
{
    RosInTheGuttersOf3R(4);
    plan.AddBatch({.HGrupp = QStringLiteral("1"),
                   .IDK = QStringLiteral("ROS"),
                   .Rnum = 1,
                   .TmSStart = Day(100),
                   .TmSSlut = Day(150)});
    plan.AddBatch({.HGrupp = QStringLiteral("02"),
                   .IDK = QStringLiteral("ROS"),
                   .Rnum = 2,
                   .TmSStart = Day(100),
                   .TmSSlut = Day(150),
                   .HVal = QStringLiteral("4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                   .Antal = 0.2,
                   .RowTimes = {Day(100), Day(107), Day(121), Day(150)}});
    ShowForm();
    charts = std::make_unique<LaneFormCharts>(plan.Mast());
    ASSERT_EQ(messages.Count(), 0);
    DataModule3->LoadOmgNames(true);
    form->SpeedButton11->click(); // "Detalj"
    EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
    double most = 0;
    for (int i = 0; i < charts->rann.Series2->Count(); ++i)
        most = std::max(most, charts->rann.Series2->Point(i).Y);
    EXPECT_DOUBLE_EQ(most, 8) << "200 plants at 25 a gutter in 3R";
}

TEST_F(LaneFormTest, TimeShiftRefusedWholeAtTheAxisEnd)
{
    // The axis ends at 2012-035.
    plan.AddBatch({.HGrupp = QStringLiteral("02"),
                   .IDK = QStringLiteral("ROS"),
                   .TmSStart = Day(300),
                   .TmSSlut = Day(20, 2012),
                   .RowTimes = {Day(300), Day(310), Day(20, 2012)}});
    ShowForm();
    data->TbOmg.First();
    EXPECT_FALSE(HamtaVecka(*data, 20)) << "the end would leave the axis";
    EXPECT_EQ(Column("SELECT TmSStart || ' ' || TmSSlut FROM Omg"),
              QStringList({Day(300) + " " + Day(20, 2012)}));
    EXPECT_EQ(Column("SELECT TmSTPkt FROM OmgRad ORDER BY RadNr"),
              QStringList({Day(300), Day(310), Day(20, 2012)}));
    EXPECT_TRUE(HamtaVecka(*data, 2));
    EXPECT_EQ(Column("SELECT TmSStart || ' ' || TmSSlut FROM Omg"),
              QStringList({Day(302) + " " + Day(22, 2012)}));
    EXPECT_EQ(Column("SELECT TmSTPkt FROM OmgRad ORDER BY RadNr"),
              QStringList({Day(302), Day(312), Day(22, 2012)}));
}

TEST_F(LaneFormTest, LpFormOnHouseGroupZeroShowsEveryFutureBatch)
{
    Batch02(100, 150, 1);
    Batch02(120, 160, 1, 0, QStringLiteral("1"));
    for (const QString &lane : {QStringLiteral("1"), QStringLiteral("02")})
        plan.AddTemplateRow(plan.AddTemplate({.HGrupp = lane, .IDK = QStringLiteral("ROS")}), lane,
                            QStringLiteral("ROS"), 1, 1, 52);
    plan.Header().AktHusGrupp = QStringLiteral("0");
    const auto lp = LpPlanData();
    {
        TLpKultForm lpForm;
        ShowLpForm(lpForm);
        EXPECT_EQ(lp->TBHusOmg.RecordCount(), 2);
        EXPECT_EQ(lp->TbKlt.RecordCount(), 2) << "the crops of every group";
        EXPECT_EQ(lpForm.RannHus, 0);
        EXPECT_TRUE(lpForm.windowTitle().endsWith(QStringLiteral("Husgrupp - 0")));
        EXPECT_EQ(lpForm.Button28->text(), Day(1));
        EXPECT_TRUE(lpForm.SowingFilter[2]->font().bold());
        // Its chart buttons draw the gutter, harvest and prognosis charts.
        {
            LaneFormCharts lpCharts(plan.Mast());
            EXPECT_EQ(lpForm.SpeedButton4, nullptr);
            lpForm.SpeedButton11->click();
            EXPECT_EQ(lpCharts.Visible(), QStringLiteral("RHP"));
            EXPECT_FALSE(lpCharts.rann.LastOverview());
            EXPECT_FALSE(lpCharts.prog.LastOverview());
            lpForm.SpeedButton8->click();
            EXPECT_TRUE(lpCharts.brick.LastOverview());
            lpCharts.tot.show();
            EXPECT_EQ(lpForm.SpeedButton7->text(), QStringLiteral("X"));
            lpForm.SpeedButton7->click();
            EXPECT_EQ(lpCharts.Visible(), QStringLiteral("T")) << "its \"X\" leaves the others";
        }
        // Its planning grid's menu holds "Copy", which only beeps.
        const QList<QAction *> items = lpForm.PopupMenu1->actions();
        EXPECT_TRUE(std::ranges::any_of(
            items, [](QAction *a) { return a->text() == QStringLiteral("Copy"); }));
        // The comment page's buttons run the filters they are captioned.
        lpForm.CommentFilter[0]->click(); // "Alla"
        EXPECT_TRUE(lpForm.SowingFilter[0]->font().bold());
        lpForm.CommentFilter[2]->click(); // "Framtida"
        EXPECT_TRUE(lpForm.SowingFilter[2]->font().bold());

        // The template page: a season interval typed into its row.
        lpForm.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lpForm));
        lpForm.PageControl1->SetActivePage(lpForm.TemplatePage);
        DbGrid *intervals = lpForm.DBGrid10;
        ASSERT_EQ(intervals->model()->columnCount(), 120);
        EXPECT_EQ(intervals->Column(0).FieldName, QStringLiteral("Frm1"));
        EXPECT_EQ(intervals->Column(119).FieldName, QStringLiteral("Vec40"));
        ASSERT_EQ(lp->TbOdlR.RecordCount(), 1);
        intervals->setFocus();
        intervals->setCurrentIndex(intervals->model()->index(0, 4)); // Tom2
        EXPECT_TRUE(lpForm.StatusBar1->text().startsWith(QStringLiteral("Shift ->")));
        QTest::keyClick(intervals, Qt::Key_2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        lp->TbOdlR.Post();
        EXPECT_EQ(Column("SELECT Frm1 || ' ' || Tom1 || ' ' || Tom2 FROM OdlRad WHERE Tom2 > 0"),
                  QStringList({QStringLiteral("1 52 26")}));
        lpForm.close();
    }
    LpData = nullptr;
}

// A crop without a template: the previous crop's template phases go, and
// its empty template-row grids open no row (rows come with the template).
TEST_F(LaneFormTest, LpFormShowsNoTemplateForACropWithoutOne)
{
    AddCrop(QStringLiteral("TOM"), QStringLiteral("02"));
    plan.AddTemplateRow(plan.AddTemplate({.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS")}),
                        QStringLiteral("02"), QStringLiteral("ROS"), 1, 1, 52);
    const auto lp = LpPlanData();
    {
        TLpKultForm lpForm;
        ShowLpForm(lpForm);
        const auto phase1 = [&lpForm] {
            return (lpForm.MallPhaseStart[0]->text() + u'-' + lpForm.MallPhaseEnd[0]->text())
                .toStdString();
        };
        ASSERT_TRUE(lp->TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("ROS")));
        EXPECT_EQ(phase1(), "1-4");
        ASSERT_TRUE(lp->TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("TOM")));
        EXPECT_EQ(phase1(), "-");

        QApplication::setActiveWindow(&lpForm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lpForm));
        lpForm.PageControl1->SetActivePage(lpForm.TemplatePage);
        lpForm.DBGrid10->setFocus();
        QTest::keyClick(lpForm.DBGrid10, Qt::Key_Insert);
        EXPECT_EQ(lp->TbOdlR.State(), DatasetState::Browse);
        EXPECT_EQ(lp->TbOdlR.RecordCount(), 0);
        EXPECT_EQ(messages.Count(), 0) << messages.Last().text.toStdString();
        lpForm.close();
    }
    LpData = nullptr;
}

// A move week typed on the batch page is a period of the plan's axis, or
// refused where it is typed, naming the field and the text: "11400" (no
// day) was read as no move, and the later move slid into its place. Moves
// out of order are refused naming the batch, and so is a move on the other
// move's day or on the batch's first day (a phase would be left without a
// day, its house without a phase). The field keeps the focus with the text
// selected, and the batch its moves and houses.
TEST_F(LaneFormTest, AMoveWeekThatIsNoPeriodOfTheAxisOrBreaksTheOrderIsRefusedWhereTyped)
{
    const QString choice = QStringLiteral("1 0 2 0 3 0 0 0 0 0 0 0 0 0 0 0");
    ThreePhaseBatch(choice);
    ShowForm();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->PageControl1->SetActivePage(form->BatchPage);
    const char *vanish = ": fasen mellan dem skulle försvinna. Töm fältet för att ta bort flytten.";
    const struct {
        int field;
        const char *typed;
        std::string told;
    } cases[] = {
        {1, "11400", "Flytt 1: \"11400\" är ingen dag i planen. Skriv ÅÅÅÅ-PPP eller ÅÅPPP."},
        {1, "12099", "Flytt 1: \"12099\" (2012-099) ligger utanför planens tidsaxel."},
        {1, "11025",
         "Omgång ROS (bana 02) 11001·11030: Flytt 2 2011-020 ligger inte efter Flytt 1 2011-025."},
        {1, "11020",
         std::string("Omgång ROS (bana 02) 11001·11030: Flytt 1 2011-020 är samma period som "
                     "Flytt 2")
             + vanish},
        {2, "11010",
         std::string("Omgång ROS (bana 02) 11001·11030: Flytt 2 2011-010 är samma period som "
                     "Flytt 1")
             + vanish},
        {1, "11001",
         std::string("Omgång ROS (bana 02) 11001·11030: Flytt 1 2011-001 är samma period som "
                     "Start")
             + vanish},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        MaskEdit *edit = form->PhaseStart[static_cast<std::size_t>(c.field)];
        messages.Clear();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(messages.Last().text.startsWith(QString::fromStdString(c.told)))
            << messages.Last().text.toStdString();
        QApplication::processEvents();
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.typed));
        View().CheckBrowseMode();
        EXPECT_EQ(Column("SELECT TmSDel1 || ' ' || TmSDel2 || '|' || TRIM(HVal) FROM Omg"),
                  QStringList({Day(10) + u' ' + Day(20) + u'|' + choice}));
        // Put back as it was shown.
        edit->setText(c.field == 1 ? QStringLiteral("11010") : QStringLiteral("11020"));
    }
    // Mended, it is taken.
    MaskEdit *first = form->PhaseStart[1];
    messages.Clear();
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("11015"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(messages.Count(), 0);
    View().Post();
    EXPECT_EQ(Column("SELECT TmSDel1 || ' ' || TmSDel2 FROM Omg"),
              QStringList({Day(15) + u' ' + Day(20)}));
}

// A batch stored by another window (the crop window, Kulturstart) while the
// grower was away from the planning window: coming back, the batch page
// shows its phases and houses as stored, and so does ↻ after a command's
// write.
TEST_F(LaneFormTest, TheBatchPageShowsWhatAnotherWindowStoredOnComingBackAndOnRefresh)
{
    // Houses: 1R 1, 2R 2, 2B 3, 3R 4.
    ThreePhaseBatch(QStringLiteral("3 0 2 0 4 0 0 0 0 0 0 0 0 0 0 0"));
    ShowActiveForm();
    form->PageControl1->SetActivePage(form->BatchPage);
    const auto shown = [this] {
        QStringList rows;
        for (std::size_t r = 0; r < 3; ++r)
            rows << form->PhaseStart[r]->text() + u' ' + form->HouseRow[r]->text().trimmed();
        return rows.join(u'|');
    };
    ASSERT_EQ(shown(), QStringLiteral("11001 2B|11010 2R|11020 3R"));
    // Another window takes the second move and its phase away.
    StoredInAnotherWindow(QStringLiteral("UPDATE Omg SET TmSDel2 = NULL, HVal = '3 0 0 0 2 0 0 0 "
                                         "0 0 0 0 0 0 0 0', HusVal1 = '2R', HusVal2 = ''"));
    EXPECT_EQ(shown(), QStringLiteral("11001 2B|11010 2R| "));
    // A command's write: ↻ shows it.
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET HVal = '3 0 0 0 4 0 0 0 0 0 0 0 0 0 0 0'"));
    form->DBNavigator2->Button(NavigateBtn::Refresh)->click();
    EXPECT_EQ(shown(), QStringLiteral("11001 2B|11010 3R| "));
    // A crop another window made is listed after ↻, the current crop
    // staying current (before, the window knew only the crops it opened
    // with).
    Dataset &crops = form->Data.TbKlt;
    ASSERT_EQ(crops.RecordCount(), 1);
    AddCrop(QStringLiteral("BAS"), QStringLiteral("02"));
    form->DBNavigator8->Button(NavigateBtn::Refresh)->click();
    EXPECT_EQ(crops.RecordCount(), 2);
    EXPECT_EQ(crops.FieldByName(QStringLiteral("IDK")).AsString().trimmed(), "ROS");
    EXPECT_EQ(shown(), QStringLiteral("11001 2B|11010 3R| "));
}

// A move day typed and not yet left when the grower goes to another window,
// which stores the batch with other houses: coming back, the batch page
// shows the houses as stored and keeps the day typed (it was put back to
// the stored day without a word), and leaving it stores the day with the
// houses now stored.
TEST_F(LaneFormTest, AMoveDayTypedAndNotLeftStaysWhenTheBatchIsShownAsStored)
{
    // Houses: 1R 1, 2R 2, 2B 3, 3R 4.
    ThreePhaseBatch(QStringLiteral("3 0 2 0 4 0 0 0 0 0 0 0 0 0 0 0"));
    ShowActiveForm();
    form->PageControl1->SetActivePage(form->BatchPage);
    MaskEdit *first = form->PhaseStart[1];
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("11012"));
    StoredInAnotherWindow(QStringLiteral("UPDATE Omg SET HVal = '1 0 2 0 4 0 0 0 0 0 0 0 0 0 0 "
                                         "0', HusVal0 = '1R'"));
    EXPECT_EQ(form->HouseRow[0]->text().trimmed(), QStringLiteral("1R"));
    EXPECT_EQ(first->text(), QStringLiteral("11012"));
    QTest::keyClick(first, Qt::Key_Tab);
    View().CheckBrowseMode();
    EXPECT_EQ(Column("SELECT TmSDel1 || '|' || TRIM(HVal) FROM Omg"),
              QStringList({Day(12) + QStringLiteral("|1 0 2 0 4 0 0 0 0 0 0 0 0 0 0 0")}));
}

// The window fits a 1280 x 1024 screen without scrolling, and made smaller
// it keeps every control within reach: the rows of buttons wrap and the
// rest scrolls.
TEST_F(LaneFormTest, WindowFitsTheScreenAndKeepsItsControlsReachableWhenSmaller)
{
    Batch02(100, 150, 1.08);
    ShowForm();
    QWidget *inner = form->Contents->widget();
    // A frame of 20 x 40 pixels left for the window manager.
    EXPECT_LE(form->width(), 1260);
    EXPECT_LE(form->height(), 984);
    EXPECT_LE(form->minimumSizeHint().width(), 1260);
    EXPECT_LE(form->minimumSizeHint().height(), 984);
    form->resize(1260, 984);
    for (QWidget *page : {form->CropPage, form->DevPage, form->PlanningPage, form->BatchesPage,
                          form->BatchPage, form->CommentPage}) {
        form->PageControl1->SetActivePage(page);
        QApplication::processEvents();
        EXPECT_LE(inner->minimumSizeHint().width(), form->Contents->viewport()->width())
            << page->objectName().toStdString() << ": no sideways scrolling at full size";
    }

    auto *del = form->PlanningPage->findChild<QPushButton *>(QStringLiteral("SpeedButton15"));
    ASSERT_NE(del, nullptr);
    form->PageControl1->SetActivePage(form->PlanningPage);
    form->resize(640, 480);
    QApplication::processEvents();
    for (QWidget *control : {static_cast<QWidget *>(form->ComboBox1), static_cast<QWidget *>(del),
                             static_cast<QWidget *>(form->SpeedButton6)}) {
        form->Contents->ensureWidgetVisible(control);
        const QRect shown(control->mapTo(form->Contents->viewport(), QPoint(0, 0)),
                          control->size());
        EXPECT_TRUE(form->Contents->viewport()->rect().contains(shown))
            << control->objectName().toStdString();
    }
}

// The window manager's close request closes the window; a row still being
// typed is asked about first, and Cancel keeps the window with the row.
TEST_F(LaneFormTest, CloseRequestAsksAboutATypedRowAndClosesTheWindow)
{
    Batch02(100, 150, 1.08);
    ShowForm();
    Dataset &lane = View();
    lane.Edit();
    lane.FieldByName(QStringLiteral("Antal")).SetAsFloat(2.16);
    messages.Answer(ModalResult::Cancel);
    EXPECT_FALSE(CloseRequest());
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas innan "
                             "fönstret stängs?"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(lane.State(), DatasetState::Edit);

    messages.Answer(ModalResult::Yes);
    EXPECT_TRUE(CloseRequest());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Column("SELECT Antal FROM Omg"), QStringList({QStringLiteral("2.16")}));

    // Nothing typed: it closes without a word.
    messages.Clear();
    form->show();
    EXPECT_TRUE(CloseRequest());
    EXPECT_EQ(messages.Count(), 0);
}

// Trays still open in their cell of the planning grid count as a typed
// row when the window is closed: Cancel keeps the window with the cell as
// it was, No drops the trays, Yes stores them.
TEST_F(LaneFormTest, CloseRequestAsksAboutTraysStillOpenInTheirCell)
{
    Batch02(100, 150, 1.08);
    ShowActiveForm();
    const struct {
        ModalResult answer;
        bool closes;
        const char *stored;
    } cases[] = {{ModalResult::Cancel, false, "1.08"},
                 {ModalResult::No, true, "1.08"},
                 {ModalResult::Yes, true, "2.16"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        if (!form->isVisible()) {
            form->show();
            QApplication::setActiveWindow(form.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        }
        form->PageControl1->SetActivePage(form->PlanningPage);
        DbGrid &grid = *form->DBGrid7;
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, kPlanAntal));
        QTest::keyClicks(&grid, QStringLiteral("4"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
        ASSERT_TRUE(grid.HasOpenCell());
        messages.Clear();
        messages.Answer(c.answer);
        EXPECT_EQ(CloseRequest(), c.closes);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas innan "
                                 "fönstret stängs?"));
        EXPECT_EQ(Column("SELECT Antal FROM Omg"), QStringList({QString::fromLatin1(c.stored)}));
        if (!c.closes) {
            auto *cell = qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex()));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(), QStringLiteral("40"));
            grid.DropOpenCell();
            View().Cancel();
        }
    }
}

// A new batch inserted while the window shows its batch page puts the
// focus on the batch's start.
TEST_F(LaneFormTest, NewBatchOnTheBatchPageFocusesItsStart)
{
    AddTemplateAndDevelopmentRow();
    ShowForm();
    form->PageControl1->SetActivePage(form->BatchPage);
    ASSERT_NE(form->BatchStart, nullptr);
    EXPECT_EQ(form->BatchStart->objectName(), QStringLiteral("LaneTmSStart"));
    InsertThroughNavigator();
    ASSERT_EQ(Column("SELECT COUNT(*) FROM Omg"), QStringList({QStringLiteral("1")}));
    EXPECT_EQ(form->focusWidget(), form->BatchStart);
}

// A new crop has no batches: the batch page shows none of them rather than
// the batch of the crop shown before, and takes no typing; the crop before
// shows its batch again.
TEST_F(LaneFormTest, ANewCropsBatchPageShowsNoBatchOfTheCropBefore)
{
    Batch02(100, 150, 1.08);
    ShowForm();
    form->PageControl1->SetActivePage(form->BatchPage);
    ASSERT_EQ(form->BatchStart->text(), QStringLiteral("2011-100"));
    ASSERT_FALSE(form->PhaseEnd[0]->text().isEmpty());
    InsertCropLast();
    ASSERT_EQ(data->TbKlt.FieldByName(QStringLiteral("IDK")).AsString(), QStringLiteral("NY"));
    EXPECT_EQ(form->BatchStart->text(), QString());
    QTest::keyClicks(form->BatchStart, "2011-120");
    EXPECT_EQ(form->BatchStart->text(), QString());
    EXPECT_EQ(form->PhaseEnd[0]->text(), QString());
    EXPECT_EQ(form->DBGrid6->model()->rowCount(), 0);

    ASSERT_TRUE(data->TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("ROS")));
    EXPECT_EQ(form->BatchStart->text(), QStringLiteral("2011-100"));
    EXPECT_FALSE(form->PhaseEnd[0]->text().isEmpty());
    EXPECT_EQ(Column("SELECT TmSStart FROM Omg"), QStringList({"2011-100"}));
}

// A template made in the crop window while this window stays open times the
// next batch inserted here once the grower comes back to the window.
TEST_F(LaneFormTest, TemplateMadeElsewhereTimesTheNextBatch)
{
    ShowForm();
    AddTemplateAndDevelopmentRow(); // the crop window writes the template
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
    InsertThroughNavigator();
    EXPECT_EQ(Column("SELECT TmSSlut FROM Omg"), QStringList({QStringLiteral("2011-150")}));
}

// A crop without a figure the lane's matrix needs is told so once, and the
// window shows the field that sets it; the gutter house's field ("Hus för
// rännor") has a hint naming the lane.
TEST_F(LaneFormTest, CropMissingAFigureIsToldOnceWithTheFieldInFocus)
{
    struct Case {
        const char *update;
        const char *message;
        QWidget *(*field)(TDevKultForm &);
        bool onCropPage;
    };
    const Case cases[] = {
        {"UPDATE Klt SET HusID=NULL", "Bana är ej angiven för denna kultur!",
         [](TDevKultForm &f) -> QWidget * { return f.DBComboBox1; }, true},
        {"UPDATE Klt SET AntPerBratt=0", "Ange antal plantor per brätt!",
         [](TDevKultForm &f) -> QWidget * { return f.DBEdit10; }, true},
        {"UPDATE Klt SET HalPerRanna=0", "Ange antal hål per ränna!",
         [](TDevKultForm &f) -> QWidget * { return f.DBEdit37; }, false},
    };
    Batch02(100, 150, 1.08);
    AddDevelopmentTable();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.update);
        plan.Conn().execute(
            QStringLiteral("UPDATE Klt SET HusID='1R', AntPerBratt=54, HalPerRanna=25"));
        plan.Conn().execute(QString::fromLatin1(c.update));
        messages.Clear();
        ShowForm();
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.message));
        if (c.onCropPage) {
            EXPECT_EQ(form->PageControl1->ActivePage(), form->CropPage);
        }
        EXPECT_EQ(form->focusWidget(), c.field(*form));
        form->UsedYtaSnabb(); // the matrix worked out again by a later step
        EXPECT_EQ(messages.Count(), 1) << "said once";
        EXPECT_TRUE(form->DBComboBox1->toolTip().contains(QStringLiteral("bana")));
        form.reset();
    }
}

// A crop whose development-time table cannot give the matrix (no rows from
// the plan start yet, or a row without days in the gutters) is told so once,
// not again at each step that works the matrix out, until the grower comes
// back to the window.
TEST_F(LaneFormTest, ACropsDevelopmentTableThatCannotGiveTheMatrixIsToldOnce)
{
    struct Case {
        const char *update;
        const char *message;
    };
    const Case cases[] = {
        {"DELETE FROM UtvTidRad", "Kulturen ROS har inga utvecklingstider från planens start."},
        {"UPDATE UtvTidRad SET UtvInnanRannor=UtvTid WHERE TmSTPkt='2011-11'",
         "Kulturen ROS har en utvecklingsrad utan tid i rännor."},
    };
    Batch02(100, 150, 1.08);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.update);
        Transaction undo(plan.Conn());
        AddDevelopmentTable();
        plan.Conn().execute(QString::fromLatin1(c.update));
        ShowForm();
        charts = std::make_unique<LaneFormCharts>(plan.Mast());
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.message));
        // The steps that work the matrix out again: the area use after a
        // batch change, the LP chart's button and the exits of its figures.
        form->UsedYtaSnabb();
        form->SpeedButton2Click();
        for (const char *field : {"UtvStdAvik", "Snabbast", "SimLPLowBound", "SommarOkn"}) {
            auto *edit = form->DevPage->findChild<DbEdit *>(QString::fromLatin1(field));
            ASSERT_NE(edit, nullptr) << field;
            edit->OnExit();
        }
        EXPECT_EQ(messages.Count(), 1) << messages.Last().text.toStdString();
        form.reset();
        charts.reset();
        undo.rollback();
    }
}

// The window's X while the gutter-house drop-down still has the focus: the
// choice is asked about, stored at Yes, and the closing datasets show no
// error (the focus passes on to the plants-per-tray field as the drop-down
// is disabled).
TEST_F(LaneFormTest, ClosingWithTheGutterHouseChoiceFocusedStoresItWithoutAnError)
{
    AddDevelopmentTable();
    ShowForm();
    QApplication::setActiveWindow(form.get());
    form->PageControl1->SetActivePage(form->CropPage);
    DbComboBox &houses = *form->DBComboBox1;
    houses.setFocus();
    houses.setCurrentIndex(houses.findText(QStringLiteral("2B")));
    QTest::keyClick(&houses, Qt::Key_Down);
    const QString chosen = houses.currentText();
    ASSERT_NE(chosen, QStringLiteral("2B"));
    ASSERT_TRUE(houses.hasFocus());
    messages.Clear();
    messages.Answer(ModalResult::Yes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(
        messages.Last().text.startsWith(QStringLiteral("Det finns ändringar som inte är sparade.")))
        << messages.Last().text.toStdString();
    EXPECT_EQ(Column("SELECT HusID FROM Klt WHERE HGrupp='02'"), QStringList({chosen}));
}

} // namespace
} // namespace brumeo::test
