#pragma once

// The files of the LP round trip, in the program folder StartDir: the model
// scripts the export writes and the solver's report the import reads.

#include <QString>

namespace brumeo {

inline constexpr const char *kLpLinearScript = "LPPLAN.LTX";
inline constexpr const char *kLpQuadraticScript = "QMOD.LTX";
inline constexpr const char *kLpReport = "WINLINDO.OUT";

// Full path of an LP file in the program folder.
QString LpFilePath(const char *FileName);

} // namespace brumeo
