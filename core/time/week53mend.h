#pragma once

// Plans made before a week 53 had days and a climate of its own. A week
// plan stores the week (28 December to 3 January in a year of 53 ISO
// weeks) with 0 days and, where the climate file had no row for it, 0
// degrees and no sun, so a batch over the new year costs nothing there. A
// month or day plan made from a climate file of 52 weeks took the file's
// empty end row for week 53: December as a mean of five weeks, one of
// them 0 (4/5 of its temperatures and sun), and the last days of each
// year with 0 degrees and no sun.

#include <QString>
#include <QStringList>

#include <functional>

namespace brumeo {

class Connection;

// Mends the open week plan's stored week-53 rows of 0 days: each gets 7
// days and, when its four climate values are all 0, the mean of the axis'
// week 52 before it and week 1 after it where both are on the axis, else
// the climate of week 53 from the plan's climate file, which ReadClimateFile
// reads (asked at most once, before anything is written; a file it cannot
// read leaves the climate at 0). The rows and the budget marked out of date
// are written as one change of the database and the header. Returns the
// weeks mended ("2026-053"), none for a plan of months or days or one
// without such a row (nothing is written then). Errors reach the caller
// (DbError, FileError) with the plan as it was.
QStringList MendOldWeek53(Connection &Conn, const std::function<bool()> &ReadClimateFile);

// Mends the open month or day plan's periods whose climate is still what
// they took from an empty week 53 (OldYearEndClimate), reading the plan's
// climate file (Gnd.Temperaturfil in ProgramDir's climate folder) without
// a message. A period is recognised only when the file has 52 weeks and
// the stored climate is exactly what the empty row gave (December: 4/5 of
// the file's mean of weeks 49-52 in all four values; a last day: all four
// 0 where the file now gives it a climate): a climate typed or read from
// another file is left, and a plan mended is not mended again. The mended
// periods get the climate new plans get (AxisRowClimate); the rows and
// the budget marked out of date are one change of the database and the
// header. Returns the periods mended ("2026-012"), none for a week plan, a
// plan without such a period or a climate file that cannot be read
// (nothing is written then). Errors reach the caller (DbError, FileError)
// with the plan as it was.
QStringList MendOldYearEndClimate(Connection &Conn, const QString &ProgramDir);

// What the grower is told once the periods Periods are mended.
QString MendedYearEndClimateText(const QStringList &Periods);

// What the grower is told once the weeks Weeks are mended, in the language
// of the program's texts.
QString MendedWeek53Text(const QStringList &Weeks);

} // namespace brumeo
