#pragma once

#include "shell/planlock.h"

#include <QAction>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

namespace brumeo {

class Connection;
class Form;
class TWindowList;
struct GndType;
struct FileDialogRequest;

// A File-menu item that opens one of the recent plans.
class TRecentPlanMenuItem : public QAction {
    Q_OBJECT
public:
    TRecentPlanMenuItem(const QString &caption, const QString &path, QObject *parent);
    QString Path; // full path of the plan's header file
};

// The program's main window: the menu bar, the status line in which long
// work everywhere reports progress, the labels of the open plan's files,
// the line-production buttons, the Window menu's list of shown windows and
// the File menu's recent plans. With no plan open only File, the system
// settings and Help can be used.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate. It is the first form of the
    // program: it reads only the global settings and the message texts.
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Top-level menus by their index in the menu bar.
    enum MenuIndex {
        kFileMenu = 0,
        kEditMenu,
        kForetagMenu,
        kProduktMenu,
        kKulturMenu,
        kPlaneringMenu,
        kRavarorMenu,
        kBudgetMenu,
        kUtskrifterMenu,
        kLpMenu,
        kSystemMenu,
        kWindowMenu,
        kHelpMenu,
        kMenuCount
    };
    QMenu *TopMenu(int index) const { return topMenus_[index]; }
    // A menu item by its name (the handler's name without "Click"); null
    // when there is none.
    QAction *MenuItem(const QString &name) const;
    // Gives the menu item or main-window button called Name its command
    // (a menu item left without one reports a fault of the program). The
    // folders that bring a window call it at start-up. An error of the command is shown
    // where it stops, as for every other menu item.
    void SetCommand(const QString &Name, std::function<void()> Command);

    // Window list: every non-modal window reports its showing and hiding.
    void ShowForm(Form &form);
    void HideForm(Form &form);

    // Items without an action (NoActionItem) stay disabled through both.
    void DisableAllMenus();
    void EnableAllMenus();
    // Whether the menu item has no action: it is shown disabled, so that a
    // click is not taken for a command that did nothing.
    static bool NoActionItem(const QAction *item);
    static constexpr const char *kNoActionProperty = "noAction";
    // Shows "Ytor ej kontrollerade" when the plan has houses and its area
    // planning is not done.
    void SetYtBtn();
    void SetPrintMenus() {}

    // The recent-plan block of the File menu.
    void InitRecentPlans();
    void BuildRecentPlanItems();
    void RemoveRecentPlanItems();
    // Puts the plan first in the recent list and writes the global settings.
    void AddRecentPlan(const QString &Path);

    // Captions at start and with no plan; an open plan's caption is
    // PlanCaption (core/model/plancaption.h).
    static QString StartCaption();
    static QString ClosedCaption();

    // Plan life cycle (planlife.cpp).
    void FileNew();
    void FileOpen();
    void OpenRecentFileClick(TRecentPlanMenuItem *item);
    void CloseDBMenuChoiceClick();
    // Closes the open plan: first its windows, as the user would close
    // them (an edit not yet posted is asked about), then the connection.
    // False, with the plan still open, when the user or a window keeps it.
    bool ClosePlan();
    void FileSaveAs();
    void BackupClick();
    void BackuppA1Click();
    // Opens the plan whose header file is Path without loading it; true when
    // both files were found and the plan is open.
    bool OpenPlan(const QString &Path);
    // Copies the database Source to Base + ".mdb" and writes the header in
    // memory to Base + ".teu". False after an error has been shown.
    bool CopyPlanTemplate(const QString &Source, const QString &Base);
    // The steps of a new plan on its database, open under the plan's side
    // names (FileNew): seed tables, time axis, budget bounds and rows, in
    // one transaction.
    void BuildNewPlan();
    void ShowOpenedPlan();
    // Runs Change on the open plan once its windows are closed (edits not
    // yet posted asked about), then closes the plan and opens it again from
    // its files, whether Change succeeded or not, so that nothing shown or
    // held in memory is older than the files. False, with nothing run, when
    // the user or a window keeps a window open.
    bool ChangeWholePlan(const std::function<void()> &Change);
    // Asks once about the edits of the plan not yet posted: Yes posts them,
    // No drops them (with their events); false on Cancel, nothing changed.
    // Offlist: shown plan windows outside the window list whose edits count too.
    bool SettlePendingEdits(const char *swedishQuestion, const char *englishQuestion,
                            const std::vector<Form *> &Offlist = {});
    // The same, with the shown plan windows outside the list, before a
    // command reads the plan from the database or writes rows that other
    // windows show (every printout, export, copy, file written, area,
    // gross-margin and budget run, the sales import, a move of all
    // batches, a cut of the time axis); SettleOpenEdits reaches it.
    bool SettleEditsBeforeChange();
    // The buttons and menu items that depend on line production and on the
    // lane in force: shown exactly when the open plan is a line-production
    // plan, none with no plan open. Run after every change of either (an
    // open, a close, a load, the plan settings, the lane chosen), so that
    // they always match the plan.
    void ShowPlanTypeItems();
    // A full load of the plan shows the house-group button "Husgrupp" of a
    // plan of days outside line production (Visible), and hides it in any
    // other; in line production the button is "Bana" (ShowPlanTypeItems).
    void ShowHouseGroupButton(bool Visible);
    void Backup(const QString &FilPath, const QString &FilNamn);

    // Other commands of the window.
    void FilePrint();
    void FilePrintSetup();
    void FileExit();
    void MenuCloseAllWindowsClick();
    void HelpAbout();
    // Deletion of old plan data and the change of the climate zone.
    void Raderaomgngarsombrjarfrexxx1Click();
    void Raderapriserfrexxx1Click();
    void Raderagamlaomgngar1Click();
    void Raderabudgetperioderfrexx1Click();
    void ndratemperaturzon1Click();
    // Brings the open plan's database to the current layout.
    void Uppdateragamlaplaner1Click();
    // Batch maintenance: the sold quantity per 1000 of every batch, and the
    // batch order by house group and time (batchmaintenancecommands.cpp).
    void Omrkningavomgngsdata1Click();
    void SorteraOmgngarkronologiskt1Click();
    // Houses, working time and the time axis. The working-time and time-axis
    // windows first read the plan header and the plan's climate file, from
    // which new periods take their climate values; a climate file that
    // cannot be read keeps them closed.
    void Odlingsytor1Click();
    void Arbetstillgng1Click();
    void Tidsaxel1Click();
    void RaderatidsaxelClick();
    // Settings windows of the open plan (settingscommands.cpp).
    void Grunddata1Click();
    void Husgrupper1Click();
    void Button11Click() { Husgrupper1Click(); }
    // On leaving "Bana": the lane buttons are shown for a lane other than "0".
    void Button11Exit();
    // Calculation headings, after the plan header has been read again.
    void Kalkylrubriker2Click();
    // "Datorns snabbhet" shows the button "Tidtagning" and runs it: the
    // seconds a gross-margin run over every batch takes, on the button.
    void Datornssnabbhet1Click();
    void Button2Click();

    TWindowList *WindowList = nullptr;
    std::vector<TRecentPlanMenuItem *> RecentList; // slot i: recent entry i + 1
    int IndexOfFirstRecentFile = 0;

    QStatusBar *StatusLine = nullptr;
    QLabel *labelGndF = nullptr;
    QLabel *LabelMDB = nullptr;
    QLabel *LabelErr = nullptr;
    QPushButton *Button1 = nullptr;  // "Ytor ej kontrollerade"
    QPushButton *Button2 = nullptr;  // "Tidtagning"
    QPushButton *Button7 = nullptr;  // "Produkter"
    QPushButton *Button11 = nullptr; // "Husgrupper", shown as "Bana"
    QPushButton *Button14 = nullptr; // "Planering"
    QPushButton *Button15 = nullptr; // "Utskrifter"
    QPushButton *Button16 = nullptr; // "Prognos"

    // Reads the climate file the plan header names (the older form for a
    // plan before version 3.19). The climate read before (perhaps another
    // plan's place) is dropped first; false after the file's message when
    // it cannot be read: no period may then be made from a climate.
    bool ReadPlanClimateFile();

    // The command of a menu of the bar or a submenu: it only opens.
    void DoNothing() {}

    // Builds the menu bar from the menu table (mainmenu.cpp).
    void BuildMainMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing the main window (File > Exit or the window's own close) ends
    // the program once every other window has closed: edits not yet posted
    // are asked about first; Cancel, or a window that stays open, keeps the
    // program running with this window shown.
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void BuildWindow();
    void SetEnglishCaptions();
    // Runs a file dialog through the replaceable handler; empty on Cancel.
    QString RunFileDialog(const FileDialogRequest &request);
    void LoadAndShow(bool opened);
    // Brings the plan just opened up to date, header first read from its
    // file: the user has agreed to it.
    void UpgradeOpenedPlan(const GndType &header);
    void ReopenAfterBackup();
    bool ClosePlanWindows();
    // Asks once about the edits not yet posted (the main data module's and
    // those of the shown windows' own datasets), then closes every window
    // of the list as the user would, with PlanWindows also the plan's
    // windows outside the list. False when the answer is Cancel or a window
    // stays open: the plan, the program or the windows are kept then.
    bool CloseWindows(const char *swedishQuestion, const char *englishQuestion, bool PlanWindows);
    // The same before the plan's files are copied (save a copy, backup).
    bool SettleEditsBeforeCopy();
    // Closes every other shown window as the user would; false when one
    // stays open.
    bool CloseOtherWindows();

    std::vector<QMenu *> topMenus_;
    // Held from the open of a plan to its close (and through the reopen of
    // a backup).
    PlanLock planLock_;
};

extern TMainForm *MainForm;

// The time-axis row of a new plan: the period Code itself (first) or the
// period after it, with its month, length and the climate values of the
// climate file read last; the working-time and sum columns are zero. The
// axis counter of the header goes up by one. Returns the row's period code.
int AppendNewAxisRow(Connection &Conn, int Code, bool first);

// Full path of the open plan's database: PlanFile with ".mdb" for its
// extension; empty while no plan is open.
extern QString DbFile;

} // namespace brumeo
