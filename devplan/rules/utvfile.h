#pragma once

// The development-time file (".utv"): a crop's development-time rows
// (table UtvTidRad) from a week on, for moving them between crops and
// plans. One line per row in week order, eleven fields separated by ";":
// the harvest week "YYYY-WW", then SkordeDag, SkordeVecka, UtvTid,
// StartVecka, TidIGro, UtstVecka, UtvInnanRannor, TidIBK, PlantVecka,
// TidIRannor as whole numbers (an empty field for a missing value);
// Windows-1252 text with CR LF line ends, no header. Lane and crop code,
// the two outcome columns and the remark are not in the file: a read row
// takes the crop's key, 0 outcomes and an empty remark.

#include "crops/rules/croprows.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace brumeo {

class Connection;

struct UtvFileRow {
    int Line = 0;    // 1-based line of the file
    QString TmSTPkt; // harvest week
    // SkordeDag .. TidIRannor in file order; empty when missing.
    std::array<std::optional<int>, 10> Values;
};

// What a file held: its rows, or the first line that is not a row
// (1-based) with what is wrong with it in the program's language.
struct UtvFileContent {
    std::vector<UtvFileRow> Rows;
    int BadLine = 0;
    QString Problem;
    bool Ok() const { return BadLine == 0; }
};

// The file text of the crop's rows from week FromWeek on (empty without).
QByteArray UtvFileText(Connection &Conn, const CropKey &Crop, const QString &FromWeek);

// Reads a file's text. Every line must hold eleven fields: a week text and
// whole numbers (a decimal comma or point allowed when the value is whole)
// or empty texts, each a value the development-time row rule takes
// (devplan/data/devtimerow.h: each week once, the times of any sign whose
// nursery and gutter times fit, the harvest day 0..366). Empty lines are
// skipped; a line
// holding a control character is refused. A bad text is quoted by its
// start. Files larger than kUtvFileLimit are refused
// unread by the caller.
inline constexpr qint64 kUtvFileLimit = 256 * 1024; // the longest time axis needs 30 KB
UtvFileContent ParseUtvFile(const QByteArray &Bytes);

// Whether the crop has rows from week FromWeek on.
bool HasDevRowsFrom(Connection &Conn, const CropKey &Crop, const QString &FromWeek);

// Replaces the crop's rows from week FromWeek on with Rows, all or nothing.
// A row whose week the crop keeps (one before FromWeek) refuses the whole
// file: the problem names its line; empty when the rows were stored.
QString ReplaceDevRowsFrom(Connection &Conn, const CropKey &Crop, const QString &FromWeek,
                           const std::vector<UtvFileRow> &Rows);

} // namespace brumeo
