// The end of the program with a plan open, after each window that is made on
// first use: File > Exit, then the windows and data modules are freed in the
// order main frees them. A window called into after it was freed crashes
// the test (the address sanitizer names the call).

#include "area/areaplan.h"
#include "core/time/periods.h"
#include "crops/kultform.h"
#include "platform/notify/usernotices.h"
#include "platform/printengine/previewwindow.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialog.h"
#include "shell/systform.h"
#include "tests/shell/endtoendfixture.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace brumeo::test {
namespace {

using ProgramEndTest = EndToEndTest;

TEST_F(ProgramEndTest, FileExitEndsCleanlyAfterEveryWindowMadeOnFirstUse)
{
    const QString plan = MenuNewPlan(QStringLiteral("Slut.teu"));
    ASSERT_EQ(PlanFile, plan) << Boxes();
    const std::size_t windows = FirstUseWindowCount();
    ASSERT_GT(windows, 0u);
    for (std::size_t i = 0; i < windows; ++i) {
        if (i > 0) {
            MainForm->RecentList[0]->trigger();
            ASSERT_EQ(PlanFile, plan) << Boxes();
        }
        QWidget *window = MakeFirstUseWindow(i);
        ASSERT_NE(window, nullptr) << i;
        const std::string name = window->metaObject()->className();
        SCOPED_TRACE(name);
        // A dialog is only made: it shows when a command asks it.
        if (!qobject_cast<Dialog *>(window))
            window->show();
        Menu("FileExit");
        if (MainForm->isVisible()) {
            // Shown bare, without the command that fills it first, a window
            // may keep the program open with its question: without it the
            // program ends.
            window->hide();
            Menu("FileExit");
        }
        EXPECT_FALSE(MainForm->isVisible()) << Boxes();
        DestroyForms();
        EXPECT_EQ(MastData, nullptr);
        StartAgain();
    }
}

// The grid of Window that a grower would type in: the first shown one,
// with a cell open on its first row holding a typed value when the grid
// has a row and a cell that takes typing; else only the focus.
DbGrid *FocusGridWithPendingCell(QWidget &Window)
{
    for (DbGrid *grid : Window.findChildren<DbGrid *>()) {
        if (!grid->isVisibleTo(&Window) || !grid->isEnabled())
            continue;
        grid->setFocus(Qt::TabFocusReason);
        QAbstractItemModel *model = grid->model();
        for (int column = 0; model->rowCount() > 0 && column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(0, column);
            if (grid->isColumnHidden(column) || !(model->flags(cell) & Qt::ItemIsEditable))
                continue;
            grid->setCurrentIndex(cell);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
            break;
        }
        return grid;
    }
    return nullptr;
}

// The windows freed as at the end of the program while each stands shown,
// its grid's cell holding a typed value: freeing a window moves the focus
// out of the cell, and no rule of a window half taken down may run then
// (under the address sanitizer a freed window called crashes the test).
TEST_F(ProgramEndTest, FreeingShownWindowsWithAPendingCellRunsNoRuleOfThem)
{
    const QString plan = MenuNewPlan(QStringLiteral("Celler.teu"));
    ASSERT_EQ(PlanFile, plan) << Boxes();
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
    EXPECT_TRUE(Ytor->close());
    AddCropWithBatch();
    Menu("CloseDBMenuChoice");

    int typedIn = 0;
    for (std::size_t i = 0; i < FirstUseWindowCount(); ++i) {
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan) << Boxes();
        QWidget *window = MakeFirstUseWindow(i);
        ASSERT_NE(window, nullptr) << i;
        SCOPED_TRACE(window->metaObject()->className());
        if (!window->findChild<DbGrid *>()) {
            Restart();
            continue;
        }
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 1000);
        DbGrid *grid = FocusGridWithPendingCell(*window);
        if (grid && grid->indexWidget(grid->currentIndex()))
            ++typedIn;
        messages_->Clear();
        DestroyForms();
        EXPECT_EQ(messages_->Count(), 0) << Boxes();
        StartAgain();
    }
    EXPECT_GT(typedIn, 0);
}

// "Abort" in an error box asks the program to end; Cancel at the question
// about unsaved changes keeps it running as it was: a later LP export
// starts the solver again.
TEST_F(ProgramEndTest, CancelAfterAbortLeavesTheSolverToRun)
{
    MenuNewPlan(QStringLiteral("Avbryt.teu"));
    SellTheBatch(AddCropWithBatch());
    ASSERT_TRUE(QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                            File(QStringLiteral("brumeo-lpsolver"))));
    Dataset &crops = MastData->TbKlt;
    crops.Open();
    crops.Edit();
    crops.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Rosor röda"));

    messages_->Answer(ModalResult::Abort).Answer(ModalResult::Cancel);
    Notices().ShowErrorOrAbort(QStringLiteral("För många omgångar 12000"));
    QCoreApplication::processEvents(); // the close the Abort asked for
    ASSERT_TRUE(MainForm->isVisible()) << Boxes();
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("Det finns ändringar som inte är sparade. Ska de sparas innan "
                             "programmet avslutas?"));
    EXPECT_FALSE(ProgramEndRequested());

    crops.Cancel();
    Menu("Optimering");
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("LPPLAN.LTX")))) << Boxes();
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("WINLINDO.OUT")))) << Boxes();
    EXPECT_EQ(messages_->UnusedAnswers(), 0);
}

// The main window closed as the window manager closes it (a close request to
// its window, not File > Exit) ends the program's event loop. A window
// that refuses to close first (system settings that cannot be stored)
// keeps the program running whole: the main window stays shown, the plan
// open; nothing is left running behind a hidden main window.
TEST_F(ProgramEndTest, ClosingTheMainWindowEndsTheProgramOrKeepsItWhole)
{
    const QString plan = MenuNewPlan(QStringLiteral("Stäng.teu"));
    ASSERT_EQ(PlanFile, plan) << Boxes();
    Menu("Odlingsytor1");
    Menu("SystInst");
    ASSERT_TRUE(SysForm->isVisible());
    SysForm->Latitud->setText(QStringLiteral("56x"));
    SysForm->SaveButton->click();
    ASSERT_EQ(messages_->Last().text, QStringLiteral("Felaktig latitud. Decimaltecknet är komma."));
    ASSERT_TRUE(SysForm->isVisible());

    const auto closeAsTheWindowManager = [] {
        QCloseEvent request;
        QCoreApplication::sendEvent(MainForm->windowHandle(), &request);
    };
    QTimer::singleShot(0, [&] {
        closeAsTheWindowManager();
        EXPECT_TRUE(MainForm->isVisible()) << Boxes();
        EXPECT_TRUE(SysForm->isVisible());
        EXPECT_EQ(PlanFile, plan);
        SysForm->CancelButton->click();
        closeAsTheWindowManager();
    });
    // Only a guard against a program that does not end.
    QTimer hung;
    hung.setSingleShot(true);
    QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    hung.start(60000);
    EXPECT_EQ(QApplication::exec(), 0) << "the event loop did not end\n" << Boxes();
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_FALSE(Ytor->isVisible());
}

// The preview shown now, or null.
PreviewWindow *ShownPreview()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<PreviewWindow *>(window); preview && preview->isVisible())
            return preview;
    return nullptr;
}

// File > Exit, or the window manager's close of the main window, while a
// preview's own dialog waits in its event loop ("Spara som PDF", "Skriv
// ut"), also after the next printout was asked for meanwhile: one Exit ends
// the program, its event loop returns, no window stays.
TEST_F(ProgramEndTest, ExitWithADialogOfAPreviewOpenEndsTheProgram)
{
    const QString plan = MenuNewPlan(QStringLiteral("Förhandsgranskning.teu"));
    ASSERT_EQ(PlanFile, plan) << Boxes();
    AddCropWithBatch();
    const auto closeAsTheWindowManager = [] {
        QCloseEvent request;
        QCoreApplication::sendEvent(MainForm->windowHandle(), &request);
    };
    const struct {
        const char *name;
        const char *dialog; // the preview's tool button that opens it
        bool nextPrintout;
        bool byWindowManager;
    } cases[] = {
        {"save dialog, File > Exit", "Spara som PDF", false, false},
        {"print dialog, File > Exit", "Skriv ut", false, false},
        {"save dialog, next printout, File > Exit", "Spara som PDF", true, false},
        {"print dialog, next printout, File > Exit", "Skriv ut", true, false},
        {"save dialog, the main window closed", "Spara som PDF", false, true},
        {"print dialog, the main window closed", "Skriv ut", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (PlanFile.isEmpty())
            MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan) << Boxes();
        messages_->Clear();
        Menu("Arealplan1");
        PreviewWindow *preview = ShownPreview();
        ASSERT_NE(preview, nullptr) << Boxes();
        QAction *open = nullptr;
        for (QAction *a : preview->findChildren<QAction *>())
            if (a->text() == QString::fromUtf8(c.dialog))
                open = a;
        ASSERT_NE(open, nullptr);
        bool dialogShown = false;
        // Once the dialog waits, the exit is asked from inside its loop.
        std::function<void()> whenOpen = [&] {
            if (!qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                QTimer::singleShot(10, whenOpen);
                return;
            }
            dialogShown = true;
            if (c.nextPrintout) {
                messages_->Answer(ModalResult::Yes); // close the previous preview
                Menu("Arealplan1");
            }
            if (c.byWindowManager)
                closeAsTheWindowManager();
            else
                Menu("FileExit");
        };
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, whenOpen);
            open->trigger();
        });
        // Only a guard against a program that does not end.
        QTimer hung;
        hung.setSingleShot(true);
        QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        hung.start(60000);
        EXPECT_EQ(QApplication::exec(), 0) << "the event loop did not end\n" << Boxes();
        EXPECT_TRUE(dialogShown);
        EXPECT_FALSE(MainForm->isVisible()) << Boxes();
        EXPECT_EQ(ShownPreview(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Restart();
    }
}

// An area planning run to its last batch is kept in the plan: after File >
// Exit (the crop form open beside it) and a new start, "Ytor ej
// kontrollerade" stays away.
TEST_F(ProgramEndTest, AFinishedAreaPlanningIsKeptOverTheProgramsEnd)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ytor.teu"));
    Menu("Odlingsytor1");
    AddHouse(QStringLiteral("A"), QStringLiteral("Norra"));
    EXPECT_TRUE(Ytor->close());
    Connection &c = MastData->ADOConn;
    const int start = PeriodTextToIndex(PeriodCodeToText(Gnd.PlanStart));
    const auto at = [start](int steps) { return TimeAxis[start + steps].TmSW.trimmed(); };
    c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                             "VALUES (1, '0', 'ROS', 'Rosor', 1, 1)"));
    // No plants in house A: it always fits.
    c.execute(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, TmSSlut, "
                             "TmSUtv0, TmSUtv9, Antal, Utfall, HVal) "
                             "VALUES (1, '0', 'ROS', 'B1', 1, ?, ?, ?, ?, 0, 100, ?)"),
              {at(5), at(10), at(5), at(10), QStringLiteral("1") + QStringLiteral(" 0").repeated(15)});
    // The plan read again with its batch.
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan) << Boxes();
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone)) << "the batch made since the new plan's mark";
    SetCalcFlag(kAreaPlanDone);
    WritePlanHeader();
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone)) << "opening the crop form changes no crop data";
    Menu("Ytplanering1");
    ASSERT_TRUE(AreaPlanning->isVisible()) << Boxes();
    AreaPlanning->BitBtn4->click(); // on to the last batch
    Menu("FileExit");
    ASSERT_FALSE(MainForm->isVisible()) << Boxes();
    DestroyForms();

    StartAgain();
    MainForm->RecentList[0]->trigger();
    ASSERT_EQ(PlanFile, plan) << Boxes();
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
    EXPECT_FALSE(MainForm->Button1->isVisible());
}

} // namespace
} // namespace brumeo::test
