/*
 * Keeps the trimmed group code in Gnd.LastHusGrupp, or an empty text when it is longer than three
 * characters.
 */
#include "shell/lasthousegroup.h"

#include "core/planfile/planheader.h"

namespace brumeo {

void KeepLastHouseGroup(const QString &Code)
{
    const QString code = Code.trimmed();
    Gnd.LastHusGrupp = code.size() <= 3 ? code : QString();
}

} // namespace brumeo
