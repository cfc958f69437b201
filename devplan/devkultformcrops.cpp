/*
 * Runs the crop commands of the development-planning form: copying a crop, writing and reading a
 * crop data file, writing the batch list file, fetching batches from another lane, and the three
 * copies to other lanes. Every command first settles open edits, then stores the form's dataset
 * edits and reads the current crop key through CropCmdSettle. Most commands then ask their dialogs
 * one after another and stop at any cancel, before running a rule on the module's connection; the
 * rule calls that can fail catch DbError and show its message. After a change, CropCmdShowAgain
 * requeries the form's datasets and redraws the phase and house rows, and CropCmdLaneAgain
 * refreshes the lane batch names and the open charts. The Add functions create the buttons and
 * menu items, and each connection captures the form by reference with the form as its context.
 */
#include "devplan/devkultformcrops.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "crops/kltseqform.h"
#include "crops/omgseqform.h"
#include "crops/rules/cropfilename.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/devkultform.h"
#include "devplan/hamtaomgform.h"
#include "devplan/kltcopylpform.h"
#include "devplan/klttofilform.h"
#include "devplan/kopieramalltillform.h"
#include "devplan/kopieratillform.h"
#include "devplan/rules/batchlistfile.h"
#include "devplan/rules/cropfilereader.h"
#include "devplan/rules/cropfilewriter.h"
#include "devplan/rules/hamtaomgangar.h"
#include "devplan/rules/kltcopy.h"
#include "devplan/sammaantalform.h"
#include "platform/db/dberror.h"
#include "platform/files/wholefile.h"
#include "platform/text/boundedfile.h"
#include "platform/text/typednumber.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/openedits.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

namespace {

// Looks the field up by its Latin-1 name and trims it, so emptiness checks and key comparisons
// ignore surrounding blanks.
QString CropCmdText(const Dataset &Ds, const char *Field)
{
    return Ds.FieldByName(QString::fromLatin1(Field)).AsString().trimmed();
}

// Fields are read only after this check, because an inactive or empty dataset has no current row.
bool CropCmdHasRow(const Dataset &Ds)
{
    return Ds.Active() && !Ds.IsEmpty();
}

// The form's datasets with their edits stored; whether the module has a
// current crop.
bool CropCmdSettle(TDevKultForm &F)
{
    // Stores or ends pending edits in every active dataset, so the rules that read through the
    // connection see the typed values.
    for (Dataset *d : F.Data.Datasets())
        if (d->Active())
            d->CheckBrowseMode();
    // A row whose IDK is blank counts as no current crop.
    return CropCmdHasRow(F.Data.TbKlt) && !CropCmdText(F.Data.TbKlt, "IDK").isEmpty();
}

CropKey CropCmdKey(TDevKultForm &F)
{
    // The key order is HGrupp then IDK, the same order as the "HGrupp;IDK" Locate in
    // CropCmdShowAgain.
    return {CropCmdText(F.Data.TbKlt, "HGrupp"), CropCmdText(F.Data.TbKlt, "IDK")};
}

int CropCmdBatches(TDevKultForm &F)
{
    // An inactive batch dataset counts as zero batches.
    return F.Data.TbOmg.Active() ? F.Data.TbOmg.RecordCount() : 0;
}

void CropCmdStatus(TDevKultForm &F, const QString &Text)
{
    F.StatusBar1->setText(Text);
    // Repaints at once, because the work that follows runs before the event loop would draw the
    // label.
    F.StatusBar1->repaint();
}

// The module's datasets read again (masters first), standing on Crop when
// given, and the phase weeks and house rows shown again.
void CropCmdShowAgain(TDevKultForm &F, const CropKey *Crop = nullptr)
{
    std::vector<Dataset *> sets = F.Data.Datasets();
    // Walks the list backwards so that masters are requeried before their detail datasets.
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        if ((*it)->Active())
            (*it)->Requery();
    // Without a Crop, the cursor stays wherever the requery leaves it.
    if (Crop)
        F.Data.TbKlt.Locate(QStringLiteral("HGrupp;IDK"), {Crop->HGrupp, Crop->IDK});
    F.VeckoRadOdl();
    F.OdlHusRad();
    F.SkrivVeckoRad();
    F.OmgHusRad();
}

// After batches came into the lane: the lane's batch list and the lane
// charts that are open.
void CropCmdLaneAgain(TDevKultForm &F)
{
    // Runs only when line production is on and this is the line-production form.
    if (!Gnd.Linjeproduktion || !F.LineProduction())
        return;
    F.Data.Mast().Loader().LoadMarvoOmgNames(true);
    Dataset &lane = F.Data.TBHusOmg;
    // The charts take the lane batch's start and end periods cut to eight characters, plus its
    // IDP, and are marked recomputed.
    if (CropCmdHasRow(lane))
        F.RedrawVisibleCharts(CropCmdText(lane, "TmSStart").left(8), CropCmdText(lane, "TmSSlut").left(8),
                              CropCmdText(lane, "IDP"), true);
}

int CropCmdLastPlace(Connection &Conn, const CropKey &Crop)
{
    // Returns the highest batch place (Rnum) of the crop, or 0 when it has no batches. Callers
    // propose the next place, so a crop with batches 1 to 4 gets a proposal of 5.
    return Conn.queryValue(QStringLiteral("SELECT IFNULL(MAX(Rnum),0) FROM Omg WHERE HGrupp=?"
                                          " AND IDK=?"),
                           {Crop.HGrupp, Crop.IDK})
        .toInt();
}

QString CropCmdLane()
{
    // A blank current house group falls back to "0", the code that FormShow reads as every house
    // group.
    const QString lane = Gnd.AktHusGrupp.str().trimmed();
    return lane.isEmpty() ? QStringLiteral("0") : lane;
}

bool CropCmdWriteFile(const QString &Path, const QByteArray &Bytes)
{
    // An empty error string means the write succeeded. On failure the message is shown and false
    // is returned, so callers skip the writes that would follow.
    const QString error = WriteWholeFile(Path, Bytes);
    if (error.isEmpty())
        return true;
    ShowWarning(error);
    return false;
}

} // namespace

void CopyCropClick(TDevKultForm &F)
{
    if (!SettleOpenEdits())
        return;
    // Any dialog that is not there leaves the command without doing anything.
    if (!KltCopyLpForm || !KltSeqForm || !OmgSeqForm)
        return;
    TDevData &d = F.Data;
    KltCopyLpRequest request;
    request.LineProductionForm = F.LineProduction();
    // Without a current crop the dialog gets only the form kind; otherwise it also gets the crop,
    // its name, its batch count and the template house rows.
    request.HasCrop = CropCmdSettle(F);
    if (request.HasCrop) {
        request.Crop = CropCmdKey(F);
        request.Namn = CropCmdText(d.TbKlt, "Namn");
        request.Batches = CropCmdBatches(F);
        for (std::size_t i = 0; i < 3; ++i)
            request.TemplateRows[i] = F.MallHouseRow[i]->text();
        request.TemplateHVal = F.MallHouses.HVal;
    }
    const KltCopyLpAnswer answer = KltCopyLpForm->Ask(request);
    if (!answer.ok)
        return;
    // The proposed place is the current crop's Rnum, or 1 when there is no crop.
    const int cropPlace = request.HasCrop ? d.TbKlt.FieldByName(QStringLiteral("Rnum")).AsInteger()
                                          : 1;
    const OrderAnswer place = KltSeqForm->Ask(OrderMode::Copy, cropPlace, answer.Code);
    if (!place.ok)
        return;
    F.repaint();
    int shift = 0;
    // The shift is parsed only when batches are copied; otherwise it stays 0.
    if (answer.CopyBatches && !ReadTypedWhole(answer.Shift, shift)) {
        ShowInfo(0, ProgramText("Tidsförskjutning måste vara ett heltal",
                                "Time change must be an integer"));
        return;
    }
    Connection &conn = d.Conn();
    const CropKey &source = answer.Source;
    CropCopyParams params;
    params.HGrupp = source.HGrupp;
    params.IDK = source.IDK;
    // The copy always goes into the current lane, not into the source crop's group.
    params.NewHGrupp = CropCmdLane();
    params.NewIDK = answer.Code;
    params.NewNamn = answer.Name;
    params.Place = place.Pos;
    params.Shift = shift;
    // The batch place proposal follows the source crop's last place; for example, a last place of
    // 7 proposes 8.
    const int sourceBatches = CropCmdLastPlace(conn, source);
    if (answer.CopyBatches && sourceBatches > 0) {
        // Without a place for the batches nothing is copied.
        const OrderAnswer batchPlace = OmgSeqForm->Ask(OrderMode::Copy, sourceBatches + 1);
        if (!batchPlace.ok)
            return;
        params.CopyBatches = true;
        params.BatchPlace = batchPlace.Pos;
    }
    // Lane houses are passed only under line production: the three answer rows and the house
    // choice as text.
    if (Gnd.Linjeproduktion)
        params.LaneHouses =
            CropCopyParams::Houses{{answer.Rows[0], answer.Rows[1], answer.Rows[2]},
                                 HouseChoiceText(answer.HVal)};
    CropCopyResult result;
    try {
        WaitCursor wait;
        // The wait cursor lives only inside the try block, so it is gone before any warning is
        // shown.
        result = CopyKlt(conn, params, F.LineProduction());
    } catch (const DbError &e) {
        // After a failure the datasets are read again, so the form shows what the database now
        // holds.
        ShowStatus(QString());
        CropCmdShowAgain(F);
        ShowWarning(e.message());
        return;
    }
    // A copy that did not happen leaves the form as it is.
    if (!result.Done)
        return;
    // The plan header is written and the access data read again only when a single lane is
    // current.
    if (CropCmdLane() != QLatin1String("0")) {
        WritePlanHeader();
        d.Mast().Loader().ReadAccessData();
    }
    // The new code is trimmed to match the trimmed keys that Locate compares against.
    const CropKey copy{params.NewHGrupp, params.NewIDK.trimmed()};
    CropCmdShowAgain(F, &copy);
    CropCmdLaneAgain(F);
    CropCmdStatus(F, QString());
}

void WriteCropFileClick(TDevKultForm &F)
{
    if (!SettleOpenEdits())
        return;
    if (!KltToFilForm || !CropCmdSettle(F))
        return;
    const CropKey crop = CropCmdKey(F);
    Connection &conn = F.Data.Conn();
    // The default path is StartDir joined with the crop's file name and the ".KLT" ending.
    const QString path = QDir(StartDir).filePath(CropFileName(conn, crop, QStringLiteral(".KLT")));
    const KltToFilAnswer answer = KltToFilForm->Ask(path);
    if (!answer.ok)
        return;
    const CropFileForm form = F.LineProduction() ? CropFileForm::LineProduction : CropFileForm::Lp;
    // The line-production form writes the batches into a file of their own.
    const bool batchFile = form == CropFileForm::LineProduction && answer.WithBatches;
    const QString batchPath =
        QDir(StartDir).filePath(CropFileName(conn, crop, QStringLiteral(".OMG")));
    // Both paths are checked before either file is written, and a refusal stops the command.
    if (!MayWriteCropFiles(conn, crop,
                           batchFile ? QStringList{path, batchPath} : QStringList{path}))
        return;
    CropCmdStatus(F, QStringLiteral("Kultur"));
    // The batch file is written only after the crop file has been written.
    if (CropCmdWriteFile(path, CropFileText(conn, crop, form, answer.WithBatches)) && batchFile) {
        CropCmdStatus(F, QStringLiteral("Omgångar"));
        CropCmdWriteFile(batchPath, BatchFileText(conn, crop));
    }
    CropCmdStatus(F, QString());
}

void ReadCropFileClick(TDevKultForm &F)
{
    if (!SettleOpenEdits())
        return;
    if (!KltSeqForm || !OmgSeqForm)
        return;
    // The result is ignored: edits are stored, but reading a file needs no current crop.
    CropCmdSettle(F);
    FileDialogRequest request;
    request.title = ProgramText("Läs från fil", "Read from file");
    request.startDir = QDir::currentPath();
    request.filter = FileFilter(QStringLiteral("kulturdata"), QStringLiteral("klt"));
    const QString path = RunFileDialog(request, &F);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString problem;
    // The read is capped at kCropFileLimit bytes, and the reason for any failure is shown together
    // with the path.
    if (!ReadBoundedFile(path, kCropFileLimit, bytes, problem)) {
        ShowWarning(ProgramText("Kan inte läsa filen %1: %2", "Cannot read the file %1: %2")
                        .arg(QDir::toNativeSeparators(path), problem));
        return;
    }
    Connection &conn = F.Data.Conn();
    const CropFileLayout layout = CropFileLayoutOf(conn);
    // The file is parsed against this database's layout and plan. When it fails, BadLine and
    // Problem are reported.
    const CropFileContent content = ParseCropFile(bytes, layout, CropFilePlanOf(conn));
    if (!content.Ok()) {
        ShowWarning(ProgramText("Filen %1 läses inte in. Rad %2: %3.",
                                "The file %1 is not read. Line %2: %3.")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(content.BadLine)
                        .arg(content.Problem));
        return;
    }
    // Any refusal for the current lane ends the command before any place is asked for.
    if (const QString refusal = CropFileRefusal(conn, content, CropCmdLane()); !refusal.isEmpty()) {
        ShowInfoText(refusal);
        return;
    }
    const int cropPlace = CropCmdHasRow(F.Data.TbKlt)
                              ? F.Data.TbKlt.FieldByName(QStringLiteral("Rnum")).AsInteger()
                              : 1;
    const OrderAnswer place = KltSeqForm->Ask(OrderMode::Copy, cropPlace, content.IDK);
    if (!place.ok)
        return;
    // The batch place starts at 1 and is asked for only when the file carries batches.
    CropFileReadParams params{CropCmdLane(), place.Pos, 1};
    if (!content.Batches.empty()) {
        // The proposal here follows the last place among all batches, not only one crop's batches.
        const int last = conn.queryValue(QStringLiteral("SELECT IFNULL(MAX(Rnum),0) FROM Omg"))
                             .toInt();
        const OrderAnswer batchPlace = OmgSeqForm->Ask(OrderMode::Copy, last + 1);
        if (!batchPlace.ok)
            return;
        params.BatchPlace = batchPlace.Pos;
    }
    ShowStatus(QStringLiteral("Läser data från ") + QDir::toNativeSeparators(path));
    try {
        WaitCursor wait;
        ReadWinKultData(conn, layout, content, params);
    } catch (const DbError &e) {
        ShowStatus(QString());
        ShowWarning(e.message());
        return;
    }
    TMastData &m = F.Data.Mast();
    // These master-module datasets are requeried here as well as the form's own, since the read
    // writes through the connection.
    for (Dataset *ds : {&m.TbKlt, &m.TbArbRad, &m.TbBel, &m.TbOdl, &m.TbOdlR, &m.TbOmg, &m.TbOmgR})
        if (ds->Active())
            ds->Requery();
    // The read crop is located by the current lane and the file's IDK.
    const CropKey read{params.HGrupp, content.IDK};
    CropCmdShowAgain(F, &read);
    CropCmdLaneAgain(F);
    ShowStatus(QString());
}

void BatchListClick(TDevKultForm &F)
{
    if (!SettleOpenEdits())
        return;
    CropCmdSettle(F);
    const QString path = BatchListFileName(PlanFile);
    if (!CropCmdWriteFile(path, BatchListFileText(F.Data.Conn())))
        return;
    // Only the line-production form reports where the file went.
    if (F.LineProduction())
        ShowInfo(0, ProgramText("En lista på omgångarna har skrivits till filen ",
                                "A list of the batches has been written to the file ")
                        + QDir::toNativeSeparators(path));
}

void FetchLaneBatchesClick(TDevKultForm &F)
{
    if (!SettleOpenEdits())
        return;
    if (!HamtaOmgForm || !OmgSeqForm)
        return;
    HamtaOmgRequest request;
    if (CropCmdSettle(F)) {
        request.Crop = CropCmdKey(F);
        request.Batches = CropCmdBatches(F);
        for (std::size_t i = 0; i < 3; ++i)
            request.TemplateRows[i] = F.MallHouseRow[i]->text();
        request.TemplateHVal = F.MallHouses.HVal;
    }
    const HamtaOmgAnswer answer = HamtaOmgForm->Ask(request);
    // Without a current crop nothing can be fetched into it.
    if (!answer.ok || request.Crop.IDK.isEmpty())
        return;
    F.repaint();
    Connection &conn = F.Data.Conn();
    // The fetch takes the batches after the crop's last one from a crop of
    // its family: without either there is nothing to fetch, which is said
    // before the place is asked for.
    const int last = CropCmdLastPlace(conn, request.Crop);
    if (last == 0 || answer.Source.IDK.isEmpty()) {
        ShowInfo(0, last == 0 ? ProgramText("Kulturen %1 har inga omgångar att hämta efter: "
                                            "inget hämtas.",
                                            "The crop %1 has no batches to fetch after: nothing "
                                            "is fetched.")
                                    .arg(request.Crop.IDK)
                              : ProgramText("Ingen kultur att hämta från är vald: inget hämtas.",
                                            "No crop to fetch from is chosen: nothing is "
                                            "fetched."));
        return;
    }
    const OrderAnswer place = OmgSeqForm->Ask(OrderMode::Copy, last + 1);
    if (!place.ok)
        return;
    HamtaRequest fetch;
    fetch.Source = answer.Source;
    fetch.Target = request.Crop;
    // Only line production passes the house choice; the house rows are always passed.
    fetch.HusVal = answer.Rows;
    if (Gnd.Linjeproduktion)
        fetch.HVal = HouseChoiceText(answer.HVal);
    fetch.Place = place.Pos;
    try {
        WaitCursor wait;
        // The status names the source and target crops while the rule runs, and it is cleared on
        // error or at the end.
        CropCmdStatus(F, QStringLiteral("Kopierar ") + fetch.Source.IDK + QStringLiteral(" till ")
                             + fetch.Target.IDK);
        HamtaOmgangar(conn, fetch);
    } catch (const DbError &e) {
        CropCmdStatus(F, QString());
        ShowStatus(QString());
        ShowWarning(e.message());
        return;
    }
    CropCmdShowAgain(F);
    CropCmdLaneAgain(F);
    CropCmdStatus(F, QString());
}

void LaneCommandClick(TDevKultForm &F, LaneCommand Command)
{
    if (!SettleOpenEdits())
        return;
    // The array is indexed by the command's value, so its order must follow LaneCommand's
    // enumerators.
    LaneCopyDialog *dialogs[] = {SammaAntalForm, KopieraTillForm, KopieraMallTillForm};
    LaneCopyDialog *dialog = dialogs[static_cast<int>(Command)];
    if (!dialog || !CropCmdSettle(F))
        return;
    TDevData &d = F.Data;
    LaneCopyOpening opening;
    opening.Crop = CropCmdKey(F);
    opening.HalPerRanna = d.TbKlt.FieldByName(QStringLiteral("HalPerRanna")).AsString();
    opening.Batches = CropCmdBatches(F);
    // Copying the template reads the development-time row; the other two commands read the lane
    // batch row.
    Dataset &row = Command == LaneCommand::DevRowsToLanes ? d.TbUtvTidRad : d.TBHusOmg;
    // Each command takes its own period field: SameQuantity takes TmSStart, BatchesToLanes takes
    // TmSSlut and DevRowsToLanes takes TmSTPkt.
    const char *point = Command == LaneCommand::SameQuantity     ? "TmSStart"
                        : Command == LaneCommand::BatchesToLanes ? "TmSSlut"
                                                                 : "TmSTPkt";
    if (CropCmdHasRow(row))
        opening.AktTmS = CropCmdText(row, point);
    // A cancelled dialog leaves the datasets as they are.
    if (!dialog->Ask(opening))
        return;
    // The rows the command changed are shown as they now are.
    CropCmdShowAgain(F);
    // Development-time rows were copied, so the module's cached rows are dropped.
    if (Command == LaneCommand::DevRowsToLanes)
        d.ForgetUtvCache();
}

void AddCropFileButtons(TDevKultForm &F, QWidget *Panel, QHBoxLayout *Commands)
{
    auto *write = new QPushButton(ProgramText("Skriv till fil", "Write to file"), Panel);
    auto *read = new QPushButton(ProgramText("Läs från fil", "Read from file"), Panel);
    write->setObjectName(QStringLiteral("Button8"));
    read->setObjectName(QStringLiteral("Button9"));
    // With the form as the context object, these connections end when the form is destroyed.
    QObject::connect(write, &QPushButton::clicked, &F, [&F] { WriteCropFileClick(F); });
    QObject::connect(read, &QPushButton::clicked, &F, [&F] { ReadCropFileClick(F); });
    // Both buttons are inserted at position 0, so "Skriv till fil" ends up first and "Läs från
    // fil" second.
    Commands->insertWidget(0, read);
    Commands->insertWidget(0, write);
}

void AddCopyButton(TDevKultForm &F, QWidget *Panel, QHBoxLayout *Commands)
{
    auto *copy = new QPushButton(QStringLiteral("Kop"), Panel);
    copy->setObjectName(QStringLiteral("Button39"));
    QFont bold = copy->font();
    bold.setBold(true);
    copy->setFont(bold);
    copy->setToolTip(ProgramText("Kopiera kultur", "Copy crop"));
    QObject::connect(copy, &QPushButton::clicked, &F, [&F] { CopyCropClick(F); });
    // Appended, so "Kop" comes after the row's existing commands.
    Commands->addWidget(copy);
}

void AddLaneMenuItems(TDevKultForm &F)
{
    // Only the line-production form gets the lane items.
    if (!F.LineProduction())
        return;
    // Adds an action with the text in the program's language and connects it to the handler, using
    // the form as the context.
    const auto item = [&F](QMenu &Menu, const char *Swedish, const char *English, auto Handler) {
        QObject::connect(Menu.addAction(ProgramText(Swedish, English)), &QAction::triggered, &F,
                         Handler);
    };
    PopupMenu &lane = *F.PopupMenu1;
    item(lane, "Hämta omgångar från annan bana", "Fetch batches from another lane",
         [&F] { FetchLaneBatchesClick(F); });
    item(lane, "Lägg samma antal på andra banor", "Same quantity on other lanes",
         [&F] { LaneCommandClick(F, LaneCommand::SameQuantity); });
    item(lane, "Kopiera omgångar till andra banor", "Copy batches to other lanes",
         [&F] { LaneCommandClick(F, LaneCommand::BatchesToLanes); });
    item(lane, "Skriv omgångar till textfil", "Write batches to text file",
         [&F] { BatchListClick(F); });
    // Without the development-time grid there is no menu to attach the template copy to.
    if (!F.DBGrid1)
        return;
    // An existing menu is found by its object name and cleared, so a repeated call does not add
    // the item twice.
    auto *dev = F.findChild<PopupMenu *>(QStringLiteral("PopupUtvecklingstid"));
    if (!dev) {
        dev = new PopupMenu(&F);
        dev->setObjectName(QStringLiteral("PopupUtvecklingstid"));
        dev->AttachTo(F.DBGrid1);
    }
    dev->clear();
    item(*dev, "Kopiera Mall till andra banor", "Copy template to other lanes",
         [&F] { LaneCommandClick(F, LaneCommand::DevRowsToLanes); });
}

void AddBatchListButton(TDevKultForm &F, QWidget *Page, QHBoxLayout *Row)
{
    // Only the LP form gets this button; the line-production form writes the batch list from the
    // lane menu.
    if (F.LineProduction())
        return;
    auto *b = new QPushButton(ProgramText("Till textfil", "To text file"), Page);
    QObject::connect(b, &QPushButton::clicked, &F, [&F] { BatchListClick(F); });
    Row->addWidget(b);
}

} // namespace brumeo
