#include "core/db/cropcodetaken.h"

#include "platform/db/connection.h"
#include "platform/text/keytext.h"

namespace brumeo {

bool CropCodeTaken(Connection &Conn, const QString &HGrupp, const QString &IDK,
                   const QVariant &Recnum)
{
    const QString group = ComparedKeyText(HGrupp);
    const QString code = ComparedKeyText(IDK);
    const bool except = Recnum.isValid() && !Recnum.isNull();
    const qint64 own = except ? Recnum.toLongLong() : 0;
    Statement rows = Conn.prepare(QStringLiteral("SELECT HGrupp, IDK, Recnum FROM Klt"));
    while (rows.step())
        if (ComparedKeyText(rows.columnText(1)) == code
            && ComparedKeyText(rows.columnText(0)) == group
            && !(except && rows.columnInt(2) == own))
            return true;
    return false;
}

} // namespace brumeo
