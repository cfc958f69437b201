/*
 * Keeps the Rnum planning order of Omg (batches) or Klt (crops) dense and moves single rows within
 * it. RenumberDense reads the whole order into memory and then rewrites it in one transaction.
 * MoveInOrder shifts ranges of numbers in place with four UPDATEs and holds the moved row at 99999
 * meanwhile.
 */
#include "core/rules/ordernumbers.h"

#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace brumeo {

void RenumberDense(Connection &Conn, OrderTable Table)
{
    const bool batches = Table == OrderTable::Batches;
    const QString table = batches ? QStringLiteral("Omg") : QStringLiteral("Klt");
    struct Entry {
        qint64 recnum;
        qint64 rnum;
    };
    std::vector<Entry> entries;
    {
        Statement q = Conn.prepare(
            QStringLiteral("SELECT Recnum, Rnum FROM %1 ORDER BY Rnum, Recnum").arg(table));
        while (q.step())
            entries.push_back({q.columnInt(0), q.columnInt(1)});
    }
    Transaction tx(Conn);
    Statement update =
        Conn.prepare(QStringLiteral("UPDATE %1 SET Rnum=? WHERE Recnum=?").arg(table));
    qint64 next = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Each row is compared with the number it had before any update, so ties stay ties:
        // numbers 2, 2, 5, 9 become 1, 1, 2, 3.
        if (i == 0 || entries[i].rnum != entries[i - 1].rnum)
            ++next;
        if (entries[i].rnum == next)
            continue;
        update.reset();
        update.bind({next, entries[i].recnum});
        update.run();
    }
    // For batches the count is left to FollowBatchCount inside the transaction; the crop count is
    // read only after the commit.
    if (batches) {
        // The header's count, in memory and in its file, with the order.
        FollowBatchCount(Conn);
        tx.commit();
        return;
    }
    tx.commit();

    // A group of "0" counts every crop row; any other group counts only the rows whose HGrupp
    // equals the trimmed group.
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    const QVariant count =
        group == QLatin1String("0")
            ? Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
            : Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HGrupp=?").arg(table),
                              {group});
    Gnd.GN[kGNCrops].N = static_cast<std::uint16_t>(count.toInt());
}

int MoveInOrder(Connection &Conn, OrderTable Table, int From, int To)
{
    if (To == From)
        return From;
    const QString table =
        Table == OrderTable::Batches ? QStringLiteral("Omg") : QStringLiteral("Klt");
    const auto run = [&](const char *sql, const SqlParams &params) {
        Conn.execute(QString::fromLatin1(sql).arg(table), params);
    };
    int place = To;
    Transaction tx(Conn);
    // With five rows, From 2 and To 5: row 2 is parked, rows 3..5 become 2..4, place drops to 4,
    // the row at 4 moves to 5, and the parked row takes 4, just before the row that was at To.
    // Parked rows are kept out of both shifts.
    run("UPDATE %1 SET Rnum = 99999 WHERE Rnum = ?", {From});
    run("UPDATE %1 SET Rnum = Rnum - 1 WHERE Rnum > ? AND Rnum <> 99999", {From});
    if (From < place)
        --place;
    run("UPDATE %1 SET Rnum = Rnum + 1 WHERE Rnum >= ? AND Rnum <> 99999", {place});
    run("UPDATE %1 SET Rnum = ? WHERE Rnum = 99999", {place});
    tx.commit();
    return place;
}

} // namespace brumeo
