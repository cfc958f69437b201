/*
 * Finds installation files in the program folder with either case of extension and reads them, or
 * files the grower picks, through ReadBoundedFile under a size limit, converting Windows-1252 text
 * into lines. ReadAnsiLines fails silently; ReadOutsideFile and ShowRefusedFileLine turn failures
 * into warnings with native path separators.
 */
#include "core/planfile/installfile.h"

#include "core/messages.h"
#include "platform/text/boundedfile.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"

#include <QDir>
#include <QFileInfo>

namespace brumeo {

QString StartDir;

QString InstallFilePath(const QString &folder, const QString &name)
{
    const QString exact = folder + '/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    // Only the extension's case is tried; "Planrubs.Csv" tries "Planrubs.csv", then
    // "Planrubs.CSV". base keeps the dot.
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
    // The reason in problem is dropped; the caller sees only false.
    if (!ReadBoundedFile(path, kInstallFileLimit, bytes, problem))
        return false;
    const QString text = FromCp1252(bytes);
    // Splitting on LF and chopping a trailing CR reads both CR LF and LF files.
    lines = text.split('\n');
    for (QString &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // A final line end leaves one empty entry, which is dropped; empty lines inside the file stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

bool ReadOutsideFile(const QString &Path, qint64 Limit, QByteArray &Bytes)
{
    QString problem;
    if (ReadBoundedFile(Path, Limit, Bytes, problem))
        return true;
    ShowWarning(TextInLanguage("Kan inte läsa filen %1: %2", "Cannot read the file %1: %2")
                    .arg(QDir::toNativeSeparators(Path), problem));
    return false;
}

void ShowRefusedFileLine(const QString &Path, int Line, const QString &Problem)
{
    ShowWarning(TextInLanguage("Filen %1 läses inte in. Rad %2: %3.",
                               "The file %1 is not read. Line %2: %3.")
                    .arg(QDir::toNativeSeparators(Path))
                    .arg(Line)
                    .arg(Problem));
}

} // namespace brumeo
