/*
 * Matches the lines of a sales file to the plan's crops and batches across house groups.
 * SalesCropsOf and SalesCropHasTemplate query Klt and Odl on each call. SalesBatchIndex instead
 * reads every batch of Omg once and groups them in a hash keyed by SalesBatchKey. Both put the
 * current house group's rows first through a stable partition, so the other rows keep their query
 * order.
 */
#include "economy/sales/salesmatch.h"

#include "core/model/planloader.h"
#include "platform/db/connection.h"
#include "platform/text/keytext.h"

#include <algorithm>

namespace brumeo {

std::vector<SalesCrop> SalesCropsOf(Connection &Conn, const QString &Code)
{
    // The codes compared as the program compares keys (Å, Ä and Ö folded
    // too), which the database's NOCASE does not do.
    const QString group = CurrentHouseGroup();
    const QString code = ComparedKeyText(Code);
    Statement q = Conn.prepare(
        QStringLiteral("SELECT HGrupp, IDK, Sista FROM Klt ORDER BY Rnum, Recnum"));
    std::vector<SalesCrop> crops;
    const QString groupKey = ComparedKeyText(group);
    while (q.step()) {
        // Codes are folded and compared here rather than in SQL, so every crop row is read and
        // rows of other codes are skipped.
        if (ComparedKeyText(q.columnText(1)) != code)
            continue;
        const bool inGroup = ComparedKeyText(q.columnText(0)) == groupKey;
        // When the current house group is "0", every crop counts as in the group.
        crops.push_back({.HGrupp = q.columnText(0).trimmed(),
                         .IDK = q.columnText(1).trimmed(),
                         .Sista = static_cast<int>(q.columnInt(2)),
                         .InGroup = group == u"0" || inGroup});
    }
    // The current house group's crop first; the others keep the crop order.
    std::stable_partition(crops.begin(), crops.end(),
                          [&](const SalesCrop &c) { return ComparedKeyText(c.HGrupp) == groupKey; });
    return crops;
}

bool SalesCropHasTemplate(Connection &Conn, const SalesCrop &Crop)
{
    return !Conn.queryValue(QStringLiteral("SELECT 1 FROM Odl WHERE HGrupp=? AND IDK=? LIMIT 1"),
                            {Crop.HGrupp, Crop.IDK})
                .isNull();
}

QString SalesBatchKey(const QString &Code, const QString &ID)
{
    // The folded code and the ID are joined with a control character, so the code and the ID stay
    // apart in the key. The ID is not folded and must match exactly.
    return ComparedKeyText(Code) + QChar(0x1F) + ID;
}

SalesBatchIndex::SalesBatchIndex(Connection &Conn)
{
    Statement q = Conn.prepare(
        QStringLiteral("SELECT Recnum, HGrupp, IDK, ID FROM Omg ORDER BY HGrupp, Rnum, Recnum"));
    // Rows arrive by HGrupp, Rnum and Recnum, so the stable partition below leaves the other
    // groups' batches in that order.
    while (q.step())
        Add(q.columnText(2), q.columnText(3),
            {static_cast<int>(q.columnInt(0)), q.columnText(1).trimmed()});
    // The current house group's batches first.
    const QString group = ComparedKeyText(CurrentHouseGroup());
    for (std::vector<Batch> &batches : batches_)
        std::stable_partition(batches.begin(), batches.end(), [&](const Batch &b) {
            return ComparedKeyText(b.HGrupp) == group;
        });
}

const std::vector<SalesBatchIndex::Batch> &SalesBatchIndex::Find(const QString &Code,
                                                                 const QString &ID) const
{
    // Returning this static empty vector lets Find give a reference even when no batch has the
    // key.
    static const std::vector<Batch> none;
    const auto i = batches_.constFind(SalesBatchKey(Code, ID));
    return i == batches_.cend() ? none : i.value();
}

void SalesBatchIndex::Add(const QString &Code, const QString &ID, const Batch &B)
{
    // Appends at the end; a batch added after construction is not moved ahead by the current-group
    // partition.
    batches_[SalesBatchKey(Code, ID)].push_back(B);
}

} // namespace brumeo
