#pragma once

#include <QString>

namespace brumeo {

// A text as the plan database compares it in its text columns: ASCII
// letters without regard to case, every other character as it is.
inline QString NoCaseKey(const QString &Text)
{
    QString key = Text;
    for (QChar &c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

} // namespace brumeo
