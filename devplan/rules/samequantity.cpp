/*
 * Copies each batch's quantity within a crop's range onto the batch starting the same day in each
 * target lane crop. PlanSameQuantity first reads the range's batches, then looks up each target's
 * batch per start day. It builds one change per target batch and notes each missing target batch
 * as a message. LaggSammaAntal applies that plan in a single transaction and reports the count.
 */
#include "devplan/rules/samequantity.h"

#include "core/messages.h"
#include "core/model/cropnames.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

#include <QHash>

#include <vector>

namespace brumeo {

namespace {

// One source batch of the range: identifier, start day and the quantity as stored, which may be
// null.
struct QuantitySource {
    QString ID, Start;
    QVariant Antal;
};

} // namespace

SameQuantityPlan PlanSameQuantity(Connection &Conn, const LaneCopyRequest &Request)
{
    std::vector<QuantitySource> sources;
    {
        // The block closes the range query before the per-target lookups begin.
        Statement q =
            LaneRangeRows(Conn, "ID, TmSStart, Antal", "Omg", "TmSStart", "ID, Rnum", Request);
        while (q.step())
            sources.push_back({q.columnText(0).trimmed(), q.columnText(1).trimmed(),
                               q.columnValue(2)});
    }
    SameQuantityPlan plan;
    // Lets a second source that hits the same target batch update the planned change instead of
    // adding another.
    QHash<qint64, std::size_t> changeOf; // a target batch's entry in Changes
    Statement q = Conn.prepare(QStringLiteral("SELECT Recnum, Antal FROM Omg WHERE HGrupp=?"
                                              " AND IDK=? AND TmSStart=? ORDER BY ID, Recnum"
                                              " LIMIT 1"));
    for (const QuantitySource &s : sources) {
        for (const CropKey &t : Request.Targets) {
            q.reset();
            q.bind({t.HGrupp, t.IDK, s.Start});
            if (!q.step()) {
                plan.Missing << TextInLanguage("Omgången %1 saknas i %2",
                                               "The batch %1 is missing in %2")
                                    .arg(Request.Crop.IDK + s.ID, CodeWithLane(t.HGrupp, t.IDK));
                continue;
            }
            // Two batches of the range starting on one day both go to the
            // lane's batch of that day: the later one's quantity stays.
            const qint64 recnum = q.columnInt(0);
            const auto planned = changeOf.constFind(recnum);
            // The value to compare against is the planned one when the batch already has a change,
            // otherwise the stored one.
            const QVariant now =
                planned == changeOf.cend() ? q.columnValue(1) : plan.Changes[*planned].Antal;
            if (now == s.Antal)
                continue;
            // Later sources in ID order overwrite an earlier planned quantity.
            if (planned != changeOf.cend()) {
                plan.Changes[*planned].Antal = s.Antal;
                continue;
            }
            changeOf.insert(recnum, plan.Changes.size());
            plan.Changes.push_back({recnum, s.Antal, Request.Crop.IDK + s.ID});
        }
    }
    return plan;
}

SameQuantityResult LaggSammaAntal(Connection &Conn, const LaneCopyRequest &Request)
{
    const SameQuantityPlan plan = PlanSameQuantity(Conn, Request);
    SameQuantityResult result;
    result.Missing = plan.Missing;
    // The commit below is reached only after every update has run. The status line is cleared once
    // the changes are done.
    Transaction tx(Conn);
    for (const SameQuantityPlan::Change &c : plan.Changes) {
        ShowStatus(c.Shown);
        Conn.execute(QStringLiteral("UPDATE Omg SET Antal=? WHERE Recnum=?"), {c.Antal, c.Recnum});
        ++result.Changed;
    }
    tx.commit();
    ShowStatus(QString());
    return result;
}

} // namespace brumeo
