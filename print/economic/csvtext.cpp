/*
 * Collects a CSV text as Windows-1252 bytes in memory, as whole lines through AddLine or field by
 * field through << and EndLine, and writes the bytes to a file in one step.
 */
#include "print/economic/csvtext.h"

#include "core/planfile/fileerror.h"
#include "platform/files/wholefile.h"
#include "platform/text/codepage.h"

namespace brumeo {

void CsvText::AddLine(const QStringList &fields, bool separatorAfterLast)
{
    QString line = fields.join(QLatin1Char(';'));
    // An empty list gives a bare CR LF, with no lone ";".
    if (separatorAfterLast && !fields.isEmpty())
        line += QLatin1Char(';');
    bytes_ += ToCp1252(line);
    bytes_ += "\r\n";
}

CsvText &CsvText::operator<<(QStringView field)
{
    const qsizetype n = field.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A character beyond the 16-bit range is one "?", as in ToCp1252.
        if (field[i].isHighSurrogate() && i + 1 < n && field[i + 1].isLowSurrogate()) {
            bytes_ += '?';
            ++i;
        } else {
            bytes_ += CharToCp1252(field[i]);
        }
    }
    bytes_ += ';';
    return *this;
}

CsvText &CsvText::operator<<(const QStringList &fields)
{
    for (const QString &f : fields)
        *this << QStringView(f);
    return *this;
}

void CsvText::EndLine()
{
    bytes_ += "\r\n";
}

void WriteCsvFile(const QString &path, const QByteArray &bytes)
{
    // An empty error text means the file was written.
    const QString error = WriteWholeFile(path, bytes);
    if (!error.isEmpty())
        throw FileError(path, error);
}

} // namespace brumeo
