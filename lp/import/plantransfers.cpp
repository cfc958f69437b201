#include "lp/import/plantransfers.h"

#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periodorder.h"
#include "core/time/timeclass.h"
#include "lp/import/plantspertray.h"
#include "platform/db/transaction.h"

#include <QVariant>

#include <QStringList>

#include <cmath>
#include <optional>
#include <utility>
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
    // Into the current plan, Swedish and English ("%1" the number of
    // batches): batches without a source value, and batches whose source
    // value is 0, get 0.
    const char *Empty[2] = {nullptr, nullptr};
    const char *Zero[2] = {nullptr, nullptr};
};

TransferTexts TextsOf(PlanTransfer Kind)
{
    static const char *intoPlan = "Ska AKTUELL plan skrivas över?";
    static const char *intoArchive = "Ska ARKIVplanen skrivas över?";
    switch (Kind) {
    case PlanTransfer::LPtoAntal:
        return {"LPAntal",
                "Antal",
                false,
                intoPlan,
                "Lägger in LP-Plan som Aktuell plan.....",
                "LP-Plan har nu lagts in som Aktuell plan",
                {"%1 omgångar saknar LP-värde och får antal 0.",
                 "%1 batches have no LP value and get the number 0."},
                {"%1 omgångar har LP-värdet 0 och får antal 0.",
                 "%1 batches have the LP value 0 and get the number 0."}};
    case PlanTransfer::MemToAntal:
        return {"OrgAntal",
                "Antal",
                false,
                intoPlan,
                "Flyttar Arkivplan till Aktuell plan.....",
                "Arkivplanen har nu lagts in som Aktuell plan",
                {"%1 omgångar saknar arkivvärde och får antal 0.",
                 "%1 batches have no archive value and get the number 0."},
                {"%1 omgångar har arkivvärdet 0 och får antal 0.",
                 "%1 batches have the archive value 0 and get the number 0."}};
    case PlanTransfer::SimToAntal:
        return {"SimAntal",
                "Antal",
                true,
                intoPlan,
                "Lägger in LP-utgångsplan som Aktuell plan.....",
                "LP-utgångsplanen har nu lagts in som Aktuell plan",
                {"%1 omgångar saknar värde i LP-utgångsplanen och får antal 0.",
                 "%1 batches have no value in the LP starting plan and get the number 0."},
                {"%1 omgångar har värdet 0 i LP-utgångsplanen och får antal 0.",
                 "%1 batches have the value 0 in the LP starting plan and get the number 0."}};
    case PlanTransfer::AntalToMem:
        return {"Antal", "OrgAntal", false, intoArchive, "Lägger Aktuell plan i Arkiv .....",
                "Aktuell plan har nu lagts in i Arkivet "};
    case PlanTransfer::LPToMem:
        break;
    }
    return {"LPAntal", "OrgAntal", false, intoArchive, "Lägger LP-optimum i Arkiv .....",
            "LP-optimum har nu lagts in i Arkivet "};
}

QString InLanguage(const char *const Text[2])
{
    return ProgramText(Text[0], Text[1]);
}

struct TransferRow {
    std::int64_t Recnum = 0;
    QString CropKey, IDK;
    QVariant Source, Antal;
};

std::vector<TransferRow> SelectTransferRows(Connection &Conn, const TransferTexts &Texts)
{
    const PlanWindowTexts window = CurrentPlanWindowTexts();
    const QString group = CurrentHouseGroup();
    const bool all = group == QLatin1String("0");
    // Column names are fixed by the transfer, never taken from input.
    QString sql = QStringLiteral("SELECT Recnum, HGrupp, IDK, %1, Antal FROM Omg WHERE ")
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
    while (q.step())
        rows.push_back({q.columnInt(0), PlantsPerTray::Key(q.columnText(1), q.columnText(2)),
                        q.columnText(2).trimmed(), q.columnValue(3), q.columnValue(4)});
    return rows;
}

// What a transfer does to one batch.
struct TransferStep {
    enum class Kind {
        Write,
        PassedOver, // line production: its crop has no plants per tray
    };
    Kind What = Kind::Write;
    QVariant Value;
    bool Rounded = false; // to whole trays in the archive
};

// The value a batch gets; in line production the archive is in trays. A
// batch whose crop has no plants per tray (or that no crop has) cannot be
// counted in trays: it is passed over, its target kept as it is, rather
// than given 0.
TransferStep TransferredValue(PlanTransfer Kind, const TransferRow &Row,
                              const std::optional<PlantsPerTray> &Trays)
{
    using Step = TransferStep::Kind;
    std::optional<double> perTray;
    if (Trays) {
        perTray = Trays->Of(Row.CropKey);
        if (!perTray)
            return {Step::PassedOver, {}};
    }
    switch (Kind) {
    case PlanTransfer::LPtoAntal:
    case PlanTransfer::SimToAntal:
        return {Step::Write, Row.Source.isNull() ? QVariant(0.0) : Row.Source};
    case PlanTransfer::MemToAntal:
        if (Row.Source.isNull())
            return {Step::Write, 0.0};
        return {Step::Write, perTray ? Row.Source.toDouble() * *perTray / 1000.0
                                     : Row.Source.toDouble()};
    case PlanTransfer::AntalToMem:
    case PlanTransfer::LPToMem:
        break;
    }
    if (!perTray || Row.Source.isNull())
        return {Step::Write, Row.Source};
    const double trays = 1000.0 * Row.Source.toDouble() / *perTray;
    const double whole = PlantsPerTray::WholeTrays(Row.Source.toDouble(), *perTray);
    return {Step::Write, whole, std::abs(trays - whole) > 1e-6};
}

// Whether a quantity written over Before leaves it as it was (blank stays
// blank, a number the same number).
bool SameQuantity(const QVariant &After, const QVariant &Before)
{
    if (After.isNull() || Before.isNull())
        return After.isNull() == Before.isNull();
    return After.toDouble() == Before.toDouble();
}

struct ClearStatusOnEnd {
    ~ClearStatusOnEnd() { ShowStatus(QString()); }
};

} // namespace

bool TransfersIntoAntal(PlanTransfer Kind)
{
    return Kind == PlanTransfer::LPtoAntal || Kind == PlanTransfer::MemToAntal ||
           Kind == PlanTransfer::SimToAntal;
}

bool RunPlanTransfer(Connection &Conn, PlanTransfer Kind)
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
    // passed over, given 0 or rounded to trays. Only Yes goes on.
    std::vector<TransferStep> steps;
    steps.reserve(rows.size());
    std::vector<QString> passedCrops;
    qsizetype empty = 0, zero = 0, rounded = 0;
    for (const TransferRow &row : rows) {
        steps.push_back(TransferredValue(Kind, row, perTray));
        const TransferStep &step = steps.back();
        if (step.What == TransferStep::Kind::PassedOver) {
            passedCrops.push_back(row.IDK);
            continue;
        }
        rounded += step.Rounded ? 1 : 0;
        if (!TransfersIntoAntal(Kind))
            continue;
        if (row.Source.isNull())
            ++empty;
        else if (step.Value.toDouble() == 0 && row.Antal.toDouble() != 0)
            ++zero;
    }
    const qsizetype passed = static_cast<qsizetype>(passedCrops.size());
    const char *const passedTexts[2] = {
        "%1 omgångar av %2 kan inte räknas om till brätt och lämnas som de är: "
        "kulturen saknar antal per brätt.",
        "%1 batches of %2 cannot be counted in trays and are left as they are: the "
        "crop has no plants per tray."};
    const QString passedText = InLanguage(passedTexts).arg(passed).arg(CropCodeList(passedCrops));
    QStringList notes;
    if (passed > 0)
        notes << passedText;
    if (empty > 0)
        notes << InLanguage(texts.Empty).arg(empty);
    if (zero > 0)
        notes << InLanguage(texts.Zero).arg(zero);
    if (rounded > 0)
        notes << ProgramText("%1 omgångar är inte ett helt antal brätt och avrundas till hela "
                             "brätt i arkivet.",
                             "%1 batches are not a whole number of trays and are rounded to "
                             "whole trays in the archive.")
                     .arg(rounded);
    if (!notes.isEmpty() &&
        !AskYes(notes.join(QLatin1Char(' ')) + ProgramText(" Fortsätta?", " Continue?")))
        return false;

    Transaction tx(Conn);
    Statement update = Conn.prepare(
        QStringLiteral("UPDATE Omg SET %1 = ? WHERE Recnum = ?").arg(QLatin1String(texts.Target)));
    bool quantitiesChanged = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (steps[i].What == TransferStep::Kind::PassedOver)
            continue;
        update.bindValue(1, steps[i].Value);
        update.bindInt(2, rows[i].Recnum);
        update.run();
        update.reset();
        quantitiesChanged = quantitiesChanged || (TransfersIntoAntal(Kind)
                                                  && !SameQuantity(steps[i].Value, rows[i].Antal));
    }
    // The budget was made from the quantities replaced: the header says it
    // is due, written with this commit.
    if (quantitiesChanged)
        ChangeDatabaseAndHeader(Conn, MarkPlanQuantitiesChanged);
    tx.commit();
    if (TransfersIntoAntal(Kind) && DataModule3)
        DataModule3->ReadAccessData();
    // The closing text says what was left undone as well, in the closing's
    // own language (the transfers' texts are Swedish in both languages), so
    // that one box never mixes the two.
    QString closing = QString::fromUtf8(texts.Closing);
    if (passed > 0)
        closing += QLatin1Char('\n') +
                   QString::fromUtf8(passedTexts[0]).arg(passed).arg(CropCodeList(passedCrops));
    ShowInfo(0, closing);
    return true;
}

} // namespace brumeo
