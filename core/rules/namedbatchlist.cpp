#include "core/rules/namedbatchlist.h"

#include "core/rules/batchtimes.h"

namespace brumeo {

void NamedBatchList::Add(const QString &HGrupp, const QString &IDK, const QString &ID)
{
    if (++count_ <= kNamed)
        names_ << BatchNameIn(conn_, HGrupp, IDK, ID);
}

QString NamedBatchList::Text(bool English) const
{
    QString text = names_.join(QStringLiteral(", "));
    if (count_ > kNamed)
        text += (English ? QStringLiteral(" and %1 more") : QStringLiteral(" och %1 till"))
                    .arg(count_ - kNamed);
    return text;
}

} // namespace brumeo
