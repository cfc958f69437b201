#include "crops/rules/batchorder.h"

#include "core/mastdata.h"
#include "core/messages.h"
#include "core/planheader.h"
#include "core/planmodel.h"
#include "core/templatebatch.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchshift.h"
#include "crops/rules/batchstate.h"
#include "platform/db/transaction.h"

#include <vector>

namespace brumeo {

namespace {

// Renumbers Table's Rnum densely (ties stay ties) and counts the rows of
// the current house group into Gnd.GN[counter].N. Table is Omg or Klt.
void RenumberDense(const QString &Table, int Counter)
{
    Connection &conn = MastData->ADOConn;
    struct Entry {
        std::int64_t recnum;
        std::int64_t rnum;
    };
    std::vector<Entry> entries;
    {
        Statement q = conn.prepare(
            QStringLiteral("SELECT Recnum, Rnum FROM %1 ORDER BY Rnum, Recnum").arg(Table));
        while (q.step())
            entries.push_back({q.columnInt(0), q.columnInt(1)});
    }
    if (entries.empty())
        return;
    Transaction tx(conn);
    const QString update = QStringLiteral("UPDATE %1 SET Rnum=? WHERE Recnum=?").arg(Table);
    std::int64_t next = 0;
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || entries[i].rnum != previous)
            ++next;
        previous = entries[i].rnum;
        if (entries[i].rnum != next)
            conn.execute(update, {next, entries[i].recnum});
    }
    tx.commit();

    const QString group = Gnd.AktHusGrupp.str().trimmed();
    const QVariant count =
        group == QLatin1String("0")
            ? conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Table))
            : conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HGrupp=?").arg(Table),
                              {group});
    Gnd.GN[Counter].N = static_cast<decltype(Gnd.GN[Counter].N)>(count.toInt());
}

} // namespace

void PackaRnum()
{
    RenumberDense(QStringLiteral("Omg"), kGNBatches);
}

void PackaKltRnum()
{
    RenumberDense(QStringLiteral("Klt"), kGNCrops);
}

bool InsertOmg(int OrgRecnum, int NyOmgNr)
{
    TMastData &mast = *MastData;
    const int planBatches =
        mast.ADOConn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt();
    if (Gnd.GN[kGNBatches].N >= BatchLimit || planBatches >= BatchLimit) {
        ShowInfoText(MsgMaxOmgangar + QString::number(BatchLimit));
        return false;
    }
    TKData &k = *KData;
    k.OrgRecNum = OrgRecnum;
    k.NyOmgNr = NyOmgNr;
    if (!k.PositionOn(OrgRecnum))
        throw ModelError(QStringLiteral("Omgången som skulle kopieras finns inte i planen."));
    const int seqPos = OmgSeqPos;
    Transaction tx(mast.ADOConn);
    try {
        k.TbOmgK.Insert();
        k.TbOmgK.Post();
        k.MakeNewOmgLines();
        tx.commit();
    } catch (...) {
        // Nothing of the batch stays: the snapshot forgets the row that was
        // rolled back, and the place is offered again.
        OmgSeqPos = seqPos;
        k.PositionOn(OrgRecnum);
        throw;
    }
    return true;
}

bool HamtaVecka(int tch)
{
    TMastData &mast = *MastData;
    const bool shifted = ShiftBatchTimes(mast.TbOmg, tch, [](Dataset &batch) {
        TemplatePost = true;
        NoStartCheck = true;
        try {
            batch.Post();
        } catch (...) {
            NoStartCheck = false;
            TemplatePost = false;
            throw;
        }
        NoStartCheck = false;
    });
    if (shifted && mast.TbOmgR.Active())
        mast.TbOmgR.Requery();
    return shifted;
}

} // namespace brumeo
