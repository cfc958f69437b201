/*
 * Keeps an exclusive, non-blocking flock on a plan's database file for as long as a PlanLock holds
 * it. Every file locked in this process is recorded by device and inode in one shared set, so a
 * second lock on the same file in this process is refused without opening it. Take locks and
 * records the file, and Release removes it from the set and closes it. Holds and HeldElsewhere
 * compare device and inode, so different paths to one file agree.
 */
#include "shell/planlock.h"

#include <QFile>

#include <cerrno>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brumeo {

namespace {

// The database files this process holds locked, by device and inode. Their
// holder's own check asks here instead of opening the file: closing another
// descriptor of a file would drop the locks the database engine holds on it.
std::set<std::pair<dev_t, ino_t>> &HeldHere()
{
    static std::set<std::pair<dev_t, ino_t>> held;
    return held;
}

bool FileId(int fd, std::pair<dev_t, ino_t> &id)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

} // namespace

PlanLock::~PlanLock()
{
    Release();
}

bool PlanLock::Take(const QString &DbPath)
{
    // Taking the same path again keeps the current lock instead of dropping and retaking it.
    if (fd_ >= 0 && database_ == DbPath)
        return true;
    Release();
    const QByteArray name = QFile::encodeName(DbPath);
    struct stat named {};
    // A file already in the set is refused here, before any descriptor is opened.
    if (::stat(name.constData(), &named) == 0 && HeldHere().count({named.st_dev, named.st_ino}) > 0)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as taken with no lock, and fd_ stays -1, so Holds is
    // false.
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // Only EWOULDBLOCK means another holder; any other flock error reports success with
        // nothing locked.
        return error != EWOULDBLOCK;
    }
    std::pair<dev_t, ino_t> id;
    // If fstat fails, the lock is kept but not recorded in the set.
    if (FileId(fd, id))
        HeldHere().insert(id);
    fd_ = fd;
    database_ = DbPath;
    return true;
}

void PlanLock::Release()
{
    if (fd_ >= 0) {
        std::pair<dev_t, ino_t> id;
        if (FileId(fd_, id))
            HeldHere().erase(id);
        ::close(fd_);
        fd_ = -1;
    }
    database_.clear();
}

bool PlanLock::Holds(const QString &DbPath) const
{
    std::pair<dev_t, ino_t> held;
    struct stat named {};
    return fd_ >= 0 && FileId(fd_, held)
           && ::stat(QFile::encodeName(DbPath).constData(), &named) == 0
           && held == std::make_pair(named.st_dev, named.st_ino);
}

bool PlanLock::HeldElsewhere(const QString &DbPath)
{
    struct stat named {};
    if (::stat(QFile::encodeName(DbPath).constData(), &named) != 0)
        return false;
    if (HeldHere().count({named.st_dev, named.st_ino}) > 0)
        return true;
    PlanLock probe;
    // A temporary probe takes the lock and gives it back at once; a refusal means another process
    // holds it.
    return !probe.Take(DbPath);
}

} // namespace brumeo
