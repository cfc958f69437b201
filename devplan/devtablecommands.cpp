/*
 * Commands on the crop's development-time rows (copy, delete up to a week, write to and read from
 * a .utv file) and realignments of the lane's batches to those rows. Most commands first call
 * SettleOpenEdits and stop on its Cancel. DevTableCrop then settles the page's views and gives the
 * crop key. The work goes through the data module's connection, not through the views. Afterwards
 * ShowDevRowsWritten re-reads the development-time grid, or ShowBatchesWritten gets the lane row's
 * Rnum saved by LaneRnum before the write. Realignment reports are shown only when RealignMessage
 * gives text.
 */
#include "devplan/devtablecommands.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "crops/rules/cropfilename.h"
#include "devplan/batchrangecommands.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/devkultform.h"
#include "devplan/laneformfields.h"
#include "devplan/rules/devtimerealign.h"
#include "devplan/rules/devtimetabletools.h"
#include "devplan/rules/lanesetup.h"
#include "devplan/rules/utvfile.h"
#include "devplan/utvcopyform.h"
#include "devplan/utvtiddelform.h"
#include "platform/files/wholefile.h"
#include "platform/text/language.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QLabel>

namespace brumeo {

using laneform::FieldText;
using laneform::HasRow;
using laneform::LaneCode;

namespace {

// The crop of the development-time page, its rows settled; false without.
bool DevTableCrop(TDevData &Data, CropKey &Crop)
{
    // Without a crop row every caller stops here and nothing is written.
    if (!HasRow(Data.TbKlt))
        return false;
    // Inactive views are skipped; every active one is brought to browse mode before the key is
    // read and the rows are written through the connection.
    for (Dataset *ds : {&Data.TbKlt, &Data.TbUtvTid, &Data.TbUtvTidRad, &Data.TbOmg, &Data.TBHusOmg})
        if (ds->Active())
            ds->CheckBrowseMode();
    Crop = CropKeyOf(Data.TbKlt);
    // A crop row whose IDK is empty counts as no crop.
    return !Crop.IDK.isEmpty();
}

// The rows were rewritten: the grid and the batches' development times
// read them again, the grid standing on Week where it can.
void ShowDevRowsWritten(TDevData &Data, const QString &Week)
{
    // The cached development times are dropped even when the grid is closed, so the batches read
    // the new rows.
    Data.ForgetUtvCache();
    if (!Data.TbUtvTidRad.Active())
        return;
    Data.TbUtvTidRad.Requery();
    // An empty Week leaves the grid wherever Requery put it.
    if (!Week.isEmpty())
        Data.TbUtvTidRad.Locate(QStringLiteral("TmSTPkt"), Week);
}

void ShowRealignReport(const RealignReport &Report)
{
    const QString message = RealignMessage(Report);
    // An empty message, such as from a report with nothing to tell, shows no box.
    if (!message.isEmpty())
        ShowInfoText(message);
}

int LaneRnum(TDevData &Data)
{
    // With no lane row, 1 is the Rnum handed on.
    return HasRow(Data.TBHusOmg) ? Data.TBHusOmg.FieldByName(QStringLiteral("Rnum")).AsInteger()
                                 : 1;
}

} // namespace

void CopyDevTableRows(TDevKultForm &Form)
{
    if (!SettleOpenEdits())
        return;
    TDevData &d = Form.Data;
    CropKey crop;
    // Without the copy dialog or a crop, the command does nothing.
    if (!UtvCopyForm || !DevTableCrop(d, crop))
        return;
    const QStringList weeks = CropDevWeeks(d.Conn(), crop);
    if (weeks.isEmpty()) {
        ShowInfoText(ProgramText("Kulturen har inga utvecklingstidsrader att kopiera.",
                                 "The crop has no development time rows to copy."));
        return;
    }
    // The week proposed is the grid row's TmSTPkt. With no grid row it is the last week listed,
    // which exists because the list was checked to be non-empty.
    const QString current =
        HasRow(d.TbUtvTidRad) ? FieldText(d.TbUtvTidRad, "TmSTPkt") : weeks.last();
    const UtvCopyAnswer answer = UtvCopyForm->Ask(weeks, DevCopyDestinations(current));
    if (!answer.ok)
        return;
    CopyDevRows(d.Conn(), crop, answer.From, answer.To, answer.Dest);
    // The grid is then placed on the destination week the rows were copied to.
    ShowDevRowsWritten(d, answer.Dest);
}

void DeleteDevTableStart(TDevKultForm &Form)
{
    // A typed row is asked about before the dialog, whose Cancel then
    // stores nothing.
    if (!SettleOpenEdits())
        return;
    TDevData &d = Form.Data;
    CropKey crop;
    if (!UtvTidDelForm || !DevTableCrop(d, crop))
        return;
    // The current week is empty when the grid has no row.
    const UtvTidDelAnswer answer = UtvTidDelForm->Ask(
        CropDevWeeks(d.Conn(), crop),
        HasRow(d.TbUtvTidRad) ? FieldText(d.TbUtvTidRad, "TmSTPkt") : QString(),
        ProgramText("Är du SÄKER på att du vill radera rader t.o.m. ",
                    "Are you SURE you want to delete the rows up to "));
    if (!answer.ok)
        return;
    // The wait cursor lasts through the delete and the re-read.
    WaitCursor wait;
    DeleteDevRowsUpTo(d.Conn(), crop, answer.Week);
    // The grid is not relocated, since the current row may have been deleted.
    ShowDevRowsWritten(d, QString());
}

void WriteUtvFile(TDevKultForm &Form)
{
    if (!SettleOpenEdits())
        return;
    TDevData &d = Form.Data;
    CropKey crop;
    if (!DevTableCrop(d, crop))
        return;
    // The file sits in StartDir under the crop's file name with the .utv extension.
    const QString path =
        QDir(StartDir).filePath(CropFileName(d.Conn(), crop, QStringLiteral(".utv")));
    // If MayWriteCropFiles refuses, no file is written.
    if (!MayWriteCropFiles(d.Conn(), crop, {path}))
        return;
    // WriteWholeFile returns error text; an empty text means the file was written.
    if (const QString error =
            WriteWholeFile(path, UtvFileText(d.Conn(), crop, PlanStartWeekText()));
        !error.isEmpty()) {
        ShowWarning(error);
        return;
    }
    ShowInfoText(ProgramText("Utvecklingstider har skrivits till filen ",
                             "Development times have been written to the file ")
                 + QDir::toNativeSeparators(path));
}

void ReadUtvFile(TDevKultForm &Form)
{
    if (!SettleOpenEdits())
        return;
    TDevData &d = Form.Data;
    CropKey crop;
    if (!DevTableCrop(d, crop))
        return;
    FileDialogRequest request;
    request.title = TextInLanguage("Läs från fil", "Read from file");
    request.startDir = StartDir;
    request.filter = FileFilter(TextInLanguage("Utvecklingstider", "Development times"),
                                QStringLiteral("utv"));
    const QString path = RunFileDialog(request, &Form);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QByteArray bytes;
    // A file that ReadOutsideFile refuses, for example one over kUtvFileLimit, stops the command.
    if (!ReadOutsideFile(path, kUtvFileLimit, bytes))
        return;
    const UtvFileContent content = ParseUtvFile(bytes);
    // A file that fails to parse is refused with its bad line and problem, before any row is
    // touched.
    if (!content.Ok()) {
        ShowRefusedFileLine(path, content.BadLine, content.Problem);
        return;
    }
    const QString from = PlanStartWeekText();
    // The grower is asked only when rows already exist from the plan start week; otherwise the
    // file replaces them without a question.
    if (HasDevRowsFrom(d.Conn(), crop, from)
        && !AskYes(ProgramText("Nuvarande utvecklingstider kommer att ersättas",
                               "The current development times will be replaced")))
        return;
    // The grid is read again before any refusal is shown, whatever ReplaceDevRowsFrom wrote.
    const QString refused = ReplaceDevRowsFrom(d.Conn(), crop, from, content.Rows);
    ShowDevRowsWritten(d, QString());
    if (!refused.isEmpty())
        ShowWarning(TextInLanguage("Filen %1 läses inte in: %2.", "The file %1 is not read: %2.")
                        .arg(QDir::toNativeSeparators(path), refused));
}

void RealignCurrentBatch(TDevKultForm &Form)
{
    TDevData &d = Form.Data;
    if (!HasRow(d.TBHusOmg))
        return;
    // Only a plan whose batches are made from the development times is
    // adjusted to them; elsewhere the grower is told why nothing changed.
    if (Gnd.MallTyp != 4) {
        // This check comes before the open-edits question, so for any other MallTyp nothing is
        // asked or stored.
        ShowInfoText(ProgramText(
            "Omgången justeras inte: en omgång justeras enl. utvecklingstid bara när "
            "\"Odlingsmallar när omgångar skapas\" är \"Marvo, utvecklingstid\" "
            "(Företag > Inställningar).",
            "The batch is not adjusted: a batch is adjusted by development time only when "
            "\"Odlingsmallar när omgångar skapas\" is \"Marvo, utvecklingstid\" "
            "(Företag > Inställningar)."));
        return;
    }
    if (!SettleOpenEdits())
        return;
    d.TBHusOmg.CheckBrowseMode();
    // Rnum is read before the realignment, while the lane row still stands where the grower left
    // it.
    const int rnum = LaneRnum(d);
    RealignReport report;
    {
        WaitCursor wait;
        // The batch is found by its Recnum, and the line-production flag goes along with it.
        report = RealignBatch(d.Conn(), d.TBHusOmg.FieldByName(QStringLiteral("Recnum")).AsInteger(),
                              Form.LineProduction());
        ShowBatchesWritten(Form, rnum);
    }
    ShowRealignReport(report);
}

void RealignAllLaneBatches(TDevKultForm &Form)
{
    // The edits not stored are asked about before the command's own
    // question: Avbryt there runs nothing and stores nothing.
    if (!SettleOpenEdits())
        return;
    TDevData &d = Form.Data;
    if (!AskYes(ProgramText("Ska utvecklingstid för alla omgångar på denna bana räknas om enl. "
                            "utvecklingstidstabellen?",
                            "Shall the development time of all batches of this lane be "
                            "recalculated by the development time table?")))
        return;
    // An inactive or empty lane view does not stop this command; LaneRnum then gives 1.
    if (d.TBHusOmg.Active())
        d.TBHusOmg.CheckBrowseMode();
    const int rnum = LaneRnum(d);
    RealignReport report;
    {
        WaitCursor wait;
        // The realignment's progress texts go to the form's status bar.
        report = RealignLaneBatches(d.Conn(), LaneCode(), [&Form](const QString &Text) {
            ShowStatusOn(*Form.StatusBar1, Text);
        });
        ShowBatchesWritten(Form, rnum);
    }
    // After the run, the status bar goes back to the key help text.
    Form.StatusBar1->setText(
        ProgramText("Shift ->  ökar och  Shift <- minskar med en bricka,  Ctrl/I - Infoga,  "
                    "Ctrl/D - Radera omgång",
                    "Shift ->  increases and  Shift <- decreases by one tray,  Ctrl/I - Insert,  "
                    "Ctrl/D - Delete batch"));
    ShowRealignReport(report);
}

void RecountBatchDayCounts(TDevKultForm &Form)
{
    if (!SettleOpenEdits())
        return;
    TDevData &d = Form.Data;
    if (!AskYes(ProgramText("Ska utvecklingstid och tid före rännnor kontrolleras på alla "
                            "omgångar på denna bana?",
                            "Shall the development time and the time before the gutters be "
                            "checked on all batches of this lane?")))
        return;
    if (d.TBHusOmg.Active())
        d.TBHusOmg.CheckBrowseMode();
    const int rnum = LaneRnum(d);
    // This wait cursor lasts to the end of the function, including the status clear.
    WaitCursor wait;
    RecountLaneDayCounts(d.Conn(), LaneCode(),
                         [&Form](const QString &Text) { ShowStatusOn(*Form.StatusBar1, Text); });
    ShowBatchesWritten(Form, rnum);
    ShowStatusOn(*Form.StatusBar1, QString()); // also drops a batch's name waiting to be shown
}

void SyncBatchesWithDevRow(TDevKultForm &Form)
{
    TDevData &d = Form.Data;
    CropKey crop;
    // These cheap checks run before any question; TbUtvTidRad is checked again after
    // SettleOpenEdits, since that question runs between the two checks.
    if (Gnd.MallTyp != 4 || !HasRow(d.TbKlt) || !HasRow(d.TbUtvTidRad))
        return;
    // A time typed over the week's row is stored (or given up) when the
    // grower says so, before it is written on the batches.
    if (!SettleOpenEdits() || !DevTableCrop(d, crop) || !HasRow(d.TbUtvTidRad))
        return;
    Dataset &row = d.TbUtvTidRad;
    const QString week = FieldText(row, "TmSTPkt");
    if (!AskYes(ProgramText("Ska utvecklingstider för vecka ", "Shall the development times of week ")
                + week
                + ProgramText(" skrivas in på omgångarna?", " be written on the batches?")))
        return;
    // Each day count is read as an integer from the current development-time row.
    const auto days = [&row](const char *Name) {
        return row.FieldByName(QString::fromLatin1(Name)).AsInteger();
    };
    const int rnum = LaneRnum(d);
    RealignReport report;
    {
        WaitCursor wait;
        // The three counts UtvTid, TidIGro and UtvInnanRannor of that week's row go to the crop's
        // batches of that week.
        report = SyncWeekBatches(d.Conn(), crop.HGrupp, crop.IDK, week,
                                 DevTimes{days("UtvTid"), days("TidIGro"), days("UtvInnanRannor")});
        ShowBatchesWritten(Form, rnum);
        // After the views are re-read, the grid is placed back on the synced week.
        row.Locate(QStringLiteral("TmSTPkt"), week);
    }
    ShowRealignReport(report);
}

} // namespace brumeo
