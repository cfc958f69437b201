#include "lp/import/plantransfers.h"

#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periodorder.h"
#include "core/time/timeclass.h"
#include "lp/import/plantspertray.h"
#include "platform/db/transaction.h"
#include "platform/text/rounding.h"

#include <QVariant>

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
    // Into the current plan: the question before batches without a source
    // value get 0, Swedish and English ("%1" the number of batches).
    const char *Empty = nullptr;
    const char *EmptyEnglish = nullptr;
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
                "%1 omgångar saknar LP-värde och får antal 0. Fortsätta?",
                "%1 batches have no LP value and get the number 0. Continue?"};
    case PlanTransfer::MemToAntal:
        return {"OrgAntal",
                "Antal",
                false,
                intoPlan,
                "Flyttar Arkivplan till Aktuell plan.....",
                "Arkivplanen har nu lagts in som Aktuell plan",
                "%1 omgångar saknar arkivvärde och får antal 0. Fortsätta?",
                "%1 batches have no archive value and get the number 0. Continue?"};
    case PlanTransfer::SimToAntal:
        return {"SimAntal", "Antal", true, intoPlan,
                "Lägger in LP-utgångsplan som Aktuell plan.....",
                "LP-utgångsplanen har nu lagts in som Aktuell plan",
                "%1 omgångar saknar värde i LP-utgångsplanen och får antal 0. Fortsätta?",
                "%1 batches have no value in the LP starting plan and get the number 0. "
                "Continue?"};
    case PlanTransfer::AntalToMem:
        return {"Antal", "OrgAntal", false, intoArchive, "Lägger Aktuell plan i Arkiv .....",
                "Aktuell plan har nu lagts in i Arkivet "};
    case PlanTransfer::LPToMem:
        break;
    }
    return {"LPAntal", "OrgAntal", false, intoArchive, "Lägger LP-optimum i Arkiv .....",
            "LP-optimum har nu lagts in i Arkivet "};
}

struct TransferRow {
    std::int64_t Recnum = 0;
    QString CropKey;
    QVariant Source;
};

std::vector<TransferRow> SelectTransferRows(Connection &Conn, const TransferTexts &Texts)
{
    const PlanWindowTexts window = CurrentPlanWindowTexts();
    const QString group = CurrentHouseGroup();
    const bool all = group == QLatin1String("0");
    // Column names are fixed by the transfer, never taken from input.
    QString sql = QStringLiteral("SELECT Recnum, HGrupp, IDK, %1 FROM Omg WHERE ")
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
                        q.columnValue(3)});
    return rows;
}

// The value a batch gets; in line production the archive is in trays.
QVariant TransferredValue(PlanTransfer Kind, const TransferRow &Row,
                          const std::optional<PlantsPerTray> &Trays)
{
    switch (Kind) {
    case PlanTransfer::LPtoAntal:
    case PlanTransfer::SimToAntal:
        return Row.Source.isNull() ? QVariant(0.0) : Row.Source;
    case PlanTransfer::MemToAntal: {
        if (Row.Source.isNull())
            return 0.0;
        if (!Trays)
            return Row.Source.toDouble();
        const std::optional<double> perTray = Trays->Of(Row.CropKey);
        return perTray ? Row.Source.toDouble() * *perTray / 1000.0 : 0.0;
    }
    case PlanTransfer::AntalToMem:
    case PlanTransfer::LPToMem:
        break;
    }
    if (!Trays || Row.Source.isNull())
        return Row.Source;
    const std::optional<double> perTray = Trays->Of(Row.CropKey);
    return perTray ? double(Round(1000.0 * Row.Source.toDouble() / *perTray)) : 0.0;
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
    const bool trays = Gnd.Linjeproduktion && Kind != PlanTransfer::LPtoAntal &&
                       Kind != PlanTransfer::SimToAntal;
    std::optional<PlantsPerTray> perTray;
    if (trays)
        perTray.emplace(Conn);
    // A batch without a value to take into the current plan gets 0: the
    // grower is told how many first, never left with empty quantities.
    if (texts.Empty) {
        qsizetype empty = 0;
        for (const TransferRow &row : rows)
            empty += row.Source.isNull() ? 1 : 0;
        if (empty > 0 && !AskYes(ProgramText(texts.Empty, texts.EmptyEnglish).arg(empty)))
            return false;
    }

    Transaction tx(Conn);
    Statement update = Conn.prepare(
        QStringLiteral("UPDATE Omg SET %1 = ? WHERE Recnum = ?").arg(QLatin1String(texts.Target)));
    for (const TransferRow &row : rows) {
        update.bindValue(1, TransferredValue(Kind, row, perTray));
        update.bindInt(2, row.Recnum);
        update.run();
        update.reset();
    }
    tx.commit();
    if (TransfersIntoAntal(Kind) && DataModule3)
        DataModule3->ReadAccessData();
    ShowInfo(0, QString::fromUtf8(texts.Closing));
    return true;
}

} // namespace brumeo
