#include "core/rules/batchlasttimemend.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace brumeo {

std::vector<BatchWindowMended> BatchWindowsToMend(Connection &Conn)
{
    // Period texts of one plan order as their periods do; a row without a
    // time counts to neither end.
    Statement q = Conn.prepare(QStringLiteral(
        "SELECT o.Recnum, TRIM(o.TmSStart), TRIM(o.TmSSlut),"
        " TRIM(IFNULL(o.TmSUtv0, '')), TRIM(IFNULL(o.TmSUtv9, '')),"
        " MIN(NULLIF(TRIM(r.TmSTPkt), '')), MAX(NULLIF(TRIM(r.TmSTPkt), ''))"
        " FROM Omg o LEFT JOIN OmgRad r ON r.OmgRnum = o.Recnum"
        " WHERE TRIM(IFNULL(o.TmSStart, '')) <> '' AND TRIM(IFNULL(o.TmSSlut, '')) <> ''"
        " AND (TRIM(IFNULL(o.TmSUtv0, '')) = '' OR TRIM(IFNULL(o.TmSUtv9, '')) = '')"
        " GROUP BY o.Recnum ORDER BY o.Rnum, o.Recnum"));
    std::vector<BatchWindowMended> batches;
    while (q.step()) {
        const QString start = q.columnText(1), slut = q.columnText(2);
        const QString utv0 = q.columnText(3), utv9 = q.columnText(4);
        const QString first = q.columnText(5), last = q.columnText(6);
        BatchWindowMended b;
        b.Recnum = q.columnInt(0);
        b.First = !utv0.isEmpty() ? utv0 : first.isEmpty() || start < first ? start : first;
        b.Last = !utv9.isEmpty() ? utv9 : last.isEmpty() || slut > last ? slut : last;
        batches.push_back(std::move(b));
    }
    return batches;
}

void MendBatchWindows(Connection &Conn, const std::vector<BatchWindowMended> &Batches)
{
    if (Batches.empty())
        return;
    Transaction tx(Conn);
    for (const BatchWindowMended &b : Batches)
        Conn.execute(QStringLiteral("UPDATE Omg SET TmSUtv0=?, TmSUtv9=? WHERE Recnum=?"),
                     {b.First, b.Last, b.Recnum});
    tx.commit();
}

} // namespace brumeo
