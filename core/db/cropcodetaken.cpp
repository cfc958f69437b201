#include "core/db/cropcodetaken.h"

#include "core/db/keytaken.h"

namespace brumeo {

bool CropCodeTaken(Connection &Conn, const QString &HGrupp, const QString &IDK,
                   const QVariant &Recnum)
{
    return KeyTaken(Conn, "Klt", {{"HGrupp", HGrupp}, {"IDK", IDK}}, Recnum);
}

} // namespace brumeo
