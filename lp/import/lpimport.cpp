#include "lp/import/lpimport.h"

#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "core/rules/namedbatchlist.h"
#include "lp/import/lpoutcome.h"
#include "lp/import/lpreport.h"
#include "lp/import/plantspertray.h"
#include "lp/model/lpfiles.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/text/boundedfile.h"
#include "platform/text/keytext.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brumeo {

namespace {

// A batch of the current house group as the import needs it.
struct ImportBatch {
    std::int64_t Recnum = 0;
    QString Group;   // folded for comparison
    QString CropKey; // group and crop code, folded for comparison
    QString HGrupp, IDK, ID;
    QVariant Antal;
    bool HasLpValue = false; // LPAntal or Reduced_cost not empty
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
    Statement q =
        Conn.prepare(QStringLiteral("SELECT Recnum, Rnum, HGrupp, IDK, Antal, ID,"
                                    " LPAntal IS NOT NULL OR Reduced_cost IS NOT NULL FROM Omg")
                     + (all ? QString() : QStringLiteral(" WHERE HGrupp = ?")));
    if (!all)
        q.bindText(1, group);
    GroupBatches batches;
    while (q.step()) {
        ImportBatch b;
        b.Recnum = q.columnInt(0);
        b.HGrupp = q.columnText(2);
        b.IDK = q.columnText(3).trimmed();
        b.ID = q.columnText(5);
        b.Group = ComparedKeyText(b.HGrupp);
        b.CropKey = PlantsPerTray::Key(b.HGrupp, b.IDK);
        b.Antal = q.columnValue(4);
        b.HasLpValue = q.columnInt(6) != 0;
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
    // The line-production archive holds whole trays: the former quantity
    // goes there as "Plan --> Arkiv" puts it.
    const bool archiveInTrays = Request.SetOrgAntal && Gnd.Linjeproduktion;
    const GroupBatches batches = GroupBatchesForImport(Conn);
    std::optional<PlantsPerTray> perTray;
    if (quadratic || archiveInTrays)
        perTray.emplace(Conn);

    int line = 0;
    // Batches whose archive stays (no plants per tray), and whose archive
    // is rounded to whole trays.
    NamedBatchList archiveKept(Conn), archiveRounded(Conn);
    bool quantitiesChanged = false; // a batch's planned quantity replaced
    try {
        Transaction tx(Conn);
        QString rememberedCrop;
        double cropPerTray = 1;
        std::unordered_set<std::int64_t> named;
        std::unordered_set<QString> namedGroups;
        for (const LpReportBatch &entry : report.Batches) {
            line = entry.Line;
            bool ambiguous = false;
            const ImportBatch *found = batches.Named(entry, ambiguous);
            if (!found) {
                if (ambiguous) {
                    // None of the batches of that number is written, nor
                    // emptied as left out: the grower is told to run again.
                    ++result.Ambiguous;
                    for (const std::int64_t row : batches.rowsOfNumber.at(entry.Rnum))
                        named.insert(row);
                } else {
                    ++result.OutsideGroup;
                }
                continue;
            }
            const ImportBatch &batch = *found;
            named.insert(batch.Recnum);
            namedGroups.insert(batch.Group);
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
            BatchVersions versions{.LPAntal = quantity.Value, .Reduced_cost = entry.ReducedCost};
            if (Request.SetOrgAntal) {
                quantitiesChanged = quantitiesChanged || batch.Antal.isNull()
                                    || batch.Antal.toDouble() != quantity.Value;
                versions.Antal = quantity.Value;
                // A batch without a quantity has none to keep: its archive
                // stays.
                if (!batch.Antal.isNull())
                    versions.OrgAntal = batch.Antal;
                if (archiveInTrays && !batch.Antal.isNull()) {
                    if (const std::optional<double> trays = perTray->Of(batch.CropKey)) {
                        const double antal = batch.Antal.toDouble();
                        versions.OrgAntal = PlantsPerTray::WholeTrays(antal, *trays);
                        if (PlantsPerTray::RoundsToTrays(antal, *trays))
                            archiveRounded.Add(batch.HGrupp, batch.IDK, batch.ID);
                    } else {
                        versions.OrgAntal.reset(); // the archive stays
                        archiveKept.Add(batch.HGrupp, batch.IDK, batch.ID);
                    }
                }
            }
            WriteBatchVersions(Conn, batch.Recnum, versions);
            ++result.Written;
            result.Quantities.emplace_back(static_cast<int>(batch.Recnum), quantity.Value);
        }
        // The LP column holds this solution only: a batch of a house group
        // the solution is for, which the solution leaves out (the model did
        // not hold it), keeps no LP quantity of an earlier solution that
        // would read as this one's and that "LP --> Plan" would take.
        for (const auto &[row, batch] : batches.byRow) {
            if (named.contains(row) || !namedGroups.contains(batch.Group) || !batch.HasLpValue)
                continue;
            WriteBatchVersions(Conn, batch.Recnum,
                               {.LPAntal = QVariant(), .Reduced_cost = QVariant()});
            ++result.Emptied;
        }
        // The budget was made from the quantities replaced: the header says
        // it is due, written with this commit.
        if (quantitiesChanged)
            ChangeDatabaseAndHeader(Conn, MarkPlanQuantitiesChanged);
        tx.commit();
    } catch (const DbError &e) {
        ShowWarning(BadLineText(Request.ReportPath, line, e.message()));
        result.End = LpImportEnd::Failed;
        result.Written = 0;
        result.Emptied = 0;
        result.Quantities.clear();
        return result;
    }
    result.End = LpImportEnd::Imported;
    // The current plan changed: the calculations read it from memory.
    if (Request.SetOrgAntal && DataModule3)
        DataModule3->ReadAccessData();

    QString closing =
        result.Written == 0
            ? QStringLiteral("LP-lösningen har lästs in, men ingen omgång fick något värde ur den.")
        : Request.SetOrgAntal
            ? QStringLiteral("LP-lösning har lästs in och lagts i fältet PLANERAT ANTAL"
                             " som flyttats till OrgAntal ")
            : QStringLiteral("LP-lösning har lästs in och lagts i fältet LPantal ");
    // What is added to the closing text is Swedish as the closing itself,
    // in both languages, so that the box never mixes the two.
    if (result.OutsideGroup > 0)
        closing += QStringLiteral("\n%1 variabler i LP-lösningen gäller omgångar utanför "
                                  "aktuell husgrupp och lästes inte in.")
                       .arg(result.OutsideGroup);
    if (result.Ambiguous > 0)
        closing += QStringLiteral("\n%1 variabler i LP-lösningen anger ett omgångsnummer som "
                                  "flera omgångar i aktuell husgrupp har och lästes inte in. "
                                  "Kör LP igen för att få en variabel för varje omgång.")
                       .arg(result.Ambiguous);
    if (result.Emptied > 0)
        closing += QStringLiteral("\n%1 omgångar finns inte i LP-lösningen: deras LPAntal "
                                  "från en tidigare lösning har tömts.")
                       .arg(result.Emptied);
    if (!archiveRounded.IsEmpty())
        closing += QStringLiteral("\n%1 omgångar hade inte ett helt antal brätt och har avrundats "
                                  "till hela brätt i arkivet: %2.")
                       .arg(archiveRounded.Count())
                       .arg(archiveRounded.Text(false));
    if (!archiveKept.IsEmpty())
        closing += QStringLiteral("\n%1 omgångar kan inte räknas om till brätt (kulturen saknar "
                                  "antal per brätt), och deras arkiv har lämnats som det var: %2.")
                       .arg(archiveKept.Count())
                       .arg(archiveKept.Text(false));
    ShowInfo(0, closing);
    return result;
}

} // namespace brumeo
