#pragma once

// A day of the calendar and the ISO week it falls in.
//
// Weekdays, dates within a month and the weeks of a day are questions that
// only a day can answer: a plan's period (core/time/period.h) reaches them
// through a named step to its days (its first or last day), so that a week
// or a month is never read as a day of the year by mistake.

#include <QDate>
#include <QString>
#include <QStringView>

#include <compare>

namespace brumeo {

class IsoWeek;

class Day {
public:
    // No day.
    constexpr Day() = default;
    // The day of a calendar day number (platform/calendar); 0 is no day.
    static constexpr Day OfNumber(int DayNumber)
    {
        Day day;
        day.number_ = DayNumber;
        return day;
    }
    // No day when the date is none of the calendar (years 1..9999).
    static Day OfDate(int Year, int Month, int DayOfMonth);
    static Day OfDate(QDate Date);
    // Day N (1..366) of Year; no day when the year has no day N.
    static Day OfYearDay(int Year, int N);
    // A day text "YYYY-DDD" (blanks around it aside); no day otherwise.
    static Day FromText(QStringView Text);

    bool IsValid() const { return number_ != 0; }
    // The calendar day number (platform/calendar).
    int Number() const { return number_; }
    int Year() const;
    int Month() const;      // 1..12
    int DayOfMonth() const; // 1..31
    int DayOfYear() const;  // 1..366
    QDate Date() const;

    // 0 Monday .. 6 Sunday.
    int Weekday() const;
    bool IsSunday() const { return Weekday() == 6; }
    // "mån", "tis", "ons", "tor", "fre", "lör", "sön"; empty for no day.
    QString WeekdayName() const;
    // "måndag" .. "söndag"; empty for no day.
    QString WeekdayLongName() const;

    // "YYYY-DDD" (the day text: year and day of the year); empty for no day.
    QString Text() const;
    // Year shl 16 + day of the year; 0 for no day.
    int Code() const;
    // The day of the month right-aligned in two characters, a blank and the
    // three-character month name: " 5 feb", "15 jan".
    QString DateText() const;
    // The same with the four-character names and a blank after, 8
    // characters: " 5 febr ", "15 jan  ".
    QString LongDateText() const;

    // The ISO week of the day (Monday to Sunday), with its week-year.
    IsoWeek Week() const;
    // The week a harvest on this day is named by: the ISO week, except that
    // a Sunday counts to the following week (a harvest week runs Sunday to
    // Saturday). Sunday 3 January 2027 is in harvest week 2027-01.
    IsoWeek HarvestWeek() const;

    Day operator+(int Days) const { return OfNumber(number_ + Days); }
    Day operator-(int Days) const { return OfNumber(number_ - Days); }
    int operator-(Day Other) const { return number_ - Other.number_; }
    Day &operator++()
    {
        ++number_;
        return *this;
    }
    friend bool operator==(Day, Day) = default;
    friend std::strong_ordering operator<=>(Day, Day) = default;

private:
    int number_ = 0;
};

// An ISO 8601 week: Monday first, week 1 holds the year's first Thursday;
// the year is the week-year (Friday 1 January 2027 is in week 53 of 2026).
class IsoWeek {
public:
    // No week.
    IsoWeek() = default;
    // No week when Week is not a week of the week-year.
    static IsoWeek Of(int Year, int Week);
    // A week text "YYYY-WW" (blanks around it aside); no week otherwise.
    static IsoWeek FromText(QStringView Text);

    bool IsValid() const { return year_ != 0; }
    int Year() const { return year_; }
    int Number() const { return week_; }

    Day Monday() const;
    Day Sunday() const { return IsValid() ? Monday() + 6 : Day(); }

    // The weeks after and before; N weeks later (N may be negative).
    IsoWeek Next() const { return Plus(1); }
    IsoWeek Previous() const { return Plus(-1); }
    IsoWeek Plus(int N) const;

    // "YYYY-WW"; empty for no week.
    QString Text() const;

    friend bool operator==(IsoWeek, IsoWeek) = default;
    friend std::strong_ordering operator<=>(IsoWeek, IsoWeek) = default;

private:
    int year_ = 0;
    int week_ = 0;
};

} // namespace brumeo
