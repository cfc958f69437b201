#include "platform/files/writefailure.h"

#include "platform/text/language.h"

#include <cerrno>
#include <cstring>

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

QString SystemReason(int Error)
{
    switch (Error) {
    case EACCES:
    case EPERM:
        return TextInLanguage("behörighet saknas", "permission denied");
    case EROFS:
        return TextInLanguage("mediet är skrivskyddat", "the medium is read-only");
    case ENOENT:
        return TextInLanguage("mappen finns inte", "the folder does not exist");
    case ENOTDIR:
        return TextInLanguage("en del av sökvägen är ingen mapp",
                              "a part of the path is not a folder");
    case EISDIR:
        return TextInLanguage("det är namnet på en mapp", "it is the name of a folder");
    case ENAMETOOLONG:
        return TextInLanguage("namnet är för långt", "the name is too long");
    case EIO:
        return TextInLanguage("mediet kan inte läsas eller skrivas",
                              "the medium cannot be read or written");
    case EMFILE:
    case ENFILE:
        return TextInLanguage("för många öppna filer", "too many open files");
    case ETXTBSY:
    case EBUSY:
        return TextInLanguage("filen används", "the file is in use");
    default:
        return QString::fromLocal8Bit(std::strerror(Error));
    }
}

} // namespace brumeo
