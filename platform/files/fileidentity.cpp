/*
 * Compares the device and inode that stat reports after following links, so a path that cannot be
 * stat'ed gives false.
 */
#include "platform/files/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

namespace brumeo {

bool SameFile(const QString &A, const QString &B)
{
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(A).constData(), &a) == 0
           && ::stat(QFile::encodeName(B).constData(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

} // namespace brumeo
