/*
 * Words write failures for the user, naming files through a process-wide map of shown names that
 * each ShownFileName fills for its lifetime.
 */
#include "platform/files/writefailure.h"

#include "platform/text/language.h"
#include "platform/text/systemreason.h"

#include <QHash>

#include <cerrno>

namespace brumeo {

namespace {

QHash<QString, QString> &ShownNames()
{
    static QHash<QString, QString> names;
    return names;
}

} // namespace

QString DiskFullText(const QString &Path)
{
    return TextInLanguage("Disken är full: %1 kan inte skrivas.",
                          "The disk is full: %1 cannot be written.")
        .arg(ShownPath(Path));
}

QString WriteFailure(const QString &Path, int Error)
{
    // EDQUOT, a full quota, is worded as a full disk too.
    if (Error == ENOSPC || Error == EDQUOT)
        return DiskFullText(Path);
    return TextInLanguage("%1 kan inte skrivas: %2", "%1 cannot be written: %2")
        .arg(ShownPath(Path), SystemReason(Error));
}

QString ShownPath(const QString &Path)
{
    return ShownNames().value(Path, Path);
}

ShownFileName::ShownFileName(const QString &Path, const QString &Shown) : path_(Path)
{
    // Keyed by the exact path string: another spelling of the same file is shown as it stands.
    ShownNames().insert(Path, Shown);
}

ShownFileName::~ShownFileName()
{
    ShownNames().remove(path_);
}

} // namespace brumeo
