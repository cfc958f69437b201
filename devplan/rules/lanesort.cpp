#include "devplan/rules/lanesort.h"

#include "core/model/planmodel.h"
#include "core/rules/batchmaintenance.h"
#include "core/rules/ordernumbers.h"
#include "platform/db/transaction.h"

#include <unordered_set>
#include <vector>

namespace brumeo {

namespace {

struct LaneSortPlace {
    qint64 Recnum = 0;
    qint64 Rnum = 0;
};

} // namespace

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
    // Every other batch from the lane's first place on follows the sorted
    // block in its old order; batches of one place keep sharing it, as the
    // renumbering below leaves them. The places are worked out here and
    // only the batches whose place changes are written.
    std::unordered_set<qint64> listed;
    listed.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        listed.insert(BatchSortTable[i].Recnum);
    std::vector<LaneSortPlace> others;
    {
        Statement q = Conn.prepare(QStringLiteral(
            "SELECT Recnum, Rnum FROM Omg WHERE Rnum >= ? ORDER BY Rnum, Recnum"));
        q.bind({first});
        while (q.step())
            if (!listed.contains(q.columnInt(0)))
                others.push_back({q.columnInt(0), q.columnInt(1)});
    }
    Statement update = Conn.prepare(QStringLiteral("UPDATE Omg SET Rnum = ? WHERE Recnum = ?"));
    const auto place = [&update](qint64 Recnum, qint64 Old, qint64 New) {
        if (Old == New)
            return;
        update.reset();
        update.bind({New, Recnum});
        update.run();
    };
    for (int i = 1; i <= n; ++i) {
        const BatchSortEntry &e = BatchSortTable[i];
        if (Status)
            Status(e.IDK + e.ID);
        place(e.Recnum, e.Rnum, first + i - 1);
    }
    qint64 next = first + n - 1;
    for (std::size_t k = 0; k < others.size(); ++k) {
        if (k == 0 || others[k].Rnum != others[k - 1].Rnum)
            ++next;
        place(others[k].Recnum, others[k].Rnum, next);
    }
    // Gaps before the lane's first place close as well.
    RenumberDense(Conn, OrderTable::Batches);
    tx.commit();
    return first;
}

} // namespace brumeo
