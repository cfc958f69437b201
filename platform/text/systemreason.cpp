#include "platform/text/systemreason.h"

#include "platform/text/language.h"

#include <cerrno>
#include <cstring>

namespace brumeo {

QString SystemReason(int Error)
{
    switch (Error) {
    case EACCES:
    case EPERM:
        return TextInLanguage("behörighet saknas", "permission denied");
    case EROFS:
        return TextInLanguage("mediet är skrivskyddat", "the medium is read-only");
    case ENOENT:
        return TextInLanguage("filen eller mappen finns inte", "no such file or folder");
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
