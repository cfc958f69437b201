#pragma once

// File work of the plan life cycle that needs no window: the names of a
// plan's two files, the check that a database is a plan database, the copy
// of a database and the ZIP backup.

#include <QString>
#include <QStringList>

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
// the file and what is missing. Only reads.
QString CheckPlanDatabase(const QString &dbPath, QStringList *upgradable = nullptr);

// Copies Source to Target as a whole, replacing Target. Nothing is left at
// Target when the copy fails. Empty on success, else the system's reason.
QString CopyWholeFile(const QString &Source, const QString &Target);

// Writes a ZIP archive at zipPath holding the files under their own names,
// replacing an older archive only when the new one is complete. Empty on
// success, else the reason.
QString WriteZipArchive(const QString &zipPath, const QStringList &files);

// The folder a backup to removable media starts in: the system's
// removable-media folder when there is one, else empty.
QString RemovableMediaFolder();

} // namespace brumeo
