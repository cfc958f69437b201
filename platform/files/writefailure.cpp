#include "platform/files/writefailure.h"

#include "platform/text/language.h"
#include "platform/text/systemreason.h"

#include <cerrno>

namespace brumeo {

QString DiskFullText(const QString &Path)
{
    return TextInLanguage("Disken är full: %1 kan inte skrivas.",
                          "The disk is full: %1 cannot be written.")
        .arg(Path);
}

QString WriteFailure(const QString &Path, int Error)
{
    if (Error == ENOSPC || Error == EDQUOT)
        return DiskFullText(Path);
    return TextInLanguage("%1 kan inte skrivas: %2", "%1 cannot be written: %2")
        .arg(Path, SystemReason(Error));
}

} // namespace brumeo
