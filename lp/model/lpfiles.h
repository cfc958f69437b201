#pragma once

#include "core/planfile/installfile.h" // StartDir

#include <QString>

namespace brumeo {

// The files of the LP round trip. All of them stand in the program folder
// (StartDir): the export writes the model script there, the solver reads it
// and writes its report beside it, and the solution import reads that report.

// The linear model script written by the export.
inline constexpr char kLpScriptFile[] = "LPPLAN.LTX";
// The quadratic model script, written after the linear one under the
// quadratic LP model.
inline constexpr char kQpScriptFile[] = "QMOD.LTX";
// The copy of the script the solver is to run (the quadratic one under the
// quadratic model, else the linear one), made when the plan asks for it.
inline constexpr char kLpScriptCopyFile[] = "AUTOLD.DAT";
// Which batch each batch variable of the model stands for (lpkey.h),
// written with the linear script; the solution import reads the report
// through it.
inline constexpr char kLpKeyFile[] = "LPPLAN.KEY";
// The solver's report, read back by the solution import.
inline constexpr char kLpReportFile[] = "WINLINDO.OUT";

// Path of one of the files above in the program folder.
inline QString LpFilePath(const char *name)
{
    return StartDir + QLatin1Char('/') + QLatin1String(name);
}

} // namespace brumeo
