#include "shell/planlock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brumeo {

namespace {

QByteArray LockFileName(const QString &HeaderPath)
{
    return QFile::encodeName(HeaderPath + QStringLiteral(".lock"));
}

enum class Outcome { Locked, Busy, NoLockFile };

// Opens and locks the lock file of a plan. The holder that gives a lock up
// removes its file first: a lock won on a file that is no longer the one
// under that name is tried again on the new one.
Outcome LockFile(const QByteArray &name, int &fd)
{
    for (;;) {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return Outcome::NoLockFile;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            fd = -1;
            return error == EWOULDBLOCK ? Outcome::Busy : Outcome::NoLockFile;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0
            && held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            return Outcome::Locked;
        ::close(fd);
        fd = -1;
    }
}

} // namespace

PlanLock::~PlanLock()
{
    Release();
}

bool PlanLock::Take(const QString &HeaderPath)
{
    if (fd_ >= 0 && header_ == HeaderPath)
        return true;
    Release();
    const Outcome outcome = LockFile(LockFileName(HeaderPath), fd_);
    if (outcome == Outcome::Busy)
        return false;
    header_ = HeaderPath;
    return true;
}

void PlanLock::Release()
{
    if (fd_ >= 0) {
        ::unlink(LockFileName(header_).constData());
        ::close(fd_);
        fd_ = -1;
    }
    header_.clear();
}

bool PlanLock::HeldElsewhere(const QString &HeaderPath)
{
    PlanLock probe;
    return !probe.Take(HeaderPath);
}

} // namespace brumeo
