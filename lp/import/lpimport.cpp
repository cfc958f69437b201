#include "lp/import/lpimport.h"

#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "lp/import/lpoutcome.h"
#include "lp/import/lpreport.h"
#include "lp/import/plantspertray.h"
#include "lp/model/lpfiles.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/text/boundedfile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace brumeo {

namespace {

// A batch of the current house group as the import needs it.
struct ImportBatch {
    std::int64_t Recnum = 0;
    QString CropKey; // group and crop code, folded for comparison
    QString IDK;
    QVariant Antal;
};

// The batches of the current house group by their rows, and the rows of
// each running number: two lanes that number their batches each on its own
// share numbers.
struct GroupBatches {
    std::unordered_map<std::int64_t, ImportBatch> byRow;
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> rowsOfNumber;

    // The batch a report line names: by its row, or by its number when one
    // batch of the group alone has it. Ambiguous: the number is several
    // batches'.
    const ImportBatch *Named(const LpReportBatch &Entry, bool &Ambiguous) const
    {
        Ambiguous = false;
        std::int64_t row = Entry.Recnum;
        if (row == 0) {
            const auto rows = rowsOfNumber.find(Entry.Rnum);
            if (rows == rowsOfNumber.end())
                return nullptr;
            if (rows->second.size() > 1) {
                Ambiguous = true;
                return nullptr;
            }
            row = rows->second.front();
        }
        const auto found = byRow.find(row);
        return found == byRow.end() ? nullptr : &found->second;
    }
};

GroupBatches GroupBatchesForImport(Connection &Conn)
{
    const QString group = CurrentHouseGroup();
    const bool all = group == QLatin1String("0");
    Statement q = Conn.prepare(
        all ? QStringLiteral("SELECT Recnum, Rnum, HGrupp, IDK, Antal FROM Omg")
            : QStringLiteral("SELECT Recnum, Rnum, HGrupp, IDK, Antal FROM Omg WHERE HGrupp = ?"));
    if (!all)
        q.bindText(1, group);
    GroupBatches batches;
    while (q.step()) {
        ImportBatch b;
        b.Recnum = q.columnInt(0);
        b.IDK = q.columnText(3).trimmed();
        b.CropKey = PlantsPerTray::Key(q.columnText(2), b.IDK);
        b.Antal = q.columnValue(4);
        batches.rowsOfNumber[q.columnInt(1)].push_back(b.Recnum);
        batches.byRow.emplace(b.Recnum, std::move(b));
    }
    return batches;
}

// Why the report cannot be read at all; empty when it can.
QString ReportRefusal(const LpImportRequest &Request)
{
    namespace fs = std::filesystem;
    const fs::path report = Request.ReportPath.toStdString();
    std::error_code ec;
    if (!fs::is_regular_file(report, ec))
        return ProgramText("LP-lösningen %1 finns inte. Kör LP först.",
                           "The LP solution %1 does not exist. Run the LP first.")
            .arg(Request.ReportPath);
    const auto reportTime = fs::last_write_time(report, ec);
    for (const QString &script : Request.ScriptPaths) {
        std::error_code scriptEc;
        const auto scriptTime = fs::last_write_time(fs::path(script.toStdString()), scriptEc);
        if (!scriptEc && !ec && reportTime < scriptTime)
            return ProgramText("LP-lösningen %1 är äldre än LP-modellen %2 och läses inte in. "
                               "Vänta tills LP-körningen är klar eller kör LP igen.",
                               "The LP solution %1 is older than the LP model %2 and is not "
                               "read. Wait until the LP run is done or run the LP again.")
                .arg(Request.ReportPath, script);
    }
    if (fs::file_size(report, ec) > kMaxLpReportBytes)
        return ProgramText("LP-lösningen %1 är för stor för att vara en LP-lösning.",
                           "The LP solution %1 is too large to be an LP solution.")
            .arg(Request.ReportPath);
    return {};
}

// The report whole, never more than a report can hold (the file may grow
// after its size was checked).
std::optional<std::string> ReadReportText(const QString &Path)
{
    QByteArray bytes;
    QString problem;
    if (!ReadBoundedFile(Path, static_cast<qint64>(kMaxLpReportBytes), bytes, problem))
        return std::nullopt;
    return bytes.toStdString();
}

QString BadLineText(const QString &Path, int Line, const QString &Reason)
{
    return ProgramText("Fel i LP-lösningen %1 på rad %2: %3. Ingen omgång har ändrats.",
                       "Error in the LP solution %1 on line %2: %3. No batch was changed.")
        .arg(Path)
        .arg(Line)
        .arg(Reason);
}

// Clears the status line and closes the progress window however the
// import ends.
struct ImportProgressEnd {
    const LpImportRequest &Request;
    bool shown = false;
    ~ImportProgressEnd()
    {
        ShowStatus(QString());
        if (shown && Request.Progress)
            Request.Progress(QString());
    }
};

} // namespace

LpImportRequest ProgramLpImport(bool SetOrgAntal)
{
    LpImportRequest r;
    r.SetOrgAntal = SetOrgAntal;
    r.ReportPath = LpFilePath(kLpReportFile);
    r.ScriptPaths = {LpFilePath(kLpScriptFile), LpFilePath(kQpScriptFile),
                     LpFilePath(kLpScriptCopyFile)};
    return r;
}

LpImportResult ReadLP(Connection &Conn, const LpImportRequest &Request)
{
    LpImportResult result;
    if (const QString refusal = ReportRefusal(Request); !refusal.isEmpty()) {
        ShowInfo(0, refusal);
        return result;
    }
    const std::optional<std::string> text = ReadReportText(Request.ReportPath);
    if (!text) {
        ShowInfo(0, ProgramText("LP-lösningen %1 kan inte läsas.",
                                "The LP solution %1 cannot be read.")
                        .arg(Request.ReportPath));
        return result;
    }
    LpReport report;
    try {
        // The model holds one variable for each batch of the plan at most.
        const qint64 planBatches =
            Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toLongLong();
        report = ParseLpReport(*text, static_cast<std::size_t>(planBatches));
    } catch (const LpReportError &e) {
        ShowWarning(BadLineText(Request.ReportPath, e.Line(), e.Reason()));
        result.End = LpImportEnd::Failed;
        return result;
    }
    if (!report.Optimum()) {
        ShowInfo(0, NoLpSolutionText(report.Outcome));
        result.End = LpImportEnd::NoOptimum;
        return result;
    }

    const QString progressText = QStringLiteral("Läser LP-lösning från fil .....");
    ImportProgressEnd progressEnd{Request};
    ShowStatus(progressText);
    if (!Request.SetOrgAntal && Request.Progress) {
        Request.Progress(progressText);
        progressEnd.shown = true;
    }

    const bool quadratic = Gnd.LPKvadratisk;
    const GroupBatches batches = GroupBatchesForImport(Conn);
    std::optional<PlantsPerTray> perTray;
    if (quadratic)
        perTray.emplace(Conn);

    int line = 0;
    try {
        Transaction tx(Conn);
        Statement update = Conn.prepare(
            Request.SetOrgAntal
                ? QStringLiteral("UPDATE Omg SET Antal = ?, LPAntal = ?, OrgAntal = ?,"
                                 " Reduced_Cost = ? WHERE Recnum = ?")
                : QStringLiteral("UPDATE Omg SET LPAntal = ?, Reduced_Cost = ? WHERE Recnum = ?"));
        QString rememberedCrop;
        double cropPerTray = 1;
        for (const LpReportBatch &entry : report.Batches) {
            line = entry.Line;
            bool ambiguous = false;
            const ImportBatch *found = batches.Named(entry, ambiguous);
            if (!found) {
                ++(ambiguous ? result.Ambiguous : result.OutsideGroup);
                continue;
            }
            const ImportBatch &batch = *found;
            LpQuantity quantity = entry.Quantity;
            if (quadratic) {
                if (batch.CropKey != rememberedCrop) {
                    const std::optional<double> crop = perTray->Of(batch.CropKey);
                    cropPerTray = crop.value_or(1.0);
                    if (!crop)
                        ShowInfo(0, QStringLiteral("Antal per brätt måste anges för ") + batch.IDK);
                    rememberedCrop = batch.CropKey;
                }
                quantity = RoundToTrays(quantity, cropPerTray);
            }
            int p = 1;
            if (Request.SetOrgAntal) {
                update.bindDouble(p++, quantity.Value);
                update.bindDouble(p++, quantity.Value);
                update.bindValue(p++, batch.Antal);
            } else {
                update.bindDouble(p++, quantity.Value);
            }
            update.bindDouble(p++, entry.ReducedCost);
            update.bindInt(p, batch.Recnum);
            update.run();
            update.reset();
            ++result.Written;
            result.Quantities.emplace_back(static_cast<int>(batch.Recnum), quantity.Value);
        }
        tx.commit();
    } catch (const DbError &e) {
        ShowWarning(BadLineText(Request.ReportPath, line, e.message()));
        result.End = LpImportEnd::Failed;
        result.Written = 0;
        result.Quantities.clear();
        return result;
    }
    result.End = LpImportEnd::Imported;
    // The current plan changed: the calculations read it from memory.
    if (Request.SetOrgAntal && DataModule3)
        DataModule3->ReadAccessData();

    QString closing = Request.SetOrgAntal
                          ? QStringLiteral("LP-lösning har lästs in och lagts i fältet PLANERAT ANTAL"
                                           " som flyttats till OrgAntal ")
                          : QStringLiteral("LP-lösning har lästs in och lagts i fältet LPantal ");
    if (result.OutsideGroup > 0)
        closing += u'\n' + ProgramText("%1 variabler i LP-lösningen gäller omgångar utanför "
                                       "aktuell husgrupp och lästes inte in.",
                                       "%1 variables of the LP solution concern batches outside "
                                       "the current house group and were not read.")
                               .arg(result.OutsideGroup);
    if (result.Ambiguous > 0)
        closing += u'\n' + ProgramText("%1 variabler i LP-lösningen anger ett omgångsnummer som "
                                       "flera omgångar i aktuell husgrupp har och lästes inte in. "
                                       "Kör LP igen för att få en variabel för varje omgång.",
                                       "%1 variables of the LP solution give a batch number that "
                                       "several batches of the current house group have and were "
                                       "not read. Run the LP again to get a variable for each "
                                       "batch.")
                               .arg(result.Ambiguous);
    ShowInfo(0, closing);
    return result;
}

} // namespace brumeo
