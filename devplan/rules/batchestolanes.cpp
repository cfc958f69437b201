#include "devplan/rules/batchestolanes.h"

#include "core/messages.h"
#include "core/model/cropnames.h"
#include "core/rules/batchroom.h"
#include "core/rules/batchwrites.h"
#include "core/rules/ordernumbers.h"
#include "core/time/periodorder.h"
#include "platform/db/connection.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

#include <vector>

namespace brumeo {

namespace {

// The columns a copy takes from its lane pattern.
const char *const kPatternColumns[] = {"HGrupp", "IDK",     "KNr",     "HVal",    "HusVal0",
                                       "HusVal1", "HusVal2", "HusVal3", "HusVal4", "HusVal5"};

bool LaneCopyIsOneOf(const QString &Column, std::initializer_list<const char *> Names)
{
    for (const char *n : Names)
        if (Column.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool LaneCopyIsPatternColumn(const QString &Column)
{
    for (const char *n : kPatternColumns)
        if (Column.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// "INSERT INTO Omg(...) SELECT ... FROM Omg s, temp.LanePattern p ..."
// with Rnum and OmgNr bound (1, 2) and the source (3) and pattern (4)
// batches bound by Recnum; the pattern is read from its kept copy.
QString LaneCopyInsert(Connection &Conn)
{
    QStringList names, values;
    for (const QString &c : Conn.tableColumns(QStringLiteral("Omg"))) {
        if (c.compare(QLatin1String("Recnum"), Qt::CaseInsensitive) == 0)
            continue;
        const QString q = QuotedIdentifier(c);
        names << q;
        if (c.compare(QLatin1String("Rnum"), Qt::CaseInsensitive) == 0)
            values << QStringLiteral("?1");
        else if (c.compare(QLatin1String("OmgNr"), Qt::CaseInsensitive) == 0)
            values << QStringLiteral("?2");
        else if (LaneCopyIsPatternColumn(c))
            values << QStringLiteral("p.") + q;
        else if (IsOtherVersionColumn(c)) // a copy is in none of them
            values << QStringLiteral("NULL");
        else if (LaneCopyIsOneOf(c, {"Kommentar", "LKommentar", "MKommentar"}))
            values << QStringLiteral("CASE WHEN TRIM(IFNULL(s.%1,''))='' THEN ' ' ELSE s.%1 END")
                          .arg(q);
        else
            values << QStringLiteral("s.") + q;
    }
    return QStringLiteral("INSERT INTO Omg(%1) SELECT %2 FROM Omg s, temp.LanePattern p"
                          " WHERE s.Recnum=?3 AND p.Recnum=?4")
        .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

// The place after which a lane's copies go: the lane's batch that ends
// last before First, else the latest-ending batch of the lanes with a
// lower code, else 0 (first).
qint64 PlaceBeforeCopies(Connection &Conn, const QString &Lane, const QString &First)
{
    QVariant place = Conn.queryValue(QStringLiteral("SELECT Rnum FROM Omg WHERE HGrupp=? AND %1"
                                                    " ORDER BY TmSSlut DESC, Rnum DESC LIMIT 1")
                                         .arg(PeriodTimeSql(u"TmSSlut", PeriodOrder::Before)),
                                     {Lane, First});
    if (place.isNull())
        place = Conn.queryValue(QStringLiteral("SELECT Rnum FROM Omg WHERE HGrupp<?"
                                               " ORDER BY TmSSlut DESC, Rnum DESC LIMIT 1"),
                                {Lane});
    return place.isNull() ? 0 : place.toLongLong();
}

QVariant LanePatternOf(Connection &Conn, const CropKey &Target)
{
    return Conn.queryValue(QStringLiteral("SELECT Recnum FROM Omg WHERE HGrupp=? AND IDK=?"
                                          " ORDER BY ID DESC, Rnum DESC LIMIT 1"),
                           {Target.HGrupp, Target.IDK});
}

} // namespace

QStringList LanesWithoutBatches(Connection &Conn, const LaneCopyRequest &Request)
{
    QStringList lanes;
    for (const CropKey &t : Request.Targets)
        if (LanePatternOf(Conn, t).isNull())
            lanes << CodeWithLane(t.HGrupp, t.IDK);
    return lanes;
}

BatchesToLanesResult KopieraOmgangarTill(Connection &Conn, const LaneCopyRequest &Request)
{
    struct Source {
        qint64 Recnum;
        QString ID, Slut;
    };
    std::vector<Source> sources;
    {
        Statement q =
            LaneRangeRows(Conn, "Recnum, ID, TmSSlut", "Omg", "TmSSlut", "ID, Rnum", Request);
        while (q.step())
            sources.push_back({q.columnInt(0), q.columnText(1).trimmed(),
                               q.columnText(2).trimmed()});
    }
    BatchesToLanesResult result;
    // Without a batch to copy the lanes keep theirs: nothing is replaced.
    if (sources.empty()) {
        result.Done = false;
        return result;
    }
    // The lanes copied to, each with its lane pattern (its last batch by
    // identifier), and the batches their ranges give up.
    struct Target {
        CropKey Crop;
        QVariant Pattern;
    };
    std::vector<Target> targets;
    int freed = 0;
    const QString inRange =
        QStringLiteral(" FROM Omg WHERE HGrupp=? AND IDK=? AND TmSSlut>=? AND TmSSlut<=?");
    for (const CropKey &t : Request.Targets) {
        const QVariant pattern = LanePatternOf(Conn, t);
        if (pattern.isNull()) {
            result.Skipped << CodeWithLane(t.HGrupp, t.IDK);
            continue;
        }
        targets.push_back({t, pattern});
        freed += Conn.queryValue(QStringLiteral("SELECT COUNT(*)") + inRange,
                                 {t.HGrupp, t.IDK, Request.From.trimmed(), Request.To.trimmed()})
                     .toInt();
    }
    // All of it or nothing: the lanes' copies together must fit the plan
    // once their ranges are gone.
    if (const QString refusal = BatchRoomRefusal(
            TextInLanguage("Kopiera omgångar till andra banor", "Copy batches to other lanes"),
            BatchRoomOf(Conn, static_cast<int>(sources.size() * targets.size()), freed));
        !refusal.isEmpty()) {
        ShowInfoText(refusal);
        result.Done = false;
        result.Skipped.clear();
        return result;
    }
    const QString insert = LaneCopyInsert(Conn);
    Transaction tx(Conn);
    for (const auto &[t, pattern] : targets) {
        // The pattern's values are kept apart while the range is deleted:
        // it may itself lie in the range.
        Conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.LanePattern"));
        Conn.execute(QStringLiteral("CREATE TEMP TABLE LanePattern AS SELECT * FROM Omg"
                                    " WHERE Recnum=?"),
                     {pattern});
        Conn.execute(QStringLiteral("DELETE") + inRange,
                     {t.HGrupp, t.IDK, Request.From.trimmed(), Request.To.trimmed()});
        // The copies continue the numbers of the target's batches left
        // outside the range: a number is its batch's within the crop.
        int k = NextBatchNumber(Conn, t.HGrupp, t.IDK) - 1;
        qint64 j = sources.empty() ? 0 : PlaceBeforeCopies(Conn, t.HGrupp, sources.front().Slut);
        if (!sources.empty())
            Conn.execute(QStringLiteral("UPDATE Omg SET Rnum = Rnum + 10000 WHERE Rnum > ?"), {j});
        for (const Source &s : sources) {
            ShowStatus(QStringLiteral("Kopierar till ") + t.IDK + s.ID);
            ++k;
            ++j;
            Conn.execute(insert, {j, k, s.Recnum, pattern});
            const qint64 copy = Conn.lastInsertRowId();
            Conn.execute(
                QStringLiteral("INSERT INTO OmgRad(OmgRnum,HGrupp,IDK,OmgNr,RadNr,RefRad,TmSTPkt)"
                               " SELECT ?,?,?,?,RadNr,RefRad,TmSTPkt FROM OmgRad WHERE OmgRnum=?"
                               " ORDER BY RadNr"),
                {copy, t.HGrupp, t.IDK, k, s.Recnum});
            ++result.Copied;
        }
        Conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.LanePattern"));
        RenumberDense(Conn, OrderTable::Batches);
    }
    Conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.LanePattern"));
    tx.commit();
    ShowStatus(QString());
    return result;
}

} // namespace brumeo
