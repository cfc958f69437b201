#pragma once

#include <QString>

namespace brumeo {

// The one text of a full disk, wherever a file of the program or its
// database is written: "Disken är full: <Path> kan inte skrivas."
QString DiskFullText(const QString &Path);

// Why a write to Path failed with the system's Error (an errno value): a
// full disk (or quota) said as such, anything else with its reason:
// "<Path> kan inte skrivas: <reason>".
QString WriteFailure(const QString &Path, int Error);

// The name the messages above (and the database's, platform/db/dberror.h)
// give the file Path: Path itself, or the name it is shown by while a
// ShownFileName of it lives.
QString ShownPath(const QString &Path);

// While it lives, messages name the file Path by Shown: a file made under a
// side name before it takes its own name (a new plan built whole beside the
// plan it is to replace) is named as the grower knows it.
class ShownFileName {
public:
    ShownFileName(const QString &Path, const QString &Shown);
    ~ShownFileName();
    ShownFileName(const ShownFileName &) = delete;
    ShownFileName &operator=(const ShownFileName &) = delete;

private:
    QString path_;
};

} // namespace brumeo
