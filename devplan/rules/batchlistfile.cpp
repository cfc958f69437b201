#include "devplan/rules/batchlistfile.h"

#include "platform/db/connection.h"
#include "platform/text/codepage.h"
#include "platform/text/numformat.h"

namespace brumeo {

QString BatchListFileName(const QString &PlanFile)
{
    // Only the file's own extension: a ".teu" in a folder's name stays, or
    // the list would go to another folder.
    QString name = PlanFile;
    if (name.endsWith(QLatin1String(".teu")))
        name.chop(4);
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
