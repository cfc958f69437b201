#pragma once

// Week 53 of week plans made before a week 53 had days and a climate of its
// own: such a plan stores the week (28 December to 3 January in a year of
// 53 ISO weeks) with 0 days and, where the climate file had no row for it,
// 0 degrees and no sun, so a batch over the new year costs nothing there.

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

// What the grower is told once the weeks Weeks are mended, in the language
// of the program's texts.
QString MendedWeek53Text(const QStringList &Weeks);

} // namespace brumeo
