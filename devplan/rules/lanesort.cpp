#include "devplan/rules/lanesort.h"

#include "core/model/planmodel.h"
#include "core/rules/batchmaintenance.h"
#include "core/rules/ordernumbers.h"
#include "platform/db/transaction.h"

namespace brumeo {

int SortLaneBatches(Connection &Conn, const QString &Lane, LaneSortOrder Order,
                    const std::function<void(const QString &)> &Status)
{
    const QString lane = Lane.trimmed();
    const QVariant firstPlace =
        Conn.queryValue(QStringLiteral("SELECT MIN(Rnum) FROM Omg WHERE HGrupp = ?"), {lane});
    if (firstPlace.isNull())
        return 0;
    const int first = firstPlace.toInt();

    Transaction tx(Conn);
    Conn.execute(QStringLiteral("UPDATE Omg SET Rnum = Rnum + 10000 WHERE Rnum >= ?"), {first});
    int n = 0;
    {
        Statement q = Conn.prepare(
            Order == LaneSortOrder::Chronological
                ? QStringLiteral("SELECT Recnum, Rnum, ID, HGrupp, IDK FROM Omg WHERE HGrupp = ?"
                                 " ORDER BY HGrupp, ID, IDK, Rnum")
                : QStringLiteral("SELECT Omg.Recnum, Omg.Rnum, Omg.ID, Omg.HGrupp, Omg.IDK"
                                 " FROM Omg INNER JOIN Klt ON Omg.HGrupp = Klt.HGrupp"
                                 " AND Omg.IDK = Klt.IDK WHERE Omg.HGrupp = ?"
                                 " ORDER BY Klt.Rnum, Omg.ID, Omg.Rnum"));
        q.bind({lane});
        n = FillBatchSortTable(q, QStringLiteral("banan"));
    }
    Statement update = Conn.prepare(QStringLiteral("UPDATE Omg SET Rnum = ? WHERE Recnum = ?"));
    for (int i = 1; i <= n; ++i) {
        const BatchSortEntry &e = BatchSortTable[i];
        if (Status)
            Status(e.IDK + e.ID);
        update.reset();
        update.bind({first + i - 1, e.Recnum});
        update.run();
    }
    RenumberDense(Conn, OrderTable::Batches);
    tx.commit();
    return first;
}

} // namespace brumeo
