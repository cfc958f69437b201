#include "lp/import/plantransfers.h"

#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "core/rules/namedbatchlist.h"
#include "core/time/periodorder.h"
#include "core/time/timeclass.h"
#include "lp/import/plantspertray.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

#include <QVariant>

#include <optional>
#include <vector>

namespace brumeo {

namespace {

struct TransferTexts {
    const char *Source;
    const char *Target;
    bool StartsInWindow; // else: overlaps the window
    const char *Question;
    const char *Status;
    const char *Closing;
    // "%1" the number of batches, "%2" the batches named: batches without
    // a source value, passed over; into the current plan, batches whose
    // source value is 0, given 0.
    CountTexts NoSource;
    CountTexts Zero = {nullptr, nullptr, nullptr, nullptr};
};

TransferTexts TextsOf(PlanTransfer Kind)
{
    static const char *intoPlan = "Ska AKTUELL plan skrivas över?";
    static const char *intoArchive = "Ska ARKIVplanen skrivas över?";
    // A batch without an LP value: the LP model never held it.
    static const CountTexts notInModel = {
        "%1 omgång fanns inte i LP-modellen (den har inget LP-värde) och lämnas som den är: %2.",
        "%1 batch was not in the LP model (it has no LP value) and is left as it is: %2.",
        "%1 omgångar fanns inte i LP-modellen (de har inget LP-värde) och lämnas som de är: %2.",
        "%1 batches were not in the LP model (they have no LP value) and are left as they are: "
        "%2."};
    switch (Kind) {
    case PlanTransfer::LPtoAntal:
        return {"LPAntal",
                "Antal",
                false,
                intoPlan,
                "Lägger in LP-Plan som Aktuell plan.....",
                "LP-Plan har nu lagts in som Aktuell plan",
                notInModel,
                {"%1 omgång har LP-värdet 0 och får antal 0: %2.",
                 "%1 batch has the LP value 0 and gets the number 0: %2.",
                 "%1 omgångar har LP-värdet 0 och får antal 0: %2.",
                 "%1 batches have the LP value 0 and get the number 0: %2."}};
    case PlanTransfer::MemToAntal:
        return {"OrgAntal",
                "Antal",
                false,
                intoPlan,
                "Flyttar Arkivplan till Aktuell plan.....",
                "Arkivplanen har nu lagts in som Aktuell plan",
                {"%1 omgång saknar arkivvärde och lämnas som den är: %2.",
                 "%1 batch has no archive value and is left as it is: %2.",
                 "%1 omgångar saknar arkivvärde och lämnas som de är: %2.",
                 "%1 batches have no archive value and are left as they are: %2."},
                {"%1 omgång har arkivvärdet 0 och får antal 0: %2.",
                 "%1 batch has the archive value 0 and gets the number 0: %2.",
                 "%1 omgångar har arkivvärdet 0 och får antal 0: %2.",
                 "%1 batches have the archive value 0 and get the number 0: %2."}};
    case PlanTransfer::SimToAntal:
        return {"SimAntal",
                "Antal",
                true,
                intoPlan,
                "Lägger in LP-utgångsplan som Aktuell plan.....",
                "LP-utgångsplanen har nu lagts in som Aktuell plan",
                {"%1 omgång saknar värde i LP-utgångsplanen och lämnas som den är: %2.",
                 "%1 batch has no value in the LP starting plan and is left as it is: %2.",
                 "%1 omgångar saknar värde i LP-utgångsplanen och lämnas som de är: %2.",
                 "%1 batches have no value in the LP starting plan and are left as they are: "
                 "%2."},
                {"%1 omgång har värdet 0 i LP-utgångsplanen och får antal 0: %2.",
                 "%1 batch has the value 0 in the LP starting plan and gets the number 0: %2.",
                 "%1 omgångar har värdet 0 i LP-utgångsplanen och får antal 0: %2.",
                 "%1 batches have the value 0 in the LP starting plan and get the number 0: "
                 "%2."}};
    case PlanTransfer::AntalToMem:
        return {"Antal",
                "OrgAntal",
                false,
                intoArchive,
                "Lägger Aktuell plan i Arkiv .....",
                "Aktuell plan har nu lagts in i Arkivet ",
                {"%1 omgång saknar antal och lämnas som den är: %2.",
                 "%1 batch has no number and is left as it is: %2.",
                 "%1 omgångar saknar antal och lämnas som de är: %2.",
                 "%1 batches have no number and are left as they are: %2."}};
    case PlanTransfer::LPToMem:
        break;
    }
    return {"LPAntal",
            "OrgAntal",
            false,
            intoArchive,
            "Lägger LP-optimum i Arkiv .....",
            "LP-optimum har nu lagts in i Arkivet ",
            notInModel};
}

struct TransferRow {
    std::int64_t Recnum = 0;
    QString HGrupp, IDK, ID;
    QString CropKey;
    QVariant Source, Antal;
};

std::vector<TransferRow> SelectTransferRows(Connection &Conn, const TransferTexts &Texts)
{
    const PlanWindowTexts window = CurrentPlanWindowTexts();
    const QString group = CurrentHouseGroup();
    const bool all = group == QLatin1String("0");
    // Column names are fixed by the transfer, never taken from input.
    QString sql = QStringLiteral("SELECT Recnum, HGrupp, IDK, ID, %1, Antal FROM Omg WHERE ")
                      .arg(QLatin1String(Texts.Source));
    if (!all)
        sql += QStringLiteral("HGrupp = ? AND ");
    // A batch without time points lies in no window.
    sql += PeriodTimeSql(Texts.StartsInWindow ? u"TmSUtv0" : u"TmSUtv9", PeriodOrder::AtOrAfter);
    sql += QStringLiteral(" AND ") + PeriodTimeSql(u"TmSUtv0", PeriodOrder::Before);
    sql += QStringLiteral(" ORDER BY Rnum");
    Statement q = Conn.prepare(sql);
    int p = 1;
    if (!all)
        q.bindText(p++, group);
    q.bindText(p++, window.Start);
    q.bindText(p, window.End);
    std::vector<TransferRow> rows;
    while (q.step()) {
        TransferRow row;
        row.Recnum = q.columnInt(0);
        row.HGrupp = q.columnText(1);
        row.IDK = q.columnText(2);
        row.ID = q.columnText(3);
        row.CropKey = PlantsPerTray::Key(row.HGrupp, row.IDK);
        row.Source = q.columnValue(4);
        row.Antal = q.columnValue(5);
        rows.push_back(std::move(row));
    }
    return rows;
}

// What a transfer does to one batch.
struct TransferStep {
    enum class Kind {
        Write,
        Kept,     // it holds the source's quantity already: nothing to write
        NoSource, // the source has no value for it: passed over
        NoTrays,  // line production: its crop has no plants per tray
    };
    Kind What = Kind::Write;
    double Value = 0;
    bool Rounded = false; // to whole trays in the archive
};

// The value a batch gets; in line production the archive is in trays. A
// batch the source has no value for is passed over, as is one whose crop
// has no plants per tray (or that no crop has), which cannot be counted in
// trays, rather than given 0.
TransferStep TransferredValue(PlanTransfer Kind, const TransferRow &Row,
                              const std::optional<PlantsPerTray> &Trays)
{
    using Step = TransferStep::Kind;
    if (Row.Source.isNull())
        return {Step::NoSource};
    std::optional<double> perTray;
    if (Trays) {
        perTray = Trays->Of(Row.CropKey);
        if (!perTray)
            return {Step::NoTrays};
    }
    const double source = Row.Source.toDouble();
    switch (Kind) {
    case PlanTransfer::LPtoAntal:
    case PlanTransfer::SimToAntal:
        return {Step::Write, source};
    case PlanTransfer::MemToAntal:
        if (!perTray)
            return {Step::Write, source};
        // The archive's trays are the current quantity's, to the nearest
        // whole tray: the archive was made from it, and the plants stay.
        if (!Row.Antal.isNull()
            && PlantsPerTray::WholeTrays(Row.Antal.toDouble(), *perTray) == source)
            return {Step::Kept, Row.Antal.toDouble()};
        return {Step::Write, source * *perTray / 1000.0};
    case PlanTransfer::AntalToMem:
    case PlanTransfer::LPToMem:
        break;
    }
    if (!perTray)
        return {Step::Write, source};
    return {Step::Write, PlantsPerTray::WholeTrays(source, *perTray),
            PlantsPerTray::RoundsToTrays(source, *perTray)};
}

// What a transfer passes over, gives 0 or rounds, each with its batches
// named.
struct TransferNotes {
    explicit TransferNotes(Connection &Conn)
        : NoSource(Conn), NoTrays(Conn), Zeroed(Conn), Rounded(Conn)
    {}
    NamedBatchList NoSource, NoTrays, Zeroed, Rounded;

    // One line each, in Swedish or English.
    QStringList Lines(const TransferTexts &Texts, bool English) const
    {
        static const CountTexts noTrays = {
            "%1 omgång kan inte räknas om till brätt (kulturen saknar antal per brätt) och "
            "lämnas som den är: %2.",
            "%1 batch cannot be counted in trays (the crop has no plants per tray) and is left "
            "as it is: %2.",
            "%1 omgångar kan inte räknas om till brätt (kulturen saknar antal per brätt) och "
            "lämnas som de är: %2.",
            "%1 batches cannot be counted in trays (the crop has no plants per tray) and are "
            "left as they are: %2."};
        static const CountTexts rounded = {
            "%1 omgång är inte ett helt antal brätt och avrundas till hela brätt i arkivet: %2.",
            "%1 batch is not a whole number of trays and is rounded to whole trays in the "
            "archive: %2.",
            "%1 omgångar är inte ett helt antal brätt och avrundas till hela brätt i arkivet: %2.",
            "%1 batches are not a whole number of trays and are rounded to whole trays in the "
            "archive: %2."};
        const std::pair<const NamedBatchList &, CountTexts> notes[] = {{NoSource, Texts.NoSource},
                                                                         {NoTrays, noTrays},
                                                                         {Zeroed, Texts.Zero},
                                                                         {Rounded, rounded}};
        QStringList lines;
        for (const auto &[batches, text] : notes)
            if (!batches.IsEmpty())
                lines << text.Of(batches.Count(), English).arg(batches.Text(English));
        return lines;
    }
};

struct ClearStatusOnEnd {
    ~ClearStatusOnEnd() { ShowStatus(QString()); }
};

} // namespace

bool TransfersIntoAntal(PlanTransfer Kind)
{
    return Kind == PlanTransfer::LPtoAntal || Kind == PlanTransfer::MemToAntal ||
           Kind == PlanTransfer::SimToAntal;
}

bool RunPlanTransfer(Connection &Conn, PlanTransfer Kind, const LaneOverfillCheck &Lanes)
{
    const TransferTexts texts = TextsOf(Kind);
    ClearStatusOnEnd clearStatus;
    ShowStatus(QString::fromUtf8(texts.Status));
    if (!AskYes(QString::fromUtf8(texts.Question)))
        return false;

    const std::vector<TransferRow> rows = SelectTransferRows(Conn, texts);
    if (rows.empty()) {
        ShowInfo(0, ProgramText("Inga omgångar ligger i planeringsfönstret: ingenting har ändrats.",
                                "No batches lie in the planning window: nothing has been "
                                "changed."));
        return false;
    }
    const bool trays = Gnd.Linjeproduktion && Kind != PlanTransfer::LPtoAntal &&
                       Kind != PlanTransfer::SimToAntal;
    std::optional<PlantsPerTray> perTray;
    if (trays)
        perTray.emplace(Conn);

    // What the grower is told before anything is written: the batches
    // passed over, given 0 or rounded to trays, and the lanes overfilled.
    // Only Yes goes on.
    const bool intoAntal = TransfersIntoAntal(Kind);
    std::vector<TransferStep> steps;
    steps.reserve(rows.size());
    TransferNotes notes(Conn);
    QHash<int, double> written; // the new current quantities, by row
    for (const TransferRow &row : rows) {
        steps.push_back(TransferredValue(Kind, row, perTray));
        const TransferStep &step = steps.back();
        const auto name = [&row](NamedBatchList &Batches) {
            Batches.Add(row.HGrupp, row.IDK, row.ID);
        };
        switch (step.What) {
        case TransferStep::Kind::NoSource:
            name(notes.NoSource);
            continue;
        case TransferStep::Kind::NoTrays:
            name(notes.NoTrays);
            continue;
        case TransferStep::Kind::Kept:
            continue;
        case TransferStep::Kind::Write:
            break;
        }
        if (step.Rounded)
            name(notes.Rounded);
        if (!intoAntal)
            continue;
        if (step.Value == 0 && row.Antal.toDouble() != 0)
            name(notes.Zeroed);
        written.insert(static_cast<int>(row.Recnum), step.Value);
    }
    QStringList told = notes.Lines(texts, EnglishTexts());
    if (intoAntal && Gnd.Linjeproduktion && Lanes && !written.isEmpty())
        if (const QStringList over = Lanes(written); !over.isEmpty())
            told << ProgramText("Med de nya antalen får banorna för lite plats:",
                                "With the new numbers the lanes have too little room:")
                 << over;
    if (!told.isEmpty()
        && !AskYes(told.join(QLatin1Char('\n')) + ProgramText("\nFortsätta?", "\nContinue?")))
        return false;

    Transaction tx(Conn);
    bool quantitiesChanged = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TransferStep &step = steps[i];
        if (step.What != TransferStep::Kind::Write)
            continue;
        BatchVersions versions;
        if (intoAntal) {
            versions.Antal = step.Value;
            quantitiesChanged = quantitiesChanged || rows[i].Antal.isNull()
                                || rows[i].Antal.toDouble() != step.Value;
        } else {
            versions.OrgAntal = step.Value;
        }
        WriteBatchVersions(Conn, rows[i].Recnum, versions);
    }
    // The budget was made from the quantities replaced: the header says it
    // is due, written with this commit.
    if (quantitiesChanged)
        ChangeDatabaseAndHeader(Conn, MarkPlanQuantitiesChanged);
    tx.commit();
    if (intoAntal && DataModule3)
        DataModule3->ReadAccessData();
    // The closing text names what was left undone or changed as well, as
    // the question before it did: in the program's language, the batches'
    // names with it.
    QStringList closing = notes.Lines(texts, EnglishTexts());
    closing.prepend(QString::fromUtf8(texts.Closing));
    ShowInfo(0, closing.join(QLatin1Char('\n')));
    return true;
}

} // namespace brumeo
