/*
 * Builds the texts that printouts and charts use to name plan periods. Period codes become
 * calendar days through Period, and calendar day numbers become dates through GetDate. Month names
 * come from two fixed tables. The note and the bar label choose their form from PeriodKindOf of
 * the periods per year.
 */
#include "core/time/periodlabels.h"

#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "platform/calendar/calendar.h"

namespace brumeo {

QString MonthShortName(int Month, bool English)
{
    static const char *const swedish[12] = {"jan", "feb", "mar", "apr", "maj", "jun",
                                            "jul", "aug", "sep", "okt", "nov", "dec"};
    static const char *const english[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An out-of-range month gives an empty name rather than reading outside the tables.
    if (Month < 1 || Month > 12)
        return {};
    return QString::fromLatin1((English ? english : swedish)[Month - 1]);
}

QString DayDateLabel(int DayNumber, bool English)
{
    const CalendarDate date = GetDate(DayNumber);
    return QString::number(date.Day) + QLatin1Char(' ') + MonthShortName(date.Month, English);
}

QString PeriodColumnHeading(int PeriodsPerYear)
{
    const QString word = PeriodWord(PeriodsPerYear, false);
    // Upper-cases only the first character of the word PeriodWord gives.
    return word.left(1).toUpper() + word.mid(1);
}

QString MonthPeriodsNote(int FirstCode, int LastCode, int PeriodsPerYear)
{
    switch (PeriodKindOf(PeriodsPerYear)) {
    case PeriodKind::Month:
        return {};
    case PeriodKind::Day:
        // A missing end gives no note rather than the date of code 0.
        if (FirstCode == 0 || LastCode == 0)
            return {};
        // Runs from the first period's first day to the last period's last day.
        return QStringLiteral("   (") + DayDateLabel(Period::OfCode(PeriodKind::Day, FirstCode).FirstDay().Number(), false)
               + QLatin1Char('-') + DayDateLabel(Period::OfCode(PeriodKind::Day, LastCode).LastDay().Number(), false)
               + QLatin1Char(')');
    case PeriodKind::Week:
        break;
    }
    // Takes the three digits after the dash of each text: 2026-044 gives "044".
    return QStringLiteral("   (v. ") + PeriodCodeToText(FirstCode).mid(5, 3) + QLatin1Char('-')
           + PeriodCodeToText(LastCode).mid(5, 3) + QLatin1Char(')');
}

QString BarPeriodLabel(int Code, int K, int PeriodsPerYear, bool Years, bool English)
{
    if (Code == 0)
        return {};
    const PeriodKind kind = PeriodKindOf(PeriodsPerYear);
    const int year = Code >> 16;
    const QString yearText = QLatin1Char(' ') + QString::number(year);
    // Every month bar is named; the year is added on the first bar and on each January when Years
    // is set.
    if (kind == PeriodKind::Month) {
        const int month = Code & 0xFFFF;
        const QString name = MonthShortName(month, English);
        return Years && (K == 0 || month == 1) ? name + yearText : name;
    }
    // Any other kind reads Code as a day period: 2027-032 is 1 February and is named "1 feb",
    // while 2027-033 is left unnamed.
    const int day = Period::OfCode(PeriodKind::Day, Code).FirstDay().Number();
    const CalendarDate date = GetDate(day);
    const QString label = DayDateLabel(day, English);
    if (Years && (K == 0 || (date.Month == 1 && date.Day == 1)))
        return label + yearText;
    // Only the 1st, 11th and 21st of each month are labelled, which gives about three labels a
    // month.
    return date.Day == 1 || date.Day == 11 || date.Day == 21 ? label : QString();
}

} // namespace brumeo
