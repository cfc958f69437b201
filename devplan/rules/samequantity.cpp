#include "devplan/rules/samequantity.h"

#include "core/messages.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

#include <vector>

namespace brumeo {

namespace {

struct QuantitySource {
    QString ID, Start;
    QVariant Antal;
};

} // namespace

SameQuantityResult LaggSammaAntal(Connection &Conn, const LaneCopyRequest &Request)
{
    std::vector<QuantitySource> sources;
    {
        Statement q =
            LaneRangeRows(Conn, "ID, TmSStart, Antal", "Omg", "TmSStart", "ID, Rnum", Request);
        while (q.step())
            sources.push_back({q.columnText(0).trimmed(), q.columnText(1).trimmed(),
                               q.columnValue(2)});
    }
    SameQuantityResult result;
    Transaction tx(Conn);
    for (const QuantitySource &s : sources) {
        for (const CropKey &t : Request.Targets) {
            Statement q = Conn.prepare(
                QStringLiteral("SELECT Recnum, Antal FROM Omg WHERE HGrupp=? AND IDK=?"
                               " AND TmSStart=? ORDER BY ID, Recnum LIMIT 1"));
            q.bind({t.HGrupp, t.IDK, s.Start});
            if (!q.step()) {
                result.Missing << TextInLanguage("Omgången %1 saknas", "The batch %1 is missing")
                                      .arg(Request.Crop.IDK + s.ID);
                continue;
            }
            const qint64 recnum = q.columnInt(0);
            const QVariant antal = q.columnValue(1);
            q.reset();
            if (antal == s.Antal)
                continue;
            ShowStatus(Request.Crop.IDK + s.ID);
            Conn.execute(QStringLiteral("UPDATE Omg SET Antal=? WHERE Recnum=?"),
                         {s.Antal, recnum});
            ++result.Changed;
        }
    }
    tx.commit();
    ShowStatus(QString());
    return result;
}

} // namespace brumeo
