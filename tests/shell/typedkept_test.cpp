// What the grower types stays as typed until it is stored or given up, and
// lands where it was typed, in the windows of the installed program, typed
// through the real event queue at 30 ms a key: the budget settings keep
// what was typed through a box and through a visit to another window, and
// the interest rows follow the schedule stored; the other windows keep a
// field typed into when the grower comes back to them; after a box in the
// crop and lane windows the keys typed on go where the grower typed them,
// or nowhere with the status line's word, and an arrow key stays in its
// grid. What each window stored is read back from the plan.

#include "core/time/periods.h"
#include "crops/orderdialog.h"
#include "devplan/devkultform.h"
#include "economy/budform.h"
#include "economy/budraddelform.h"
#include "economy/budsetform.h"
#include "lp/lpinst.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/waitcursor.h"
#include "shell/systform.h"
#include "tests/shell/cropwindowfixture.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/fieldnotices.h"
#include "tests/support/inputahead.h"
#include "tests/support/modalscript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace brumeo::test {
namespace {

constexpr int kKeyMs = 30;

class TypedKeptTest : public CropWindowTest {
protected:
    void TearDown() override
    {
        for (QWidget *w : std::initializer_list<QWidget *>{BudSetForm.Made(), BudForm.Made(),
                                                           MarvoKultForm.Made()})
            if (w)
                w->hide();
        Gnd.Linjeproduktion = false;
        CropWindowTest::TearDown();
    }
    static void Activate(QWidget &Window)
    {
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 2000));
    }
    static std::string Stored(const QString &Sql, const SqlParams &Params = {})
    {
        return MastData->ADOConn.queryValue(Sql, Params).toString().toStdString();
    }
    // Types Keys ahead while the boxes come up, each answered by Answer once
    // the keys are in; the texts of the boxes asked.
    static QStringList TypeAhead(InputAhead &Keys, ModalResult Answer = ModalResult::Ok)
    {
        BoxesOnScreen boxes(Answer);
        boxes.AnswerWhen([&Keys] { return Keys.Done(); });
        boxes.AnswerAfter(100);
        const QPointer<QWidget> typedIn = QApplication::activeWindow();
        EXPECT_TRUE(Keys.Run(kKeyMs, 30000));
        EXPECT_TRUE(QTest::qWaitFor([&typedIn] {
            if (!QApplication::activeWindow() && typedIn && typedIn->isVisible())
                QApplication::setActiveWindow(typedIn);
            // A window the keys closed leaves no control with the focus.
            return !QApplication::activeModalWidget()
                   && (QApplication::focusWidget() || !typedIn || !typedIn->isVisible());
        }));
        return boxes.Asked();
    }
    // The interest account's rows: each month of Year paid in.
    static QString PaidIn(int Year)
    {
        return QString::fromStdString(
            Stored(QStringLiteral("SELECT group_concat(SUBSTR(TmSMonth, 6) || '>' || "
                                  "SUBSTR(BetManad, 6), ' ') FROM (SELECT * FROM LikvBud "
                                  "WHERE Konto = '8410' AND TmSMonth LIKE ? ORDER BY TmSMonth)"),
                   {QStringLiteral("%1-%").arg(Year)}));
    }
};

// The budget settings: the opening funds typed, the interest interval
// changed and the payment month refused ("13"): after the box the funds
// are still as typed, and OK stores them and re-times the interest rows by
// the new schedule. Then the window opened again, the funds and the
// interval typed, and the grower goes to the main window and back before
// OK: nothing typed is lost. The plan opened again keeps both.
TEST_F(TypedKeptTest, BudgetSettingsKeepWhatIsTypedThroughABoxAndAnotherWindow)
{
    MenuNewPlan(QStringLiteral("Budget.teu"));
    const int year = TimeAxis[1].TmSW.left(4).toInt();
    Gnd.KontoRanta = QStringLiteral("8410");
    Gnd.RanteManader = 12;
    Gnd.RanteManad = 1;
    Gnd.IngLikvida = 0;
    WritePlanHeader();
    MastData->ADOConn.execute(QStringLiteral("DELETE FROM LikvBud WHERE Konto = '8410'"));
    for (int month = 1; month <= 12; ++month) {
        const QString text = QStringLiteral("%1-%2").arg(year).arg(month, 3, 10, QLatin1Char('0'));
        MastData->ADOConn.execute(QStringLiteral("INSERT INTO LikvBud (Konto, TmSMonth, BetManad) "
                                                 "VALUES ('8410', ?, ?)"),
                                  {text, text});
    }
    TBudSetForm &f = *BudSetForm;

    // A box between typing and OK.
    Menu("Instllningar1");
    Activate(f);
    f.Edit19->setFocus(Qt::TabFocusReason);
    InputAhead typed;
    typed.Type("500000").Key(Qt::Key_Backtab).Key(Qt::Key_Backtab).Type("3").Key(Qt::Key_Tab);
    typed.Type("13").Key(Qt::Key_Tab);
    EXPECT_EQ(TypeAhead(typed), QStringList{"Månader måste anges mellan 1 och 12"});
    EXPECT_EQ(f.Edit19->text(), QStringLiteral("500000"));
    EXPECT_EQ(f.Edit17->text(), QStringLiteral("3"));
    EXPECT_TRUE(f.Edit18->hasFocus());
    InputAhead mended;
    mended.Type("1").Click(f.OkButton, f.OkButton->rect().center());
    EXPECT_TRUE(TypeAhead(mended).isEmpty());
    ASSERT_FALSE(f.isVisible()) << Boxes();
    GndType stored = ReadPlanHeaderFile(PlanFile);
    EXPECT_EQ(stored.IngLikvida, 500000);
    EXPECT_EQ(stored.RanteManader, 3);
    EXPECT_EQ(stored.RanteManad, 1);
    EXPECT_EQ(PaidIn(year).toStdString(),
              "001>004 002>004 003>004 004>007 005>007 006>007 007>010 008>010 009>010 010>001 "
              "011>001 012>001");

    // Another window between typing and OK.
    Menu("Instllningar1");
    Activate(f);
    ASSERT_EQ(f.Edit19->text(), QStringLiteral("500000"));
    f.Edit19->setFocus(Qt::TabFocusReason);
    InputAhead typedAgain;
    typedAgain.Type("750000").Key(Qt::Key_Backtab).Key(Qt::Key_Backtab).Type("6");
    EXPECT_TRUE(TypeAhead(typedAgain).isEmpty());
    Activate(*MainForm);
    // Another window writes the header meanwhile: the interval typed and
    // not yet stored is not written with it.
    WritePlanHeader();
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).RanteManader, 3);
    Activate(f);
    EXPECT_EQ(f.Edit19->text(), QStringLiteral("750000"));
    EXPECT_EQ(f.Edit17->text(), QStringLiteral("6"));
    InputAhead ok;
    ok.Click(f.OkButton, f.OkButton->rect().center());
    EXPECT_TRUE(TypeAhead(ok).isEmpty());
    ASSERT_FALSE(f.isVisible()) << Boxes();
    const std::string byHalfYears = "001>007 002>007 003>007 004>007 005>007 006>007 007>001 "
                                    "008>001 009>001 010>001 011>001 012>001";
    EXPECT_EQ(PaidIn(year).toStdString(), byHalfYears);

    // The plan opened again.
    const QString plan = PlanFile;
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    stored = ReadPlanHeaderFile(PlanFile);
    EXPECT_EQ(stored.IngLikvida, 750000);
    EXPECT_EQ(stored.RanteManader, 6);
    EXPECT_EQ(PaidIn(year).toStdString(), byHalfYears);
    Menu("Instllningar1");
    Activate(f);
    EXPECT_EQ(f.Edit19->text(), QStringLiteral("750000"));
    EXPECT_EQ(f.Edit17->text(), QStringLiteral("6"));
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

// A field typed into and not yet left, then another window and back,
// while another window changed what the window shows (the plan header, the
// global settings): the field keeps what was typed, and the window stays
// on the page the grower left.
TEST_F(TypedKeptTest, EveryWindowKeepsWhatIsTypedWhenTheGrowerComesBack)
{
    MenuNewPlan(QStringLiteral("Tillbaka.teu"));
    const struct {
        const char *menu;
        std::function<Form *()> window;
        // The field typed into, its page shown first.
        std::function<QLineEdit *()> field;
        const char *typed;
        std::function<void()> elsewhere;
    } cases[] = {
        {"Grunddata1", [] { return static_cast<Form *>(SettingsForm); },
         [] { return SettingsForm->Edit10; }, "Rosengården",
         [] {
             Gnd.Foretagsnamn = QStringLiteral("Annan AB");
             WritePlanHeader();
         }},
        {"Odlingsytor1", [] { return static_cast<Form *>(Ytor); },
         [] {
             Ytor->PageControl1->SetActivePage(Ytor->TabUppv);
             return Ytor->EditBransletyp;
         },
         "Flis", [] { WritePlanHeader(); }},
        {"Installning", [] { return static_cast<Form *>(LPinst); }, [] { return LPinst->Edit[0]; },
         "12", [] { WritePlanHeader(); }},
        {"SystInst", [] { return static_cast<Form *>(SysForm); }, [] { return SysForm->AxisStart; },
         "2012-005", [] { GlobSettings.TidZon = GlobSettings.TidZon + 1; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu);
        Menu(c.menu);
        Form &window = *c.window();
        Activate(window);
        QLineEdit *field = c.field();
        QWidget *page = nullptr;
        if (auto *pages = window.findChild<PageControl *>())
            page = pages->currentWidget();
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        Activate(*MainForm);
        c.elsewhere();
        Activate(window);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(field->hasFocus());
        if (page) {
            EXPECT_EQ(window.findChild<PageControl *>()->currentWidget(), page);
        }
        field->undo();
        window.hide();
    }
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

// The LP settings, "Ska AUTOLD.DAT skapas" ticked and "Hela ytan 0" typed 5
// and Tab (shown 5,00), then each command that reads the plan header
// again (Företag > Tidsaxel, Arbetstillgång, System > Kalkylrubriker, the
// LP export): the window still shows what was taken, the header holds it
// before the window closes, the export uses it, and "Stäng" leaves it
// stored.
TEST_F(TypedKeptTest, TheLpSettingsTakenSurviveTheCommandsThatReadTheHeaderAgain)
{
    MenuNewPlan(QStringLiteral("Lp.teu"));
    SellTheBatch(AddCropWithBatch());
    ASSERT_TRUE(QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                            File(QStringLiteral("brumeo-lpsolver"))));
    Menu("Installning");
    TLPinst &f = *LPinst;
    Activate(f);
    f.CheckBox[8]->click();
    f.Edit[0]->setFocus(Qt::TabFocusReason);
    f.Edit[0]->selectAll();
    InputAhead typed;
    typed.Type("5").Key(Qt::Key_Tab);
    EXPECT_TRUE(TypeAhead(typed).isEmpty());
    ASSERT_EQ(f.Edit[0]->text(), QStringLiteral("5,00"));
    const auto taken = [] {
        const GndType stored = ReadPlanHeaderFile(PlanFile);
        return stored.Straffpris[0] == 5 && stored.LPVal[8] && Gnd.Straffpris[0] == 5
               && Gnd.LPVal[8];
    };
    EXPECT_TRUE(taken());
    for (const char *command : {"Tidsaxel1", "Arbetstillgng1", "Kalkylrubriker2", "Optimering"}) {
        SCOPED_TRACE(command);
        Menu(command);
        EXPECT_TRUE(taken());
        Activate(f);
        EXPECT_EQ(f.Edit[0]->text(), QStringLiteral("5,00"));
        EXPECT_TRUE(f.CheckBox[8]->isChecked());
    }
    // The export made the copy the box asks for.
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("AUTOLD.DAT")))) << Boxes();
    f.Button1->click();
    ASSERT_FALSE(f.isVisible());
    EXPECT_TRUE(taken());
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

// "Radera gamla budgetrader": the month chosen stays chosen when the
// question before the deletion is answered No.
TEST_F(TypedKeptTest, TheMonthChosenForTheDeletionStaysAfterNo)
{
    MenuNewPlan(QStringLiteral("Radera.teu"));
    Menu("Budget1");
    QString chosen;
    ModalScript script;
    script.Then([&chosen](Dialog &d) {
        auto &f = static_cast<TBudRadDelForm &>(d);
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
        f.ComboBox1->setCurrentIndex(3);
        chosen = f.ComboBox1->currentText();
        BoxesOnScreen boxes(ModalResult::No);
        f.Button1->click();
        ASSERT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
        EXPECT_EQ(boxes.Asked().size(), 1);
        EXPECT_EQ(f.ComboBox1->currentText(), chosen);
    });
    BudForm->Raderagamladata1Click();
    EXPECT_EQ(script.PendingSteps(), 0);
    EXPECT_FALSE(chosen.isEmpty());
}

// The growing template's rows, the second-last row's Tom1 clicked, Escape,
// Left: the cursor and the keyboard are on Frm1, and the "1" typed next
// goes there, not into the first move row.
TEST_F(TypedKeptTest, AnArrowKeyInTheTemplateRowsMovesWithinTheGrid)
{
    MenuNewPlan(QStringLiteral("Mall.teu"));
    StoreCropWithTemplate();
    ShowCropForm(&TKultForm::TabSheet4);
    TKultForm &f = *KultForm;
    DbGrid &grid = *f.DBGrid5;
    MastData->TbOdlR.Locate(QStringLiteral("RadNr"), 2);
    const QModelIndex tom1 =
        grid.model()->index(MastData->TbOdlR.CurrentRow(), grid.ColumnOf(QStringLiteral("Tom1")));
    static_cast<QTableView &>(grid).scrollTo(tom1);
    const QString moveRow = f.TemplatePhaseStart[1]->text();
    InputAhead keys;
    keys.Click(grid.viewport(), grid.visualRect(tom1).center())
        .Key(Qt::Key_Escape)
        .Key(Qt::Key_Left)
        .Type("1");
    EXPECT_TRUE(TypeAhead(keys).isEmpty());
    EXPECT_EQ(grid.currentIndex().column(), grid.ColumnOf(QStringLiteral("Frm1")));
    EXPECT_TRUE(grid.isAncestorOf(QApplication::focusWidget()) || grid.hasFocus());
    EXPECT_EQ(f.TemplatePhaseStart[1]->text(), moveRow);
    ASSERT_TRUE(grid.TakeOpenCell());
    MastData->TbOdlR.CheckBrowseMode();
    EXPECT_EQ(Stored(QStringLiteral("SELECT Frm1 FROM OdlRad WHERE RadNr = 2")), "1");
    EXPECT_EQ(Stored(QStringLiteral("SELECT IFNULL(Del1, '-') FROM Odl")), "-");
}

// The batches grid: a move point typed on "Flytt 1" brings the box that
// says where moves are changed; what was typed on after it ("Tab 9")
// goes nowhere, the status line says so, and no batch is changed.
TEST_F(TypedKeptTest, KeysTypedOnAfterTheMovePointsBoxGoNowhere)
{
    MenuNewPlan(QStringLiteral("Flytt.teu"));
    StoreCrop();
    const int start = PeriodCodeToIndex(Gnd.PlanStart) + 2;
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Omg (HGrupp, IDK, ID, Rnum, OmgNr, Antal, Utfall, TmSStart, "
                       "TmSSlut, TmSUtv0, TmSUtv9, HusVal1) VALUES ('0', 'ROS', 'V10', 1, 1, 2, "
                       "100, ?, ?, ?, ?, '')"),
        {TimeAxis[start].TmSW, TimeAxis[start + 6].TmSW, TimeAxis[start].TmSW,
         TimeAxis[start + 6].TmSW});
    ShowCropForm(&TKultForm::TabSheet5);
    TKultForm &f = *KultForm;
    DbGrid &grid = *f.DBGrid3;
    grid.setFocus();
    const QModelIndex move1 = grid.model()->index(0, 7);
    const FieldNoticesShown notices;
    InputAhead keys;
    keys.Click(grid.viewport(), grid.visualRect(move1).center())
        .Type("11400")
        .Key(Qt::Key_Tab)
        .Type("9");
    EXPECT_EQ(TypeAhead(keys), QStringList{"Flytt 1 ändras på sidan Omgång."});
    EXPECT_TRUE(notices.ShownIn(&f, TypedAhead::DroppedText()));
    EXPECT_EQ(grid.currentIndex().column(), 7);
    EXPECT_FALSE(grid.HasOpenCell());
    MastData->TbOmg.CheckBrowseMode();
    EXPECT_EQ(Stored(QStringLiteral("SELECT IFNULL(TmSDel1, '') || '|' || IFNULL(HusVal1, '') "
                                    "FROM Omg")),
              "|");
}

// A new crop of a lane ("+", "Sist") typed on as "BAS Tab 1 Tab Tab name":
// the box that the crop has no development times comes up as the code is
// left; the "1" typed on meanwhile replaces the type's proposal, as Tab
// into the field would have it, and the name goes into the name.
TEST_F(TypedKeptTest, KeysTypedOnWhileANewLaneCropIsToldOfGoWhereTyped)
{
    MenuNewPlan(QStringLiteral("Bana.teu"));
    LaneThreeWithCrop(QStringLiteral("ROS"), QStringLiteral("Rosor"));
    Menu("Kulturdata2");
    TDevKultForm *lane = MarvoKultForm.Made();
    ASSERT_TRUE(lane && lane->isVisible()) << Boxes();
    Activate(*lane);
    {
        ModalScript place;
        place.Then([](Dialog &d) { static_cast<OrderDialog &>(d).ButtonLastClick(); });
        lane->DBNavigator1->Button(NavigateBtn::Insert)->click();
        EXPECT_EQ(place.PendingSteps(), 0);
    }
    QCoreApplication::processEvents();
    Activate(*lane);
    ASSERT_TRUE(QTest::qWaitFor([lane] { return lane->DBEdit1->hasFocus(); }, 5000));
    messages_->Clear();
    InputAhead keys;
    keys.Type("BAS").Key(Qt::Key_Tab).Type("1").Key(Qt::Key_Tab).Key(Qt::Key_Tab).Type("Basilika");
    keys.Key(Qt::Key_Tab);
    EXPECT_EQ(TypeAhead(keys),
              QStringList{"Kulturen BAS har inga utvecklingstider från planens start."});
    lane->Data.TbKlt.CheckBrowseMode();
    EXPECT_EQ(Stored(QStringLiteral("SELECT KulturTyp || ' ' || IFNULL(KrukTyp, '') || ' ' || "
                                    "Namn FROM Klt WHERE IDK = 'BAS'")),
              "1  Basilika");
}

} // namespace
} // namespace brumeo::test
