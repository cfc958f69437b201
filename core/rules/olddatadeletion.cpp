#include "core/rules/olddatadeletion.h"

#include "core/planfile/planheader.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace brumeo {

bool BatchEventsOff = false;
OldDataDeletionHooks OldDataDeletionHook;

const OldDataKind OldBatchesEnding{"omgångar", "som SLUTAR före", "Omg", "Det finns inga omgångar i planen!",
                                   "Raderar omgångar ", {"DELETE FROM Omg WHERE TmSSlut < ?"}, true};
const OldDataKind OldBatchesStarting{"omgångar", "som BÖRJAR före", "Omg", "Det finns inga omgångar i planen!",
                                     "Raderar omgångar ",
                                     {"DELETE FROM Omg WHERE TmSStart < ?", "DELETE FROM Omg WHERE TmSUtv0 < ?"},
                                     true};
const OldDataKind OldPrices{"priser", "före", "Pris", "Det finns inga priser i planen!", "Raderar priser ",
                            {"DELETE FROM Pris WHERE TmSPeriod < ?"}, false};
const OldDataKind OldBudgetMonths{"budgetmånader", "före", "LikvBud", "Det finns inga budgetmånader i planen!",
                                  "Raderar budgetmånader ", {"DELETE FROM LikvBud WHERE TmSMonth < ?"}, false};

bool HasOldDataRows(Connection &Conn, const OldDataKind &Kind)
{
    const QString table = QString::fromLatin1(Kind.table);
    return Conn.queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table)).toBool();
}

void EraseOldRows(Connection &Conn, const OldDataKind &Kind, const QString &Period)
{
    Transaction transaction(Conn);
    for (const char *sql : Kind.statements)
        Conn.execute(QString::fromLatin1(sql), {Period});
    if (Kind.batches) {
        if (OldDataDeletionHook.PackaRnum)
            OldDataDeletionHook.PackaRnum();
        else
            RenumberBatchesDense(Conn);
    }
    transaction.commit();
}

void RenumberBatchesDense(Connection &Conn)
{
    struct Row {
        qint64 recnum;
        qint64 rnum;
    };
    std::vector<Row> rows;
    {
        Statement select = Conn.prepare(QStringLiteral("SELECT Recnum, Rnum FROM Omg ORDER BY Rnum, Recnum"));
        while (select.step())
            rows.push_back({select.columnInt(0), select.columnInt(1)});
    }
    Statement update = Conn.prepare(QStringLiteral("UPDATE Omg SET Rnum = ? WHERE Recnum = ?"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const qint64 rnum = static_cast<qint64>(i) + 1;
        if (rows[i].rnum == rnum)
            continue;
        update.reset();
        update.bind({rnum, rows[i].recnum});
        update.run();
    }
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    const QVariant count =
        group == QLatin1String("0")
            ? Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg"))
            : Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE HGrupp = ?"), {group});
    Gnd.GN[kGNBatches].N = static_cast<std::uint16_t>(count.toInt());
}

} // namespace brumeo
