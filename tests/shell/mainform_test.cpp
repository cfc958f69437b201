/*
 * Tests of the main window: which menus and items are usable with and without a plan, the fixed
 * menu captions in Swedish and English, the numbered list of open windows in the window menu, the
 * recent plans in the File menu and the caption built from the plan's path, house group and
 * periods. Most tests call StartProgram first and then act through MainForm's menu items and
 * buttons. WindowListTest also builds three titled forms in SetUp and destroys them before the
 * fixture's own teardown. Captions turns a menu into the list of its item texts, which most
 * expectations compare against. Globals such as GlobSettings, Gnd, TimeAxis and PlanFile are set
 * directly, and the caption test puts the axis and plan file back at its end.
 */
#include "core/model/plancaption.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/silentabort.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "shell/aboutform.h"
#include "shell/mainform.h"
#include "shell/startup.h"
#include "shell/windowlist.h"
#include "tests/shell/shellfixture.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

namespace brumeo::test {
namespace {

// Separators become "-" so that a menu's layout, dividers included, compares as one string list.
QStringList Captions(QMenu *menu)
{
    QStringList captions;
    for (QAction *item : menu->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return captions;
}

// False both for a missing item and for a disabled one; a missing item also fails the test through
// EXPECT_NE, so a false result without that failure means the item is disabled.
bool Usable(const QString &name)
{
    QAction *item = MainForm->MenuItem(name);
    EXPECT_NE(item, nullptr) << name.toStdString();
    return item && item->isEnabled();
}

using MainFormTest = ShellFixture;

TEST_F(MainFormTest, StartsWithNoPlanAndOnlyFileSystemSettingsAndHelpUsable)
{
    StartProgram();
    EXPECT_TRUE(AppStarted);
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Brumeo  3.20"));
    EXPECT_TRUE(PlanFile.isEmpty());
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("PlanGlob.ini")))) << "defaults written";

    // The range starts at kEditMenu and must leave out the File menu, which is expected enabled
    // below and would contradict expected == false here; among the rest only System and Help may
    // be usable.
    for (int i = TMainForm::kEditMenu; i < TMainForm::kMenuCount; ++i) {
        const bool expected = i == TMainForm::kSystemMenu || i == TMainForm::kHelpMenu;
        EXPECT_EQ(MainForm->TopMenu(i)->menuAction()->isEnabled(), expected) << i;
    }
    EXPECT_TRUE(MainForm->TopMenu(TMainForm::kFileMenu)->menuAction()->isEnabled());
    for (const char *name : {"FileNew", "FileOpen", "FileExit", "SystInst"})
        EXPECT_TRUE(Usable(QString::fromLatin1(name))) << name;
    // Commands that work on an open plan are expected disabled while none is open.
    for (const char *name : {"CloseDBMenuChoice", "FileSaveAs", "Backup", "BackuppA1", "FilePrint",
                             "FilePrintSetup", "ImportDosplan1", "Uppdateragamlaplaner1"})
        EXPECT_FALSE(Usable(QString::fromLatin1(name))) << name;
    EXPECT_EQ(MainForm->Button11->text(), QStringLiteral("Husgrupp"));
    EXPECT_EQ(AboutForm->windowTitle(), QStringLiteral("Quorvel"));
    // The lane buttons start hidden with no plan, so tests that click Button7 show it themselves.
    for (QPushButton *b : {MainForm->Button1, MainForm->Button11, MainForm->Button14,
                           MainForm->Button7, MainForm->Button15, MainForm->Button16})
        EXPECT_TRUE(b->isHidden());

    // After EnableAllMenus every top menu, File included, is enabled, and the plan items checked
    // above become usable.
    MainForm->EnableAllMenus();
    for (int i = 0; i < TMainForm::kMenuCount; ++i)
        EXPECT_TRUE(MainForm->TopMenu(i)->menuAction()->isEnabled()) << i;
    for (const char *name : {"CloseDBMenuChoice", "Backup", "FilePrint", "Uppdateragamlaplaner1"})
        EXPECT_TRUE(Usable(QString::fromLatin1(name))) << name;
}

TEST_F(MainFormTest, MenusHoldTheFixedItemsInOrder)
{
    StartProgram();
    // The File menu has 11 entries while no recent plan is listed; the recent-plan tests count on
    // that number.
    EXPECT_EQ(
        Captions(MainForm->TopMenu(TMainForm::kFileMenu)),
        (QStringList{"&New", "&Open...", "&Close", "Save a &copy...", "Backup av aktuell plan",
                     "Backup på A:", "-", "&Print", "P&rint Setup...", "-", "E&xit"}));
    EXPECT_EQ(Captions(MainForm->TopMenu(TMainForm::kWindowMenu)), QStringList{"&Stäng alla"});
    QStringList bar;
    for (QAction *menu : MainForm->menuBar()->actions())
        bar << menu->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Edit", "&Företag", "&Produkt", "&Kultur", "&Planering",
                                "Råvaror", "Budget", "Utskrifter", "LP", "&System", "&Fönster",
                                "&Hjälp"}));
}

// Every item of the menu has its command now; a command on the plan says
// when no plan is open. The items without an action (the Edit menu's, the
// help items, "Dagsarbetslista", the settings items of the other and the
// line-production printouts) are shown disabled whatever enables or
// disables the menus, until an item is given a command.
TEST_F(MainFormTest, PlanCommandsNeedAPlanAndItemsWithoutActionAreDisabled)
{
    StartProgram();
    MainForm->EnableAllMenus();
    // Enabling the menus does not get past the command's own check: with no plan open it refuses
    // with exactly one message.
    MainForm->MenuItem(QStringLiteral("Optimering"))->trigger();
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Ingen plan är vald!"));

    const char *const noAction[] = {"EditUndo",     "EditCut",          "EditCopy",
                                    "EditPaste",    "HelpContents",     "HelpSearch",
                                    "HelpHowToUse", "Dagsarbetslista1", "Instllningar4",
                                    "Instllningar5"};
    // Run once enabled and once disabled, so an item without a command stays disabled even after
    // EnableAllMenus, while Specialarbetslistor1 follows the menus and the about item stays
    // enabled in both states.
    for (const bool enable : {true, false}) {
        enable ? MainForm->EnableAllMenus() : MainForm->DisableAllMenus();
        for (const char *name : noAction) {
            QAction *item = MainForm->MenuItem(QString::fromLatin1(name));
            ASSERT_NE(item, nullptr) << name;
            EXPECT_FALSE(item->isEnabled()) << name;
            EXPECT_TRUE(TMainForm::NoActionItem(item)) << name;
        }
        EXPECT_EQ(MainForm->MenuItem(QStringLiteral("Specialarbetslistor1"))->isEnabled(), enable);
        EXPECT_TRUE(MainForm->MenuItem(QStringLiteral("HelpAboutItem"))->isEnabled());
    }
    int runs = 0;
    // Giving Dagsarbetslista1 a command makes the next EnableAllMenus enable it, and triggering it
    // runs the lambda once.
    MainForm->SetCommand(QStringLiteral("Dagsarbetslista1"), [&runs] { ++runs; });
    MainForm->EnableAllMenus();
    QAction *given = MainForm->MenuItem(QStringLiteral("Dagsarbetslista1"));
    EXPECT_TRUE(given->isEnabled());
    given->trigger();
    EXPECT_EQ(runs, 1);
}

// A command given to a menu item or a main-window button shows its own
// error and leaves the program running; nothing reaches the event loop.
TEST_F(MainFormTest, CommandsGivenAtStartShowTheirErrorsWhereTheyStop)
{
    StartProgram();
    MainForm->EnableAllMenus();
    const int escapedBefore = Application::EscapedErrors();
    // The two commands share runs, so Kulturdata1 gets calls 1 and 2 and Button7 gets 3 and 4;
    // each one's first call is odd and throws the runtime error, its second throws SilentAbort.
    int runs = 0;
    for (const char *name : {"Kulturdata1", "Button7"}) {
        MainForm->SetCommand(QString::fromLatin1(name), [&runs] {
            if (++runs % 2)
                throw std::runtime_error("Disken är full");
            throw SilentAbort{};
        });
    }
    MainForm->show();
    // Button7 is hidden without a plan, so it is shown to let the mouse click reach it.
    MainForm->Button7->show();
    const std::function<void()> starts[] = {
        [] { MainForm->MenuItem(QStringLiteral("Kulturdata1"))->trigger(); },
        [] { QTest::mouseClick(MainForm->Button7, Qt::LeftButton); },
    };
    for (const auto &start : starts) {
        messages_->Clear();
        EXPECT_NO_THROW(start());
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_EQ(messages_->Last().type, MsgDlgType::Error);
        // The error's text is shown with a final period added: "Disken är full" becomes "Disken är
        // full.".
        EXPECT_EQ(messages_->Last().text, QStringLiteral("Disken är full."));
        EXPECT_NO_THROW(start()) << "a refusal is silent";
        EXPECT_EQ(messages_->Count(), 1);
    }
    // Two starts, each run twice, give the four calls.
    EXPECT_EQ(runs, 4);
    // The count of errors that reached the application is unchanged, so both exceptions were
    // caught where the command stopped.
    EXPECT_EQ(Application::EscapedErrors(), escapedBefore);
}

TEST_F(MainFormTest, EnglishCaptionsWhenChosen)
{
    // The settings are written before the start so that the program reads English from the file;
    // some captions are still expected in Swedish, such as "Radera början av tidsaxeln".
    GlobIniPath = File(QStringLiteral("PlanGlob.ini"));
    GlobSettings = DefaultGlobSettings();
    GlobSettings.EngelskText = true;
    WriteGlobSettings();
    StartProgram();

    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Brumeo  3.20"));
    const QStringList system = Captions(MainForm->TopMenu(TMainForm::kSystemMenu));
    ASSERT_GE(system.size(), 4);
    EXPECT_EQ(system.mid(0, 4),
              (QStringList{"System settings", "Import old dos-plan", "Move all batches in time",
                           "Radera början av tidsaxeln"}));
    EXPECT_EQ(MainForm->TopMenu(TMainForm::kForetagMenu)->title(), QStringLiteral("&Firm"));
    EXPECT_EQ(MainForm->TopMenu(TMainForm::kWindowMenu)->title(), QStringLiteral("&Windows"));
    EXPECT_EQ(MainForm->MenuItem(QStringLiteral("MenuCloseAllWindows"))->text(),
              QStringLiteral("Close all"));
    EXPECT_EQ(MainForm->MenuItem(QStringLiteral("Arealplan1"))->text(),
              QStringLiteral("Area  plan"));
    EXPECT_EQ(MainForm->MenuItem(QStringLiteral("Huvudutskrifter1"))->text(),
              QStringLiteral("Main printouts"));
    EXPECT_EQ(MainForm->MenuItem(QStringLiteral("Veckoprognosochproduktion1"))->text(),
              QStringLiteral("Veckoprognos och produktion"));
    EXPECT_EQ(MainForm->Button1->text(), QStringLiteral("Areas not checked"));
}

// ---- Window list ------------------------------------------------------------

class WindowListTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
        // Three forms with distinct captions, not yet shown; forms_ owns them for the length of
        // the test.
        for (const char *caption : {"Hus", "Kulturdata", "Tidsaxel"}) {
            auto form = std::make_unique<Form>();
            form->setWindowTitle(QString::fromLatin1(caption));
            forms_.push_back(std::move(form));
        }
    }
    void TearDown() override
    {
        // The forms are destroyed before the fixture's teardown, while MainForm still exists.
        forms_.clear();
        ShellFixture::TearDown();
    }
    QStringList WindowMenu() const { return Captions(MainForm->TopMenu(TMainForm::kWindowMenu)); }

    std::vector<std::unique_ptr<Form>> forms_;
};

TEST_F(WindowListTest, NumbersWindowsFromZeroInTheOrderShownAndRenumbersOnHide)
{
    forms_[0]->show();
    forms_[1]->show();
    EXPECT_EQ(WindowMenu(), (QStringList{"&Stäng alla", "&0 Hus", "&1 Kulturdata"}));

    // A second show of a window already listed adds no entry.
    forms_[0]->show(); // shown again: listed once
    EXPECT_EQ(WindowMenu(), (QStringList{"&Stäng alla", "&0 Hus", "&1 Kulturdata"}));

    // The new title is not shown yet: the list keeps the old caption until a hide rebuilds it.
    forms_[1]->setWindowTitle(QStringLiteral("Kulturdata - Ros"));
    forms_[2]->show();
    EXPECT_EQ(WindowMenu(), (QStringList{"&Stäng alla", "&0 Hus", "&1 Kulturdata", "&2 Tidsaxel"}))
        << "an item keeps its caption until some window is hidden";

    // Hiding the first window renumbers the rest from 0: "Kulturdata - Ros" moves up to &0 with
    // its new title and Tidsaxel to &1.
    forms_[0]->hide();
    EXPECT_EQ(WindowMenu(), (QStringList{"&Stäng alla", "&0 Kulturdata - Ros", "&1 Tidsaxel"}));

    // The item brings its window back.
    forms_[2]->setVisible(false);
    forms_[1]->show();
    EXPECT_EQ(WindowMenu(), (QStringList{"&Stäng alla", "&0 Kulturdata - Ros"}));
}

TEST_F(WindowListTest, CloseAllHidesEveryListedWindow)
{
    for (auto &form : forms_)
        form->show();
    MainForm->EnableAllMenus();
    // Close all hides each listed form and empties both the window menu and WindowList.
    MainForm->MenuItem(QStringLiteral("MenuCloseAllWindows"))->trigger();
    for (auto &form : forms_)
        EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(WindowMenu(), QStringList{"&Stäng alla"});
    EXPECT_EQ(MainForm->WindowList->Count(), 0);
}

TEST_F(WindowListTest, AboutBoxIsNotListed)
{
    forms_[0]->show();
    // HelpAbout shows the about box, but it takes no entry in the window list.
    MainForm->HelpAbout();
    EXPECT_EQ(WindowMenu(), (QStringList{"&Stäng alla", "&0 Hus"}));
}

// Enter in the about box presses its OK, as in every window with one.
TEST_F(MainFormTest, EnterClosesTheAboutBox)
{
    TAboutForm about;
    about.show();
    about.activateWindow();
    QApplication::setActiveWindow(&about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    // Return goes to the focused widget if there is one, otherwise to the about box itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                : static_cast<QWidget *>(&about),
                    Qt::Key_Return);
    EXPECT_TRUE(about.isHidden());
}

// ---- Recent plans ------------------------------------------------------------

using RecentPlansTest = ShellFixture;

QStringList RecentPaths()
{
    QStringList paths;
    // RecentFiles is indexed from 1; an empty slot gives "", so the list always has
    // kRecentFileCount entries.
    for (int a = 1; a <= kRecentFileCount; ++a)
        paths << GlobSettings.RecentFiles[a].Path.str();
    return paths;
}

TEST_F(RecentPlansTest, SamePlanTwiceIsListedOnceAtTheTop)
{
    StartProgram();
    MainForm->AddRecentPlan(QStringLiteral("/p/a.teu"));
    MainForm->AddRecentPlan(QStringLiteral("/p/b.teu"));
    // Adding a.teu again moves it back to the top: a, b and then an empty slot, not a third entry.
    MainForm->AddRecentPlan(QStringLiteral("/p/a.teu"));
    EXPECT_EQ(RecentPaths().mid(0, 3), (QStringList{"/p/a.teu", "/p/b.teu", ""}));
    EXPECT_EQ(GlobSettings.RecentFiles[1].Name.str(), QStringLiteral("a.teu"));

    // Written to the settings file and read back at the next start.
    DestroyForms();
    // Defaults are loaded before the restart, so the recent plans must come from the settings
    // file.
    GlobSettings = DefaultGlobSettings();
    StartProgram();
    EXPECT_EQ(RecentPaths().mid(0, 2), (QStringList{"/p/a.teu", "/p/b.teu"}));
    // mid(8) skips the fixed items up to Print; the recent plans sit between two separators,
    // before Exit.
    EXPECT_EQ(Captions(MainForm->TopMenu(TMainForm::kFileMenu)).mid(8),
              (QStringList{"P&rint Setup...", "-", "&1 a.teu", "&2 b.teu", "-", "E&xit"}));
    // Recent plans are usable without an open plan.
    EXPECT_TRUE(MainForm->RecentList[0]->isEnabled());
}

TEST_F(RecentPlansTest, TenthPlanDropsTheOldest)
{
    StartProgram();
    // Ten plans into nine slots: plan10 comes first, plan2 last and plan1 is dropped.
    for (int i = 1; i <= 10; ++i)
        MainForm->AddRecentPlan(QStringLiteral("/p/plan%1.teu").arg(i));
    const QStringList paths = RecentPaths();
    EXPECT_EQ(paths.first(), QStringLiteral("/p/plan10.teu"));
    EXPECT_EQ(paths.last(), QStringLiteral("/p/plan2.teu"));
    EXPECT_FALSE(paths.contains(QStringLiteral("/p/plan1.teu")));

    MainForm->RemoveRecentPlanItems();
    MainForm->BuildRecentPlanItems();
    const QStringList file = Captions(MainForm->TopMenu(TMainForm::kFileMenu));
    // 11 fixed entries, one extra separator and 9 recent items make 21; the first recent item is
    // at index 10, after Print Setup and its separator, and the ninth is at 18.
    EXPECT_EQ(file.size(), 11 + 1 + 9);
    EXPECT_EQ(file.at(10), QStringLiteral("&1 plan10.teu"));
    EXPECT_EQ(file.at(18), QStringLiteral("&9 plan2.teu"));
    MainForm->RemoveRecentPlanItems();
    EXPECT_EQ(Captions(MainForm->TopMenu(TMainForm::kFileMenu)).size(), 11);
}

TEST_F(RecentPlansTest, LongPathsAndNamesAreCut)
{
    StartProgram();
    const QString longName = QString(30, QLatin1Char('n')) + QStringLiteral(".teu");
    // The path is 1 + 250 + 1 + 34 = 286 characters and the name 34; they are cut to 255 and 24.
    const QString longPath =
        QStringLiteral("/") + QString(250, QLatin1Char('d')) + QStringLiteral("/") + longName;
    MainForm->AddRecentPlan(longPath);
    EXPECT_EQ(GlobSettings.RecentFiles[1].Path.str(), longPath.left(255));
    EXPECT_EQ(GlobSettings.RecentFiles[1].Name.str(), longName.left(24));
}

TEST_F(RecentPlansTest, UnusedEntryLeavesAGapInTheNumbers)
{
    GlobIniPath = File(QStringLiteral("PlanGlob.ini"));
    GlobSettings = DefaultGlobSettings();
    GlobSettings.RecentFiles[1].Name = QStringLiteral("a.teu");
    GlobSettings.RecentFiles[1].Path = QStringLiteral("/p/a.teu");
    GlobSettings.RecentFiles[3].Name = QStringLiteral("c.teu");
    GlobSettings.RecentFiles[3].Path = QStringLiteral("/p/c.teu");
    WriteGlobSettings();
    StartProgram();
    // Empty slot 2 shows no item, but the numbers keep their slots, so the items read &1 and &3.
    EXPECT_EQ(Captions(MainForm->TopMenu(TMainForm::kFileMenu)).mid(9),
              (QStringList{"-", "&1 a.teu", "&3 c.teu", "-", "E&xit"}));
    // RecentList is indexed by slot from 0, so index 2 is slot 3 although only two items are
    // shown.
    EXPECT_EQ(MainForm->RecentList[2]->Path, QStringLiteral("/p/c.teu"));
}

// ---- Captions ------------------------------------------------------------------

TEST_F(MainFormTest, PlanCaptionShowsPathAndFirstAndLastPeriod)
{
    StartProgram();
    // A period code keeps the year in the upper 16 bits and the week in the lower ones; axis
    // indices 1 to 52 are 2011's weeks and 53 to 60 are 2012's weeks 1 to 8.
    const int year = 2011 << 16;
    SetTimeAxisCount(60);
    for (int i = 1; i <= 52; ++i) {
        TimeAxis[i].W = year + i;
        TimeAxis[i].TmSW = QStringLiteral("2011-%1").arg(i, 3, 10, QLatin1Char('0'));
    }
    for (int i = 53; i <= 60; ++i) {
        TimeAxis[i].W = (2012 << 16) + (i - 52);
        TimeAxis[i].TmSW = QStringLiteral("2012-%1").arg(i - 52, 3, 10, QLatin1Char('0'));
    }
    PlanFile = QStringLiteral("/plans/Ros.teu");
    Gnd.PlanStart = year + 10;
    // Start index 10 and 45 periods end at index 54, that is 54 - 52 = week 2 of 2012.
    Gnd.PlanLength = 45; // 2011-010 .. 2012-002
    Gnd.Linjeproduktion = false;
    EXPECT_EQ(PlanCaption(), QStringLiteral("Brumeo - /plans/Ros.teu    2011-010 - 2012-002"));

    // Line production names the lane as "Bana", spaced differently from the house group below.
    Gnd.Linjeproduktion = true;
    Gnd.AktHusGrupp = QStringLiteral("B2");
    EXPECT_EQ(PlanCaption(),
              QStringLiteral("Brumeo - /plans/Ros.teu     Bana B2  2011-010 - 2012-002"));

    Gnd.Linjeproduktion = false;
    // A plain plan working in one house group names it.
    EXPECT_EQ(PlanCaption(),
              QStringLiteral("Brumeo - /plans/Ros.teu  Husgrupp B2    2011-010 - 2012-002"));

    // House group "0" drops the group from the caption.
    Gnd.AktHusGrupp = QStringLiteral("0");
    // Past the end of the axis, nothing is read past it: the end is counted
    // on over the year ends, 2011 and 2012 of 52 weeks.
    Gnd.PeriodsPerYear = 53;
    Gnd.PlanLength = 100;
    // Index 10 + 100 - 1 = 109 lies past the axis's 60; 109 - 52 - 52 leaves week 5 of 2013.
    EXPECT_EQ(PlanCaption(), QStringLiteral("Brumeo - /plans/Ros.teu    2011-010 - 2013-005"));
    SetTimeAxisCount(0);
    PlanFile.clear();
}

// Whatever reloads the plan (the budget's "Beräkna", the area planning, the
// gross-margin stepping, the house groups, the settings) leaves the one
// caption of the open plan: its house group and, on an axis shorter than
// the plan, its last period stay in it.
TEST_F(MainFormTest, EveryReloadKeepsTheCaptionOfTheOpenPlan)
{
    StartProgram();
    NewPlan(File(QStringLiteral("Grupp.teu")));
    Gnd.AktHusGrupp = QStringLiteral("2");
    // The plan reaches 20 periods past the axis's end.
    Gnd.PlanLength =
        static_cast<std::uint16_t>(TimeAxisCount() - PeriodCodeToIndex(Gnd.PlanStart) + 21);
    // The header is written first so that the reload reads the changed house group and length.
    WritePlanHeader();
    // The title is cleared first, so the caption found after ReadAccessData must come from the
    // reload itself.
    MainForm->setWindowTitle(QString());
    DataModule3->ReadAccessData();
    const QString caption = MainForm->windowTitle();
    EXPECT_EQ(caption, PlanCaption());
    EXPECT_TRUE(caption.contains(QStringLiteral("  Husgrupp 2    "))) << caption.toStdString();
    // A caption ending in " - " would have lost the last period past the axis.
    EXPECT_FALSE(caption.endsWith(QStringLiteral(" - "))) << caption.toStdString();
}

} // namespace
} // namespace brumeo::test
