/*
 * Reads an LP solver's report back into the plan's batches. ReadLP refuses a report that is
 * missing, older than any model script or too large. It then reads the report within its size
 * bound, loads the model key and checks that it belongs to the open plan and to this model. Next
 * it parses the report for the key's number of batch variables, requires an optimum, and matches
 * every report variable to a key batch before anything is written. In one transaction it writes
 * the LP values, and with SetOrgAntal the planned and archived quantities, for batches of the
 * current house group. In the same transaction it clears stale LP values from left-out batches and
 * marks the header. A final message counts and names what was skipped, emptied or rounded.
 */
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
#include "lp/model/lpkey.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/text/boundedfile.h"
#include "platform/text/keytext.h"
#include "platform/text/language.h"

#include <QFileInfo>

#include <algorithm>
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
    // The row number; GroupBatches is keyed by it, and it is matched against the key's Recnum.
    std::int64_t Recnum = 0;
    QString Group;   // folded for comparison
    QString CropKey; // group and crop code, folded for comparison
    QString HGrupp, IDK, ID;
    QVariant Antal;
    // Tells which left-out batches have an earlier solution's LP values to clear; a batch without
    // one is never written.
    bool HasLpValue = false; // LPAntal or Reduced_cost not empty
};

// The batches of the current house group by their rows.
using GroupBatches = std::unordered_map<std::int64_t, ImportBatch>;

// The batches of the current house group, or of every group when CurrentHouseGroup is "0", in
// which case the WHERE clause is dropped.
GroupBatches GroupBatchesForImport(Connection &Conn)
{
    const QString group = CurrentHouseGroup();
    const bool all = group == QLatin1String("0");
    Statement q =
        Conn.prepare(QStringLiteral("SELECT Recnum, HGrupp, IDK, Antal, ID,"
                                    " LPAntal IS NOT NULL OR Reduced_cost IS NOT NULL FROM Omg")
                     + (all ? QString() : QStringLiteral(" WHERE HGrupp = ?")));
    // The only parameter exists only when the WHERE clause was added.
    if (!all)
        q.bindText(1, group);
    GroupBatches batches;
    while (q.step()) {
        ImportBatch b;
        b.Recnum = q.columnInt(0);
        b.HGrupp = q.columnText(1);
        b.IDK = q.columnText(2).trimmed();
        b.ID = q.columnText(4);
        b.Group = ComparedKeyText(b.HGrupp);
        b.CropKey = PlantsPerTray::Key(b.HGrupp, b.IDK);
        b.Antal = q.columnValue(3);
        // The sixth column is the SQL test on LPAntal and Reduced_cost, read as a number, so any
        // nonzero value means at least one of them is set.
        b.HasLpValue = q.columnInt(5) != 0;
        batches.emplace(b.Recnum, std::move(b));
    }
    return batches;
}

// Why the report cannot be read at all; empty when it can.
QString ReportRefusal(const LpImportRequest &Request)
{
    namespace fs = std::filesystem;
    // The error_code overloads keep the filesystem calls from throwing, and the checks run in
    // order: existence, age, size.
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
        // A script whose time cannot be read, for example one that does not exist, is not
        // compared. If the report's own time could not be read, no script is compared at all.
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
    // The reader's own problem text is dropped; the caller gives the grower its own message.
    if (!ReadBoundedFile(Path, static_cast<qint64>(kMaxLpReportBytes), bytes, problem))
        return std::nullopt;
    return bytes.toStdString();
}

// Every error after the key is checked ends in this text, so it holds only where nothing was
// written or the transaction was not committed.
QString BadLineText(const QString &Path, int Line, const QString &Reason)
{
    return ProgramText("Fel i LP-lösningen %1 på rad %2: %3. Ingen omgång har ändrats.",
                       "Error in the LP solution %1 on line %2: %3. No batch was changed.")
        .arg(Path)
        .arg(Line)
        .arg(Reason);
}

QString RunAgainText()
{
    return ProgramText("Kör LP igen.", "Run the LP again.");
}

// The key of the model the report answers; nothing, the grower told why,
// when there is none, it cannot be read, or it is of another plan or
// another model than the script the report is checked against.
std::optional<LpKey> KeyOfReport(Connection &Conn, const LpImportRequest &Request)
{
    const QString path = Request.KeyPath;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ShowInfo(0, ProgramText("LP-modellens nyckel %1 finns inte: vilken omgång varje variabel "
                                "i LP-lösningen står för kan inte avgöras, och LP-lösningen läses "
                                "inte in. ",
                                "The LP model's key %1 does not exist: which batch each variable "
                                "of the LP solution stands for cannot be told, and the LP "
                                "solution is not read. ")
                            .arg(path)
                        + RunAgainText());
        return std::nullopt;
    }
    QByteArray bytes;
    QString problem;
    if (!ReadBoundedFile(path, static_cast<qint64>(kMaxLpKeyBytes), bytes, problem)) {
        ShowInfo(0, ProgramText("LP-modellens nyckel %1 kan inte läsas: %2. ",
                                "The LP model's key %1 cannot be read: %2. ")
                            .arg(path, problem)
                        + RunAgainText());
        return std::nullopt;
    }
    LpKey key;
    try {
        key = ParseLpKey(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const LpKeyError &e) {
        ShowInfo(0, ProgramText("Fel i LP-modellens nyckel %1 på rad %2: %3. LP-lösningen läses "
                                "inte in. ",
                                "Error in the LP model's key %1 on line %2: %3. The LP solution "
                                "is not read. ")
                            .arg(path)
                            .arg(e.Line())
                            .arg(e.Reason())
                        + RunAgainText());
        return std::nullopt;
    }
    if (const QString plan = LpKeyPlan(Conn); key.Plan != plan) {
        ShowInfo(0, ProgramText("LP-modellen skrevs för planen %1, inte för den öppna planen %2: "
                                "dess LP-lösning läses inte in. Kör LP för den här planen.",
                                "The LP model was written for the plan %1, not for the open "
                                "plan %2: its LP solution is not read. Run the LP for this "
                                "plan.")
                        .arg(key.Plan, plan));
        return std::nullopt;
    }
    if (key.Model != LpModelFingerprint(Request.ModelPath)) {
        ShowInfo(0, ProgramText("LP-modellens nyckel %1 hör inte till LP-modellen %2: vilken "
                                "omgång varje variabel i LP-lösningen står för kan inte avgöras, "
                                "och LP-lösningen läses inte in. ",
                                "The LP model's key %1 does not belong to the LP model %2: "
                                "which batch each variable of the LP solution stands for cannot "
                                "be told, and the LP solution is not read. ")
                            .arg(path, Request.ModelPath)
                        + RunAgainText());
        return std::nullopt;
    }
    return key;
}

// The name the model gave the batch variable of a report line.
std::string VariableOf(const LpReportBatch &Entry)
{
    // For example, Recnum 42 gives "OMGR42", and Recnum 0 with Rnum 7 gives "OMG7". These names
    // must equal the key's Variable texts for a report line to be matched.
    return Entry.Recnum != 0 ? "OMGR" + std::to_string(Entry.Recnum)
                             : "OMG" + std::to_string(Entry.Rnum);
}

// Clears the status line and closes the progress window however the
// import ends.
struct ImportProgressEnd {
    // Built only after the early returns. Its destructor runs on every later way out of ReadLP,
    // the DbError return included, and closes the progress window only if it was opened.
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

// ModelPath is the linear script, which is also the first of ScriptPaths. The report must be newer
// than all three scripts whose times can be read.
LpImportRequest LpImportInFolder(const QString &Folder, bool SetOrgAntal)
{
    const auto in = [&](const char *Name) {
        return Folder + QLatin1Char('/') + QLatin1String(Name);
    };
    LpImportRequest r;
    r.SetOrgAntal = SetOrgAntal;
    r.ReportPath = in(kLpReportFile);
    r.ScriptPaths = {in(kLpScriptFile), in(kQpScriptFile), in(kLpScriptCopyFile)};
    r.KeyPath = in(kLpKeyFile);
    r.ModelPath = in(kLpScriptFile);
    return r;
}

LpImportRequest ProgramLpImport(bool SetOrgAntal)
{
    // The same files in the program folder StartDir.
    return LpImportInFolder(StartDir, SetOrgAntal);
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
    // The key first: a report of another plan or model is told as such,
    // not by what of it does not fit this plan.
    const std::optional<LpKey> key = KeyOfReport(Conn, Request);
    if (!key)
        return result;
    LpReport report;
    try {
        // The model holds the batch variables its key names.
        report = ParseLpReport(*text, key->Batches.size());
    } catch (const LpReportError &e) {
        ShowWarning(BadLineText(Request.ReportPath, e.Line(), e.Reason()));
        result.End = LpImportEnd::Failed;
        return result;
    }
    // A report without an optimum writes nothing and ends as NoOptimum, with the outcome told to
    // the grower.
    if (!report.Optimum()) {
        ShowInfo(0, NoLpSolutionText(report.Outcome));
        result.End = LpImportEnd::NoOptimum;
        return result;
    }
    // Each line's batch as the model named it, before anything is written:
    // a name the model did not give is no answer to it.
    std::unordered_map<std::string, const LpKeyBatch *> byVariable;
    // Pointers into the key's batches stay valid because key lives to the end of ReadLP. For a
    // variable named twice in the key, emplace keeps the first.
    for (const LpKeyBatch &b : key->Batches)
        byVariable.emplace(b.Variable, &b);
    std::vector<const LpKeyBatch *> modelBatches;
    modelBatches.reserve(report.Batches.size());
    // One unknown variable fails the whole import before the transaction starts. modelBatches
    // stays index-aligned with report.Batches for the write loop.
    for (const LpReportBatch &entry : report.Batches) {
        const std::string variable = VariableOf(entry);
        const auto found = byVariable.find(variable);
        if (found == byVariable.end()) {
            ShowWarning(BadLineText(Request.ReportPath, entry.Line,
                                    ProgramText("variabeln %1 finns inte i LP-modellen",
                                                "variable %1 is not in the LP model")
                                        .arg(QString::fromStdString(variable))));
            result.End = LpImportEnd::Failed;
            return result;
        }
        modelBatches.push_back(found->second);
    }
    // The house groups the model held, folded like ImportBatch::Group; a left-out batch counts as
    // made since the model only in one of these groups.
    std::unordered_set<QString> modelGroups;
    for (const LpKeyBatch &b : key->Batches)
        modelGroups.insert(ComparedKeyText(b.HGrupp));

    const QString progressText = QStringLiteral("Läser LP-lösning från fil .....");
    ImportProgressEnd progressEnd{Request};
    ShowStatus(progressText);
    // The progress window is shown only when SetOrgAntal is not set and a Progress callback was
    // given; the status line is set either way.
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
    // Built only when rounding to trays or the tray archive needs it; every later perTray-> sits
    // behind the same two flags.
    if (quadratic || archiveInTrays)
        perTray.emplace(Conn);

    // The report line being written, so a DbError names it; it is 0 if the failure comes before
    // the first line.
    int line = 0;
    // Batches whose archive stays (no plants per tray), and whose archive
    // is rounded to whole trays; batches deleted and made since the model
    // was written.
    NamedBatchList archiveKept(Conn), archiveRounded(Conn), deletedSince(Conn), madeSince(Conn);
    bool quantitiesChanged = false; // a batch's planned quantity replaced
    try {
        // Every write below is committed together at the end. A DbError before the commit skips
        // it, and the counts are reset.
        Transaction tx(Conn);
        QString rememberedCrop;
        double cropPerTray = 1;
        std::unordered_set<std::int64_t> named;
        std::unordered_set<QString> namedGroups;
        // Reused for every batch missing from the group map, and reset after each use so it can be
        // bound again.
        Statement inPlan = Conn.prepare(QStringLiteral("SELECT 1 FROM Omg WHERE Recnum = ?"));
        for (std::size_t e = 0; e < report.Batches.size(); ++e) {
            const LpReportBatch &entry = report.Batches[e];
            const LpKeyBatch &modelBatch = *modelBatches[e];
            line = entry.Line;
            const auto found = batches.find(modelBatch.Recnum);
            // The model's batch is not in the current group's map: if its row still exists it lies
            // outside the group, otherwise it was deleted since the model was written.
            if (found == batches.end()) {
                inPlan.bindInt(1, modelBatch.Recnum);
                if (inPlan.step()) {
                    ++result.OutsideGroup;
                } else {
                    ++result.DeletedSince;
                    deletedSince.Add(modelBatch.HGrupp, modelBatch.IDK, modelBatch.ID);
                }
                inPlan.reset();
                continue;
            }
            const ImportBatch &batch = found->second;
            named.insert(batch.Recnum);
            namedGroups.insert(batch.Group);
            LpQuantity quantity = entry.Quantity;
            if (quadratic) {
                // Plants per tray are looked up again only when the crop changes from the last
                // line. Report lines for crops A, A, B, A make three lookups, and a crop with no
                // value counts as 1 and is told each time it is looked up.
                if (batch.CropKey != rememberedCrop) {
                    const std::optional<double> crop = perTray->Of(batch.CropKey);
                    cropPerTray = crop.value_or(1.0);
                    if (!crop)
                        ShowInfo(0, QStringLiteral("Antal per brätt måste anges för ") + batch.IDK);
                    rememberedCrop = batch.CropKey;
                }
                quantity = RoundToTrays(quantity, cropPerTray);
            }
            // Antal and OrgAntal stay unset unless SetOrgAntal is given, so a plain import writes
            // only the two LP columns.
            BatchVersions versions{.LPAntal = quantity.Value, .Reduced_cost = entry.ReducedCost};
            if (Request.SetOrgAntal) {
                // Set once any batch had no planned quantity or a different one. For example, 12
                // against an LP value of 12 is no change, but a null quantity always counts as a
                // change.
                quantitiesChanged = quantitiesChanged || batch.Antal.isNull()
                                    || batch.Antal.toDouble() != quantity.Value;
                versions.Antal = quantity.Value;
                // A batch without a quantity has none to keep: its archive
                // stays.
                if (!batch.Antal.isNull())
                    versions.OrgAntal = batch.Antal;
                // With a plants-per-tray value, the archived quantity becomes whole trays, and the
                // batch is named when that changes it. Without one, OrgAntal is cleared so the
                // archive is left untouched, and the batch is named for that.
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
            // Each written batch's row and the quantity given to it, in report order.
            result.Quantities.emplace_back(static_cast<int>(batch.Recnum), quantity.Value);
        }
        // The LP column holds this solution only: a batch of a house group
        // the solution is for, which the solution leaves out (the model did
        // not hold it), keeps no LP quantity of an earlier solution that
        // would read as this one's and that "LP --> Plan" would take.
        // A batch made since the model was written is not in it: named
        // apart, it keeps no LP quantity either (a copy may carry its
        // source's).
        std::vector<const ImportBatch *> leftOut;
        for (const auto &[row, batch] : batches)
            if (!named.contains(row))
                leftOut.push_back(&batch);
        // Sorting by row keeps the writes and the named batches in row order rather than hash
        // order.
        std::sort(leftOut.begin(), leftOut.end(),
                  [](const ImportBatch *a, const ImportBatch *b) { return a->Recnum < b->Recnum; });
        for (const ImportBatch *batch : leftOut) {
            // A row past the key's LastRecnum in a group the model held counts as made after the
            // model was written.
            const bool made = batch->Recnum > key->LastRecnum && modelGroups.contains(batch->Group);
            if (made) {
                ++result.MadeSince;
                madeSince.Add(batch->HGrupp, batch->IDK, batch->ID);
            }
            // A batch is cleared only if it has an LP value and either belongs to a group this
            // solution wrote to or was made since the model. Only cleared batches not made since
            // the model count as emptied, because made batches are told separately.
            if ((!namedGroups.contains(batch->Group) && !made) || !batch->HasLpValue)
                continue;
            WriteBatchVersions(Conn, batch->Recnum,
                               {.LPAntal = QVariant(), .Reduced_cost = QVariant()});
            if (!made)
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
        result.MadeSince = 0;
        result.DeletedSince = 0;
        result.Quantities.clear();
        return result;
    }
    result.End = LpImportEnd::Imported;
    // The current plan changed: the calculations read it from memory.
    if (Request.SetOrgAntal && DataModule3)
        DataModule3->ReadAccessData();

    // A run that wrote no batch gets its own text; otherwise the text says where the solution
    // went, depending on SetOrgAntal.
    QString closing =
        result.Written == 0
            ? QStringLiteral("LP-lösningen har lästs in, men ingen omgång fick något värde ur den.")
        : Request.SetOrgAntal
            ? QStringLiteral("LP-lösning har lästs in och lagts i fältet PLANERAT ANTAL"
                             " som flyttats till OrgAntal ")
            : QStringLiteral("LP-lösning har lästs in och lagts i fältet LPantal ");
    // What is added to the closing text is Swedish as the closing itself,
    // in both languages, but for what changed since the model was written,
    // which is told in the program's language; the batches' names are in the
    // language of their line.
    const auto add = [&closing](const CountTexts &Text, long long Count) {
        closing += u'\n' + Text.Of(Count, false);
    };
    const auto addNamed = [&closing](const CountTexts &Text, const NamedBatchList &Batches,
                                     bool English) {
        if (!Batches.IsEmpty())
            closing += u'\n' + Text.Of(Batches.Count(), English).arg(Batches.Text(English));
    };
    const bool english = GlobSettings.EngelskText;
    if (result.OutsideGroup > 0)
        add({"%1 variabel i LP-lösningen gäller en omgång utanför aktuell husgrupp och lästes "
             "inte in.",
             "%1 variable of the LP solution concerns a batch outside the current house group "
             "and was not read.",
             "%1 variabler i LP-lösningen gäller omgångar utanför aktuell husgrupp och lästes "
             "inte in.",
             "%1 variables of the LP solution concern batches outside the current house group "
             "and were not read."},
            result.OutsideGroup);
    // addNamed adds nothing for an empty list, so this line appears only when some batch was
    // deleted since the model was written.
    addNamed({"%1 variabel i LP-lösningen gäller en omgång som tagits bort sedan LP-modellen "
              "skrevs och lästes inte in: %2.",
              "%1 variable of the LP solution concerns a batch deleted since the LP model was "
              "written and was not read: %2.",
              "%1 variabler i LP-lösningen gäller omgångar som tagits bort sedan LP-modellen "
              "skrevs och lästes inte in: %2.",
              "%1 variables of the LP solution concern batches deleted since the LP model was "
              "written and were not read: %2."},
             deletedSince, english);
    // With SetOrgAntal, the text adds that a made batch keeps its planned quantity, since no LP
    // value replaced it.
    addNamed(Request.SetOrgAntal
                 ? CountTexts{"%1 omgång har lagts till sedan LP-modellen skrevs och finns inte i "
                              "LP-lösningen: den får inget LPAntal och behåller sitt planerade "
                              "antal: %2.",
                              "%1 batch was added since the LP model was written and is not in "
                              "the LP solution: it gets no LPAntal and keeps its planned "
                              "quantity: %2.",
                              "%1 omgångar har lagts till sedan LP-modellen skrevs och finns inte "
                              "i LP-lösningen: de får inget LPAntal och behåller sitt planerade "
                              "antal: %2.",
                              "%1 batches were added since the LP model was written and are not "
                              "in the LP solution: they get no LPAntal and keep their planned "
                              "quantity: %2."}
                 : CountTexts{"%1 omgång har lagts till sedan LP-modellen skrevs och finns inte i "
                              "LP-lösningen: den får inget LPAntal: %2.",
                              "%1 batch was added since the LP model was written and is not in "
                              "the LP solution: it gets no LPAntal: %2.",
                              "%1 omgångar har lagts till sedan LP-modellen skrevs och finns inte "
                              "i LP-lösningen: de får inget LPAntal: %2.",
                              "%1 batches were added since the LP model was written and are not "
                              "in the LP solution: they get no LPAntal: %2."},
             madeSince, english);
    if (result.Emptied > 0)
        add({"%1 omgång finns inte i LP-lösningen: dess LPAntal från en tidigare lösning har "
             "tömts.",
             "%1 batch is not in the LP solution: its LPAntal from an earlier solution has been "
             "emptied.",
             "%1 omgångar finns inte i LP-lösningen: deras LPAntal från en tidigare lösning har "
             "tömts.",
             "%1 batches are not in the LP solution: their LPAntal from an earlier solution has "
             "been emptied."},
            result.Emptied);
    // Named only in tray-archive imports, where the archived quantity was changed by rounding to
    // whole trays.
    addNamed({"%1 omgång hade inte ett helt antal brätt och har avrundats till hela brätt i "
              "arkivet: %2.",
              "%1 batch was not a whole number of trays and has been rounded to whole trays in "
              "the archive: %2.",
              "%1 omgångar hade inte ett helt antal brätt och har avrundats till hela brätt i "
              "arkivet: %2.",
              "%1 batches were not a whole number of trays and have been rounded to whole trays "
              "in the archive: %2."},
             archiveRounded, false);
    addNamed({"%1 omgång kan inte räknas om till brätt (kulturen saknar antal per brätt), och "
              "dess arkiv har lämnats som det var: %2.",
              "%1 batch cannot be counted in trays (the crop has no plants per tray), and its "
              "archive has been left as it was: %2.",
              "%1 omgångar kan inte räknas om till brätt (kulturen saknar antal per brätt), och "
              "deras arkiv har lämnats som det var: %2.",
              "%1 batches cannot be counted in trays (the crop has no plants per tray), and "
              "their archive has been left as it was: %2."},
             archiveKept, false);
    // Everything is told in one message, after the commit.
    ShowInfo(0, closing);
    return result;
}

} // namespace brumeo
