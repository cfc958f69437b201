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

} // namespace brumeo
