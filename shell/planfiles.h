#pragma once

// File work of the plan life cycle that needs no window: the names of a
// plan's two files, the check that a database is a plan database, the copy
// of a plan's files and the ZIP backup.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace brumeo {

// Longest name part of a new plan or a copy.
inline constexpr int kPlanNameLength = 20;

// The base name (folder and name, without extension) of a plan file chosen
// in a dialog: a ".teu" extension in either case is taken off, any other
// name is kept whole; the name part is cut to MaxName characters when
// MaxName > 0.
QString PlanBaseName(const QString &chosen, int MaxName = 0);

// The database of a plan header file: the header path with ".mdb" in place
// of its four-character extension. When only the upper-case ".MDB" exists,
// that one.
QString PlanDbPath(const QString &headerPath);

// The folder part of a path, up to and including its last "/".
QString FolderPart(const QString &path);
// The name part of a path after its last "/".
QString NamePart(const QString &path);

// Tables every plan database has, whatever its version.
const QStringList &RequiredPlanTables();

// Empty when the file is an SQLite database holding every table and column
// of the current layout, or lacking only parts that the upgrade of an older
// plan adds (listed in upgradable when given); otherwise a message naming
// the file and what is wrong: a view where a table of the plan should be,
// what is missing, triggers and views (which no plan has), or a stored
// value the program cannot use (core/db/storedvaluecheck.h). Only reads.
QString CheckPlanDatabase(const QString &dbPath, QStringList *upgradable = nullptr);

// Makes the plan Base (Base.mdb and Base.teu) a copy of the database
// SourceDb with the header record Header, replacing a plan of that name.
// Both files are first written whole beside their targets under side names
// (platform/files/sidefile.h) and checked (size, the database's
// integrity); only then do they replace the old files by renames, the
// database first and the header last. On any failure the old plan is left
// as it was and nothing new stays behind; side files of these targets that
// a killed program left are removed first. Empty on success, else the
// reason (a full disk said as such, with the path).
QString ReplacePlanFiles(const QString &SourceDb, const QByteArray &Header, const QString &Base);

// The files of a plan about to be replaced, kept under side names (hard
// links, or copies where the file system has none) while the new plan is
// made. Restore puts them back; otherwise the side names go with the
// object. Side files of these files that a killed program left are removed
// first.
class KeptPlanFiles {
public:
    // Keeps those of Files that exist. Reason() is empty when each could be
    // kept.
    explicit KeptPlanFiles(const QStringList &Files);
    ~KeptPlanFiles();
    KeptPlanFiles(const KeptPlanFiles &) = delete;
    KeptPlanFiles &operator=(const KeptPlanFiles &) = delete;

    const QString &Reason() const { return reason_; }
    // Puts every kept file back under its own name; empty, or the reason.
    QString Restore();

private:
    struct Kept {
        QString path;
        QString keptAs;
    };
    std::vector<Kept> kept_;
    QString reason_;
};

// Writes a ZIP archive at zipPath holding the files under their own names,
// replacing an older archive only when the new one is complete (written
// under a side name; those a killed backup left are removed first). Empty
// on success, else the reason.
QString WriteZipArchive(const QString &zipPath, const QStringList &files);

// The folder a backup to removable media starts in: the system's
// removable-media folder when there is one, else empty.
QString RemovableMediaFolder();

} // namespace brumeo
