#include "economy/sales/salesimport.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/planheader.h"
#include "economy/sales/nocasekey.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/files/wholefile.h"
#include "platform/text/codepage.h"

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
    QSet<QString> crops, templates;
    {
        Statement q = Conn.prepare(QStringLiteral("SELECT IDK FROM Klt"));
        while (q.step())
            crops.insert(NoCaseKey(q.columnText(0)));
        Statement t = Conn.prepare(QStringLiteral("SELECT IDK FROM Odl"));
        while (t.step())
            templates.insert(NoCaseKey(t.columnText(0)));
    }
    if (crops.isEmpty())
        return result;
    result.HadCrops = true;
    // The first batch of each crop code and identifier in the order of
    // crop code and identifier.
    QHash<QString, int> batches;
    {
        Statement q = Conn.prepare(
            QStringLiteral("SELECT Recnum, IDK, ID FROM Omg ORDER BY IDK, ID, Recnum"));
        while (q.step()) {
            const QString key = NoCaseKey(q.columnText(1)) + QChar(0x1F) + q.columnText(2);
            if (!batches.contains(key))
                batches.insert(key, static_cast<int>(q.columnInt(0)));
        }
    }

    Transaction tx(Conn);
    Conn.execute(QStringLiteral("UPDATE Omg SET ResR4 = 0, ResR5 = 0"));
    Statement update =
        Conn.prepare(QStringLiteral("UPDATE Omg SET ResR4=?, ResR5=?, ResStr1=? WHERE Recnum=?"));
    QString lastCrop, lastTemplate;
    QString shown;
    for (const SalesLine &line : Lines) {
        if (line.IDK != shown)
            ShowStatus(shown = line.IDK);
        const QString crop = NoCaseKey(line.IDK);
        if (!crops.contains(crop)) {
            ListCode(result.MissingCrops, lastCrop, line.IDK);
            continue;
        }
        const QString id = SalesBatchID(line, Today, Gnd.PeriodsPerYear);
        const auto batch = batches.constFind(crop + QChar(0x1F) + id);
        if (batch == batches.cend()) {
            result.MissingBatches << line.IDK + id + QStringLiteral(" saknas i planen");
            if (!templates.contains(crop))
                ListCode(result.MissingTemplates, lastTemplate, line.IDK);
            continue;
        }
        const GrownQuantity grown = GrownQuantityOf(line);
        update.reset();
        update.bind({grown.Thousands, static_cast<double>(line.Ordered) / 1000, grown.Status,
                     batch.value()});
        update.run();
        ++result.Updated;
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

// A batch made after the last import has no sales figures (Null): it
// counts as one the sales file does not have, never as a Null quantity.
QString SalesViewSQL(SalesView View)
{
    switch (View) {
    case SalesView::Missing:
        return QStringLiteral("select * from Omg where COALESCE(ResR4, 0) = 0 and Antal <> 0");
    case SalesView::Deviating:
        return QStringLiteral("select * from Omg where ResR4 > 0 and Antal <> ResR4");
    case SalesView::AllNew:
        break;
    }
    return QStringLiteral("select * from Omg where ResR4 > 0");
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

void RunSalesPlanUpdate(Connection &Conn, SalesPlanUpdate Update)
{
    QString sql;
    switch (Update) {
    case SalesPlanUpdate::ClearImport:
        // Sales data only: the plan quantities stay.
        Conn.execute(QStringLiteral("UPDATE Omg SET ResR4 = 0, ResR5 = 0"));
        return;
    case SalesPlanUpdate::AcceptAll:
        sql = QStringLiteral("UPDATE Omg SET Antal = ResR4 WHERE ResR4 > 0");
        break;
    case SalesPlanUpdate::ZeroMissing:
        sql = QStringLiteral("UPDATE Omg SET Antal = 0 WHERE COALESCE(ResR4, 0) = 0");
        break;
    case SalesPlanUpdate::Synchronise:
        sql = QStringLiteral("UPDATE Omg SET Antal = COALESCE(ResR4, 0)");
        break;
    }
    ChangeDatabaseAndHeader(Conn, [&] {
        Conn.execute(sql);
        MarkPlanQuantitiesChanged();
    });
    ReloadBatchList();
}

void AcceptSalesOnRow(Connection &Conn, Dataset &Sold)
{
    if (!Sold.Active() || Sold.IsEmpty())
        return;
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
