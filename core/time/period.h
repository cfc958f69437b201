#pragma once

// A period of a plan: a day, an ISO week or a month, as the plan counts its
// time (core/time/periodwords.h), with its code (year shl 16 + number).
//
// The database and the plan header keep periods as texts "YYYY-PPP" and
// codes; those forms alone do not say whether PPP is a day of the year, a
// week or a month. A Period knows, and so answers every question about its
// days: its first and last day, its weeks and month, the periods after and
// before it. What only a day can answer (its weekday, its date, the week a
// Sunday harvest counts to) is asked of a Day (core/time/day.h), reached
// through a named step: FirstDay(), LastDay(), or AsDay() of a day period.
//
// The empty period is the empty stored time: it lies neither before nor
// after any period (its comparisons are unordered), as a batch without
// time points lies in no range.

#include "core/time/day.h"
#include "core/time/periodwords.h"

#include <QString>
#include <QStringView>

#include <compare>

namespace brumeo {

class CodedPeriod;

class Period {
public:
    // The empty period.
    Period() = default;
    // The period of Code in a plan of Kind; empty when the number is no
    // period of its year (day 366 of 2026, week 53 of 2027, month 13).
    static Period OfCode(PeriodKind Kind, int Code);
    // A period text "YYYY-PPP" (blanks around it aside); empty otherwise.
    static Period FromText(PeriodKind Kind, QStringView Text);
    // A short text "YYPPP" (as inside batch identifiers, Period::ShortText):
    // five digits, YY above 50 a year of the 1900s; empty otherwise.
    static Period FromShortText(PeriodKind Kind, QStringView Text);
    // A stored time point.
    static Period OfStored(PeriodKind Kind, const CodedPeriod &Stored);
    // The period of Kind that holds the day; empty for no day.
    static Period Containing(PeriodKind Kind, Day D);
    // The same in the open plan's kind (PlanPeriodKind()).
    static Period OfPlanCode(int Code);
    static Period OfPlanText(QStringView Text);
    static Period OfPlanDay(Day D);

    bool IsEmpty() const { return code_ == 0; }
    PeriodKind Kind() const { return kind_; }
    int Code() const { return code_; }
    int Year() const { return code_ >> 16; }
    int Number() const { return code_ & 0xFFFF; }

    // The period's days.
    Day FirstDay() const;
    Day LastDay() const;
    int DayCount() const { return IsEmpty() ? 0 : LastDay() - FirstDay() + 1; }
    bool Holds(Day D) const { return D.IsValid() && D >= FirstDay() && D <= LastDay(); }
    // The day of a day period; no day for a week or a month.
    Day AsDay() const { return kind_ == PeriodKind::Day ? FirstDay() : Day(); }
    // The ISO week of the first and of the last day (a week period: the
    // week itself).
    IsoWeek FirstWeek() const { return FirstDay().Week(); }
    IsoWeek LastWeek() const { return LastDay().Week(); }
    // The month that holds the first day, as a month period.
    Period Month() const { return Containing(PeriodKind::Month, FirstDay()); }

    // The periods after and before; N periods later (N may be negative).
    // Empty for the empty period.
    Period Next() const { return Plus(1); }
    Period Previous() const { return Plus(-1); }
    Period Plus(int N) const;
    // The number of periods from this one to Other (negative when Other is
    // earlier): Plus(PeriodsTo(Other)) == Other. 0 when either is empty or
    // their kinds differ.
    int PeriodsTo(const Period &Other) const;

    // "YYYY-PPP"; eight blanks for the empty period (as the stored form).
    QString Text() const;
    // "YYPPP" (inside batch identifiers); five blanks for the empty period.
    QString ShortText() const;
    // The period as a reader names it: a day "2027-003", a week "2027-01"
    // (its ISO week text), a month "2026-010". Empty for the empty period.
    QString Label() const;
    // The calendar day standing for the period in the climate and sun
    // figures: the day itself, the week's Thursday, the 16th day of a
    // 30-day month counted from 1 January.
    Day RepresentativeDay() const;

    friend bool operator==(const Period &a, const Period &b)
    {
        return a.kind_ == b.kind_ && a.code_ == b.code_;
    }
    // Unordered when either is empty or their kinds differ.
    friend std::partial_ordering operator<=>(const Period &a, const Period &b)
    {
        if (a.IsEmpty() || b.IsEmpty() || a.kind_ != b.kind_)
            return std::partial_ordering::unordered;
        return a.code_ <=> b.code_;
    }

private:
    PeriodKind kind_ = PeriodKind::Week;
    int code_ = 0;
};

// The kind of period of the open plan (Gnd.PeriodsPerYear).
PeriodKind PlanPeriodKind();

} // namespace brumeo
