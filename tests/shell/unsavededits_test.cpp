// An edit typed in a window and not yet posted, whatever the window's
// dataset: closing every window, closing the plan and ending the program
// ask about it once; Cancel keeps everything open with the edit, No drops
// it, Yes stores it.
#include "area/areaplan.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "crops/kultform.h"
#include "crops/startform.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/devkultform.h"
#include "devplan/rules/planninggrid.h"
#include "economy/budform.h"
#include "economy/gmshow.h"
#include "economy/kplform.h"
#include "economy/prodformquorvel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/popupmenu.h"
#include "print/core/utskrifter.h"
#include "shell/dagbok.h"
#include "shell/housesform.h"
#include "shell/priceform.h"
#include "shell/rateform.h"
#include "tests/shell/endtoendfixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace brumeo::test {
namespace {

class UnsavedEditsTest : public EndToEndTest {
protected:
    // A new plan with a crop and its batch, the solver at hand and the LP
    // planning window shown and active.
    void OpenLpPlanning()
    {
        MenuNewPlan(QStringLiteral("Lp.teu"));
        SellTheBatch(AddCropWithBatch());
        ASSERT_TRUE(QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                                File(QStringLiteral("brumeo-lpsolver"))));
        Menu("Kulturdata2");
        ASSERT_TRUE(QTest::qWaitForWindowActive(LpKultForm, 2000));
    }

    // Runs a command with Avbryt ready for the question about the edits not
    // stored, which must be the one box it shows. A command's own dialog
    // shown instead of the question is turned away, so that the case fails
    // rather than waits.
    void RunAnsweredCancel(const std::function<void()> &Command)
    {
        messages_->Clear();
        messages_->Answer(ModalResult::Cancel);
        QTimer unasked;
        unasked.setSingleShot(true);
        QObject::connect(&unasked, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        unasked.start(3000);
        Command();
        ASSERT_EQ(messages_->Count(), 1) << Boxes();
        EXPECT_TRUE(messages_->Last().text.startsWith(
            QStringLiteral("Det finns ändringar som inte är sparade.")))
            << Boxes();
    }

    // A click on the button Name of Window, as the button's own click
    // (without taking the focus).
    static std::function<void()> ButtonCommand(QWidget &Window, const char *Name)
    {
        return [&Window, Name] {
            auto *button = Window.findChild<QPushButton *>(QString::fromLatin1(Name));
            ASSERT_NE(button, nullptr) << Name;
            button->click();
        };
    }
    // The item Text of a popup menu triggered.
    static std::function<void()> MenuItemCommand(QMenu &Menu, const char *Text)
    {
        return [&Menu, Text] {
            for (QAction *a : Menu.actions())
                if (a->text() == QString::fromUtf8(Text))
                    return a->trigger();
            ADD_FAILURE() << "no popup item " << Text;
        };
    }

    // Triggers the menu item that ends the edit, answering its question;
    // the question must be the one about unsaved changes, asked once.
    void End(const char *menu, ModalResult answer)
    {
        const int before = messages_->Count();
        messages_->Answer(answer);
        Menu(menu);
        ASSERT_EQ(messages_->Count(), before + 1) << menu << "\n" << Boxes();
        EXPECT_EQ(messages_->Last().type, MsgDlgType::Confirmation) << menu;
        EXPECT_TRUE(messages_->Last().text.startsWith(
            QStringLiteral("Det finns ändringar som inte är sparade.")))
            << menu;
    }
};

TEST_F(UnsavedEditsTest, EveryEndingAsksAboutTheEditOfAWindow)
{
    const struct Case {
        const char *menu;
        std::function<Form *()> window;
        std::function<Dataset &()> dataset;
        const char *table;
        const char *field;
        bool text;
    } cases[] = {
        {"Kontoplan1", [] { return KplForm; }, []() -> Dataset & { return BudForm->TbKpl; },
         "Kontoplan", "Namn", true},
        {"Budget1", [] { return BudForm; }, []() -> Dataset & { return BudForm->TbBudRad; },
         "LikvBud", "Fakt", false},
        {"Arbetsoenergipriser1", [] { return EAform; }, []() -> Dataset & { return EAform->Rates; },
         "EAPris", "El", false},
        {"Prisform3", [] { return ProdFormQuorvel; },
         []() -> Dataset & { return ProdFormQuorvel->TbProd; }, "Produkter", "ProduktNamn", true},
        {"Odlingsytor1", [] { return Ytor; }, []() -> Dataset & { return MastData->TbHus; }, "Hus",
         "Namn", true},
        {"Dagbok1", [] { return Dagbok; }, []() -> Dataset & { return Dagbok->Book().TbDagbok; },
         "Dagbok", "Odling", true},
    };
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO EAPris (TmSPeriod, El) VALUES ('2011-001', 1)"));
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Produkter (ProduktKod, ProduktNamn) VALUES ('P1', 'Ros')"));
    MastData->ADOConn.execute(QStringLiteral("INSERT INTO Dagbok (TPkt) VALUES ('2011-011')"));
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Hus A"));
    Menu("MenuCloseAllWindows");
    ASSERT_EQ(messages_->Count(), 0) << Boxes();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        // Each step types a value of its own; Stored(step) counts its rows.
        const auto typed = [&](int step) {
            return c.text ? QVariant(QStringLiteral("Ändrat %1").arg(step))
                          : QVariant(1000.5 + step);
        };
        const auto stored = [&](int step) {
            return MastData->ADOConn
                .queryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.field)),
                            {typed(step)})
                .toInt();
        };
        int step = 0;
        const auto type = [&] {
            Menu(c.menu);
            ASSERT_TRUE(c.window()->isVisible());
            Dataset &ds = c.dataset();
            ds.Edit();
            ds.FieldByName(QString::fromLatin1(c.field)).SetValue(typed(++step));
        };
        type();

        // Cancel keeps the windows, the plan and the program as they were.
        for (const char *ending : {"MenuCloseAllWindows", "CloseDBMenuChoice", "FileExit"}) {
            End(ending, ModalResult::Cancel);
            EXPECT_TRUE(MainForm->isVisible()) << ending;
            EXPECT_EQ(PlanFile, plan) << ending;
            EXPECT_TRUE(c.window()->isVisible()) << ending;
            EXPECT_EQ(c.dataset().State(), DatasetState::Edit) << ending;
        }
        EXPECT_EQ(stored(step), 0);

        // Yes stores the edit before every window closes.
        End("MenuCloseAllWindows", ModalResult::Yes);
        EXPECT_FALSE(c.window()->isVisible());
        EXPECT_EQ(stored(step), 1);

        // No drops it when the plan closes.
        type();
        End("CloseDBMenuChoice", ModalResult::No);
        ASSERT_TRUE(PlanFile.isEmpty());
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan);
        EXPECT_EQ(stored(step), 0);

        // Yes stores it when the program ends.
        type();
        End("FileExit", ModalResult::Yes);
        EXPECT_FALSE(MainForm->isVisible());
        Restart();
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan);
        EXPECT_EQ(stored(step), 1);
    }
}

// A value typed in a window and left with Tab, then Escape: the record is
// given up, nothing is stored, and the window stays open showing what is
// stored; the next Escape closes it (not the crop window, which Escape
// never closes). The same value typed and left, then the window closed:
// the question about unsaved changes comes, and No stores nothing. One case
// per kind of window: fields over a shared table, the key of a table with
// rows that follow it, a window's own batches with fields of its own.
TEST_F(UnsavedEditsTest, EscapeAfterTabGivesUpTheRecordAndClosingAsks)
{
    MenuNewPlan(QStringLiteral("Esc.teu"));
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Hus A"));
    AddHouse(QStringLiteral("B"), QStringLiteral("Hus B"));
    Menu("MenuCloseAllWindows");
    const int start = AddCropWithBatch();
    SellTheBatch(start);
    MastData->ADOConn.execute(
        QStringLiteral("UPDATE Produkter SET ProduktNamn = 'Pelargonium 12'"));
    MastData->ADOConn.execute(QStringLiteral("UPDATE Omg SET HVal = '1', HusVal0 = 'A'"));
    ASSERT_EQ(messages_->Count(), 0) << Boxes();

    const auto onBatchPage = [start] {
        StartForm->TbStartTid.Locate(QStringLiteral("TmSW"), TimeAxis[start].TmSW);
        StartForm->Pages->SetActivePage(StartForm->TabOmgang);
    };
    const struct Case {
        const char *window;
        const char *menu;
        std::function<Form *()> form;
        std::function<QLineEdit *()> field;
        QString typed;      // after the text shown, or over it when it ends in a period
        const char *stored; // what is stored, read as one text
        bool escapeCloses;
        std::function<void()> show = [] {};
    } cases[] = {
        {"price window, product name", "Prisform41", [] { return PrisForm; },
         [] { return PrisForm->NameEdit; }, QStringLiteral(" red"),
         "SELECT ProduktNamn FROM Produkter", true},
        {"price window, product code", "Prisform41", [] { return PrisForm; },
         [] { return PrisForm->CodeEdit; }, QStringLiteral("X"),
         "SELECT group_concat(ProduktKod) FROM (SELECT ProduktKod FROM Produkter UNION ALL "
         "SELECT ProduktKod FROM Pris)",
         true},
        {"houses window", "Odlingsytor1", [] { return Ytor; }, [] { return Ytor->EditNamn; },
         QStringLiteral("2"), "SELECT group_concat(Namn) FROM Hus", true},
        {"crop start, end week", "Kulturstart1", [] { return StartForm; },
         [] { return StartForm->EndEdit; }, TimeAxis[start + 6].TmSW, "SELECT TmSSlut FROM Omg",
         true, onBatchPage},
        {"crop start, houses of phase 1", "Kulturstart1", [] { return StartForm; },
         [] { return StartForm->HouseRow[0]; }, QStringLiteral(" B"),
         "SELECT HVal || ' ' || HusVal0 FROM Omg", true, onBatchPage},
        {"crop window, crop name", "Kulturdata1", [] { return KultForm; },
         [] { return KultForm->DBEdit3; }, QStringLiteral(" red"), "SELECT Namn FROM Klt", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const QString before =
            MastData->ADOConn.queryValue(QString::fromLatin1(c.stored)).toString();
        const auto typeAndTab = [&] {
            Menu(c.menu);
            Form &window = *c.form();
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
            c.show();
            QLineEdit *field = c.field();
            field->setFocus();
            ASSERT_TRUE(field->hasFocus());
            const bool over = c.typed.contains(QLatin1Char('-'));
            if (over)
                field->selectAll();
            else
                QTest::keyClick(field, Qt::Key_End);
            TypeText(c.typed);
            QTest::keyClick(field, Qt::Key_Tab);
            ASSERT_FALSE(field->hasFocus()) << "Tab moves on";
        };
        const auto escape = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
        const auto stored = [&] {
            return MastData->ADOConn.queryValue(QString::fromLatin1(c.stored)).toString();
        };

        typeAndTab();
        const QString shownBefore = c.field()->text();
        escape();
        EXPECT_TRUE(c.form()->isVisible());
        EXPECT_EQ(stored(), before);
        EXPECT_NE(c.field()->text(), shownBefore) << "shows what is stored";
        escape();
        EXPECT_EQ(c.form()->isVisible(), !c.escapeCloses);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(messages_->Count(), 0) << Boxes();

        typeAndTab();
        messages_->Answer(ModalResult::No);
        EXPECT_TRUE(c.form()->close());
        ASSERT_EQ(messages_->Count(), 1) << Boxes();
        EXPECT_EQ(messages_->Last().text, QStringLiteral("Det finns ändringar som inte är "
                                                         "sparade. Ska de sparas innan fönstret "
                                                         "stängs?"));
        EXPECT_EQ(stored(), before);
        messages_->Clear();
    }
}

// "Abort" in an error box (a lane crop without its gutter house during a
// calculation) ends the program as File > Exit does once the calculation
// is over: the edit is asked about and stored, the windows close.
TEST_F(UnsavedEditsTest, AbortInAnErrorBoxEndsTheProgramAsExitDoes)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    Menu("Kontoplan1");
    Dataset &accounts = BudForm->TbKpl;
    accounts.Edit();
    accounts.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Efter avbrott"));
    messages_->Answer(ModalResult::Abort).Answer(ModalResult::Yes);
    ShowErrorAbort(QStringLiteral("Banbeteckning saknas i LP-data"));
    EXPECT_TRUE(MainForm->isVisible()) << "the calculation that asked runs to its end first";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(MainForm->isVisible()) << Boxes();
    EXPECT_TRUE(messages_->Last().text.startsWith(
        QStringLiteral("Det finns ändringar som inte är sparade.")));
    Restart();
    MainForm->RecentList[0]->trigger();
    EXPECT_EQ(MastData->ADOConn
                  .queryValue(QStringLiteral("SELECT COUNT(*) FROM Kontoplan WHERE Namn = ?"),
                              {QStringLiteral("Efter avbrott")})
                  .toInt(),
              1);
}

// A command that reads the plan from the database first settles the edits
// the open windows hold, as the program's end does: one command of each
// kind, with the crop's name typed in the crop window and not yet posted.
// Cancel runs nothing and keeps the edit; Yes stores it and the command runs.
TEST_F(UnsavedEditsTest, CommandsReadingThePlanSettleTheOpenEditsFirst)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    SellTheBatch(AddCropWithBatch());
    ASSERT_TRUE(QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                            File(QStringLiteral("brumeo-lpsolver"))));
    std::shared_ptr<const PrintDocument> shownDocument;
    const auto fileWritten = [this](const char *name) {
        return [this, name] { return QFile::exists(File(QString::fromLatin1(name))); };
    };
    const struct Case {
        const char *kind;
        std::function<void()> run;
        std::function<bool()> done;
    } cases[] = {
        {"LP export", [this] { Menu("Optimering"); }, fileWritten("LPPLAN.LTX")},
        {"printout",
         [&] {
             shownDocument = Utskrifter->VPEngine1.Document();
             Menu("Arealplan1");
         },
         [&] { return Utskrifter->VPEngine1.Document() != shownDocument; }},
        {"area calculation", [this] { Menu("Ytplanering1"); },
         [] { return AreaPlanning.Made() && AreaPlanning->isVisible(); }},
        {"gross-margin run", [this] { Menu("Datornssnabbhet1"); },
         [] { return !MainForm->Button2->text().isEmpty(); }},
        // The crop change the answer stores leaves the areas unchecked, so
        // the budget run goes on to say that the area planning is due.
        {"budget run",
         [] {
             SetCalcFlag(kAreaPlanDone);
             BudForm->Button1->click();
         },
         [this] {
             return !IsCalcFlag(kBudgetMatrixDue)
                    || messages_->Last().text.startsWith(
                        QStringLiteral("Ytplaneringen måste köras igenom"));
         }},
        {"copy",
         [this] {
             AnswerFileDialogs({File(QStringLiteral("Kopia.teu"))});
             Menu("FileSaveAs");
         },
         fileWritten("Kopia.mdb")},
        {"file written",
         [this] {
             AnswerFileDialogs({File(QStringLiteral("marginaler.csv"))});
             Menu("Bidragskalkylperodlatantal1");
         },
         fileWritten("marginaler.csv")},
    };
    Menu("Budget1");
    int step = 0;
    const auto typed = [&step] { return QStringLiteral("Rosor %1").arg(step); };
    const auto stored = [&typed] {
        return MastData->ADOConn
            .queryValue(QStringLiteral("SELECT COUNT(*) FROM Klt WHERE Namn = ?"), {typed()})
            .toInt();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        for (const char *name : {"LPPLAN.LTX", "Kopia.mdb", "Kopia.teu", "marginaler.csv"})
            QFile::remove(File(QString::fromLatin1(name)));
        MainForm->Button2->setText(QString());
        SetCalcFlag(kBudgetMatrixDue);
        Menu("Kulturdata1");
        Dataset &crops = MastData->TbKlt;
        crops.Edit();
        ++step;
        crops.FieldByName(QStringLiteral("Namn")).SetAsString(typed());

        const int before = messages_->Count();
        messages_->Answer(ModalResult::Cancel);
        c.run();
        ASSERT_GT(messages_->Count(), before) << Boxes();
        EXPECT_TRUE(messages_->Shown()[before].text.startsWith(
            QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas")));
        EXPECT_FALSE(c.done()) << Boxes();
        EXPECT_EQ(crops.State(), DatasetState::Edit);
        EXPECT_EQ(stored(), 0);

        messages_->Answer(ModalResult::Yes);
        c.run();
        EXPECT_EQ(stored(), 1) << Boxes();
        EXPECT_TRUE(c.done()) << Boxes();
        EXPECT_EQ(messages_->UnusedAnswers(), 0) << Boxes();
        if (AreaPlanning.Made())
            AreaPlanning->hide();
    }
}

// A quantity typed in the planning grid, then a command: a button of the
// window clicked (the cell gives its text to the row as the button takes
// the focus), an item of the grid's popup menu, or a main menu item (the
// cell waits open). Avbryt at the question about the edits not stored runs
// nothing and stores nothing, and no other box comes: the typed quantity
// waits where it was, in its cell or its row.
TEST_F(UnsavedEditsTest, CancelAtTheQuestionRunsNothingAndStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenLpPlanning());
    TLpKultForm &form = *LpKultForm;
    Connection &db = MastData->ADOConn;
    db.execute(QStringLiteral("UPDATE Omg SET LPAntal = 5, OrgAntal = 6, SimAntal = 8"));
    DataModule3->ReadAccessData(); // the plan in memory knows the batch written behind it
    form.Data.TbOmg.Requery();
    form.Data.TBHusOmg.Requery();
    form.PageControl1->setCurrentWidget(form.PlanningPage);
    DbGrid &grid = *form.DBGrid7;
    const auto click = [&form](const char *name) {
        return [&form, name] {
            auto *button = form.findChild<QPushButton *>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            form.Contents->ensureWidgetVisible(button);
            QTest::mouseClick(button, Qt::LeftButton);
        };
    };
    const auto popup = [&form](const char *text) { return MenuItemCommand(*form.PopupMenu1, text); };
    const auto menu = [this](const char *item) { return [this, item] { Menu(item); }; };
    // A button of another page of the window, the cell left open.
    const auto press = [&form](const char *name) { return ButtonCommand(form, name); };
    const struct {
        const char *name;
        std::function<void()> run;
    } cases[] = {
        // The commands over a range of the crop's batches and the moves in
        // the order: each asks before its own dialog, whose Cancel would
        // leave the row stored.
        {"button Radera omgångar (lane)", click("SpeedButton15")},
        {"button Ändra plantering (lane)", click("Button18")},
        {"button Flytta omgång (lane)", click("SpeedButton9")},
        {"button Radera omgångar (crop)", press("SpeedButton13")},
        {"button Ändra prisgrupp", press("Button11")},
        {"button Ändra plantering (crop)", press("Button13")},
        {"button Flytta omgång (crop)", press("SpeedButton5")},
        {"button Skriv in produkt på omgångar", press("Button38")},
        {"button Skriv in markn.min på omgångar", press("Button2")},
        {"button Skriv in BELYSNING på omgångar", press("Button12")},
        {"button LP --> Plan", click("Button16")},
        {"button Plan --> Arkiv", click("Button19")},
        {"button Arkiv --> Plan", click("Button20")},
        {"button Läs LP-lösning", click("Button31")},
        {"button Kör LP", click("Button15")},
        {"popup LP --> Plan", popup("LP --> Plan")},
        {"popup Plan --> Arkiv", popup("Plan --> Arkiv")},
        {"popup Arkiv --> Plan", popup("Arkiv --> Plan")},
        {"popup LP --> Arkiv", popup("LP --> Arkiv")},
        {"popup Läs LP-lösning", popup("Läs LP-lösning")},
        {"popup Kör LP", popup("Kör LP")},
        {"LP menu Aktuell plan -> Arkiv", menu("AktuelltantalArkiv1")},
        {"LP menu Arkiv -> Aktuell plan", menu("ArkivAktuellplan1")},
        {"LP menu LP-antal -> Aktuell plan", menu("LPantalAktuellplan1")},
        {"LP menu LP-utgångsplan -> Aktuell plan", menu("LPutgngsplanAktuelltantal1")},
        {"LP menu Lägg in LP-utgångsplan", menu("LPutg")},
        {"LP menu Optimering", menu("Optimering")},
        {"LP menu Läs LP-lösning", menu("LsLPlsning1")},
        {"LP menu Läs LP-lösning och spara", menu("LsLPlsningochsparaaktantal1")},
        {"printout", menu("Arealplan1")},
        {"area planning", menu("Ytplanering1")},
        {"gross-margin run", menu("Datornssnabbhet1")},
        {"csv file", menu("Bidragskalkylperodlatantal1")},
        {"copy of the plan",
         [this] {
             AnswerFileDialogs({File(QStringLiteral("Kopia.teu"))});
             Menu("FileSaveAs");
         }},
        {"Stäng alla", menu("MenuCloseAllWindows")},
        {"plan closed", menu("CloseDBMenuChoice")},
        {"Exit", menu("FileExit")},
    };
    // What a command leaves: the batch's versions and results as stored,
    // the files written, the printout shown, the windows and runs started.
    const auto left = [this, &db] {
        QStringList trace;
        trace << db.queryValue(QStringLiteral("SELECT group_concat(Antal||'|'||LPAntal||'|'||"
                                              "OrgAntal||'|'||SimAntal||'|'||IFNULL(TB, '-')) "
                                              "FROM Omg"))
                     .toString();
        for (const char *file : {"LPPLAN.LTX", "Kopia.mdb", "marginaler.csv"})
            trace << QString::number(QFile::exists(File(QString::fromLatin1(file))));
        trace << QString::number(AreaPlanning.Made() && AreaPlanning->isVisible())
              << MainForm->Button2->text() << PlanFile;
        return trace.join(QLatin1Char(' ')).toStdString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, kPlanAntal));
        QTest::keyClicks(&grid, QStringLiteral("7"));
        ASSERT_NE(grid.indexWidget(grid.currentIndex()), nullptr);
        const std::string before = left();
        const auto shown = Utskrifter->VPEngine1.Document();
        ASSERT_NO_FATAL_FAILURE(RunAnsweredCancel(c.run));
        EXPECT_EQ(left(), before);
        EXPECT_EQ(Utskrifter->VPEngine1.Document(), shown);
        EXPECT_TRUE(MainForm->isVisible());
        EXPECT_TRUE(form.isVisible());
        // The quantity waits as typed.
        if (auto *cell = qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex())))
            EXPECT_EQ(cell->text(), QStringLiteral("7"));
        else
            EXPECT_EQ(form.Data.TBHusOmg.FieldByName(QStringLiteral("Antal")).AsFloat(), 7);
        grid.DropOpenCell();
        for (Dataset *ds : {&form.Data.TBHusOmg, &form.Data.TbOmg})
            ds->Cancel();
    }
}

// A quantity typed in the crop window's batches and left open in its cell,
// then a command of the window: Avbryt at the question about the edits not
// stored runs nothing and stores nothing, and no other box, dialog, file
// or chart comes; the quantity waits in its cell.
TEST_F(UnsavedEditsTest, CropWindowCommandsAnsweredCancelRunNothing)
{
    MenuNewPlan(QStringLiteral("Kultur.teu"));
    AddCropWithBatch();
    Menu("Kulturdata1");
    TKultForm &form = *KultForm;
    Connection &db = MastData->ADOConn;
    form.Pages->SetActivePage(form.TabSheet5);
    DbGrid &grid = *form.DBGrid3;
    const auto press = [&form](const char *name) { return ButtonCommand(form, name); };
    const auto batchMenu = [&form](const char *text) { return MenuItemCommand(*form.BatchMenu, text); };
    const struct {
        const char *name;
        std::function<void()> run;
    } cases[] = {
        {"Flytta omgång", press("MoveBatches")},
        {"Flytta omgång (planning page)", press("MoveAllBatch")},
        {"Radera omgångar", press("SpeedButton7")},
        {"Kopiera omgång", press("SpeedButton8")},
        {"Flytta kultur", press("Button2")},
        {"Kopiera kultur", press("Button1")},
        {"Ytor (overview chart)", press("SpeedButton2")},
        {"Test (test chart)", press("SpeedButton3")},
        {"Belysning: Läs från fil", press("Button15")},
        {"Belysning: Skriv till fil", press("Button14")},
        {"Kolla mall mot omgångar", press("Button13")},
        {"Skriv omgångsdata", press("BitBtn1")},
        {"Beräkna maxantal", batchMenu("Beräkna maxantal")},
    };
    const auto left = [&db] {
        return db.queryValue(QStringLiteral("SELECT group_concat(Rnum||'|'||Antal||'|'||TmSStart) "
                                            "FROM Omg"))
                   .toString()
                   .toStdString()
               + " " + db.queryValue(QStringLiteral("SELECT group_concat(Rnum||IDK) FROM Klt"))
                           .toString()
                           .toStdString();
    };
    const auto shownWindows = [] {
        QStringList shown;
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w->objectName();
        shown.sort();
        return shown.join(u' ').toStdString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setFocus();
        MastData->TbOmg.First();
        grid.SetSelectedIndex(4);
        QTest::keyClicks(&grid, QStringLiteral("7"));
        ASSERT_TRUE(grid.HasOpenCell());
        const std::string before = left();
        const std::string windows = shownWindows();
        const std::size_t fileDialogs = FileDialogsShown().size();
        ASSERT_NO_FATAL_FAILURE(RunAnsweredCancel(c.run));
        EXPECT_EQ(left(), before);
        EXPECT_EQ(shownWindows(), windows);
        EXPECT_EQ(FileDialogsShown().size(), fileDialogs);
        auto *cell = qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex()));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(), QStringLiteral("7"));
        grid.DropOpenCell();
        MastData->TbOmg.Cancel();
    }
}

// The planning window's batch page: Markn.max typed and left with Tab, the
// row not yet posted; LP > Optimering asks, and the model it writes bounds
// the batch by what was typed.
TEST_F(UnsavedEditsTest, LpExportBoundsTheBatchByTheMarketMaximumJustTyped)
{
    ASSERT_NO_FATAL_FAILURE(OpenLpPlanning());
    TLpKultForm &form = *LpKultForm;
    form.PageControl1->setCurrentWidget(form.BatchPage);
    auto *edit = form.findChild<DbEdit *>(QStringLiteral("CropMarknMax"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("3"));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_EQ(form.Data.TbOmg.State(), DatasetState::Edit) << Boxes();

    messages_->Answer(ModalResult::Yes);
    Menu("Optimering");
    const QString script =
        QString::fromLatin1(FileBytes(File(QStringLiteral("LPPLAN.LTX"))));
    EXPECT_TRUE(script.contains(QStringLiteral("SUB  OMG1  3.000\r\n"))) << script.toStdString()
                                                                         << Boxes();
    EXPECT_EQ(messages_->UnusedAnswers(), 0) << Boxes();
}

// File > Exit with a value half typed in a cell of the crop window, a price
// changed in the price window, the gross-margin window open and the houses
// window closed before: Cancel at the question leaves every window, the
// typed cell and the plan as they were; Yes then stores both edits.
TEST_F(UnsavedEditsTest, CancelAtExitLeavesEveryWindowAndEditAsTheyWere)
{
    const QString plan = MenuNewPlan(QStringLiteral("Avbryt.teu"));
    AddCropWithBatch();
    Connection &db = MastData->ADOConn;
    db.execute(QStringLiteral("UPDATE ArbRad SET Timmar = 4"));
    db.execute(
        QStringLiteral("INSERT INTO Produkter (ProduktKod, ProduktNamn) VALUES ('P1', 'Ros')"));
    db.execute(QStringLiteral("INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1, Pris2) "
                              "VALUES ('P1', ?, 10, 0)"),
               {PeriodCodeToText(Gnd.PlanStart)});
    // Opened again, the plan knows the batch written behind its back.
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Hus A"));
    ASSERT_TRUE(Ytor->close());
    Menu("Bidragskalkyl");
    ASSERT_TRUE(Form8->isVisible()) << Boxes();
    Menu("Prisform41");
    ASSERT_TRUE(PrisForm->isVisible());
    MastData->TbPris.Edit();
    MastData->TbPris.FieldByName(QStringLiteral("Pris1")).SetAsFloat(12.5);
    Menu("Kulturdata1");
    TKultForm &crops = *KultForm;
    crops.Pages->SetActivePage(crops.DBGrid2->parentWidget());
    crops.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&crops, 2000));
    DbGrid &grid = *crops.DBGrid2;
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, grid.ColumnOf(QStringLiteral("Timmar"))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    ASSERT_NE(grid.indexWidget(grid.currentIndex()), nullptr);
    messages_->Clear();

    const auto hours = [] {
        return MastData->ADOConn.queryValue(QStringLiteral("SELECT Timmar FROM ArbRad")).toDouble();
    };
    const auto price = [] {
        return MastData->ADOConn.queryValue(QStringLiteral("SELECT Pris1 FROM Pris")).toDouble();
    };
    // The grower goes to the main window's menu.
    MainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm, 2000));
    End("FileExit", ModalResult::Cancel);
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_EQ(PlanFile, plan);
    for (Form *window : std::initializer_list<Form *>{KultForm, Form8, PrisForm})
        EXPECT_TRUE(window->isVisible()) << window->metaObject()->className();
    EXPECT_FALSE(Ytor->isVisible());
    EXPECT_EQ(hours(), 4);
    EXPECT_EQ(price(), 10);
    QWidget *editor = grid.indexWidget(grid.currentIndex());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor)->text(), QStringLiteral("12"));
    EXPECT_EQ(MastData->TbPris.State(), DatasetState::Edit);

    End("FileExit", ModalResult::Yes);
    EXPECT_FALSE(MainForm->isVisible()) << Boxes();
    Restart();
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan);
    EXPECT_EQ(hours(), 12);
    EXPECT_EQ(price(), 12.5);
}

// The planning grid's Markn.max cell open with a typed value, the cell
// opened by typing or by F2 first: LP > Optimering started without the
// mouse asks about it; Cancel leaves the cell open with its text and writes
// nothing, Yes bounds the batch by it.
TEST_F(UnsavedEditsTest, AnOpenCellIsSettledWhateverStartsTheCommand)
{
    ASSERT_NO_FATAL_FAILURE(OpenLpPlanning());
    TLpKultForm &form = *LpKultForm;
    form.PageControl1->setCurrentWidget(form.PlanningPage);
    DbGrid &grid = *form.DBGrid7;
    const QString script = File(QStringLiteral("LPPLAN.LTX"));
    int typed = 4;
    for (const bool byF2 : {false, true}) {
        SCOPED_TRACE(byF2 ? "F2" : "typed");
        ++typed;
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, grid.ColumnOf(QStringLiteral("MarknMax"))));
        if (byF2)
            QTest::keyClick(&grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::number(typed));
        ASSERT_NE(grid.indexWidget(grid.currentIndex()), nullptr);
        QFile::remove(script);

        messages_->Answer(ModalResult::Cancel);
        MainForm->MenuItem(QStringLiteral("Optimering"))->trigger();
        EXPECT_FALSE(QFile::exists(script));
        QWidget *editor = grid.indexWidget(grid.currentIndex());
        ASSERT_NE(editor, nullptr) << Boxes();
        EXPECT_EQ(qobject_cast<QLineEdit *>(editor)->text(), QString::number(typed));

        messages_->Answer(ModalResult::Yes);
        MainForm->MenuItem(QStringLiteral("Optimering"))->trigger();
        const QString written = QString::fromLatin1(FileBytes(script));
        EXPECT_TRUE(written.contains(QStringLiteral("SUB  OMG1  %1.000\r\n").arg(typed)))
            << written.toStdString() << Boxes();
        EXPECT_EQ(messages_->UnusedAnswers(), 0) << Boxes();
    }
}

} // namespace
} // namespace brumeo::test
