#pragma once

// The days and weeks of the line-production printouts. A line-production
// plan has one period a day: a day text "YYYY-DDD" is a calendar day, and a
// printout's range of weeks is laid out as Sunday-to-Saturday weeks, each
// labelled with the week of its Monday (as DayTextToWeekTextSun labels a
// day). Days are counted on the calendar, so a range reaching past either
// end of the time axis still has its days and weeks.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace brumeo {

// The calendar day of a day text; invalid when the text is no day.
QDate DayTextDate(QStringView Day);
// The day text of a calendar day.
QString DateDayText(QDate Date);
// The day text Days days after Day; empty when Day is no day.
QString DayTextPlus(QStringView Day, int Days);
// Days from From to To (negative when To is earlier); none when either is
// no day.
std::optional<int> DaysFromTo(QStringView From, QStringView To);
// The day of the year of a day text (its last three characters); 0 when it
// is no day.
int DayOfYear(QStringView Day);
// The week number of the label DayTextToWeekTextSun gives the day; 0 when
// the text is no day.
int SundayWeekNumber(QStringView Day);
// The ISO week number of the day; 0 when the text is no day.
int IsoWeekNumber(QStringView Day);
// "YYYY-WW" of the day's ISO week, with its ISO year; empty when the text
// is no day.
QString IsoWeekText(QStringView Day);

// False when Day is a day; else tells that no valid week is chosen and
// returns true (a printout then stops before it opens its document).
bool RefuseInvalidDay(QStringView Day);

// The Sunday-to-Saturday weeks from the week VeckoBeg to the week VeckoEnd
// (week texts "YYYY-WW", first 8 characters used).
struct SundayWeeks {
    QString FirstDay;     // the Sunday before VeckoBeg's Monday
    QString LastDay;      // the Saturday of VeckoEnd
    QStringList Labels;   // each week's label, in order
    QStringList Sundays;  // each week's first day

    int Count() const { return static_cast<int>(Labels.size()); }
    // 0-based row of the week the day falls in; -1 outside the range.
    int RowOfDay(QStringView Day) const;
};
// No weeks when either week text is invalid or VeckoEnd lies before
// VeckoBeg (the first and last day are then still set where they can be).
SundayWeeks WeeksOfRange(QStringView VeckoBeg, QStringView VeckoEnd);

} // namespace brumeo
