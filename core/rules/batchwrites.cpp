/*
 * Rules and writes for batches outside their time points: quantity checks with refusals that name
 * a batch, the batch limit and a batch count kept both in memory and in the plan header, numbering
 * and order places, writes of the version columns, and deletion. The quantity functions build on
 * each other. A range check gives a problem, a refusal wraps it with the batch's name, and an
 * entry rule bundles both for a dataset's typed text. Writes go through Conn to Omg (and OmgRad
 * for numbers), several of them under one transaction.
 */
#include "core/rules/batchwrites.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchtimes.h"
#include "core/rules/ordernumbers.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/entryproblem.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"

#include <QStringList>

#include <cmath>

namespace brumeo {

QString BatchQuantityProblem(double Thousands, const QString &Caption, double PerTray)
{
    // The quantity is in thousands; NaN fails both comparisons and is refused like a negative.
    if (Thousands >= 0 && Thousands <= kLargestBatchQuantity)
        return {};
    if (PerTray > 0)
        return TextInLanguage("%1 måste vara ett tal från 0 till %2 brickor",
                              "%1 must be a number from 0 to %2 trays")
            .arg(Caption, FloatToStrF(std::floor(kLargestBatchQuantity * 1000 / PerTray),
                                      FloatFormat::Number, 15, 0));
    return TextInLanguage("%1 måste vara ett tal från 0 till %2",
                          "%1 must be a number from 0 to %2")
        .arg(Caption, FloatToStrF(kLargestBatchQuantity, FloatFormat::Number, 15, 3));
}

QString BatchQuantityRefusal(const QString &Batch, const QString &Problem)
{
    QString why = Problem.trimmed();
    // One trailing full stop is dropped so the wrapping sentence does not end with two.
    if (why.endsWith(u'.'))
        why.chop(1);
    return TextInLanguage("Omgång %1: %2.", "Batch %1: %2.").arg(Batch, why);
}

QString EmptyQuantityProblem(const QString &Caption, const QString &Batch)
{
    const QString problem = TextInLanguage("%1 måste anges", "%1 must be given").arg(Caption);
    // Without a batch name the bare problem is returned.
    return Batch.isEmpty() ? problem : BatchQuantityRefusal(Batch, problem);
}

QString TypedBatchQuantityProblem(const QString &Text, const QString &Caption)
{
    if (Text.trimmed().isEmpty())
        return EmptyQuantityProblem(Caption);
    double value = 0;
    // A non-blank text that cannot be read as a number gives no problem here; only a readable
    // number is held to the range, with no per-tray figure.
    if (!ReadTypedNumber(Text.trimmed(), value))
        return {};
    return BatchQuantityProblem(value, Caption);
}

QString StoredQuantityProblem(const BatchQuantityColumn &Column, double Value)
{
    if (Value >= 0 && Value <= Column.Largest)
        return {};
    return TextInLanguage("%1 måste vara ett tal från 0 till %2, inte %3",
                          "%1 must be a number from 0 to %2, not %3")
        .arg(TextInLanguage(Column.Swedish, Column.English),
             FloatToStrF(Column.Largest, FloatFormat::Number, 15,
                         Column.Largest == std::floor(Column.Largest) ? 0 : 3),
             FloatToStr(Value));
}

QString TypedQuantityRefusal(Connection &Conn, const Dataset &Batch, const QString &Text,
                             const QString &Caption, const QString &Problem)
{
    // A blank text is refused even when Problem is empty; the batch is named only when something
    // is refused.
    if (Text.trimmed().isEmpty())
        return EmptyQuantityProblem(Caption, BatchNameOf(Conn, Batch));
    return Problem.isEmpty() ? QString() : BatchQuantityRefusal(BatchNameOf(Conn, Batch), Problem);
}

std::function<QString(const QString &, const QString &)> BatchQuantityEntryRule(Connection &Conn,
                                                                                const Dataset &View)
{
    // Conn and View are captured by reference, so both must outlive the returned rule; the batch
    // View stands on is named in each refusal.
    return [&Conn, &View](const QString &Text, const QString &Caption) {
        return TypedQuantityRefusal(Conn, View, Text, Caption,
                                    TypedBatchQuantityProblem(Text, Caption));
    };
}

QString EmptiedQuantityProblem(const BatchQuantityColumn &Column)
{
    return EmptyQuantityProblem(TextInLanguage(Column.Swedish, Column.English));
}

bool RoomForNewBatch(Connection &Conn)
{
    // Room needs both the count kept in memory and the table's own count under BatchLimit.
    return Gnd.GN[kGNBatches].N < BatchLimit
           && Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt() < BatchLimit;
}

QString BatchLimitText()
{
    return MsgMaxOmgangar + QString::number(BatchLimit);
}

int NextBatchNumber(Connection &Conn, const QString &HGrupp, const QString &IDK)
{
    // COALESCE makes a lane and crop without batches start at 1; lane and code are trimmed before
    // matching.
    return Conn.queryValue(QStringLiteral("SELECT COALESCE(MAX(OmgNr), 0) FROM Omg"
                                          " WHERE HGrupp=? AND IDK=?"),
                           {HGrupp.trimmed(), IDK.trimmed()})
               .toInt()
           + 1;
}

void MakeRoomInOrder(Connection &Conn, int Place, int Count)
{
    // Every batch at Place or later moves Count places on: with Place 4 and Count 2, places 4, 5,
    // ... become 6, 7, ..., leaving 4 and 5 free.
    Conn.execute(QStringLiteral("UPDATE Omg SET Rnum = Rnum + ? WHERE Rnum >= ?"), {Count, Place});
}

void SetBatchNumber(Connection &Conn, qint64 Recnum, int Number, const QString &IDK)
{
    Transaction tx(Conn);
    // An empty IDK keeps the batch's crop code; the batch's OmgRad rows take the same number, all
    // under one commit.
    if (IDK.isEmpty())
        Conn.execute(QStringLiteral("UPDATE Omg SET OmgNr=? WHERE Recnum=?"), {Number, Recnum});
    else
        Conn.execute(QStringLiteral("UPDATE Omg SET IDK=?, OmgNr=? WHERE Recnum=?"),
                     {IDK.trimmed(), Number, Recnum});
    Conn.execute(QStringLiteral("UPDATE OmgRad SET OmgNr=? WHERE OmgRnum=?"), {Number, Recnum});
    tx.commit();
}

int CurrentGroupBatchCount(Connection &Conn)
{
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    const QVariant count =
        group == QLatin1String("0") || group.isEmpty()
            ? Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg"))
            : Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE HGrupp=?"), {group});
    return count.toInt();
}

void FollowBatchCount(Connection &Conn)
{
    const auto count = static_cast<std::uint16_t>(CurrentGroupBatchCount(Conn));
    // Nothing is written when both memory and the stored header already hold the count; a header
    // that gives no count is taken as agreeing.
    if (Gnd.GN[kGNBatches].N == count && StoredBatchCount().value_or(count) == count)
        return;
    // Only the open plan's database has a header file beside it.
    if (PlanFile.isEmpty() || !MastData || &MastData->ADOConn != &Conn) {
        // For any other database only the count in memory is set.
        Gnd.GN[kGNBatches].N = count;
        return;
    }
    // Inside a transaction the header is written with its commit (and the
    // count given back when it rolls back), never by a copy of the whole
    // database.
    Transaction tx(Conn);
    ChangeDatabaseAndHeader(Conn, [count] { Gnd.GN[kGNBatches].N = count; });
    tx.commit();
}

bool IsOtherVersionColumn(const QString &Column)
{
    for (const char *c : kOtherVersionColumns)
        if (Column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void WriteBatchVersions(Connection &Conn, qint64 Recnum, const BatchVersions &Versions)
{
    // Antal becomes a QVariant only when given; each column not given is left out of the UPDATE.
    const std::pair<const char *, std::optional<QVariant>> given[] = {
        {"Antal", Versions.Antal ? std::optional<QVariant>(*Versions.Antal) : std::nullopt},
        {"LPAntal", Versions.LPAntal},
        {"Reduced_cost", Versions.Reduced_cost},
        {"OrgAntal", Versions.OrgAntal},
        {"SimAntal", Versions.SimAntal},
    };
    QStringList set;
    SqlParams params;
    QString problem;
    for (const auto &[column, value] : given) {
        if (!value)
            continue;
        set << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        params.push_back(*value);
        // A value that is no number would be stored empty (not a number)
        // or as text.
        bool isNumber = false;
        const double number = value->toDouble(&isNumber);
        // Only the first problem is kept; a null value passes, while text, an infinite number or
        // NaN is refused.
        if (problem.isEmpty() && !value->isNull() && !(isNumber && std::isfinite(number)))
            problem =
                TextInLanguage("%1 är inget tal", "%1 is not a number").arg(QLatin1String(column));
    }
    // With no column given nothing is checked or written.
    if (set.isEmpty())
        return;
    if (problem.isEmpty() && Versions.Antal)
        problem = StoredQuantityProblem(kBatchQuantityColumns[0], *Versions.Antal);
    if (!problem.isEmpty()) {
        Statement q =
            Conn.prepare(QStringLiteral("SELECT HGrupp, IDK, ID FROM Omg WHERE Recnum=?"));
        q.bind({Recnum});
        const QString batch =
            q.step() ? BatchNameIn(Conn, q.columnText(0), q.columnText(1), q.columnText(2))
                     : QStringLiteral("OMGR%1").arg(Recnum);
        // Throwing before the UPDATE leaves the row unwritten.
        throw DbError(TextInLanguage("Omgång %1: %2.", "Batch %1: %2.").arg(batch, problem));
    }
    params.push_back(Recnum);
    // Recnum is bound last, after the set values, to match the placeholder order.
    Conn.execute(QStringLiteral("UPDATE Omg SET %1 WHERE Recnum = ?").arg(set.join(u", ")), params);
}

void RefuseNewAndDeletedRows(Dataset &View)
{
    // Both hooks throw SilentAbort, so the view can neither add nor remove a row.
    View.BeforeInsert = [](Dataset &) { throw SilentAbort{}; };
    View.BeforeDelete = [](Dataset &) { throw SilentAbort{}; };
}

int DeleteBatch(Connection &Conn, qint64 Recnum)
{
    // Read before the delete, since the row's place is gone afterwards; an unknown Recnum gives 0.
    const int rnum =
        Conn.queryValue(QStringLiteral("SELECT Rnum FROM Omg WHERE Recnum=?"), {Recnum}).toInt();
    Transaction tx(Conn);
    Conn.execute(QStringLiteral("DELETE FROM Omg WHERE Recnum=?"), {Recnum});
    // The remaining places are closed up in the same transaction as the delete.
    RenumberDense(Conn, OrderTable::Batches);
    tx.commit();
    return rnum;
}

} // namespace brumeo
