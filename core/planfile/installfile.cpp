#include "core/planfile/installfile.h"

#include "platform/text/boundedfile.h"
#include "platform/text/codepage.h"

#include <QFileInfo>

namespace brumeo {

QString StartDir;

QString InstallFilePath(const QString &folder, const QString &name)
{
    const QString exact = folder + '/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const int dot = name.lastIndexOf('.');
    if (dot >= 0) {
        const QString base = name.left(dot + 1), ext = name.mid(dot + 1);
        for (const QString &candidate : {base + ext.toLower(), base + ext.toUpper()})
            if (QFileInfo::exists(folder + '/' + candidate))
                return folder + '/' + candidate;
    }
    return exact;
}

bool ReadAnsiLines(const QString &path, QStringList &lines)
{
    QByteArray bytes;
    QString problem;
    if (!ReadBoundedFile(path, kInstallFileLimit, bytes, problem))
        return false;
    const QString text = FromCp1252(bytes);
    lines = text.split('\n');
    for (QString &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

} // namespace brumeo
