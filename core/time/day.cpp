/*
 * Implements Day and IsoWeek on the calendar day numbers of platform/calendar. A Day holds only
 * its number and answers each date question by converting that number on demand (GetDate,
 * DayOfYear, DayOfWeek, IsoWeekOf), so nothing derived can go stale. IsoWeek keeps its week-year
 * and week and reaches days through its Monday. Texts are parsed by YearAndNumber and written with
 * Padded. A day, week or text that is not valid gives no day, no week or an empty text instead of
 * failing.
 */
#include "core/time/day.h"

#include "platform/calendar/calendar.h"

namespace brumeo {

namespace {

// Indexed by Weekday(), 0 Monday .. 6 Sunday, so the order must stay Monday first.
const char16_t *const kWeekdayNames[] = {u"mån", u"tis", u"ons", u"tor", u"fre", u"lör", u"sön"};
const char16_t *const kWeekdayLongNames[] = {u"måndag", u"tisdag", u"onsdag", u"torsdag",
                                             u"fredag", u"lördag", u"söndag"};
const char *const kMonthNames3[12] = {"jan", "feb", "mar", "apr", "maj", "jun",
                                      "jul", "aug", "sep", "okt", "nov", "dec"};
// Every name is four characters, padded with blanks, so that LongDateText always cuts to the same
// eight columns.
const char *const kMonthNames4[12] = {"jan ", "febr", "mars", "apr ", "maj ", "juni",
                                      "juli", "aug ", "sept", "okt ", "nov ", "dec "};

// Digits From..From+Count of Text as a number; -1 when one is no digit.
int Digits(QStringView Text, qsizetype From, qsizetype Count)
{
    int value = 0;
    // The caller must keep From + Count within Text; YearAndNumber checks the size before calling.
    for (qsizetype i = From; i < From + Count; ++i) {
        const char16_t c = Text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The year and number of "YYYY-N..." with Width digits after the "-"
// (blanks around it aside); false when the text is not of that form.
bool YearAndNumber(QStringView Text, int Width, int &Year, int &Number)
{
    const QStringView text = Text.trimmed();
    // The size is checked before text[4] is read: for Width 3, "2027-005" must be exactly 8
    // characters once trimmed.
    if (text.size() != 5 + Width || text[4] != u'-')
        return false;
    Year = Digits(text, 0, 4);
    Number = Digits(text, 5, Width);
    return Year >= 0 && Number >= 0;
}

QString Padded(int Value, int Width)
{
    return QString::number(Value).rightJustified(Width, u'0');
}

QString DateTextWith(const Day &D, const char *const Names[12], int Width)
{
    if (!D.IsValid())
        return {};
    // Example: 5 February gives " 5 feb " here; left(6) drops the trailing blank, while the
    // four-character names with width 8 keep it, giving " 5 febr ".
    const QString text = QString::number(D.DayOfMonth()).rightJustified(2, u' ') + u' '
                         + QString::fromUtf8(Names[D.Month() - 1]) + u' ';
    return text.left(Width);
}

} // namespace

Day Day::OfDate(int Year, int Month, int DayOfMonth)
{
    return IsValidDate(Year, Month, DayOfMonth) ? OfNumber(JulDay(Year, Month, DayOfMonth)) : Day();
}

Day Day::OfDate(QDate Date)
{
    return Date.isValid() ? OfDate(Date.year(), Date.month(), Date.day()) : Day();
}

Day Day::OfYearDay(int Year, int N)
{
    // DaysInYear bounds N, so day 366 is refused in a year that is not a leap year.
    if (Year < 1 || Year > 9999 || N < 1 || N > DaysInYear(Year))
        return {};
    return OfNumber(DayOfYearToJulDay(Year, N));
}

Day Day::FromText(QStringView Text)
{
    int year = 0, n = 0;
    return YearAndNumber(Text, 3, year, n) ? OfYearDay(year, n) : Day();
}

int Day::Year() const
{
    return IsValid() ? GetDate(number_).Year : 0;
}

int Day::Month() const
{
    return IsValid() ? GetDate(number_).Month : 0;
}

int Day::DayOfMonth() const
{
    return IsValid() ? GetDate(number_).Day : 0;
}

int Day::DayOfYear() const
{
    return IsValid() ? brumeo::DayOfYear(number_) : 0;
}

QDate Day::Date() const
{
    if (!IsValid())
        return {};
    const CalendarDate date = GetDate(number_);
    return QDate(date.Year, date.Month, date.Day);
}

int Day::Weekday() const
{
    return DayOfWeek(number_);
}

QString Day::WeekdayName() const
{
    return IsValid() ? QString::fromUtf16(kWeekdayNames[Weekday()]) : QString();
}

QString Day::WeekdayLongName() const
{
    return IsValid() ? QString::fromUtf16(kWeekdayLongNames[Weekday()]) : QString();
}

QString Day::Text() const
{
    return IsValid() ? Padded(Year(), 4) + u'-' + Padded(DayOfYear(), 3) : QString();
}

int Day::Code() const
{
    // Example: day 5 of 2027 gives (2027 << 16) + 5, the same form as the plan's period codes.
    return IsValid() ? (Year() << 16) + DayOfYear() : 0;
}

QString Day::DateText() const
{
    return DateTextWith(*this, kMonthNames3, 6);
}

QString Day::LongDateText() const
{
    return DateTextWith(*this, kMonthNames4, 8);
}

IsoWeek Day::Week() const
{
    if (!IsValid())
        return {};
    const IsoWeekDate w = IsoWeekOf(number_);
    return IsoWeek::Of(w.Year, w.Week);
}

IsoWeek Day::HarvestWeek() const
{
    // Sunday 3 January 2027 plus one day is Monday 4 January, which falls in ISO week 2027-01.
    return IsSunday() ? (*this + 1).Week() : Week();
}

IsoWeek IsoWeek::Of(int Year, int Week)
{
    IsoWeek week;
    if (Year >= 1 && Year <= 9998 && Week >= 1 && Week <= IsoWeeksInYear(Year)) {
        week.year_ = Year;
        week.week_ = Week;
    }
    return week;
}

IsoWeek IsoWeek::FromText(QStringView Text)
{
    int year = 0, week = 0;
    return YearAndNumber(Text, 2, year, week) ? Of(year, week) : IsoWeek();
}

Day IsoWeek::Monday() const
{
    return IsValid() ? Day::OfNumber(IsoWeekMonday(year_, week_)) : Day();
}

IsoWeek IsoWeek::Plus(int N) const
{
    // Stepping by whole weeks from the Monday lets the calendar decide the year end. For example,
    // 2026-53 plus 1 gives 2027-01, because 2026 has 53 weeks.
    return IsValid() ? (Monday() + 7 * N).Week() : IsoWeek();
}

QString IsoWeek::Text() const
{
    // Zero-padded, so week 5 of 2027 reads "2027-05".
    return IsValid() ? Padded(year_, 4) + u'-' + Padded(week_, 2) : QString();
}

} // namespace brumeo
