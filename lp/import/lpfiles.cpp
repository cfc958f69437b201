/*
 * Joins StartDir and a file name, adding a slash only when StartDir is not empty and lacks one.
 * For example, "C:/app" and "QMOD.LTX" give "C:/app/QMOD.LTX"; with an empty StartDir the name
 * stands alone.
 */
#include "lp/import/lpfiles.h"

#include "core/planfile/installfile.h"

namespace brumeo {

QString LpFilePath(const char *FileName)
{
    QString dir = StartDir;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir + QString::fromLatin1(FileName);
}

} // namespace brumeo
