#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brumeo {

// The program folder: the current directory when the program started. The
// installation files (climate files under "setup", headings, seed rows) are
// read from it.
extern QString StartDir;

// Path of an installation file in folder. The extension may be stored in
// either case ("PLANRUBS.csv" or "PLANRUBS.CSV"); when neither exists the
// path with the name as given is returned.
QString InstallFilePath(const QString &folder, const QString &name);

// The heading, seed and printout files hold a few hundred short lines; a
// file larger than this is no installation file.
inline constexpr qint64 kInstallFileLimit = 1024 * 1024;

// Lines of a Windows-1252 text file (CR LF or LF), without line ends.
// Returns false when the file cannot be read or is larger than
// kInstallFileLimit (refused unread).
bool ReadAnsiLines(const QString &path, QStringList &lines);

// ---- Files the grower chooses from outside (a table moved from another
// crop or plan) ----------------------------------------------------------

// Reads the file whole when it is at most Limit bytes (ReadBoundedFile);
// false after the warning "Kan inte läsa filen <path>: <why>".
bool ReadOutsideFile(const QString &Path, qint64 Limit, QByteArray &Bytes);

// The warning of a file refused at a line: "Filen <path> läses inte in.
// Rad <line>: <problem>."
void ShowRefusedFileLine(const QString &Path, int Line, const QString &Problem);

} // namespace brumeo
