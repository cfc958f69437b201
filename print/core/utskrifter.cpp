#include "print/core/utskrifter.h"

#include "core/db/sharedcodelane.h"
#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/silentabort.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/formatsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cmath>
#include <map>

namespace brumeo {

TUtskrifter *Utskrifter = nullptr;

TUtskrifter::TUtskrifter(Connection &Conn, std::shared_ptr<PrintBackend> backend)
    : VPEngine1(std::move(backend)), TbUtsk(&Conn), TbKltUtsk(&Conn), TbProdUtsk(&Conn),
      ADOQuery1(&Conn), ADOQuery2(&Conn), ADOQuery3(&Conn), ADOQuery4(&Conn), ADOQuery5(&Conn),
      ADOQuery6(&Conn)
{
    TbUtsk.SetSQL(QStringLiteral("select * from Utskrifter"));
    TbUtsk.SetIndexFieldNames(QStringLiteral("Nr"));
    TbKltUtsk.SetSQL(QStringLiteral("select Recnum, HGrupp, IDK, Vald, Namn from Klt"));
    // Every lane's crops are offered.
    ShowLaneOfSharedCode(TbKltUtsk);
    TbProdUtsk.SetSQL(
        QStringLiteral("select Recnum, ProduktKod, Vald, ProduktNamn from Produkter"));
    UtskSrc.SetDataSet(&TbUtsk);
    KltUtskSrc.SetDataSet(&TbKltUtsk);
    ProdUtskSrc.SetDataSet(&TbProdUtsk);
    // The settings window marks the rows of these tables: a printout's
    // settings row, a crop or a product is neither made nor deleted through
    // them (a crop deleted here took its batches along, and a printout's
    // row, once gone, could not be made again).
    for (Dataset *d : {&TbUtsk, &TbKltUtsk, &TbProdUtsk})
        RefuseNewAndDeletedRows(*d);
}

TUtskrifter::~TUtskrifter() = default;

// ------------------------------------------------------------- print core

void TUtskrifter::OpenVPEDoc(int Mode, bool Landscape)
{
    // The previous printout waits in its print dialog (a new one can be
    // started meanwhile only through the accessibility interface): its
    // document stays until it is printed.
    if (VPEngine1.Printing())
        throw PrintEngineError(ProgramText("Den förra utskriften skrivs ut. Gör den nya utskriften "
                                           "när den är klar.",
                                           "The previous printout is being printed. Make the new "
                                           "printout when it is done.")
                                   .toStdString());
    if (VPEngine1.IsOpen()) {
        // The previous printout's preview is still open: the engine holds
        // one document at a time, so the user chooses which one stays.
        if (!AskYes(ProgramText("Förhandsgranskningen av förra utskriften är fortfarande öppen.\n"
                                "Stäng den och gör den nya utskriften?",
                                "The preview of the previous printout is still open.\n"
                                "Close it and make the new printout?")))
            throw SilentAbort{};
        VPEngine1.CloseDoc();
    }
    VPEngine1.OpenDoc();
    VPEngine1.SetUnitTransformation(1000.0);
    VPEngine1.SetEngineRenderMode(0);
    if (Mode == 0)
        VPEngine1.PreviewDoc(200, 10, 850, 1000, 1);
    const PrintOrientation orientation =
        Landscape ? PrintOrientation::Landscape : PrintOrientation::Portrait;
    VPEngine1.DevOrientation(orientation);
    VPEngine1.PageOrientation(orientation);
    const PageMargins m = Landscape ? LandscapeMargins : PortraitMargins;
    VPEngine1.nLeftMargin(m.left);
    VPEngine1.nTopMargin(m.top);
    VPEngine1.nRightMargin(m.right);
    VPEngine1.nBottomMargin(m.bottom);
    VPEngine1.SetDefOutRect(m.left, m.top, m.right, m.bottom);
    VPEngine1.StoreSet(1);
    VPEngine1.RenderPrint(0, 0, QStringLiteral("x"));
    LineHeight = -VPEngine1.nRenderHeight();
    VPEngine1.RenderPrintBox(0, 0, QStringLiteral("x"));
    BoxLineHeight = -VPEngine1.nRenderHeight();
}

void TUtskrifter::CloseVPEDoc(int Mode, bool PrSetup)
{
    VPEngine1.RemoveSet(1);
    VPEngine1.RemoveSet(2);
    VPEngine1.CloseProgressBar();
    if (Mode != 0) {
        VPEngine1.PrintDoc(PrSetup);
        VPEngine1.CloseDoc();
    } else {
        // The preview shows the finished document: pages added since it was
        // last refreshed replace the storage of the page it had on show.
        VPEngine1.RefreshDoc();
    }
}

void TUtskrifter::NewLine()
{
    VPEngine1.Write(PosLeftMargin, PosPrevBottom, PosFree, PosFree, QStringLiteral(" "));
}

void TUtskrifter::Headline(const QString &Title, int Utskr, int &SidaNr)
{
    WriteHeader(Title, Utskr, SidaNr, false);
}

void TUtskrifter::HeadlineL(const QString &Title, int Utskr, int &SidaNr)
{
    WriteHeader(Title, Utskr, SidaNr, true);
}

QString TUtskrifter::PlanStartText()
{
    return PeriodCodeToText(Gnd.PlanStart);
}

QString TUtskrifter::PlanEndText()
{
    const int start = PeriodCodeToIndex(Gnd.PlanStart);
    const int end = start + int(Gnd.PlanLength) - 1;
    if (start <= 0 || end < 1 || end > TimeAxisCount())
        return QString();
    return TimeAxis[end].TmSW;
}

// Looked up for every page, so that a logo put in place while a printout is
// written shows from the next page on. Listing the folder for each of the
// many pages of a long report costs more than writing them: the finding is
// kept while the folder's time of change stays as it was. A time of change
// within the last seconds is no proof (a file added within the same tick of
// the file system's clock leaves it as it was), so such a folder is read
// again.
QString TUtskrifter::LogoPath()
{
    const QDir folder(ProgramFolder.isEmpty() ? QDir::currentPath() : ProgramFolder);
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(
        QFile::encodeName(folder.absolutePath()).toStdString(), error);
    if (logo_.kept && !error && logo_.folder == folder.absolutePath() && logo_.changed == changed)
        return logo_.path;

    QString path;
    // The installed name may be stored in either case.
    for (const QString &name : folder.entryList(QDir::Files))
        if (name.compare(QLatin1String(LogoFileName), Qt::CaseInsensitive) == 0) {
            path = folder.filePath(name);
            break;
        }
    using namespace std::chrono_literals;
    const bool settled = changed < std::filesystem::file_time_type::clock::now() - 2s;
    logo_ = LogoLookup{!error && settled, folder.absolutePath(), changed, path};
    return path;
}

void TUtskrifter::WriteHeader(const QString &Title, int Utskr, int &SidaNr, bool refreshEveryPage)
{
    TVPEngine &e = VPEngine1;
    if (SidaNr > 0)
        e.PageBreak();
    ++SidaNr;
    const double L = e.nLeftMargin();
    const double T = e.nTopMargin();
    const double R = e.nRightMargin();

    // A missing logo leaves its place empty; the page is printed without it.
    e.PenSize(0);
    const QString logo = LogoPath();
    if (!logo.isEmpty())
        e.Picture(L, T - 30, -70, PosFree, logo);
    e.PenSize(3.0);
    e.UseSet(1);

    e.Print(L + 100, T,
            QStringLiteral("Produktionsplanering för ") + Gnd.Foretagsnamn.str().trimmed()
                + QStringLiteral("   ") + PlanStartText() + QStringLiteral(" - ") + PlanEndText());
    e.TextAlignment(AlignRight);
    if (Utskr > 0)
        e.Write(R - 500, PosPrevTop, -500, PosPrevBottom,
                QStringLiteral("Sida: %1:%2").arg(Utskr).arg(SidaNr));
    e.TextAlignment(AlignLeft);

    e.FontSize(14);
    e.TextBold(true);
    e.Print(L, T + 40, Title);
    e.TextBold(false);

    e.SetFont(QStringLiteral("Arial Narrow"), 9);
    const FormatSettings &fs = CurrentFormatSettings();
    const QString stamp = QStringLiteral("Utskrift: ") + DateToStr(Today(), fs)
                          + QStringLiteral("   ")
                          + Now().time().toString(fs.LongTimeFormat).left(5);
    e.TextAlignment(AlignRight);
    e.RenderPrint(0, 0, stamp);
    e.Print(R - e.nRenderWidth(), T + 50, stamp);
    e.TextAlignment(AlignLeft);

    e.SetFont(QStringLiteral("Arial"), 7);
    e.Print(L, T + 100, (QStringLiteral("Version ") + Gnd.Version.str()).left(16));
    const QString db = DatabaseFile ? DatabaseFile() : QString();
    e.TextAlignment(AlignRight);
    if (!db.isEmpty()) {
        e.RenderPrint(0, 0, db);
        e.Print(R - e.nRenderWidth(), T + 100, db);
    }
    e.Line(PosLeftMargin, T + 130, PosRightMargin, T + 130);

    e.UseSet(1);
    e.TextAlignment(AlignLeft);
    if (refreshEveryPage || SidaNr == 1)
        e.RefreshDoc();
}

namespace {

// A printout over the plan's batches leaves every crop and price list it
// read kept by the loader: several MB on a large plan that would stay with
// the program after the printout. The next printout reads them again.
void ForgetReadRows() noexcept
{
    try {
        if (DataModule3)
            DataModule3->ForgetKeptRows();
    } catch (...) {
        // Only memory is at stake.
    }
}

} // namespace

void TUtskrifter::RunPrintout(const std::function<void()> &printout)
{
    const auto before = VPEngine1.Document();
    try {
        printout();
    } catch (...) {
        if (VPEngine1.IsOpen() && VPEngine1.Document() != before) {
            try {
                VPEngine1.CloseDoc();
            } catch (...) {
                // The error of the printout is the one to report.
            }
        }
        ForgetReadRows();
        throw;
    }
    ForgetReadRows();
}

// ----------------------------------------------------------- settings rows

void TUtskrifter::OpenSettings()
{
    PostSettingsEdits();
    for (Dataset *d : {&TbUtsk, &TbKltUtsk, &TbProdUtsk})
        if (!d->Active())
            d->Open();
}

void TUtskrifter::PostSettingsEdits()
{
    for (Dataset *d : {&TbUtsk, &TbKltUtsk, &TbProdUtsk})
        if (d->Active() && d->GetConnection() && d->GetConnection()->isOpen())
            d->CheckBrowseMode();
}

void TUtskrifter::CloseSettings()
{
    for (Dataset *d : {&TbUtsk, &TbKltUtsk, &TbProdUtsk})
        if (d->Active()) {
            d->CheckBrowseMode();
            if (!settingsKept_)
                d->Close();
        }
}

PrintoutOptions TUtskrifter::ApplySettingsRow(int Nr, int flagBit)
{
    OpenSettings();
    // Read by its own statement: the settings window may hold TbUtsk open,
    // and its cursor stays where the grower left it.
    const PrintoutOptions o = ReadSettingsRow(Nr);
    if (!o.found)
        return o;
    if (flagBit >= 0) {
        if (o.Kultur)
            Gnd.UtskriftFlags.exclude(flagBit);
        else
            Gnd.UtskriftFlags.include(flagBit);
    }
    if (Nr >= 1 && Nr <= 40) {
        QString letters = GlobSettings.Orientering.str();
        if (letters.size() < Nr)
            letters = letters.leftJustified(Nr, QLatin1Char('P'));
        letters[Nr - 1] = QLatin1Char(o.Liggande ? 'L' : 'P');
        GlobSettings.Orientering = letters;
    }
    return o;
}

PrintoutOptions TUtskrifter::ReadSettingsRow(int Nr)
{
    // A mark changed in the open settings window counts as the grower sees
    // it; then a statement of its own (the printouts' work queries may be
    // open).
    PostSettingsEdits();
    PrintoutOptions o;
    Statement q = TbUtsk.GetConnection()->prepare(
        QStringLiteral("SELECT Alla, Kultur, Liggande FROM Utskrifter WHERE Nr = ?"));
    q.bind({Nr});
    if (q.step()) {
        o.found = true;
        o.Alla = q.columnInt(0) != 0;
        o.Kultur = q.columnInt(1) != 0;
        o.Liggande = q.columnInt(2) != 0;
    }
    return o;
}

// ------------------------------------------------------------ contents page

void TUtskrifter::SkrivInnehall(int nr, int Mode, bool PrSetup)
{
    OpenSettings();
    DataModule3->LoadPriNames(true);
    DataModule3->LoadKltNames(true);
    DataModule3->LoadOmgNames(true);
    DataModule3->ReadAccessData();

    const PrintoutOptions o = ApplySettingsRow(nr);
    int SidaNr = 0;
    OpenVPEDoc(Mode, o.Liggande);
    Headline(QStringLiteral("Innehållsförteckning"), 0, SidaNr);

    TVPEngine &e = VPEngine1;
    e.SetFont(QStringLiteral("Arial"), 12);
    e.TextBold(true);
    e.RenderPrint(0, 0, QStringLiteral("x"));
    LineHeight = -e.nRenderHeight();
    const double rowHeight = std::round(1.5 * LineHeight);

    for (int i = 0; i < 3; ++i)
        NewLine();
    e.TextAlignment(AlignCentred);
    e.Write(PosLeftMargin, PosPrevBottom, -300, LineHeight, QStringLiteral(" "));
    e.WriteBox(PosPrevRight, PosPrevTop, -1000, PosFree,
               Gnd.Foretagsnamn.str().trimmed() + QStringLiteral("\n\n") + PlanStartText()
                   + QStringLiteral(" - ") + PlanEndText());

    for (int i = 0; i < 6; ++i)
        NewLine();
    // The names of the marked rows, read by a statement of their own as the
    // settings rows are: the settings window's cursor stays on the row the
    // grower left it on, where keys typed on during the batch print land.
    std::map<int, QString> marked;
    {
        Statement q = TbUtsk.GetConnection()->prepare(
            QStringLiteral("SELECT Nr, Namn FROM Utskrifter WHERE SkrivUt <> 0"));
        while (q.step())
            marked.emplace(q.columnInt(0), q.columnText(1).trimmed());
    }
    for (int i = 1; i <= LastBatchRow; ++i) {
        e.Write(PosLeftMargin, PosPrevBottom, -300, LineHeight, QStringLiteral(" "));
        e.TextAlignment(AlignRight);
        e.Write(PosPrevRight, PosPrevTop, -80, rowHeight, QString::number(i));
        e.TextAlignment(AlignLeft);
        if (const auto name = marked.find(i); name != marked.end())
            e.Write(PosPrevRight, PosPrevTop, -1000, rowHeight,
                    QStringLiteral("  -  ") + name->second);
    }
    e.RefreshDoc();
    e.TextBold(false);
    if (Mode != 0) {
        e.PrintDoc(PrSetup);
        e.CloseDoc();
    }
    CloseSettings();
}

} // namespace brumeo
