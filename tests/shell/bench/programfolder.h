#pragma once

// A temporary copy of the staged program folder, for the benchmarks that
// run the program's start or windows in it (the start reads the program's
// files from the working folder and writes its settings file there).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

namespace brumeo::test {

// Every file of From copied into To, folders with their contents; false
// when one could not be copied.
inline bool CopyFolder(const QString &From, const QString &To)
{
    bool ok = true;
    QDirIterator it(From, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = To + u'/' + QDir(From).relativeFilePath(path);
        ok = (it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(path, target)) && ok;
    }
    return ok;
}

// The staged program folder copied into Folder (nothing to copy when the
// program folder was not staged); false when it could not be copied.
inline bool CopyProgramFolder(const QString &Folder)
{
    const QString app = QString::fromUtf8(BRUMEO_APP_DIR);
    return !QDir(app).exists() || CopyFolder(app, Folder);
}

} // namespace brumeo::test
