/*
 * Asks access() for write permission on each file's folder, then the file, returning the first
 * errno met in list order.
 */
#include "platform/files/writability.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace brumeo {

int FilesWriteError(const QStringList &Files)
{
    for (const QString &file : Files) {
        for (const QString &path : {QFileInfo(file).absolutePath(), file}) {
            if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
                return errno;
        }
    }
    return 0;
}

} // namespace brumeo
