/*
 * Connects the main window's printout commands to their starts. Most numbered printouts come from
 * one table whose items all pass through StartFromMenu: open edits are settled, the printout flags
 * may be emptied, the area check runs, the printout number is chosen, periods are asked when the
 * start has a period title, and the entry then runs through Utskrifter->RunPrintout. The CSV
 * commands ask their choices first, then the save dialog, and call their writers directly with the
 * chosen path. The house printouts go through the house dialog, and the line-production items call
 * the TMarvoUtskForm commands.
 */
#include "shell/printmenu.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/ui/application.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/monthcalendar.h"
#include "platform/ui/openedits.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/crop/odlmallkoll.h"
#include "print/economic/grossmargincsvname.h"
#include "print/economic/grossmarginrun.h"
#include "print/marvoutskform.h"
#include "print/printoutentries.h"
#include "print/work/veckoarbetslista.h"
#include "print/sowingplanstart.h"
#include "print/utsksetform.h"
#include "shell/calendarform.h"
#include "shell/mainform.h"
#include "shell/menuchecks.h"

#include <QAction>
#include <QPushButton>
#include <QDir>

#include <iterator>

namespace brumeo {

namespace {

// What a main printout item checks before its printout starts.
enum class AreaCheck {
    // No check: the printout starts whatever state the area planning is in.
    None,
    Requirement, // refused while the area planning is not done
    Question,    // asked whether to print anyway
};

// One menu item: name is the command name given to SetCommand, and the other fields steer
// StartFromMenu.
struct PrintMenuItem {
    const char *name;
    Printout printout;
    bool reset; // Gnd.UtskriftFlags emptied (in memory)
    AreaCheck area;
    int nr; // the printout's number; -1: its settings row
};

// The numbered main printouts, the inventory list and the fuel chart. Reloading the plan
// and refreshing the budget are left to the printouts that need them. A printout whose
// start has a period-dialog title asks for the periods first.
const PrintMenuItem kPrintMenuItems[] = {
    {"N0Frstasida1", Printout::Contents, true, AreaCheck::Requirement, 0},
    {"Arealplan1", Printout::AreaPlan, true, AreaCheck::None, 1},
    {"N2Kulturdiagram1", Printout::CropChart, true, AreaCheck::Requirement, 2},
    {"Ledigaytor1", Printout::FreeAreas, true, AreaCheck::Requirement, -1},
    {"Nyckeltal1", Printout::KeyFigures, false, AreaCheck::None, -1},
    {"Bidrkalk10001", Printout::GrossMarginPer1000, false, AreaCheck::None, -1},
    {"Bidrkalkomg1", Printout::GrossMarginPerBatch, true, AreaCheck::None, -1},
    {"Prisanalys2", Printout::PriceAnalysis, true, AreaCheck::Question, -1},
    {"N7Arbetsversikt1", Printout::LabourChart, true, AreaCheck::None, -1},
    {"N8Veckoarbetslista1", Printout::WeeklyWorkList, true, AreaCheck::Question, 11},
    {"N9Planteringslista1", Printout::PlantingList, true, AreaCheck::Question, 10},
    {"N10Odlingsuppfljning1", Printout::PlantingPerCrop, true, AreaCheck::Requirement, 11},
    {"Frsljningpervecka1", Printout::SalesForecastWeek, true, AreaCheck::Requirement, -1},
    {"Frsljningperfyraveckorsperiod1", Printout::SalesForecast4Weeks, true, AreaCheck::Requirement,
     13},
    {"N141", Printout::SalesPerCrop, true, AreaCheck::Requirement, 18},
    {"Likviditetsbudget", Printout::CashFlowBudget, true, AreaCheck::Requirement, -1},
    {"Resultatbudget1", Printout::OperatingBudget, true, AreaCheck::Requirement, -1},
    {"N1Inventeringslista1", Printout::InventoryList, true, AreaCheck::Requirement, 12},
    {"N2Brnsletgng1", Printout::FuelChart, true, AreaCheck::None, -1},
};

// Runs one table item in a fixed order, and every refusal returns before anything prints.
// Gnd.UtskriftFlags is emptied before the area checks, so it stays empty even when a check or the
// period dialog then stops the printout.
void StartFromMenu(TMainForm &main, const PrintMenuItem &item)
{
    if (!SettleOpenEdits())
        return;
    PrintoutStart &start = StartOf(item.printout);
    if (item.reset)
        Gnd.UtskriftFlags.clear();
    if (item.area == AreaCheck::Requirement && !AreaRequirement())
        return;
    if (item.area == AreaCheck::Question && !AreaQuestion())
        return;
    PrintoutCall call;
    // For example, Arealplan1 passes its number 1 as it is, while Nyckeltal1 has -1 and so gets
    // SettingsRowOf(Printout::KeyFigures).
    call.nr = item.nr >= 0 ? item.nr : SettingsRowOf(item.printout);
    call.Mode = 0;
    call.PrSetup = true;
    // Only starts with a period-dialog title ask for periods. Each chosen period is cut to its
    // first eight characters, and the main window is redrawn after the dialog closes, before the
    // printout runs.
    if (start.periodTitle) {
        const PeriodChoice choice = UtskrValForm->Choose(PeriodTitleOf(start));
        if (!choice.ok)
            return;
        call.VBeg = choice.From.left(8);
        call.VEnd = choice.To.left(8);
        main.repaint();
    }
    Utskrifter->RunPrintout([&] { start.entry(*Utskrifter, call); });
}

// The CSV save dialog of the main window, in the backup folder of the
// settings when one is set; empty on Cancel.
QString AskCsvFile(TMainForm &main, const QString &defaultName)
{
    // Builds a save request: the start folder is the trimmed BackupDir setting or, when that is
    // empty, the current directory. The suggested file is defaultName plus ".csv" in that folder,
    // and an existing file needs confirming.
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = ProgramText("Skriv csv-fil för överföring till Excel",
                                "Write a .csv file for a spreadsheet");
    // Trimming makes a setting of only spaces count as unset.
    const QString backup = GlobSettingText(GlobSettings, GlobSettingField::BackupDir).trimmed();
    request.startDir = backup.isEmpty() ? QDir::currentPath() : backup;
    request.fileName = QDir(request.startDir).filePath(defaultName + QStringLiteral(".csv"));
    request.filter = FileFilter(ProgramText(".csv-filer", ".csv files"), QStringLiteral("csv"));
    request.defaultSuffix = QStringLiteral("csv");
    request.confirmOverwrite = true;
    return RunFileDialog(request, &main);
}

// "Utskrifter till .csv Excelfil": a gross-margin report as a CSV file.
void WriteGrossMarginCsv(TMainForm &main, GrossMarginKind kind)
{
    // The suggested file name comes from GrossMarginCsvName, applied to the prefix for the chosen
    // kind (per batch or per 1000).
    if (!SettleOpenEdits())
        return;
    const bool perBatch = kind == GrossMarginKind::PerBatch;
    const QString path =
        AskCsvFile(main, GrossMarginCsvName(QLatin1String(perBatch ? GrossMarginPerBatchCsvPrefix
                                                                   : GrossMarginPer1000CsvPrefix)));
    if (path.isEmpty())
        return;
    // The destructor runs on every way out of the function, including an exception from the
    // writer, so the status line is always reset to a single space after the write.
    struct ClearStatus {
        ~ClearStatus() { ShowStatus(QStringLiteral(" ")); }
    } clearStatus;
    // The CSV writers are called directly, not through RunPrintout, and get the chosen path as
    // their last argument.
    if (perBatch)
        SkrivBidrKalkV(*Utskrifter, QStringLiteral("per omgång"), true, 0, true, true, path);
    else
        SkrivBidrKalkT(*Utskrifter, QStringLiteral("Per 1000"), true, 0, true, true, path);
}

// "Veckoarbetslista till csv-fil": asked as the printed list is when the
// areas are not checked, then the periods, then the file.
void WriteWorkListCsv(TMainForm &main)
{
    // The periods must be asked before the file, because the suggested CSV name is built from
    // them.
    if (!SettleOpenEdits())
        return;
    Gnd.UtskriftFlags.clear();
    if (!AreaQuestion())
        return;
    const PeriodChoice choice = UtskrValForm->Choose(
        ProgramText("Veckoarbetslista till csv-fil", "Labor each week to csv file"));
    if (!choice.ok)
        return;
    const QString VBeg = choice.From.left(8);
    const QString VEnd = choice.To.left(8);
    main.repaint();
    const QString path = AskCsvFile(main, WorkListCsvName(VBeg, VEnd));
    if (path.isEmpty())
        return;
    VeckoArbetsLista(*Utskrifter, VBeg, VEnd, 0, 0, true, true, path);
}

// "Specialarbetslistor": asked as the weekly work list is when the areas
// are not checked, then the periods and the task types, then the list.
void PrintSpecialWorkList(TMainForm &main)
{
    // Settles edits and empties the flags, then asks the area question and the dialog. The chosen
    // task types go to the list with the two periods, each cut to eight characters.
    if (!SettleOpenEdits())
        return;
    Gnd.UtskriftFlags.clear();
    if (!AreaQuestion())
        return;
    const TSpecArbValForm::Result choice =
        SpecArbValForm->Choose(ProgramText("Specialarbetslista", "Special work list"));
    if (!choice.ok)
        return;
    main.repaint();
    Utskrifter->RunPrintout([&] {
        SpecialArbetsLista(*Utskrifter, choice.From.left(8), choice.To.left(8), choice.TaskTypes,
                           0, 0, true);
    });
}

// Line production: the main window's "Utskrifter" opens the printout
// menu, whose commands the "Marvos listor" items share (the two windows
// are wired when made, by the makers below).
void ConnectLineProdPrintouts(TMainForm &main)
{
    // The "Utskrifter" button of the line-production window shows the print window only when
    // PlanCheck passes.
    QObject::connect(main.Button15, &QPushButton::clicked, &main, Reported([] {
                         if (PlanCheck())
                             MarvoUtskForm->show();
                     }));
    // Maps menu command names to TMarvoUtskForm member commands. Each command captures the member
    // pointer by value and calls it on MarvoUtskForm at the time it runs.
    const struct {
        const char *item;
        void (TMarvoUtskForm::*command)();
    } items[] = {
        {"Produktionsprognosvecka1", &TMarvoUtskForm::Button2Click},
        {"Skrdeversikt1", &TMarvoUtskForm::Button3Click},
        {"Sddversikt1", &TMarvoUtskForm::Button4Click},
        {"Slistaperkultur1", &TMarvoUtskForm::Button5Click},
        {"Slistaperprodukt1", &TMarvoUtskForm::Button6Click},
    };
    for (const auto &i : items)
        main.SetCommand(QString::fromLatin1(i.item),
                        [command = i.command] { (MarvoUtskForm->*command)(); });
    // The production forecast list starts with an empty argument.
    main.SetCommand(QStringLiteral("Produktionsprognos1"), [&main] {
        StartProductionForecastList(QString());
    });
}

// The house printouts: the house dialog, then the printout in preview.
void StartHousePrintout(TMainForm &main, Printout printout, const QString &title, bool BatchMode,
                        bool showCurrentBatches)
{
    // The period texts are cut to eight characters. ShowOmg takes the dialog's CurrentBatches
    // choice only for HouseProducts; every other house printout uses BatchMode.
    if (!SettleOpenEdits())
        return;
    Gnd.UtskriftFlags.clear();
    const THSkrValForm::Result choice = HSkrValForm->Choose(title, BatchMode, showCurrentBatches);
    if (!choice.ok)
        return;
    main.repaint();
    PrintoutCall call;
    call.VBeg = choice.From.left(8);
    call.VEnd = choice.To.left(8);
    call.HusNr = choice.HouseNr;
    call.AndraHus = choice.OtherHouses;
    call.ShowOmg = printout == Printout::HouseProducts ? choice.CurrentBatches : BatchMode;
    PrintoutStart &start = StartOf(printout);
    Utskrifter->RunPrintout([&] { start.entry(*Utskrifter, call); });
}

} // namespace

// Gives the window a day chooser on the program calendar. It sets the caption and the date and
// shows the calendar modally. On Ok it writes the picked date back into day and returns true;
// otherwise day is left unchanged and it returns false.
TMarvoUtskForm *MakeMarvoUtskForm()
{
    auto *form = new TMarvoUtskForm;
    form->ChooseDay = [](QDate &day, const QString &caption) {
        ValjKalenderForm->setWindowTitle(caption);
        ValjKalenderForm->VPCalendar1->SetDate(day);
        if (ValjKalenderForm->ShowModal() != ModalResult::Ok)
            return false;
        day = ValjKalenderForm->VPCalendar1->Date();
        return true;
    };
    return form;
}

// Copies the dialog's weeks, product code and orientation into a PrintoutCall and starts the
// product harvest overview through the line-production start.
TVeckoProdValForm *MakeVeckoProdValForm()
{
    auto *form = new TVeckoProdValForm;
    form->StartPrintout = [](const ProductOverviewRequest &r) {
        PrintoutCall call;
        call.VBeg = r.VeckoBeg;
        call.VEnd = r.VeckoEnd;
        call.ProdKod = r.ProdKod;
        call.Landscape = r.Landscape;
        StartLineProdPrintout(Printout::ProductHarvestOverview, call);
    };
    return form;
}

// Each house printout is bound under two command names that run the same start. "Ledit yta och
// slask" uses HouseBatches with BatchMode false, so its ShowOmg is false.
void ConnectPrintMenus(TMainForm &main)
{
    for (const char *item : {"Utskriftomgngarihus1", "MarvoUtskriftomgngarihus1"})
        main.SetCommand(QString::fromLatin1(item), [&main] {
            StartHousePrintout(main, Printout::HouseBatches, QStringLiteral("Omgångar i hus"), true,
                               false);
        });
    for (const char *item : {"Utskriftprodukterihus1", "MarvoUtskriftprodukterihus1"})
        main.SetCommand(QString::fromLatin1(item), [&main] {
            StartHousePrintout(main, Printout::HouseProducts, QStringLiteral("Produkter i hus"),
                               true, true);
        });
    main.SetCommand(QStringLiteral("Utskriftledigytaochslask1"), [&main] {
        StartHousePrintout(main, Printout::HouseBatches, QStringLiteral("Ledit yta och slask"),
                           false, false);
    });
    for (const char *settings : {"Instllningar3", "Utskriftsinstllningar1"})
        main.SetCommand(QString::fromLatin1(settings), [] { UtskSetForm->ShowSettings(); });
    main.SetCommand(QStringLiteral("Bidragskalkylperodlatantal1"),
                    [&main] { WriteGrossMarginCsv(main, GrossMarginKind::PerBatch); });
    main.SetCommand(QStringLiteral("Bidragskalkylper1000st1"),
                    [&main] { WriteGrossMarginCsv(main, GrossMarginKind::Per1000); });
    main.SetCommand(QStringLiteral("CsvVeckoarbetslista"), [&main] { WriteWorkListCsv(main); });
    main.SetCommand(QStringLiteral("Specialarbetslistor1"), [&main] { PrintSpecialWorkList(main); });
    // The data-file check and the area need settle open edits but leave Gnd.UtskriftFlags as it
    // is.
    main.SetCommand(QStringLiteral("Kontrolleradatafilen1"), [] {
        if (!SettleOpenEdits())
            return;
        Utskrifter->RunPrintout([] { OdlMallKoll(*Utskrifter, 0, true); });
    });
    main.SetCommand(QStringLiteral("Ytbehov1"), [&main] {
        if (!SettleOpenEdits())
            return;
        Utskrifter->RunPrintout([] { UsedYtaEntry(*Utskrifter, 0, true, true, false, false); });
    });
    ConnectLineProdPrintouts(main);
    main.SetCommand(QStringLiteral("Splangammalver1"), [] { StartSowingPlanPerDay(false); });
    main.SetCommand(QStringLiteral("SplanallaGammalver1"), [] { StartSowingPlanPerDay(true); });
    // Each item is captured by reference; this holds because kPrintMenuItems is a namespace-scope
    // array. main is captured by reference too, so these commands must not outlive the main
    // window.
    for (const PrintMenuItem &item : kPrintMenuItems)
        main.SetCommand(QString::fromLatin1(item.name), [&main, &item] { StartFromMenu(main, item); });
}

} // namespace brumeo
