/*
 * Wraps a name in double quotes, doubling each quote inside it: a"b becomes "a""b".
 */
#include "platform/db/sqlidentifier.h"

namespace brumeo {

QString QuotedIdentifier(const QString &Name)
{
    QString quoted = Name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace brumeo
