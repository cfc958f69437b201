/*
 * Turns a code into a file name that stays inside its folder.
 */
#include "platform/files/codefilename.h"

namespace brumeo {

QString FileNameOfCode(const QString &Code, const QString &Extension)
{
    QString name = Code.trimmed();
    // Characters are replaced in place, so the length stays: "a/b" gives "a_b".
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name + Extension;
}

} // namespace brumeo
