/*
 * Two maintenance rewrites over every batch. RecomputeSoldPer1000 builds a share per crop key from
 * Klt and the losses of its ArbRad rows, compares share * Utfall / 100 with each batch's stored
 * value and writes only the differences. SortBatchesChronologically fills BatchSortTable through
 * FillBatchSortTable and renumbers Rnum from it. Both finish all reading, in scoped statements,
 * before opening their one transaction, and show progress through the throttled Progress.
 */
#include "core/rules/batchmaintenance.h"

#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <vector>

namespace brumeo {

namespace {

// The status line shows the row being written, at most ten times a second:
// repainting it for each of thousands of rows would cost more than the
// writing.
class Progress {
public:
    Progress() { clock_.start(); }
    void Show(const QString &text)
    {
        // The first call always shows its text; later calls show only when at least 100 ms have
        // passed since the last one shown. Skipped texts are dropped, not queued.
        if (shown_ && clock_.elapsed() < 100)
            return;
        ShowStatus(text);
        shown_ = true;
        clock_.restart();
    }

private:
    QElapsedTimer clock_;
    bool shown_ = false;
};

} // namespace

SoldPer1000Result RecomputeSoldPer1000(Connection &Conn)
{
    SoldPer1000Result result;
    // Each crop's share comes from its own work rows: a crop key used in
    // several house groups has a share per group.
    QHash<QString, double> share;
    {
        // Every crop starts at 1000, so a crop without loss rows keeps a share of 1000.
        Statement q = Conn.prepare(QStringLiteral("SELECT HGrupp, IDK FROM Klt"));
        while (q.step())
            share.insert(CropKeyText(q.columnText(0), q.columnText(1)), 1000.0);
    }
    {
        Statement q = Conn.prepare(QStringLiteral(
            "SELECT HGrupp, IDK, Svinn FROM ArbRad WHERE Svinn <> 0 ORDER BY HGrupp, IDK, RadNr"));
        while (q.step()) {
            // Loss rows whose group and crop key name no Klt row are ignored. Example: losses 10
            // and 20 give 1000 * 0.9 = 900, then 900 * 0.8 = 720.
            auto it = share.find(CropKeyText(q.columnText(0), q.columnText(1)));
            if (it != share.end())
                *it = *it * (100.0 - q.columnDouble(2)) / 100.0;
        }
    }

    struct Change {
        qint64 recnum;
        double value;
        QString crop;
    };
    std::vector<Change> changes;
    {
        Statement q = Conn.prepare(QStringLiteral(
            "SELECT Recnum, HGrupp, IDK, Utfall, NoSoldTotalt FROM Omg ORDER BY IDK, Rnum"));
        while (q.step()) {
            const QString crop = q.columnText(2);
            const auto it = share.constFind(CropKeyText(q.columnText(1), crop));
            if (it == share.constEnd()) {
                ++result.PassedOver;
                continue;
            }
            // Example: share 720 and Utfall 90 give 648. A batch is queued when its stored value
            // is null or differs exactly from this figure.
            const double value = *it * q.columnDouble(3) / 100.0;
            if (q.isNull(4) || value != q.columnDouble(4))
                changes.push_back({q.columnInt(0), value, crop});
        }
    }
    if (changes.empty())
        return result;

    Progress progress;
    Transaction tx(Conn);
    Statement update = Conn.prepare(QStringLiteral("UPDATE Omg SET NoSoldTotalt=? WHERE Recnum=?"));
    for (const Change &c : changes) {
        progress.Show(c.crop);
        update.reset();
        update.bind({c.value, c.recnum});
        update.run();
    }
    tx.commit();
    result.Written = static_cast<int>(changes.size());
    return result;
}

int FillBatchSortTable(Statement &Query, const QString &Whose)
{
    int n = 0;
    while (Query.step()) {
        // The check comes before each entry is written, so exactly MaxBatchSortEntries rows fit
        // and one more throws. Entries start at index 1 through the pre-increment; index 0 is
        // never filled.
        if (n == MaxBatchSortEntries)
            throw ModelError(QStringLiteral("För många omgångar: %1 har fler än %2 omgångar.")
                                 .arg(Whose)
                                 .arg(MaxBatchSortEntries));
        BatchSortEntry &e = BatchSortTable[++n];
        e.Nr = static_cast<std::uint16_t>(n);
        e.Recnum = static_cast<std::int32_t>(Query.columnInt(0));
        e.Rnum = static_cast<std::int32_t>(Query.columnInt(1));
        // Texts are cut to 12, 4 and 16 characters to fit the table's entries.
        e.ID = Query.columnText(2).left(12);
        e.HGrupp = Query.columnText(3).left(4);
        e.IDK = Query.columnText(4).left(16);
    }
    return n;
}

int SortBatchesChronologically(Connection &Conn)
{
    int n = 0;
    {
        Statement q = Conn.prepare(QStringLiteral(
            "SELECT Recnum, Rnum, ID, HGrupp, IDK FROM Omg ORDER BY HGrupp, ID, IDK, Rnum"));
        // A throw here comes before the transaction opens, so nothing has been written.
        n = FillBatchSortTable(q, QStringLiteral("planen"));
    }
    if (n == 0)
        return 0;

    Progress progress;
    Transaction tx(Conn);
    Statement update = Conn.prepare(QStringLiteral("UPDATE Omg SET Rnum=? WHERE Recnum=?"));
    for (int i = 1; i <= n; ++i) {
        const BatchSortEntry &e = BatchSortTable[i];
        progress.Show((e.IDK + e.ID).left(28));
        // Batches already at their position are skipped; a plan already in order writes no row,
        // though the transaction still opens and commits.
        if (e.Rnum == i)
            continue;
        update.reset();
        update.bind({i, e.Recnum});
        update.run();
    }
    tx.commit();
    return n;
}

} // namespace brumeo
