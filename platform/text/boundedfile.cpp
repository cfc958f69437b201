#include "platform/text/boundedfile.h"

#include "platform/text/language.h"
#include "platform/text/systemreason.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brumeo {

namespace {

QString TooLarge(qint64 Limit)
{
    return TextInLanguage("filen är större än %1 byte, mer än en sådan fil någonsin håller",
                          "the file is larger than %1 bytes, more than such a file ever holds")
        .arg(Limit);
}

// What a read asks for beyond the size the file had when it was opened: a
// file that grows, or a device that tells no size.
constexpr qint64 kReadChunk = 64 * 1024;

} // namespace

bool ReadBoundedFile(const QString &Path, qint64 Limit, QByteArray &Bytes, QString &Problem)
{
    Bytes.clear();
    // Opened without waiting, so that a pipe without a writer cannot hold
    // the program; only a regular file is read.
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Problem = SystemReason(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Problem = S_ISDIR(info.st_mode)
                      ? TextInLanguage("det är en mapp", "it is a folder")
                      : TextInLanguage("det är ingen vanlig fil", "it is not a regular file");
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        Problem = file.errorString();
        ::close(fd);
        return false;
    }
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size > Limit) {
        Problem = TooLarge(Limit);
        return false;
    }
    // Each read reserves what it asks for, so the first asks for the file's
    // size and one byte more (which shows the end), not for the limit.
    qint64 ask = (file.isSequential() ? std::min(Limit, kReadChunk) : size) + 1;
    for (;;) {
        const QByteArray part = file.read(std::min(ask, Limit + 1 - Bytes.size()));
        if (file.error() != QFileDevice::NoError) {
            Problem = file.errorString();
            Bytes.clear();
            return false;
        }
        Bytes += part;
        if (Bytes.size() > Limit) {
            Problem = TooLarge(Limit);
            Bytes.clear();
            return false;
        }
        // A file read short has ended; a device may hand its bytes in parts.
        if (part.isEmpty() || (part.size() < ask && !file.isSequential()))
            return true;
        ask = kReadChunk;
    }
}

} // namespace brumeo
