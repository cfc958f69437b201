#pragma once

// The name the CSV save dialog proposes for a gross-margin file: the prefix,
// the open plan's base name, "_" and today's date in the short date format.
// Characters that a file name cannot hold (a date written with "/", for
// one) become "-", so the proposed file stays in the dialog's folder.

#include <QString>

namespace brumeo {

inline constexpr char GrossMarginPerBatchCsvPrefix[] = "TBperAntal_";
inline constexpr char GrossMarginPer1000CsvPrefix[] = "TBper1000_";

QString GrossMarginCsvName(const QString &prefix);

} // namespace brumeo
