/*
 * Resolves the names of a DOS plan's files inside the folder of the chosen settings file. Find
 * tries the exact name first and then scans the folder's files, ignoring case. Require turns a
 * miss into a DosFileError for the whole file. WithSuffix picks files by extension in any case.
 */
#include "core/dosimport/dosfolder.h"

#include "core/dosimport/doslinereader.h"
#include "platform/text/language.h"

#include <QDir>
#include <QFileInfo>

namespace brumeo {

// absolutePath drops the file name, so "C:/plan/GND.TXT" keeps "C:/plan".
DosFolder::DosFolder(const QString &GndPath) : path_(QFileInfo(GndPath).absolutePath())
{}

QString DosFolder::Find(const QString &Name) const
{
    const QDir dir(path_);
    if (QFileInfo(dir.filePath(Name)).isFile())
        return dir.filePath(Name);
    // The listing is in name order, so when several names differ only in case, the first in that
    // order wins.
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &file : files)
        if (file.compare(Name, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    return QString();
}

QString DosFolder::Require(const QString &Name) const
{
    const QString path = Find(Name);
    if (path.isEmpty())
        throw DosFileError(QDir(path_).filePath(Name), 0,
                           TextInLanguage("Filen finns inte.", "The file does not exist."));
    return path;
}

QStringList DosFolder::WithSuffix(const QString &Suffix) const
{
    const QDir dir(path_);
    QStringList out;
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name))
        if (file.suffix().compare(Suffix, Qt::CaseInsensitive) == 0)
            out << file.filePath();
    return out;
}

} // namespace brumeo
