#pragma once

// Files written beside their target under a name of their own, so that the
// target is replaced whole by a rename or not at all. The name tells whose
// the file is: the target's name, then ".brumeo-<process id>-<serial>.<host>~"
// (a library that writes through a temporary of its own may add a further
// ".<suffix>"). A program killed while it writes leaves such a file behind,
// as large as what it had written; it is recognised by that name and
// removed the next time the target is written (or, for a plan's files,
// when the plan is opened) once no running program owns it: a file of a
// process on this computer that no longer runs. A file of another computer
// (a shared folder), one of a process that still runs and any file of
// another name are never touched.

#include <QString>
#include <QStringList>

namespace brumeo {

// The file that a write of Target replaces: Target itself, or, when Target
// is a symbolic link, the file its links end at (a relative link read from
// the link's folder). A file reached through a link is so written in its
// own place and the link stays a link. The side files of a write lie
// beside that file.
QString WrittenFile(const QString &Target);

// A new side name for Target, of this process, not used before by it. The
// file may exist already (left by an earlier process of the same id): the
// maker creates it exclusively and asks again when it does.
QString NewSideName(const QString &Target);

// Whether Name (a name without folder) is a side name of the file named
// TargetName, and, when it is, the process and computer it names.
bool IsSideNameOf(const QString &Name, const QString &TargetName, qint64 *Pid = nullptr,
                  QString *Host = nullptr);

// The side files of Target (their paths, beside WrittenFile(Target)) that
// programs on this computer left and no longer own, with the rollback
// journal a database under such a name leaves.
QStringList StaleSideFiles(const QString &Target);
// Removes them. Nothing else in the folder is touched; files that cannot
// be removed are left.
void RemoveStaleSideFiles(const QString &Target);

// A new file beside Target (WrittenFile(Target)) under a side name. It is
// removed again unless it has replaced Target. Each step returns empty or the reason, with a full
// disk said as such.
class SideFile {
public:
    explicit SideFile(const QString &Target);
    ~SideFile();
    SideFile(const SideFile &) = delete;
    SideFile &operator=(const SideFile &) = delete;

    // Removes the stale side files of the target, then makes the file
    // (with the target's permissions when the target exists).
    QString Create();
    QString Write(const char *Data, qint64 Size);
    // Puts the file's bytes on the disk (a full disk may show only here),
    // checks that it holds Size bytes and closes it. (A whole file of the
    // program's own is written through WholeFile, wholefile.h.)
    QString Finish(qint64 Size);
    // Renames the file over the target.
    QString Replace();

    const QString &Path() const { return path_; }
    const QString &Target() const { return target_; }

private:
    QString target_;
    QString path_;
    int fd_ = -1;
    bool replaced_ = false;
};

} // namespace brumeo
