/*
 * Copies a crop's development-time rows, as LaneRangeRows picks them for the request, into each
 * target crop, matching rows by their TmSTPkt week. The source rows are read first. One insert and
 * one update statement are then built from the table's columns and used for every target inside a
 * single transaction. A week the target lacks is inserted, one it has is updated, and the result
 * counts each.
 */
#include "devplan/rules/devrowstolanes.h"

#include "core/messages.h"
#include "platform/db/connection.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/transaction.h"

#include <vector>

namespace brumeo {

namespace {

// The values an existing week takes from the source row.
const char *const kDevRowValues[] = {"SkordeDag",  "SkordeVecka",    "UtvTid",
                                     "StartVecka", "TidIGro",        "UtstVecka",
                                     "UtvInnanRannor", "TidIBK",     "PlantVecka",
                                     "TidIRannor", "PlanteringUtfall"};

// The comment, or one blank for an empty one.
const QString kDevRowNote = QStringLiteral("CASE WHEN TRIM(IFNULL(Anm,''))='' THEN ' ' ELSE Anm END");

// Case-insensitive, since the names come from the table's own column listing.
bool IsNoteColumn(const QString &Column)
{
    return Column.compare(QLatin1String("Anm"), Qt::CaseInsensitive) == 0;
}

// Numbered parameters let every subquery reuse ?1, the source Recnum, while ?2 is the target row;
// columns not listed here, and Anm when WithNote is false, keep the target's values.
QString DevRowUpdate(bool WithNote)
{
    QStringList sets;
    for (const char *c : kDevRowValues)
        sets << QStringLiteral("%1=(SELECT %1 FROM UtvTidRad WHERE Recnum=?1)")
                    .arg(QLatin1String(c));
    if (WithNote)
        sets << QStringLiteral("Anm=(SELECT %1 FROM UtvTidRad WHERE Recnum=?1)").arg(kDevRowNote);
    return QStringLiteral("UPDATE UtvTidRad SET ") + sets.join(QLatin1Char(','))
           + QStringLiteral(" WHERE Recnum=?2");
}

} // namespace

DevRowsToLanesResult KopieraMallTill(Connection &Conn, const LaneCopyRequest &Request)
{
    std::vector<std::pair<qint64, QString>> sources;
    {
        // Read in its own scope, so the statement is released before the writes begin.
        Statement q =
            LaneRangeRows(Conn, "Recnum, TmSTPkt", "UtvTidRad", "TmSTPkt", "TmSTPkt", Request);
        while (q.step())
            sources.emplace_back(q.columnInt(0), q.columnText(1).trimmed());
    }
    QStringList columns, values;
    bool withNote = false;
    for (const QString &c : Conn.tableColumns(QStringLiteral("UtvTidRad"))) {
        // The target's HGrupp and IDK are bound in front of the copied columns, and Recnum is not
        // copied.
        if (c.compare(QLatin1String("Recnum"), Qt::CaseInsensitive) == 0
            || c.compare(QLatin1String("HGrupp"), Qt::CaseInsensitive) == 0
            || c.compare(QLatin1String("IDK"), Qt::CaseInsensitive) == 0)
            continue;
        columns << QuotedIdentifier(c);
        // The update sets Anm only when the table has such a column.
        withNote = withNote || IsNoteColumn(c);
        values << (IsNoteColumn(c) ? kDevRowNote : QuotedIdentifier(c));
    }
    const QString insert =
        QStringLiteral("INSERT INTO UtvTidRad(HGrupp,IDK,%1) SELECT ?,?,%2 FROM UtvTidRad"
                       " WHERE Recnum=?")
            .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
    const QString update = DevRowUpdate(withNote);

    DevRowsToLanesResult result;
    Transaction tx(Conn);
    for (const CropKey &t : Request.Targets) {
        // A header is added only when there are rows to put under it, so an empty range leaves
        // every target unchanged.
        if (!sources.empty()
            && Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM UtvTid WHERE HGrupp=? AND IDK=?"),
                               {t.HGrupp, t.IDK})
                       .toInt()
                   == 0)
            Conn.execute(QStringLiteral("INSERT INTO UtvTid(HGrupp, IDK) VALUES (?,?)"),
                         {t.HGrupp, t.IDK});
        for (const auto &[recnum, week] : sources) {
            const QVariant existing = Conn.queryValue(
                QStringLiteral("SELECT Recnum FROM UtvTidRad WHERE HGrupp=? AND IDK=? AND TmSTPkt=?"),
                {t.HGrupp, t.IDK, week});
            if (existing.isNull()) {
                ShowStatus(QStringLiteral("Kopierar till ") + t.IDK + week);
                Conn.execute(insert, {t.HGrupp, t.IDK, recnum});
                ++result.Added;
            } else {
                // The source becomes ?1 and the target ?2 of DevRowUpdate.
                Conn.execute(update, {recnum, existing});
                ++result.Updated;
            }
        }
    }
    tx.commit();
    // Clears the per-row progress text.
    ShowStatus(QString());
    return result;
}

} // namespace brumeo
