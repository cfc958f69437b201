#include "shell/printmenu.h"

#include "core/messages.h"
#include "core/planfile/planheader.h"
#include "platform/ui/application.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/economic/grossmarginrun.h"
#include "print/economic/grossmargincsvname.h"
#include "print/printoutentries.h"
#include "print/utsksetform.h"
#include "core/planfile/globsettings.h"
#include "shell/filedialogs.h"
#include "shell/mainform.h"

#include <QAction>
#include <QDir>

#include <iterator>

namespace brumeo {

namespace {

struct PrintMenuItem {
    const char *name;
    Printout printout;
    bool guarded;
    bool periodDialog;
};

// The numbered main printouts and the other printouts of the settings rows.
const PrintMenuItem kPrintMenuItems[] = {
    {"N0Frstasida1", Printout::Contents, false, false},
    {"Arealplan1", Printout::AreaPlan, false, false},
    {"N2Kulturdiagram1", Printout::CropChart, false, false},
    {"Ledigaytor1", Printout::FreeAreas, true, false},
    {"Nyckeltal1", Printout::KeyFigures, false, false},
    {"Bidrkalk10001", Printout::GrossMarginPer1000, false, false},
    {"Bidrkalkomg1", Printout::GrossMarginPerBatch, false, false},
    {"Prisanalys2", Printout::PriceAnalysis, false, false},
    {"N7Arbetsversikt1", Printout::LabourChart, false, false},
    {"N8Veckoarbetslista1", Printout::WeeklyWorkList, true, true},
    {"N9Planteringslista1", Printout::PlantingList, true, true},
    {"N10Odlingsuppfljning1", Printout::PlantingPerCrop, true, true},
    {"Frsljningpervecka1", Printout::SalesForecastWeek, true, true},
    {"Frsljningperfyraveckorsperiod1", Printout::SalesForecast4Weeks, true, true},
    {"N141", Printout::SalesPerCrop, true, true},
    {"Likviditetsbudget", Printout::CashFlowBudget, false, false},
    {"Resultatbudget1", Printout::OperatingBudget, false, false},
    {"N1Inventeringslista1", Printout::InventoryList, true, true},
};

void StartFromMenu(TMainForm &main, const PrintMenuItem &item, const QString &caption)
{
    PrintoutStart &start = StartOf(item.printout);
    if (!start.entry) {
        main.NotAvailableYet(caption);
        return;
    }
    Gnd.UtskriftFlags.clear();
    if (item.guarded && !GuardedStartAllowed()) {
        ShowInfo(0, AreaPlanningFirstText());
        return;
    }
    PrintoutCall call;
    call.nr = SettingsRowOf(item.printout);
    call.Mode = 0;
    call.PrSetup = true;
    if (item.periodDialog) {
        QString title = caption;
        title.remove(QLatin1Char('&'));
        const PeriodChoice choice = UtskrValForm->Choose(title);
        if (!choice.ok)
            return;
        call.VBeg = choice.From;
        call.VEnd = choice.To;
    }
    Utskrifter->RunPrintout([&] { start.entry(*Utskrifter, call); });
}

// The CSV save dialog of the main window, in the backup folder of the
// settings when one is set; empty on Cancel.
QString AskCsvFile(TMainForm &main, const QString &defaultName)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = ProgramText("Skriv csv-fil för överföring till Excel", "Write a .csv file for a spreadsheet");
    const QString backup = GlobSettings.BackupDir.str().trimmed();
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
    const bool perBatch = kind == GrossMarginKind::PerBatch;
    const QString path = AskCsvFile(
        main, GrossMarginCsvName(QLatin1String(perBatch ? GrossMarginPerBatchCsvPrefix : GrossMarginPer1000CsvPrefix)));
    if (path.isEmpty())
        return;
    struct ClearStatus {
        ~ClearStatus() { ShowStatus(QStringLiteral(" ")); }
    } clearStatus;
    if (perBatch)
        SkrivBidrKalkV(*Utskrifter, QStringLiteral("per omgång"), true, 0, true, true, path);
    else
        SkrivBidrKalkT(*Utskrifter, QStringLiteral("Per 1000"), true, 0, true, true, path);
}

void Reconnect(TMainForm &main, const char *name, std::function<void()> handler)
{
    QAction *action = main.MenuItem(QString::fromLatin1(name));
    if (!action)
        return;
    QObject::disconnect(action, &QAction::triggered, &main, nullptr);
    QObject::connect(action, &QAction::triggered, &main, Reported(std::move(handler)));
}

} // namespace

void ConnectPrintMenus(TMainForm &main)
{
    for (const char *settings : {"Instllningar3", "Utskriftsinstllningar1"})
        Reconnect(main, settings, [] { UtskSetForm->ShowSettings(); });
    Reconnect(main, "Bidragskalkylperodlatantal1", [&main] { WriteGrossMarginCsv(main, GrossMarginKind::PerBatch); });
    Reconnect(main, "Bidragskalkylper1000st1", [&main] { WriteGrossMarginCsv(main, GrossMarginKind::Per1000); });
    for (const PrintMenuItem &item : kPrintMenuItems) {
        QAction *action = main.MenuItem(QString::fromLatin1(item.name));
        Reconnect(main, item.name, [&main, &item, action] { StartFromMenu(main, item, action->text()); });
    }
}

} // namespace brumeo
