/*
 * Builds and steps through plan periods held as a kind plus a code (year shifted left 16 bits,
 * plus the number). Every factory ends in OfCode, which checks the year and the number against the
 * periods that year has, so a bad input becomes the empty period (code 0). Day questions go
 * through a Day: FirstDay converts a period to its first day, and Containing converts a day back
 * to a period. Months are counted by arithmetic on year and month. The Plan* forms take the kind
 * from Gnd.PeriodsPerYear through PlanPeriodKind.
 */
#include "core/time/period.h"

#include "core/planfile/planheader.h"
#include "core/time/codedperiod.h"
#include "core/time/periods.h"
#include "platform/calendar/calendar.h"

namespace brumeo {

namespace {

// How many numbers Year has for Kind: its days (from DaysInYear), 12 months, or its ISO weeks; any
// kind other than Day or Month falls through to the ISO week count.
int PeriodsInYear(PeriodKind Kind, int Year)
{
    switch (Kind) {
    case PeriodKind::Day:
        return DaysInYear(Year);
    case PeriodKind::Month:
        return 12;
    case PeriodKind::Week:
        break;
    }
    return IsoWeeksInYear(Year);
}

} // namespace

Period Period::OfCode(PeriodKind Kind, int Code)
{
    Period period;
    // For 2027 week 3 the code is 2027 × 65536 + 3 = 132841475, which splits back into year 2027
    // and number 3.
    const int year = Code >> 16, number = Code & 0xFFFF;
    // Code > 0 turns away zero and negative codes. The number must exist in its year, so month 0
    // and week 0 both fail number >= 1.
    if (Code > 0 && year >= 1 && year <= 9998 && number >= 1
        && number <= PeriodsInYear(Kind, year)) {
        // The kind is set only on success; a refused code keeps the default kind Week with code 0,
        // so every refused result equals every other.
        period.kind_ = Kind;
        period.code_ = Code;
    }
    return period;
}

Period Period::FromText(PeriodKind Kind, QStringView Text)
{
    // ParsePeriodText gives 0 for a malformed text, and OfCode refuses 0.
    return OfCode(Kind, ParsePeriodText(Text));
}

Period Period::FromShortText(PeriodKind Kind, QStringView Text)
{
    bool ok = false;
    const int value = Text.toInt(&ok);
    // The text must be five characters that read as a positive number, so "00000" is refused.
    // ShortNumberToCode turns 27003 into 2027-003, 99052 into 1999-052 and 50001 into 1950-001.
    if (Text.size() != 5 || !ok || value <= 0)
        return {};
    return OfCode(Kind, ShortNumberToCode(value));
}

Period Period::OfStored(PeriodKind Kind, const CodedPeriod &Stored)
{
    // A stored code above 0 wins; a row holding only its text is still read from that text.
    return Stored.Code() > 0 ? OfCode(Kind, Stored.Code()) : FromText(Kind, Stored.Text());
}

Period Period::Containing(PeriodKind Kind, Day D)
{
    if (!D.IsValid())
        return {};
    switch (Kind) {
    case PeriodKind::Day:
        return OfCode(Kind, D.Code());
    case PeriodKind::Month:
        // A day of 5 October 2026 gives (2026 << 16) + 10.
        return OfCode(Kind, (D.Year() << 16) + D.Month());
    case PeriodKind::Week:
        break;
    }
    // The ISO week year can differ from the calendar year: 1 January 2027 lies in week 53 of 2026.
    const IsoWeek week = D.Week();
    return OfCode(Kind, (week.Year() << 16) + week.Number());
}

Period Period::OfPlanCode(int Code)
{
    return OfCode(PlanPeriodKind(), Code);
}

Period Period::OfPlanText(QStringView Text)
{
    return FromText(PlanPeriodKind(), Text);
}

Period Period::OfPlanDay(Day D)
{
    return Containing(PlanPeriodKind(), D);
}

Day Period::FirstDay() const
{
    if (IsEmpty())
        return {};
    switch (kind_) {
    case PeriodKind::Day:
        return Day::OfYearDay(Year(), Number());
    case PeriodKind::Month:
        return Day::OfDate(Year(), Number(), 1);
    case PeriodKind::Week:
        break;
    }
    return IsoWeek::Of(Year(), Number()).Monday();
}

Day Period::LastDay() const
{
    if (IsEmpty())
        return {};
    switch (kind_) {
    case PeriodKind::Day:
        return FirstDay();
    case PeriodKind::Month:
        // Takes the month's last day from DaysInMonth, so February ends on the 28th or the 29th.
        return Day::OfDate(Year(), Number(), DaysInMonth(Year(), Number()));
    case PeriodKind::Week:
        break;
    }
    return FirstDay() + 6;
}

Period Period::Plus(int N) const
{
    if (IsEmpty())
        return {};
    switch (kind_) {
    case PeriodKind::Day:
        // Steps by days, so a step can cross a year end; a day that is not valid gives the empty
        // period.
        return Containing(kind_, FirstDay() + N);
    case PeriodKind::Month: {
        // Counts months from year 0 with a zero-based month. For 2026-011 plus 3: 2026 × 12 + 10 +
        // 3 = 24325, which is year 2027 and remainder 1, giving month 2.
        const int months = Year() * 12 + (Number() - 1) + N;
        return OfCode(kind_, ((months / 12) << 16) + months % 12 + 1);
    }
    case PeriodKind::Week:
        break;
    }
    // Steps seven days from the Monday, so the calendar rather than the week number decides
    // whether week 53 exists.
    return Containing(kind_, FirstDay() + 7 * N);
}

int Period::PeriodsTo(const Period &Other) const
{
    if (IsEmpty() || Other.IsEmpty() || kind_ != Other.kind_)
        return 0;
    switch (kind_) {
    case PeriodKind::Day:
        return Other.FirstDay() - FirstDay();
    case PeriodKind::Month:
        // From 2026-011 to 2027-002: 1 × 12 + 2 − 11 = 3.
        return (Other.Year() - Year()) * 12 + Other.Number() - Number();
    case PeriodKind::Week:
        break;
    }
    // Mondays lie a multiple of 7 apart, so the division is exact.
    return (Other.FirstDay() - FirstDay()) / 7;
}

QString Period::Text() const
{
    return PeriodCodeToText(code_);
}

QString Period::ShortText() const
{
    return PeriodCodeToShort(code_);
}

QString Period::Label() const
{
    if (IsEmpty())
        return {};
    return kind_ == PeriodKind::Week ? FirstWeek().Text() : Text();
}

Day Period::RepresentativeDay() const
{
    if (IsEmpty())
        return {};
    const Day jan1 = Day::OfDate(Year(), 1, 1);
    switch (kind_) {
    case PeriodKind::Day:
        return FirstDay();
    case PeriodKind::Month:
        // Counts 30-day months from 1 January: month 3 gives jan1 + 75, which is 17 March in a
        // common year.
        return jan1 + 30 * (Number() - 1) + 15;
    case PeriodKind::Week:
        break;
    }
    // Counts from 1 January, not from the ISO week's Monday: week 1 gives 4 January.
    return jan1 + 7 * (Number() - 1) + 3;
}

PeriodKind PlanPeriodKind()
{
    return PeriodKindOf(Gnd.PeriodsPerYear);
}

} // namespace brumeo
