/*
 * Collects the batches for one message: every Add is counted, but only the first kNamed are kept,
 * each with its lane lookup, and Text names those and counts the rest.
 */
#include "core/rules/namedbatchlist.h"

#include "core/rules/batchtimes.h"

namespace brumeo {

void NamedBatchList::Add(const QString &HGrupp, const QString &IDK, const QString &ID)
{
    if (++count_ <= kNamed)
        named_.append({HGrupp.trimmed(), IDK.trimmed(), ID, CropCodeShared(conn_, HGrupp, IDK)});
}

QString NamedBatchList::Text(bool English) const
{
    QStringList names;
    for (const Named &batch : named_)
        names << BatchNamed(batch.HGrupp, batch.IDK, batch.ID, batch.LaneShown, English);
    QString text = names.join(QStringLiteral(", "));
    // For example, with 13 batches added, ten are named and " och 3 till" or " and 3 more"
    // follows.
    if (count_ > kNamed)
        text += (English ? QStringLiteral(" and %1 more") : QStringLiteral(" och %1 till"))
                    .arg(count_ - kNamed);
    return text;
}

} // namespace brumeo
