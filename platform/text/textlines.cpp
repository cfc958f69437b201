#include "platform/text/textlines.h"

#include "platform/text/codepage.h"

#include <QStringList>

namespace brumeo {

TextLineProblem ReadAnsiTextLines(const QByteArray &Bytes,
                                  const std::function<QString(const QString &Line, int Number)> &Take)
{
    const QStringList lines = FromCp1252(Bytes).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QString problem = Take(line, n + 1);
        if (!problem.isEmpty())
            return {n + 1, problem};
    }
    return {};
}

} // namespace brumeo
