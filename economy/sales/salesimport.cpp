#include "economy/sales/salesimport.h"

#include "core/model/cropnames.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchtimes.h"
#include "economy/sales/salesmatch.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/files/wholefile.h"
#include "platform/text/codepage.h"
#include "platform/text/keytext.h"

#include "platform/text/language.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>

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

// The period texts of the plan's time axis ("2026-320").
QSet<QString> AxisPeriods(Connection &Conn)
{
    QSet<QString> periods;
    Statement q = Conn.prepare(QStringLiteral("SELECT TmSW FROM TidAxel"));
    while (q.step())
        periods.insert(q.columnText(0).trimmed());
    return periods;
}

// Whether both periods of a batch identifier ("26320·26362", its years
// those of this century) are periods of Axis.
bool OnTimeAxis(const QSet<QString> &Axis, const QString &ID)
{
    const auto period = [&ID](qsizetype At) {
        return QStringLiteral("20") + ID.mid(At, 2) + QLatin1Char('-') + ID.mid(At + 2, 3);
    };
    return Axis.contains(period(0)) && Axis.contains(period(6));
}

// A batch identifier without its years: "320·362".
QString PeriodsOfID(const QString &ID)
{
    return ID.mid(2, 3) + QChar(0x00B7) + ID.mid(8, 3);
}

// The status words of batches a line names that keep their number, as an
// SQL list of constants.
QString KeptStatusList()
{
    return QStringLiteral("('%1', '%2')")
        .arg(QLatin1String(kSharedBatchStatus), QString::fromUtf8(kYearUnsureStatus));
}

// Marks kYearUnsureStatus on the batches that no line gave figures and
// that bear a crop code and the periods of one of Lines (code, identifier).
void MarkYearUnsure(Connection &Conn, const std::vector<std::pair<QString, QString>> &Lines)
{
    QSet<QString> named;
    for (const auto &[code, id] : Lines)
        named.insert(SalesBatchKey(code, PeriodsOfID(id)));
    std::vector<qint64> marked;
    {
        Statement q = Conn.prepare(QStringLiteral("SELECT Recnum, IDK, ID FROM Omg WHERE"
                                                  " COALESCE(ResR4, 0) = 0 AND COALESCE(ResStr1,"
                                                  " '') NOT IN %1")
                                       .arg(KeptStatusList()));
        while (q.step())
            if (named.contains(SalesBatchKey(q.columnText(1), PeriodsOfID(q.columnText(2)))))
                marked.push_back(q.columnInt(0));
    }
    for (const qint64 recnum : marked)
        Conn.execute(QStringLiteral("UPDATE Omg SET ResStr1=? WHERE Recnum=?"),
                     {QString::fromUtf8(kYearUnsureStatus), recnum});
}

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
    const QSet<QString> axis = AxisPeriods(Conn);
    // Whether a crop a missing batch could be made for (any lane's of the
    // code) has a template, by crop code as the file gives it.
    QHash<QString, bool> templates;
    const auto hasTemplate = [&](const QString &Code) {
        const QString key = ComparedKeyText(Code);
        if (!templates.contains(key)) {
            const std::vector<SalesCrop> lanes = SalesCropsOf(Conn, Code);
            templates.insert(key, std::any_of(lanes.begin(), lanes.end(), [&](const SalesCrop &c) {
                                 return SalesCropHasTemplate(Conn, c);
                             }));
        }
        return templates.value(key);
    };
    // Lines dealt to each code and identifier so far, and the codes and
    // identifiers more than one batch bears, in the order of the file.
    QHash<QString, int> dealt;
    QSet<int> given; // the batches a line has given figures so far
    std::vector<std::pair<QString, QString>> shared;
    std::vector<std::pair<QString, QString>> offAxis;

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
            ++result.Unmatched;
            ListCode(result.MissingCrops, lastCrop, line.IDK);
            continue;
        }
        const QString id = SalesBatchID(line, Today, Gnd.PeriodsPerYear);
        const std::vector<SalesBatchIndex::Batch> &found = batches.Find(line.IDK, id);
        if (found.empty() && !OnTimeAxis(axis, id)) {
            // Not missing from the plan: no batch of the plan can bear it.
            ++result.Unmatched;
            result.OffAxis << line.IDK + id + QString::fromUtf8(" ligger utanför planens tidsaxel");
            result.MissingBatches << result.OffAxis.last();
            offAxis.emplace_back(line.IDK, id);
            continue;
        }
        if (found.empty()) {
            ++result.Unmatched;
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
        if (given.contains(batch.Recnum)) {
            ++result.Overwritten;
        } else {
            given.insert(batch.Recnum);
            ++result.Updated;
        }
    }
    // The batches a line names that took no line keep their quantity: they
    // are marked, so that no update takes them for batches the file lacks.
    for (const auto &[code, id] : shared) {
        const std::vector<SalesBatchIndex::Batch> &found = batches.Find(code, id);
        const std::size_t took =
            std::min<std::size_t>(dealt.value(SalesBatchKey(code, id)), found.size());
        QStringList taking, keeping, groups;
        for (std::size_t i = 0; i < found.size(); ++i) {
            (i < took ? taking : keeping) << found[i].HGrupp;
            if (!groups.contains(found[i].HGrupp))
                groups << found[i].HGrupp;
            if (i >= took)
                Conn.execute(QStringLiteral("UPDATE Omg SET ResStr1=? WHERE Recnum=?"),
                             {QString::fromLatin1(kSharedBatchStatus), found[i].Recnum});
        }
        // A house group holding the ID twice is told as such, never as
        // the batch being in several groups.
        if (groups.size() < taking.size() + keeping.size())
            result.RepeatedBatches
                << RepeatedBatchText(code, id, groups, taking.size(), keeping.size());
        else
            result.SharedBatches << SharedBatchText(code, id, taking, keeping);
    }
    // A line off the time axis may name a batch of the plan with a year
    // guessed wrong: such batches keep their number.
    if (!offAxis.empty())
        MarkYearUnsure(Conn, offAxis);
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
    return QStringLiteral("COALESCE(ResR4, 0) = 0 AND COALESCE(ResStr1, '') NOT IN %1")
        .arg(KeptStatusList());
}

int CountBatches(Connection &Conn, const QString &Where)
{
    return Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE ") + Where).toInt();
}

// " 2 omgångar behöll sitt antal (status ...)." after a zeroing that passed
// marked batches over; empty when it passed over none.
QString KeptStatus(const SalesUpdateCounts &Counts)
{
    if (Counts.Kept == 0)
        return {};
    return QLatin1Char(' ')
           + CountTexts{"%1 omgång med status \"%2\" eller \"%3\" behöll sitt antal.",
                        "%1 batch with the status \"%2\" or \"%3\" kept its number.",
                        "%1 omgångar med status \"%2\" eller \"%3\" behöll sitt antal.",
                        "%1 batches with the status \"%2\" or \"%3\" kept their number."}
                 .Of(Counts.Kept)
                 .arg(QLatin1String(kSharedBatchStatus), QString::fromUtf8(kYearUnsureStatus));
}

} // namespace

void ClearSalesData(Connection &Conn)
{
    Conn.execute(QStringLiteral("UPDATE Omg SET ResR4 = 0, ResR5 = 0"));
    Conn.execute(
        QStringLiteral("UPDATE Omg SET ResStr1 = NULL WHERE ResStr1 IN %1").arg(KeptStatusList()));
}

QString RepeatedBatchText(const QString &Code, const QString &ID, const QStringList &Groups,
                          qsizetype Taking, qsizetype Keeping)
{
    QString text = ProgramText("%1 %2: %3 omgångar med samma ID i %4; försäljningsdata till %5 "
                               "av dem",
                               "%1 %2: %3 batches with the same ID in %4; sales data to %5 of "
                               "them")
                       .arg(Code.trimmed(), ID)
                       .arg(Taking + Keeping)
                       .arg(LanesText(Groups, GlobSettings.EngelskText))
                       .arg(Taking);
    if (Keeping > 0)
        text += CountTexts{"; %1 behåller sitt antal", "; %1 keeps its number",
                           "; %1 behåller sitt antal", "; %1 keep their number"}
                    .Of(Keeping);
    return text;
}

QString SharedBatchText(const QString &Code, const QString &ID, const QStringList &Taking,
                        const QStringList &Keeping)
{
    const auto groups = [](const QStringList &Names) {
        return LanesText(Names, GlobSettings.EngelskText);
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
    return QStringLiteral("select * from Omg where ResR4 > 0 or ResStr1 IN %1")
        .arg(KeptStatusList());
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
    SalesUpdateCounts counts;
    ChangeDatabaseAndHeader(Conn, [&] {
        counts = CountSalesPlanUpdate(Conn, Update);
        if (Update != SalesPlanUpdate::ZeroMissing)
            Conn.execute(QStringLiteral("UPDATE Omg SET Antal = ResR4 WHERE ResR4 > 0"));
        if (Update != SalesPlanUpdate::AcceptAll)
            Conn.execute(QStringLiteral("UPDATE Omg SET Antal = 0 WHERE ") + NotInImport());
        MarkPlanQuantitiesChanged();
    });
    ReloadBatchList();
    return counts;
}

SalesUpdateCounts CountSalesPlanUpdate(Connection &Conn, SalesPlanUpdate Update)
{
    SalesUpdateCounts counts;
    if (Update == SalesPlanUpdate::ClearImport)
        return counts;
    // A batch that takes its number sold is no longer one the file lacks.
    if (Update != SalesPlanUpdate::ZeroMissing)
        counts.Taken = CountBatches(Conn, QStringLiteral("ResR4 > 0 AND Antal <> ResR4"));
    if (Update != SalesPlanUpdate::AcceptAll) {
        counts.Zeroed = CountBatches(Conn, NotInImport() + QStringLiteral(" AND Antal <> 0"));
        counts.Kept = CountBatches(Conn, QStringLiteral("COALESCE(ResR4, 0) = 0 AND Antal <> 0"
                                                        " AND ResStr1 IN %1")
                                             .arg(KeptStatusList()));
    }
    return counts;
}

QString SalesZeroQuestion(SalesPlanUpdate Update, const SalesUpdateCounts &Counts)
{
    if (Update == SalesPlanUpdate::AcceptAll || Update == SalesPlanUpdate::ClearImport
        || (Counts.Zeroed == 0 && Counts.Kept == 0))
        return {};
    QString text = CountTexts{"%1 omgång som saknas i försäljningsfilen sätts till 0.",
                              "%1 batch missing in the sales file is set to 0.",
                              "%1 omgångar som saknas i försäljningsfilen sätts till 0.",
                              "%1 batches missing in the sales file are set to 0."}
                       .Of(Counts.Zeroed);
    if (Counts.Kept > 0)
        text += QLatin1Char(' ')
                + CountTexts{"%1 omgång med status \"%2\" eller \"%3\" behåller sitt antal.",
                             "%1 batch with the status \"%2\" or \"%3\" keeps its number.",
                             "%1 omgångar med status \"%2\" eller \"%3\" behåller sitt antal.",
                             "%1 batches with the status \"%2\" or \"%3\" keep their number."}
                      .Of(Counts.Kept)
                      .arg(QLatin1String(kSharedBatchStatus), QString::fromUtf8(kYearUnsureStatus));
    return text + ProgramText(" Fortsätta?", " Continue?");
}

QString SalesUpdateStatus(SalesPlanUpdate Update, const SalesUpdateCounts &Counts)
{
    static const CountTexts taken = {"%1 omgång fick sålt antal", "%1 batch got the number sold",
                                     "%1 omgångar fick sålt antal",
                                     "%1 batches got the number sold"};
    static const CountTexts zeroed = {"%1 omgång som saknas i försäljningsfilen sattes till 0",
                                      "%1 batch missing in the sales file was set to 0",
                                      "%1 omgångar som saknas i försäljningsfilen sattes till 0",
                                      "%1 batches missing in the sales file were set to 0"};
    switch (Update) {
    case SalesPlanUpdate::AcceptAll:
        return taken.Of(Counts.Taken) + u'.';
    case SalesPlanUpdate::ZeroMissing:
        return zeroed.Of(Counts.Zeroed) + u'.' + KeptStatus(Counts);
    case SalesPlanUpdate::Synchronise:
        return taken.Of(Counts.Taken) + QStringLiteral("; ") + zeroed.Of(Counts.Zeroed) + u'.'
               + KeptStatus(Counts);
    case SalesPlanUpdate::ClearImport:
        break;
    }
    return ProgramText("Inläsningsdata nollställda.", "The imported data are cleared.");
}

QString AcceptSalesOnRow(Dataset &Sold)
{
    if (!Sold.Active() || Sold.IsEmpty())
        return {};
    const QString batch =
        Sold.GetConnection() ? BatchNameOf(*Sold.GetConnection(), Sold)
                             : BatchNamed(QString(), Sold.FieldByName(QStringLiteral("IDK")).AsString(),
                                          Sold.FieldByName(QStringLiteral("ID")).AsString(), false);
    // A batch whose line went to another lane's batch, or may have gone to
    // it in another year, has no figure of its own to accept: it keeps its
    // number, and the grower is told so.
    const QString status = Sold.FieldByName(QStringLiteral("ResStr1")).AsString().trimmed();
    if (status == QLatin1String(kSharedBatchStatus)
        || status == QString::fromUtf8(kYearUnsureStatus)) {
        Sold.Next();
        return ProgramText("Omgång %1 behåller sitt antal (status \"%2\").",
                           "Batch %1 keeps its number (status \"%2\").")
            .arg(batch, status);
    }
    // The view's post marks the plan and has the plan model read it.
    Sold.Edit();
    Sold.FieldByName(QStringLiteral("Antal"))
        .SetAsFloat(Sold.FieldByName(QStringLiteral("ResR4")).AsFloat());
    Sold.Next();
    Sold.CheckBrowseMode();
    return ProgramText("Omgång %1 fick sålt antal.", "Batch %1 got the number sold.").arg(batch);
}

} // namespace brumeo
