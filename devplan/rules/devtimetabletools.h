#pragma once

// The tools of a crop's development-time table (UtvTidRad, one row per
// harvest week "YYYY-WW"): copying a range of rows some weeks later, with
// their derived weeks and days computed again, and deleting the beginning
// of the table up to a week. Each works on the crop's key (lane and crop
// code) in one transaction with bound values.

#include "crops/rules/croprows.h"

#include <QString>
#include <QStringList>

namespace brumeo {

class Connection;

// The crop's harvest weeks, in order.
QStringList CropDevWeeks(Connection &Conn, const CropKey &Crop);

// The weeks a copy may go to: from the week after AfterWeek, week by week,
// while before the week of the time axis' last period. Empty when
// AfterWeek is no week text.
QStringList DevCopyDestinations(const QString &AfterWeek);

// Copies the crop's rows of weeks From..To so that From lands on Dest: each
// row is shifted by the whole weeks between the Mondays of From and Dest
// (counted without sign), with SkordeVecka the new week's number,
// SkordeDag the day of the year of its Monday and the start, setting-out
// and planting weeks, nursery and gutter days derived again from its days
// (rounded, a half to the even neighbour); the other columns are copied.
// Refused with nothing written: a text that is no week ("... är ingen
// vecka"), and a crop that already has a row from Dest to the shifted To
// ("Utvecklingstidsrader finns i den period ..."). Returns the rows copied.
enum class DevCopyOutcome { Copied, NothingToCopy, Refused };
struct DevCopyResult {
    DevCopyOutcome Outcome = DevCopyOutcome::Refused;
    int Rows = 0;
};
DevCopyResult CopyDevRows(Connection &Conn, const CropKey &Crop, const QString &From,
                          const QString &To, const QString &Dest);

// Deletes the crop's rows up to and including week Week; the number
// deleted (nothing is deleted for a text that is no week).
int DeleteDevRowsUpTo(Connection &Conn, const CropKey &Crop, const QString &Week);

} // namespace brumeo
