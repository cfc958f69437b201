#include "economy/sales/salesimport.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "economy/sales/salesmatch.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/files/wholefile.h"
#include "platform/text/codepage.h"
#include "platform/text/keytext.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace brumeo {

namespace {

// Adds Code to a list of codes unless it is the code listed last.
void ListCode(QStringList &List, QString &Last, const QString &Code)
{
    if (!List.isEmpty() && Last == Code)
        return;
    List << Code;
    Last = Code;
}

// A report written whole beside its name; Publish() puts it in place.
// Dropped unpublished, it leaves the old file as it was.
class StagedReport {
public:
    StagedReport(const QString &Folder, const char *Name, const QString &Heading,
                 const QStringList &Lines)
        : file_(QDir(Folder).filePath(QString::fromLatin1(Name)))
    {
        QString text = Heading + QStringLiteral("\r\n");
        for (const QString &line : Lines)
            text += line + QStringLiteral("\r\n");
        if (file_.open(QIODevice::WriteOnly))
            file_.write(ToCp1252(text));
        Check(file_.Finish());
    }
    void Publish() { Check(file_.Commit()); }

private:
    void Check(const QString &Failure) const
    {
        if (!Failure.isEmpty())
            throw FileError(file_.Path(), Failure);
    }

    WholeFile file_;
};

} // namespace

QStringList SalesImportFileNames()
{
    QStringList names;
    for (const char *name :
         {kMissingCropsFile, kMissingBatchesFile, kMissingTemplatesFile, kNewBatchesReport})
        names << QString::fromLatin1(name);
    return names;
}

void WriteSalesReport(const QString &Folder, const char *Name, const QString &Heading,
                      const QStringList &Lines)
{
    StagedReport(Folder, Name, Heading, Lines).Publish();
}

SalesImportResult ImportSales(Connection &Conn, const std::vector<SalesLine> &Lines, QDate Today,
                              const QString &Folder)
{
    SalesImportResult result;
    QSet<QString> crops;
    {
        Statement q = Conn.prepare(QStringLiteral("SELECT IDK FROM Klt"));
        while (q.step())
            crops.insert(ComparedKeyText(q.columnText(0)));
    }
    if (crops.isEmpty())
        return result;
    result.HadCrops = true;
    const SalesBatchIndex batches(Conn);
    // Whether the crop a missing batch would be made for has a template,
    // by crop code as the file gives it.
    QHash<QString, bool> templates;
    const auto hasTemplate = [&](const QString &Code) {
        const QString key = ComparedKeyText(Code);
        if (!templates.contains(key)) {
            SalesCrop crop;
            templates.insert(key,
                             FindSalesCrop(Conn, Code, crop) && SalesCropHasTemplate(Conn, crop));
        }
        return templates.value(key);
    };
    // Lines dealt to each code and identifier so far, and the codes and
    // identifiers more than one batch bears, in the order of the file.
    QHash<QString, int> dealt;
    std::vector<std::pair<QString, QString>> shared;

    Transaction tx(Conn);
    ClearSalesData(Conn);
    Statement update =
        Conn.prepare(QStringLiteral("UPDATE Omg SET ResR4=?, ResR5=?, ResStr1=? WHERE Recnum=?"));
    QString lastCrop, lastTemplate;
    QString shown;
    for (const SalesLine &line : Lines) {
        if (line.IDK != shown)
            ShowStatus(shown = line.IDK);
        if (!crops.contains(ComparedKeyText(line.IDK))) {
            ListCode(result.MissingCrops, lastCrop, line.IDK);
            continue;
        }
        const QString id = SalesBatchID(line, Today, Gnd.PeriodsPerYear);
        const std::vector<SalesBatchIndex::Batch> &found = batches.Find(line.IDK, id);
        if (found.empty()) {
            result.MissingBatches << line.IDK + id + QStringLiteral(" saknas i planen");
            if (!hasTemplate(line.IDK))
                ListCode(result.MissingTemplates, lastTemplate, line.IDK);
            continue;
        }
        // Where several lanes hold the batch, each further line of it goes
        // to the next of them; the last takes any lines beyond.
        int &n = dealt[SalesBatchKey(line.IDK, id)];
        if (found.size() > 1 && n == 0)
            shared.emplace_back(line.IDK, id);
        const SalesBatchIndex::Batch &batch = found[std::min<std::size_t>(n, found.size() - 1)];
        ++n;
        const GrownQuantity grown = GrownQuantityOf(line);
        update.reset();
        update.bind({grown.Thousands, static_cast<double>(line.Ordered) / 1000, grown.Status,
                     batch.Recnum});
        update.run();
        ++result.Updated;
    }
    // The batches a line names that took no line keep their quantity: they
    // are marked, so that no update takes them for batches the file lacks.
    for (const auto &[code, id] : shared) {
        const std::vector<SalesBatchIndex::Batch> &found = batches.Find(code, id);
        const std::size_t took =
            std::min<std::size_t>(dealt.value(SalesBatchKey(code, id)), found.size());
        QStringList taking, keeping;
        for (std::size_t i = 0; i < found.size(); ++i) {
            (i < took ? taking : keeping) << found[i].HGrupp;
            if (i >= took)
                Conn.execute(QStringLiteral("UPDATE Omg SET ResStr1=? WHERE Recnum=?"),
                             {QString::fromLatin1(kSharedBatchStatus), found[i].Recnum});
        }
        result.SharedBatches << SharedBatchText(code, id, taking, keeping);
    }
    // The three files are written in full before the commit and put in
    // place after it: a file that cannot be written leaves the plan and the
    // earlier import's files as they were.
    StagedReport cropReport(Folder, kMissingCropsFile,
                            QStringLiteral("Kulturkoder som saknas i Quorvel"),
                            result.MissingCrops);
    StagedReport batchReport(Folder, kMissingBatchesFile,
                             QString::fromUtf8("Omgångar som saknas i Quorvel"),
                             result.MissingBatches);
    StagedReport templateReport(Folder, kMissingTemplatesFile,
                                QStringLiteral("Odlingsprogram som saknas i Quorvel"),
                                result.MissingTemplates);
    tx.commit();
    for (StagedReport *report : {&cropReport, &batchReport, &templateReport})
        report->Publish();
    ShowStatus(QString());
    return result;
}

namespace {

// Batches the last import has no figures for and no line named: those the
// sales file lacks. A batch made after the import has no figures (Null).
QString NotInImport()
{
    return QStringLiteral("COALESCE(ResR4, 0) = 0 AND COALESCE(ResStr1, '') <> '%1'")
        .arg(QLatin1String(kSharedBatchStatus));
}

int CountBatches(Connection &Conn, const QString &Where)
{
    return Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE ") + Where).toInt();
}

} // namespace

void ClearSalesData(Connection &Conn)
{
    Conn.execute(QStringLiteral("UPDATE Omg SET ResR4 = 0, ResR5 = 0"));
    Conn.execute(QStringLiteral("UPDATE Omg SET ResStr1 = NULL WHERE ResStr1 = ?"),
                 {QString::fromLatin1(kSharedBatchStatus)});
}

QString SharedBatchText(const QString &Code, const QString &ID, const QStringList &Taking,
                        const QStringList &Keeping)
{
    // "bana 1", "banorna 1, 2" (house groups outside line production).
    const auto groups = [](const QStringList &Names) {
        const bool lanes = Gnd.Linjeproduktion;
        const QString word =
            Names.size() > 1
                ? (lanes ? ProgramText("banorna", "the lanes")
                         : ProgramText("husgrupperna", "the house groups"))
                : (lanes ? ProgramText("bana", "lane") : ProgramText("husgrupp", "house group"));
        return word + QLatin1Char(' ') + Names.join(QStringLiteral(", "));
    };
    QString text = ProgramText("%1 %2: försäljningsdata till %3", "%1 %2: sales data to %3")
                       .arg(Code.trimmed(), ID, groups(Taking));
    if (!Keeping.isEmpty())
        text +=
            ProgramText("; %1 behåller sitt antal", "; %1 keeps its number").arg(groups(Keeping));
    return text;
}

QString SalesViewSQL(SalesView View)
{
    switch (View) {
    case SalesView::Missing:
        return QStringLiteral("select * from Omg where %1 and Antal <> 0").arg(NotInImport());
    case SalesView::Deviating:
        return QStringLiteral("select * from Omg where ResR4 > 0 and Antal <> ResR4");
    case SalesView::AllNew:
        break;
    }
    return QStringLiteral("select * from Omg where ResR4 > 0 or ResStr1 = '%1'")
        .arg(QLatin1String(kSharedBatchStatus));
}

void MarkPlanQuantitiesChanged()
{
    ClearCalcFlag(kAreaPlanDone);
    SetCalcFlag(kBudgetMatrixDue);
}

void ReloadBatchList()
{
    if (MastData)
        MastData->BatchesWritten();
}

SalesUpdateCounts RunSalesPlanUpdate(Connection &Conn, SalesPlanUpdate Update)
{
    if (Update == SalesPlanUpdate::ClearImport) {
        // Sales data only: the plan quantities stay.
        Transaction tx(Conn);
        ClearSalesData(Conn);
        tx.commit();
        return {};
    }
    const bool take = Update != SalesPlanUpdate::ZeroMissing;
    const bool zero = Update != SalesPlanUpdate::AcceptAll;
    const QString notInImport = NotInImport();
    SalesUpdateCounts counts;
    ChangeDatabaseAndHeader(Conn, [&] {
        if (take) {
            counts.Taken = CountBatches(Conn, QStringLiteral("ResR4 > 0 AND Antal <> ResR4"));
            Conn.execute(QStringLiteral("UPDATE Omg SET Antal = ResR4 WHERE ResR4 > 0"));
        }
        if (zero) {
            counts.Zeroed = CountBatches(Conn, notInImport + QStringLiteral(" AND Antal <> 0"));
            Conn.execute(QStringLiteral("UPDATE Omg SET Antal = 0 WHERE ") + notInImport);
        }
        MarkPlanQuantitiesChanged();
    });
    ReloadBatchList();
    return counts;
}

QString SalesUpdateStatus(SalesPlanUpdate Update, const SalesUpdateCounts &Counts)
{
    switch (Update) {
    case SalesPlanUpdate::AcceptAll:
        return ProgramText("%1 omgångar fick sålt antal.", "%1 batches got the number sold.")
            .arg(Counts.Taken);
    case SalesPlanUpdate::ZeroMissing:
        return ProgramText("%1 omgångar som saknas i försäljningsfilen sattes till 0.",
                           "%1 batches missing in the sales file were set to 0.")
            .arg(Counts.Zeroed);
    case SalesPlanUpdate::Synchronise:
        return ProgramText("%1 omgångar fick sålt antal; %2 omgångar som saknas i "
                           "försäljningsfilen sattes till 0.",
                           "%1 batches got the number sold; %2 batches missing in the sales "
                           "file were set to 0.")
            .arg(Counts.Taken)
            .arg(Counts.Zeroed);
    case SalesPlanUpdate::ClearImport:
        break;
    }
    return ProgramText("Inläsningsdata nollställda.", "The imported data are cleared.");
}

void AcceptSalesOnRow(Connection &Conn, Dataset &Sold)
{
    if (!Sold.Active() || Sold.IsEmpty())
        return;
    // A batch whose line went to another lane's batch has no figure of its
    // own to accept: it keeps its number.
    if (Sold.FieldByName(QStringLiteral("ResStr1")).AsString().trimmed()
        == QLatin1String(kSharedBatchStatus)) {
        Sold.Next();
        return;
    }
    ChangeDatabaseAndHeader(Conn, [&] {
        Sold.Edit();
        Sold.FieldByName(QStringLiteral("Antal"))
            .SetAsFloat(Sold.FieldByName(QStringLiteral("ResR4")).AsFloat());
        Sold.Next();
        Sold.CheckBrowseMode();
        MarkPlanQuantitiesChanged();
    });
    ReloadBatchList();
}

} // namespace brumeo
