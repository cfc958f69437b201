#pragma once

// Period texts as earlier versions of the program stored them: a period
// typed into a column's entry mask was stored as typed ("2011- 10",
// "2011-+10") and read as the period 2011-010 (platform/db/storedtext.h,
// PeriodTextOnceRead). The program now holds every period text to its one
// form, since texts are compared and sorted as texts; such a plan is
// mended once, as it is opened, to the periods those versions read.

#include <QString>

#include <vector>

namespace brumeo {

class Connection;

struct MendedPeriodText {
    QString Table;
    QString Column;
    QString Stored; // as it was stored
    QString Period; // the period it now reads, "2011-010"
};

// Rewrites every text of a "YYYY-PPP" column of the plan's layout that an
// earlier version stored and read as a period into the form of that
// period, in one transaction of Conn; returns what was mended, in table
// order (none: nothing is written). A text that becomes the key of another
// row of its table (a price of the product for that period already there)
// is refused with DbError naming the table, column and both texts, the
// plan left as it was; other errors (a plan that cannot be written) reach
// the caller as DbError too.
std::vector<MendedPeriodText> MendOldPeriodTexts(Connection &Conn);

// What the grower is told once the texts Mended are mended, in the
// language of the program's texts: the first ten named, then how many more.
QString MendedPeriodTextsText(const std::vector<MendedPeriodText> &Mended);

} // namespace brumeo
