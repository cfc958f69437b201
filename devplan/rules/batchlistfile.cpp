#include "devplan/rules/batchlistfile.h"

#include "platform/db/connection.h"
#include "platform/text/codepage.h"
#include "platform/text/numformat.h"

namespace brumeo {

QString BatchListFileName(const QString &PlanFile)
{
    QString name = PlanFile;
    const qsizetype teu = name.indexOf(QLatin1String(".teu"));
    if (teu >= 0)
        name.remove(teu, 4);
    return name + QStringLiteral(".txt");
}

QByteArray BatchListFileText(Connection &Conn, const FormatSettings &Fs)
{
    Statement q = Conn.prepare(QStringLiteral("SELECT Rnum, IDK, ID, Antal FROM Omg"
                                              " ORDER BY Rnum, Recnum"));
    QString text;
    while (q.step()) {
        text += q.isNull(0) ? QString() : QString::number(q.columnInt(0));
        text += QLatin1Char(';') + q.columnText(1) + QLatin1Char(';') + q.columnText(2)
                + QLatin1Char(';');
        if (!q.isNull(3))
            text += FloatToStr(q.columnDouble(3), Fs);
        text += QStringLiteral("\r\n");
    }
    return ToCp1252(text);
}

} // namespace brumeo
