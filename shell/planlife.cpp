// The life of a plan in the main window: new, open, open recent, the steps
// after every open, close, save a copy and the ZIP backup.

#include "shell/mainform.h"

#include "core/db/maindatamodule.h"
#include "core/db/periodtextmend.h"
#include "core/db/planschema.h"
#include "core/db/schemamodule.h"
#include "core/db/vatdirectionmend.h"
#include "core/messages.h"
#include "core/model/plancaption.h"
#include "core/model/planloader.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchlasttimemend.h"
#include "core/rules/batchnumbersmend.h"
#include "core/rules/batchtimesmend.h"
#include "core/rules/headermends.h"
#include "core/rules/openingmend.h"
#include "core/rules/timeaxisrules.h"
#include "core/time/axismargins.h"
#include "core/time/budgetperiods.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "core/time/week53mend.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/files/writability.h"
#include "platform/files/writefailure.h"
#include "platform/text/language.h"
#include "platform/text/systemreason.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"
#include "shell/planfiles.h"
#include "shell/startup.h"
#include "shell/windowlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace brumeo {

namespace {

const QString kFel1 = QStringLiteral("Fel #1: Kan inte hitta binärfilen.");
const QString kFel2 = QStringLiteral("Fel #2: Kan inte hitta databasen.");

QString PlanFilter()
{
    return FileFilter(QStringLiteral("Produktionsplan"), QStringLiteral("teu"));
}

// The number of the last printout row of the plan; -1 when there is none.
int LastPrintoutNr()
{
    const QVariant nr = MastData->ADOConn.queryValue(
        QStringLiteral("SELECT Nr FROM Utskrifter ORDER BY Recnum DESC LIMIT 1"));
    return nr.isNull() ? -1 : nr.toInt();
}

// The highest printout number of the installation's printout list; -1 when
// the list cannot be read.
int LastInstalledPrintoutNr()
{
    QStringList lines;
    if (!ReadAnsiLines(InstallFilePath(StartDir, QStringLiteral("UTSKrub.csv")), lines))
        return -1;
    int last = -1;
    for (const QString &line : lines) {
        bool ok = false;
        const int nr = line.section(QLatin1Char(';'), 0, 0).trimmed().toInt(&ok);
        if (ok)
            last = std::max(last, nr);
    }
    return last;
}

// The refusal of a plan that another program has open.
QString PlanOpenElsewhere(const QString &HeaderPath)
{
    return TextInLanguage("Planen är öppen i ett annat fönster.",
                          "The plan is open in another window.")
           + QLatin1Char('\n') + HeaderPath;
}

// The refusal of a new plan over the plan open in this window.
QString PlanOpenHere(const QString &HeaderPath)
{
    return TextInLanguage("Planen är öppen och ersätts inte av en ny plan. Stäng den först.",
                          "The plan is open and is not replaced by a new plan. Close it first.")
           + QLatin1Char('\n') + HeaderPath;
}

void ShowPlain(const QString &text)
{
    SystemMessageBox(text, QStringLiteral("Brumeo"));
}

// Takes a ".zip" extension in either case off a chosen archive name.
QString ZipBaseName(const QString &name)
{
    return name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ? name.left(name.size() - 4)
                                                                     : name;
}

FileDialogRequest PlanSaveRequest(const QString &swedishTitle, const QString &englishTitle)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = GlobSettings.EngelskText ? englishTitle : swedishTitle;
    request.startDir = QDir::currentPath();
    request.filter = PlanFilter();
    request.defaultSuffix = QStringLiteral("teu");
    request.confirmOverwrite = true;
    return request;
}

// Says so when the plan just opened cannot be written (a read-only medium
// or folder, files without write permission): it is read, but what the
// grower changes cannot be stored.
void TellWhenPlanCannotBeWritten()
{
    if (!MastData->ADOConn.isOpen())
        return;
    if (const int error = FilesWriteError({PlanFile, DbFile}); error != 0)
        ShowWarning(TextInLanguage("Planen %1 kan inte skrivas: %2. Den kan läsas, men inga "
                                   "ändringar kan sparas i den.",
                                   "The plan %1 cannot be written: %2. It can be read, but no "
                                   "change can be stored in it.")
                        .arg(PlanFile, SystemReason(error)));
}

// A plan made before a search index of the layout existed gets it once
// it is up to date (an older plan is upgraded by its load): the look-ups a
// pass makes once per batch find their rows by it instead of reading the
// whole table each time. A plan that cannot be written opens without it,
// only slower.
void AddLookupIndexes(Connection &Conn)
{
    try {
        AddSearchIndexes(Conn);
    } catch (const DbError &) {}
}

// The period texts an earlier version stored as typed are mended to the
// periods it read, once, as the plan is opened, and the grower told what
// changed. A plan where that cannot be done is not opened (DbError).
void MendPeriodTextsOfOlderPlan()
{
    std::vector<MendedPeriodText> mended;
    try {
        mended = MendOldPeriodTexts(MastData->ADOConn);
    } catch (const DbError &error) {
        throw DbError(TextInLanguage("planens periodtexter av en äldre form kan inte rättas, och "
                                     "planen öppnas inte: %1",
                                     "the plan's period texts of an older form cannot be mended, "
                                     "and the plan is not opened: %1")
                          .arg(error.message()));
    }
    if (!mended.empty())
        ShowInfoText(MendedPeriodTextsText(mended));
}

// Runs a mend of what an earlier version stored, as the plan is opened
// (core/rules/openingmend.h), and tells the grower what it did, or what
// stands as it is: the plan opens either way. Written runs when it was
// written.
void MendOnOpening(OpeningMend &Mend, const std::function<void()> &Written = {})
{
    const OpeningMendResult result = RunOpeningMend(MastData->ADOConn, Mend);
    if (result.Written && Written)
        Written();
    if (!result.Told.isEmpty())
        ShowInfoText(result.Told);
}

template <class Batch> void MendBatchesOnOpening(BatchMendShape<Batch> Shape)
{
    BatchesMend<Batch> mend(std::move(Shape));
    // The batch list reads the mended batches.
    MendOnOpening(mend, [] { DataModule3->ReadAccessOmgData(); });
}

// The mends of what earlier versions stored, once, as a plan is opened:
// the time axis's week 53 or year end, the budget start before the axis,
// the whole-months mark, and batches against a rule of their moves, their
// numbers or their time points, and the directions of the chart's two VAT
// accounts.
void MendOlderPlan()
{
    // The axis in memory is read again when its climate or days changed.
    const auto axisRead = [] { DataModule3->LoadTid(); };
    MendOnOpening(*OldWeek53Mend([] { return MainForm->ReadPlanClimateFile(); }), axisRead);
    MendOnOpening(*OldYearEndClimateMend(StartDir), axisRead);
    MendOnOpening(*BudgetStartOntoAxisMend());
    MendOnOpening(*WholeMonthsMarkMend());
    MendBatchesOnOpening(BatchMovesMend());
    MendBatchesOnOpening(BatchNumbersMend());
    MendBatchesOnOpening(BatchWindowsMend());
    MendOnOpening(*VatDirectionsMend());
}


// Loads the plan just opened into memory and builds the name lists. From
// then on every write of a batch is held to the rules of its time points,
// its number and its quantities.
void LoadOpenedPlan()
{
    DataModule3->ReadAccessData();
    MendOlderPlan();
    MastData->GuardBatchWrites();
    AddLookupIndexes(MastData->ADOConn);
    DataModule3->LoadPriNames(true);
    DataModule3->LoadKltNames(true);
    DataModule3->LoadOmgNames(true);
}

} // namespace

// ---- Opening ---------------------------------------------------------------

bool TMainForm::OpenPlan(const QString &Path)
{
    QString errorText;
    PlanFile = Path;
    const bool headerExists = QFileInfo(Path).isFile();
    labelGndF->setText(Path);
    labelGndF->repaint();
    DbFile = PlanDbPath(Path);
    const bool dbExists = QFileInfo(DbFile).isFile();

    // Files that are there but are no plan files are refused before
    // anything is opened or written.
    // The program's template is no plan: opened as one, it would be
    // written, and every new plan made from it after.
    QString refusal = TemplateRefusal({Path, DbFile});
    QStringList upgradable;
    bool oldPeriodTexts = false;
    GndType header{};
    // A plan that another program has open, by whatever name, is not
    // opened a second time: the header writes of one would be lost under
    // the other's.
    if (refusal.isEmpty() && dbExists && !planLock_.Take(DbFile))
        refusal = PlanOpenElsewhere(Path);
    // What a program killed while it wrote this plan's files (a copy, a
    // header) or the sales import's reports in its folder left beside them
    // goes now.
    if (refusal.isEmpty())
        SettleKilledWritesBesidePlan(Path, DbFile);
    // A header that no plan has, or that is not the one the database was
    // last written with, is refused before anything writes to either file.
    if (refusal.isEmpty() && headerExists && dbExists) {
        try {
            header = ReadPlanHeaderFile(Path);
        } catch (const FileError &error) {
            refusal = error.message();
        }
        const QString another = HeaderOfAnotherDatabase(Path, DbFile);
        if (!another.isEmpty())
            refusal = refusal.isEmpty() ? another : refusal + QLatin1Char('\n') + another;
        if (refusal.isEmpty())
            refusal = CheckPlanDatabase(DbFile, &upgradable, &oldPeriodTexts);
    }
    // An older plan is upgraded when its header is read; a current one that
    // lacks what the upgrade adds is offered the upgrade here.
    bool upgradeNow = false;
    if (refusal.isEmpty() && !upgradable.isEmpty()
        && header.Version.bytes() == QByteArray(kPlanVersion)) {
        const QString missing = upgradable.join(QStringLiteral(", "));
        upgradeNow =
            AskYes(TextInLanguage("Plandatabasen %1 saknar %2. Ska planen uppdateras?",
                                  "The plan database %1 lacks %2. Bring the plan up to date?")
                       .arg(DbFile, missing));
        if (!upgradeNow)
            refusal =
                TextInLanguage("Plandatabasen %1 saknar %2 och öppnas inte utan uppdatering.",
                               "The plan database %1 lacks %2 and is not opened without an update.")
                    .arg(DbFile, missing);
    }

    int code = 0;
    if (dbExists) {
        if (refusal.isEmpty()) {
            try {
                MastData->OpenConn(DbFile);
                // Before anything reads them: the periods as earlier
                // versions stored them get their one form, or the plan is
                // refused as it was.
                if (oldPeriodTexts)
                    MendPeriodTextsOfOlderPlan();
                if (upgradeNow)
                    UpgradeOpenedPlan(header);
            } catch (const DbError &error) {
                refusal = QStringLiteral("%1: %2").arg(DbFile, error.message());
            } catch (const FileError &error) {
                refusal = error.message();
            } catch (const SilentAbort &) {
                refusal =
                    TextInLanguage("Planen %1 har inte uppdaterats och öppnas inte.",
                                   "The plan %1 has not been brought up to date and is not opened.")
                        .arg(Path);
            }
        }
        code = headerExists ? 0 : 1;
    } else {
        code = headerExists ? 2 : 3;
    }
    LabelMDB->setText(DbFile);

    if (!refusal.isEmpty()) {
        MastData->CloseConn();
        planLock_.Release();
        PlanFile.clear();
        DbFile.clear();
        LabelErr->setText(refusal);
        ShowWarning(refusal);
        return false;
    }
    switch (code) {
    case 0:
        EnableAllMenus();
        try {
            AddRecentPlan(Path);
        } catch (const FileError &error) {
            ShowWarning(error.message());
        }
        break;
    case 1:
        errorText = kFel1;
        break;
    case 2:
        errorText = kFel2;
        break;
    default:
        errorText = kFel1 + kFel2;
        break;
    }
    LabelErr->setText(errorText);
    if (!MastData->ADOConn.isOpen())
        planLock_.Release();
    if (code != 0) {
        const QString missing = code == 1   ? Path
                                : code == 2 ? DbFile
                                            : Path + QLatin1Char('\n') + DbFile;
        ShowWarning(errorText + QLatin1Char('\n') + missing);
    }
    return code == 0;
}

void TMainForm::UpgradeOpenedPlan(const GndType &header)
{
    if (!DataModule2)
        throw std::logic_error("the schema module is not created");
    Gnd = header;
    DataModule2->UpgradePlan(true);
}

void TMainForm::LoadAndShow(bool opened)
{
    if (!opened)
        return;
    try {
        LoadOpenedPlan();
    } catch (...) {
        // A plan that cannot be loaded is not left open half-loaded.
        CloseDBMenuChoiceClick();
        throw;
    }
    ShowOpenedPlan();
}

bool TMainForm::ChangeWholePlan(const std::function<void()> &Change)
{
    if (!ClosePlanWindows())
        return false;
    const QString path = PlanFile;
    const auto reopen = [this, path] {
        if (ClosePlan())
            LoadAndShow(OpenPlan(path));
    };
    try {
        Change();
    } catch (...) {
        reopen();
        throw;
    }
    reopen();
    return true;
}

void TMainForm::FileOpen()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title =
        GlobSettings.EngelskText ? QStringLiteral("Open plan") : QStringLiteral("Öppna plan");
    request.startDir = QDir::currentPath();
    request.filter = PlanFilter();
    const QString chosen = RunFileDialog(request);
    if (chosen.isEmpty() || !ClosePlan())
        return;
    LoadAndShow(OpenPlan(chosen));
    TellWhenPlanCannotBeWritten();
}

void TMainForm::OpenRecentFileClick(TRecentPlanMenuItem *item)
{
    const QString path = item->Path; // the item is rebuilt by the close
    WaitCursor wait;
    if (!ClosePlan())
        return;
    LoadAndShow(OpenPlan(path));
    TellWhenPlanCannotBeWritten();
}

void TMainForm::ShowOpenedPlan()
{
    // A printout table that ends with number 18 comes from an older list;
    // it is made afresh from the installation's list, but only when that
    // list goes further (otherwise every open would reset the settings).
    if (LastPrintoutNr() == 18 && LastInstalledPrintoutNr() > 18 && DataModule2) {
        Transaction tx(MastData->ADOConn);
        DataModule2->CreateTableUtsk();
        DataModule2->WriteUtsk(StartDir);
        tx.commit();
    }
    ShowPlanTypeItems();
    setWindowTitle(PlanCaption());
}

void TMainForm::ShowPlanTypeItems()
{
    // With no plan open the window shows none of a plan's items: neither
    // the lane buttons and menu items nor the area button of the plan
    // closed.
    const bool open = !PlanFile.isEmpty();
    const bool lanes = open && Gnd.Linjeproduktion;
    if (open)
        SetYtBtn();
    else
        Button1->hide();
    QAction *husgrupper = MenuItem(QStringLiteral("Husgrupper1"));
    husgrupper->setText(lanes ? QStringLiteral("Banor")
                              : TextInLanguage("Husgrupper", "Area groups"));
    husgrupper->setVisible(lanes);
    MenuItem(QStringLiteral("Marvoslistor1"))->setVisible(lanes);
    if (!lanes) {
        for (QPushButton *b : {Button11, Button14, Button7, Button15, Button16})
            b->hide();
        return;
    }
    Button11->setText(QStringLiteral("Bana"));
    Button11->show();
    // "Planering" and "Utskrifter" follow the lane in force: with "0"
    // their commands have no lane to work on. "Produkter" and "Prognos"
    // need no lane and stay.
    const bool laneChosen = Gnd.AktHusGrupp.str().trimmed() != QLatin1String("0");
    for (QPushButton *b : {Button14, Button15})
        b->setVisible(laneChosen);
    for (QPushButton *b : {Button7, Button16})
        b->show();
}

void TMainForm::ShowHouseGroupButton(bool Visible)
{
    if (PlanFile.isEmpty() || Gnd.Linjeproduktion) {
        ShowPlanTypeItems();
        return;
    }
    Button11->setText(QStringLiteral("Husgrupp"));
    Button11->setVisible(Visible);
}

// ---- Upgrade -----------------------------------------------------------------

void TMainForm::Uppdateragamlaplaner1Click()
{
    if (!DataModule2 || !MastData->ADOConn.isOpen())
        return;
    WaitCursor wait;
    DataModule2->CheckNyaTab();
    // The upgrade recomputes house values and climate columns in the
    // database: the plan in memory is loaded again from it.
    LoadOpenedPlan();
}

// ---- Closing ---------------------------------------------------------------

void TMainForm::CloseDBMenuChoiceClick()
{
    ClosePlan();
}

bool TMainForm::SettlePendingEdits(const char *swedishQuestion, const char *englishQuestion,
                                   const std::vector<Form *> &Offlist)
{
    // Windows with datasets of their own would post them on closing, or
    // drop them on hiding, whatever the answer here.
    std::vector<QWidget *> windows(Offlist.begin(), Offlist.end());
    for (int i = 0; i < WindowList->Count(); ++i)
        windows.push_back(WindowList->Item(i));
    OpenEdits pending(
        MastData->ADOConn.isOpen() ? MastData->PendingEdits() : std::vector<Dataset *>{}, windows);
    return pending.Settle(TextInLanguage(swedishQuestion, englishQuestion));
}

bool TMainForm::ClosePlanWindows()
{
    return CloseWindows(
        "Det finns ändringar som inte är sparade. Ska de sparas innan planen stängs?",
        "There are changes that are not saved. Save them before the plan closes?", true);
}

bool TMainForm::CloseWindows(const char *swedishQuestion, const char *englishQuestion,
                             bool PlanWindows)
{
    // A plan window outside the list (work steps, material groups ...)
    // left open would go on working on a closed or another plan.
    const std::vector<Form *> offlist =
        PlanWindows ? ShownPlanFormsOffList() : std::vector<Form *>{};
    // Edits not yet posted are asked about once, before any window closes
    // (a window's own close would post or cancel them unasked).
    if (!SettlePendingEdits(swedishQuestion, englishQuestion, offlist))
        return false;
    // Each window closes as the user would close it: it stores what it
    // holds, and one that refuses keeps the rest open.
    if (!WindowList->CloseAllWindows())
        return false;
    return std::ranges::all_of(offlist,
                               [](Form *form) { return !form->isVisible() || form->CloseForm(); });
}

bool TMainForm::ClosePlan()
{
    if (!ClosePlanWindows())
        return false;
    MastData->CloseConn();
    planLock_.Release();
    DbFile.clear();
    PlanFile.clear();
    for (QLabel *label : {labelGndF, LabelMDB, LabelErr})
        label->clear();
    DisableAllMenus();
    RemoveRecentPlanItems();
    BuildRecentPlanItems();
    ShowPlanTypeItems();
    setWindowTitle(ClosedCaption());
    return true;
}

// ---- New plan and copies ---------------------------------------------------

bool TMainForm::CopyPlanTemplate(const QString &Source, const QString &Base)
{
    const QString header = Base + QStringLiteral(".teu");
    const QString database = Base + QStringLiteral(".mdb");
    const QFileInfo target(database);
    if (target.exists() && QFileInfo(Source).canonicalFilePath() == target.canonicalFilePath()) {
        ShowPlain((GlobSettings.EngelskText
                       ? QStringLiteral("%1: a plan cannot be copied onto itself.")
                       : QStringLiteral("%1: en plan kan inte kopieras till sig själv."))
                      .arg(database));
        return false;
    }
    if (PlanLock::HeldElsewhere(database)) {
        ShowPlain(PlanOpenElsewhere(header));
        return false;
    }
    const QString copyError = ReplacePlanFiles(Source, EncodePlanHeader(Gnd), Base);
    if (!copyError.isEmpty()) {
        ShowPlain(copyError);
        return false;
    }
    return true;
}

void TMainForm::FileNew()
{
    const QString chosen =
        RunFileDialog(PlanSaveRequest(QStringLiteral("Ny plan"), QStringLiteral("New plan")));
    if (chosen.isEmpty())
        return;
    const QString base = PlanBaseName(chosen, kPlanNameLength);
    const QString header = base + QStringLiteral(".teu");
    const QString database = base + QStringLiteral(".mdb");
    // Nor is the template every new plan is copied from made a plan, by
    // whatever name it is reached: the open plan stays open.
    if (const QString refused = TemplateRefusal({database, header}); !refused.isEmpty()) {
        ShowPlain(refused);
        return;
    }
    // The plan open now is not emptied by a new plan of its own name (the
    // save dialog's question names no plan and no batch): it stays open, as
    // a copy onto it is refused. Nor is a plan another program has open.
    if (planLock_.Holds(database)) {
        ShowPlain(PlanOpenHere(header));
        return;
    }
    if (PlanLock::HeldElsewhere(database)) {
        ShowPlain(PlanOpenElsewhere(header));
        return;
    }
    // A template holding what no plan can be opened with (a text with a
    // line break, say) gives no plan, and is found before anything is
    // closed: the open plan stays open, the plan of that name as it was.
    if (const QString refused = CheckPlanDatabase(PlanTemplatePath()); !refused.isEmpty()) {
        ShowPlain(refused);
        return;
    }
    if (!ClosePlan())
        return;
    repaint();
    SetStatusText(QStringLiteral("InitGnd"));
    InitGnd();
    // A new plan is a general plan until its settings make it one of line
    // production, whatever plan was open before.
    Gnd.Linjeproduktion = false;
    SetStatusText(QStringLiteral("Kopierar planmall"));
    // The new plan is made whole under side names beside a plan of the same
    // name, and takes its place only once it is complete: a failure, or a
    // program killed on the way, leaves that plan as it was.
    if (PlanLock::HeldElsewhere(database)) {
        ShowPlain(PlanOpenElsewhere(header));
        return;
    }
    NewPlanFiles files(PlanTemplatePath(), EncodePlanHeader(Gnd), base);
    if (!files.Reason().isEmpty()) {
        ShowPlain(files.Reason());
        return;
    }
    // What goes wrong while the plan is built (a full disk) names the
    // plan's own files, not the side names it is built under.
    const ShownFileName shownDatabase(files.Database(), database);
    const ShownFileName shownHeader(files.Header(), header);
    SetStatusText(QStringLiteral("OpenDBConnection"));
    PlanFile = files.Header();
    DbFile = files.Database();
    const auto closeSideFiles = [this] {
        MastData->CloseConn();
        PlanFile.clear();
        DbFile.clear();
    };
    try {
        MastData->OpenConn(DbFile);
        BuildNewPlan();
    } catch (...) {
        closeSideFiles();
        SetStatusText(QString()); // no step of the refused plan stays in the status line
        throw;
    }
    closeSideFiles();
    const QString notReplaced =
        PlanLock::HeldElsewhere(database) ? PlanOpenElsewhere(header) : files.Replace();
    SetStatusText(QString());
    if (!notReplaced.isEmpty()) {
        ShowPlain(notReplaced);
        return;
    }
    if (!OpenPlan(header))
        return;
    // A new plan shows the menu items of its plan type as an opened one does.
    ShowPlanTypeItems();
}

void TMainForm::BuildNewPlan()
{
    Transaction tx(MastData->ADOConn);
    // Our schema keeps no separate constraint between the budget rows and
    // the accounts that would have to be dropped first.
    SetStatusText(QStringLiteral("AlterTable"));
    SetStatusText(QStringLiteral("CreateTableKpl"));
    DataModule2->CreateTableKpl();
    SetStatusText(QStringLiteral("WriteKontoplan"));
    DataModule2->WriteKontoplan(StartDir);
    SetStatusText(QStringLiteral("CreateTableUtsk"));
    DataModule2->CreateTableUtsk();
    SetStatusText(QStringLiteral("WriteUtsk"));
    DataModule2->WriteUtsk(StartDir);
    SetStatusText(QStringLiteral("CreateTableArbMom"));
    DataModule2->CreateTableArbMom();
    SetStatusText(QStringLiteral("WriteArbMom"));
    DataModule2->WriteArbMom(GlobSettings.EngelskText);

    // The time axis is made from the climate file of the settings, and the
    // budget rows over the budget period on it.
    SetStatusText(QStringLiteral("Skapar tidsaxel"));
    double latitude = 0;
    double longitude = 0;
    if (!ReadClimateCsv(StartDir, GlobSettings.Temperaturfil.str(), latitude, longitude))
        throw SilentAbort{}; // the reader has said why
    // The plan lies where its climate file was measured, as a change of the
    // temperature zone places it: the sun times of its periods (day
    // lengths, lighting) follow from that place, not from 0, 0. The budget
    // start reads the header back: it is written at once, and once more,
    // noted by the database, with the commit.
    Gnd.Latitud = latitude;
    Gnd.Longitud = longitude;
    WritePlanHeaderFile(PlanFile, Gnd);
    // The axis reaches as far beyond the new plan as its first open asks,
    // however short the length of the settings.
    const int axisStart = ParsePeriodText(GlobSettings.AxisStart.str());
    const int periods = NewPlanAxisPeriods(axisStart, GlobSettings.AxisLength, Gnd.PlanStart,
                                           Gnd.PlanLength, Gnd.PeriodsPerYear, MaxAxisPeriods);
    int code = AppendNewAxisRow(MastData->ADOConn, axisStart, true);
    for (int k = 1; k < periods; ++k) {
        SetStatusText((QStringLiteral("Skapar tidsaxel ") + PeriodCodeToText(code)).left(24));
        code = AppendNewAxisRow(MastData->ADOConn, code, false);
    }
    DataModule3->SetBudStart();
    DataModule2->MakeAllBudLines();
    tx.commit();
}

void TMainForm::FileSaveAs()
{
    const QString chosen = RunFileDialog(
        PlanSaveRequest(QStringLiteral("Spara en kopia"), QStringLiteral("Save a copy")));
    if (chosen.isEmpty() || !SettleEditsBeforeCopy())
        return;
    CopyPlanTemplate(DbFile, PlanBaseName(chosen, kPlanNameLength));
}

int AppendNewAxisRow(Connection &Conn, int Code, bool first)
{
    if (!FillTidRowTemplate(Code, first ? 1 : 2))
        throw std::runtime_error(
            (GlobSettings.EngelskText
                 ? QStringLiteral("A time axis cannot be made for %1 periods a year.")
                 : QStringLiteral("Tidsaxeln kan inte skapas för %1 perioder per år."))
                .arg(Gnd.PeriodsPerYear)
                .toStdString());
    const TimeAxisType &row = TidRowTemplate;
    Conn.execute(
        QStringLiteral(
            "INSERT INTO TidAxel (W, TmSW, M, TmSM, YtterTemp, MedelMax, MedelMin, SolkWh,"
            " EgetArbete, FastArbete, Arbete, ArbKost, Bransle, TomBransle, TomCO2,"
            " SlaskYta, PerLgd) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?)"),
        {row.W, PeriodCodeToText(row.W), row.M, PeriodCodeToText(row.M), double(row.YtterTemp),
         double(row.MedelMax), double(row.MedelMin), double(row.SolkWh), int(row.PerLgd)});
    ++Gnd.GN[kGNTimeAxis].N;
    return row.W;
}

// ---- Backup ----------------------------------------------------------------

namespace {

FileDialogRequest BackupRequest(const QString &startDir)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Backup till ZIP-fil");
    request.startDir = startDir;
    const QString name = NamePart(DbFile);
    request.fileName = name.left(name.size() - 4);
    request.filter = FileFilter(QStringLiteral("ZIP-filer"), QStringLiteral("zip"));
    request.defaultSuffix = QStringLiteral("zip");
    request.confirmOverwrite = true;
    return request;
}

QString BackupFolder()
{
    const QString dir = GlobSettingText(GlobSettings, GlobSettingField::BackupDir).trimmed();
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

} // namespace

void TMainForm::BackupClick()
{
    const QString chosen = RunFileDialog(BackupRequest(BackupFolder()));
    if (chosen.isEmpty())
        return;
    Backup(FolderPart(chosen), ZipBaseName(NamePart(chosen)));
}

void TMainForm::BackuppA1Click()
{
    // There is no floppy drive: the dialog starts on the removable media.
    const QString media = RemovableMediaFolder();
    const QString chosen = RunFileDialog(BackupRequest(media.isEmpty() ? BackupFolder() : media));
    if (chosen.isEmpty())
        return;
    Backup(FolderPart(chosen), ZipBaseName(NamePart(chosen)));
}

bool TMainForm::SettleEditsBeforeChange()
{
    return SettlePendingEdits("Det finns ändringar som inte är sparade. Ska de sparas först?",
                              "There are changes that are not saved. Save them first?",
                              ShownPlanFormsOffList());
}

bool TMainForm::SettleEditsBeforeCopy()
{
    // The copy is taken of the database file: an edit not yet posted would
    // be missing from it, and changes a pending row holds back would be
    // copied half-written. The backup closes the connection, which would
    // drop the edit besides.
    return SettlePendingEdits(
        "Det finns ändringar som inte är sparade. Ska de sparas innan planen kopieras?",
        "There are changes that are not saved. Save them before the plan is copied?",
        ShownPlanFormsOffList());
}

void TMainForm::Backup(const QString &FilPath, const QString &FilNamn)
{
    if (!SettleEditsBeforeCopy())
        return;
    WaitCursor wait;
    const QString planName = NamePart(DbFile).left(NamePart(DbFile).size() - 4);
    const QString archive = FilPath + FilNamn + QStringLiteral(".zip");
    MastData->CloseConn();
    const QString error = WriteZipArchive(archive, {PlanFile, DbFile});
    if (error.isEmpty())
        ShowPlain(QStringLiteral("Planen ") + planName + QStringLiteral(" har packats i filen ")
                  + archive);
    else
        ShowWarning((GlobSettings.EngelskText ? QStringLiteral("Backup failed: ")
                                              : QStringLiteral("Backup misslyckades: "))
                    + error);
    ReopenAfterBackup();
}

void TMainForm::ReopenAfterBackup()
{
    if (!OpenPlan(PlanFile))
        return;
    LoadOpenedPlan();
    // The lane buttons match the plan here too: none for lane "0".
    ShowPlanTypeItems();
    setWindowTitle(PlanCaption());
}

} // namespace brumeo
