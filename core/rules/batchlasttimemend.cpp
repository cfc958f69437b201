/*
 * Finds batches that have a start and an end but lack a first or last time point, and builds the
 * opening mend for them. BatchWindowsToMend reads one grouped row per such batch, with the
 * earliest and latest time point of its rows, and works out both points; BatchWindowsMend puts
 * that finder, an update of both columns by record number and the grower's texts into a
 * BatchMendShape. The finder only reads; all writing goes through WriteOne.
 */
#include "core/rules/batchlasttimemend.h"

#include "core/db/sharedcodelane.h"
#include "core/rules/batchtimes.h"
#include "platform/db/connection.h"
#include "platform/text/keytext.h"
#include "platform/text/language.h"

#include <QSet>

#include <optional>

namespace brumeo {

std::vector<BatchWindowMended> BatchWindowsToMend(Connection &Conn)
{
    // Period texts of one plan order as their periods do; a row without a
    // time counts to neither end.
    Statement q = Conn.prepare(QStringLiteral(
        "SELECT o.Recnum, TRIM(o.TmSStart), TRIM(o.TmSSlut),"
        " TRIM(IFNULL(o.TmSUtv0, '')), TRIM(IFNULL(o.TmSUtv9, '')),"
        " MIN(NULLIF(TRIM(r.TmSTPkt), '')), MAX(NULLIF(TRIM(r.TmSTPkt), '')),"
        " TRIM(IFNULL(o.HGrupp, '')), TRIM(IFNULL(o.IDK, '')), TRIM(IFNULL(o.ID, ''))"
        " FROM Omg o LEFT JOIN OmgRad r ON r.OmgRnum = o.Recnum"
        " WHERE TRIM(IFNULL(o.TmSStart, '')) <> '' AND TRIM(IFNULL(o.TmSSlut, '')) <> ''"
        " AND (TRIM(IFNULL(o.TmSUtv0, '')) = '' OR TRIM(IFNULL(o.TmSUtv9, '')) = '')"
        " GROUP BY o.Recnum ORDER BY o.Rnum, o.Recnum"));
    std::vector<BatchWindowMended> batches;
    // Read on the first row only, so a plan with nothing to mend never queries the codes shared by
    // several lanes; it is read once for all rows.
    std::optional<QSet<QString>> shared;
    while (q.step()) {
        const QString start = q.columnText(1), slut = q.columnText(2);
        const QString utv0 = q.columnText(3), utv9 = q.columnText(4);
        const QString first = q.columnText(5), last = q.columnText(6);
        BatchWindowMended b;
        b.Recnum = q.columnInt(0);
        // A stored point is kept and written back as it is; otherwise the earlier of the start and
        // the rows' first point wins, with text order standing for period order. Example: start
        // "2011-010", first row point "2011-008" gives "2011-008"; with no row time, the start.
        b.First = !utv0.isEmpty() ? utv0 : first.isEmpty() || start < first ? start : first;
        // Mirrors First: a stored last point stays, else the later of the end and the rows' last
        // point, or the end when no row has a time.
        b.Last = !utv9.isEmpty() ? utv9 : last.isEmpty() || slut > last ? slut : last;
        if (!shared)
            shared = CodesOfSeveralLanes(Conn);
        const QString code = q.columnText(8);
        // The shared-code check uses the compared key form of the crop code, the same form
        // CodesOfSeveralLanes is looked up with.
        b.Batch = BatchNamed(q.columnText(7), code, q.columnText(9),
                             shared->contains(ComparedKeyText(code)));
        batches.push_back(std::move(b));
    }
    return batches;
}

BatchMendShape<BatchWindowMended> BatchWindowsMend()
{
    BatchMendShape<BatchWindowMended> shape;
    shape.Find = BatchWindowsToMend;
    shape.WriteOne = [](Connection &Conn, const BatchWindowMended &b) {
        Conn.execute(QStringLiteral("UPDATE Omg SET TmSUtv0=?, TmSUtv9=? WHERE Recnum=?"),
                     {b.First, b.Last, b.Recnum});
    };
    // The written case gets an empty head, in line with the header's rule that nothing is told
    // once both points are written.
    shape.MendedHead = [] { return QString(); };
    shape.LeftHead = [] {
        return TextInLanguage("Planen har omgångar utan första eller sista tidpunkt, som "
                              "överföringarna mellan planversionerna och materialplanen går "
                              "förbi. Planen kan inte skrivas, och de står kvar som de är:",
                              "The plan holds batches without their first or last time point, "
                              "which the transfers between the plan versions and the material "
                              "plan pass over. The plan cannot be written, and they stand as "
                              "they are:");
    };
    // The written flag is ignored: a batch is described the same way whether it was mended or left
    // standing.
    shape.Line = [](const BatchWindowMended &b, bool) {
        return TextInLanguage("%1 (rättade tidpunkter: %2 - %3)", "%1 (mended time points: %2 - %3)")
            .arg(b.Batch, b.First, b.Last);
    };
    return shape;
}

} // namespace brumeo
