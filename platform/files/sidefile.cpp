/*
 * Manages side files named after their target plus process id, serial and host. It resolves a
 * target through symbolic links, builds and parses those names, and unlinks leftovers of processes
 * on this host that no longer run. SideFile runs Create, Write, Finish and Replace in that order;
 * Create cleans leftovers first, and the destructor closes the descriptor and unlinks the file
 * unless Replace has renamed it.
 */
#include "platform/files/sidefile.h"

#include "platform/files/simulatedfulldisk.h"
#include "platform/files/writefailure.h"
#include "platform/text/language.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <climits>
#include <limits>

#include <signal.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brumeo {

namespace {

// This computer's name as a side name holds it: letters, digits and "-"
// only, so that it cannot be taken for another part of the name.
const QString &ThisHost()
{
    // Computed once per process; a longer name is cut to 64 characters, and an empty one becomes
    // "host".
    static const QString host = [] {
        char name[256] = {};
        QString out;
        // One byte less than the buffer keeps a final zero when the name is truncated.
        if (::gethostname(name, sizeof name - 1) == 0) {
            for (const char *c = name; *c && out.size() < 64; ++c) {
                const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')
                                   || (*c >= '0' && *c <= '9') || *c == '-';
                // Any other byte becomes "_", which the host part of the side-name pattern also
                // accepts: "my.box" gives "my_box".
                out += plain ? QLatin1Char(*c) : QLatin1Char('_');
            }
        }
        return out.isEmpty() ? QStringLiteral("host") : out;
    }();
    return host;
}

// Whether a process of that id runs on this computer (one of another user
// counts too).
bool ProcessRuns(qint64 Pid)
{
    // Ids that pid_t cannot hold, and 0 or negatives (which kill takes as process groups), count
    // as not running.
    if (Pid <= 0 || Pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 only checks; EPERM means the process exists but belongs to another user.
    return ::kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM;
}

QString FolderOf(const QString &Path)
{
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    // "a" gives ".", "/a" gives "/", "/x/a" gives "/x".
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : Path.left(slash);
}

QString NameOf(const QString &Path)
{
    // Without a slash the index is -1, so mid(0) returns the whole path.
    return Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString WrittenFile(const QString &Target)
{
    QString file = Target;
    // As many links as the system follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = QFile::encodeName(file);
        struct stat info {};
        // Stops at the first path that is not a link or cannot be examined, and returns that path.
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t length =
            ::readlink(name.constData(), link.data(), static_cast<std::size_t>(link.size()));
        // A length that fills the buffer may be cut short, so the chain is not followed further.
        if (length <= 0 || length >= link.size())
            break;
        link.truncate(length);
        const QString next = QFile::decodeName(link);
        // A relative link "b" read at "/x/a" becomes "/x/b".
        file = next.startsWith(QLatin1Char('/')) ? next : FolderOf(file) + QLatin1Char('/') + next;
    }
    return file;
}

QString NewSideName(const QString &Target)
{
    // One counter for all threads, so two side files of one target in this process get different
    // serials.
    static std::atomic<int> serial{0};
    return QStringLiteral("%1.brumeo-%2-%3.%4~")
        .arg(Target)
        .arg(qint64(::getpid()))
        .arg(++serial)
        .arg(ThisHost());
}

bool IsSideNameOf(const QString &Name, const QString &TargetName, qint64 *Pid, QString *Host)
{
    const QLatin1String mark(".brumeo-");
    // The prefix is checked literally because the pattern is only matched from the offset past it.
    if (!Name.startsWith(TargetName) || !QStringView(Name).mid(TargetName.size()).startsWith(mark))
        return false;
    static const QRegularExpression rest(
        QStringLiteral("(\\d{1,10})-\\d{1,10}\\.([A-Za-z0-9_-]+)~(\\.[^/]*|-journal)?$"));
    // Anchored at that offset and at the end: "plan.db.brumeo-42-1.h~-journal" gives pid 42 and
    // host "h".
    const QRegularExpressionMatch match =
        rest.match(Name, TargetName.size() + mark.size(), QRegularExpression::NormalMatch,
                   QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return false;
    if (Pid)
        *Pid = match.captured(1).toLongLong();
    if (Host)
        *Host = match.captured(2);
    return true;
}

QStringList StaleSideFiles(const QString &Target)
{
    QStringList stale;
    const QString written = WrittenFile(Target);
    const QString targetName = NameOf(written);
    // A target ending in "/" has no name and so no side files.
    if (targetName.isEmpty())
        return stale;
    const QDir folder(FolderOf(written));
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        qint64 pid = 0;
        QString host;
        // Only files of this host, not of this process, and of a process no longer running are
        // stale.
        if (IsSideNameOf(name, targetName, &pid, &host) && host == ThisHost() && pid != ::getpid()
            && !ProcessRuns(pid))
            stale << folder.filePath(name);
    }
    return stale;
}

void RemoveStaleSideFiles(const QString &Target)
{
    for (const QString &path : StaleSideFiles(Target))
        ::unlink(QFile::encodeName(path).constData());
}

SideFile::SideFile(const QString &Target) : target_(WrittenFile(Target))
{}

SideFile::~SideFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!replaced_ && !path_.isEmpty())
        ::unlink(QFile::encodeName(path_).constData());
}

QString SideFile::Create()
{
    RemoveStaleSideFiles(target_);
    // EEXIST means a leftover not taken as stale holds the name; a new serial is tried, at most
    // 101 attempts in all.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        path_ = NewSideName(target_);
        // O_EXCL refuses an existing file, so no other process's side file is opened.
        fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     0644);
        if (fd_ < 0) {
            const int error = errno;
            path_.clear();
            if (error != EEXIST || attempt >= 100)
                return WriteFailure(target_, error);
        }
    }
    // The file that replaces the target keeps its permissions.
    struct stat target {};
    if (::stat(QFile::encodeName(target_).constData(), &target) == 0)
        ::fchmod(fd_, target.st_mode & 07777);
    return {};
}

QString SideFile::Write(const char *Data, qint64 Size)
{
    // On a simulated full disk only the bytes that fit are written, then ENOSPC is returned.
    const qint64 fits = SimulatedRoom(target_, fd_, Size);
    const bool full = fits < Size;
    Size = fits;
    while (Size > 0) {
        const ssize_t written = ::write(fd_, Data, static_cast<size_t>(Size));
        // An interrupted write retries the same bytes.
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes is worded as a full disk.
        if (written <= 0)
            return WriteFailure(target_, written < 0 ? errno : ENOSPC);
        Data += written;
        Size -= written;
    }
    return full ? WriteFailure(target_, ENOSPC) : QString();
}

QString SideFile::Finish(qint64 Size)
{
    const int simulated = SimulatedSyncError(target_);
    if (simulated != 0 || ::fsync(fd_) != 0)
        return WriteFailure(target_, simulated != 0 ? simulated : errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        return WriteFailure(target_, errno);
    // Compared with the caller's count, so bytes that never reached the file are reported.
    if (info.st_size != Size)
        return TextInLanguage("%1: filen blev inte hel (%2 av %3 byte).",
                              "%1: the file is not whole (%2 of %3 bytes).")
            .arg(ShownPath(target_))
            .arg(qint64(info.st_size))
            .arg(Size);
    const int closed = ::close(fd_);
    // Cleared whatever close returns, so the destructor does not close it again.
    fd_ = -1;
    return closed == 0 ? QString() : WriteFailure(target_, errno);
}

QString SideFile::Replace()
{
    if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0)
        return WriteFailure(target_, errno);
    // From here the destructor leaves the path alone, since it now names the target.
    replaced_ = true;
    return {};
}

} // namespace brumeo
