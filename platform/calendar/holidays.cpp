#include "platform/calendar/holidays.h"

#include "platform/calendar/calendar.h"

#include <QStringList>

#include <algorithm>

namespace brumeo {

namespace {

enum class Rule {
    Fixed,       // A = month, B = day
    Easter,      // A = days after Easter Sunday
    WeekdayFrom, // A = month, B = first day, C = weekday (0 Monday): first such weekday on or after
    Election     // general-election Sunday in September, every fourth year
};

struct DayRule {
    SwedishDayType Type;
    SwedishDayKind Kind;
    bool FlagDay;
    const char *Name;
    Rule How;
    int A = 0, B = 0, C = 0;
    int FromYear = 1;
    int ToYear = 9999;
};

using K = SwedishDayKind;
using T = SwedishDayType;

const DayRule Rules[] = {
    {T::Nyarsdagen, K::PublicHoliday, true, "Nyårsdagen", Rule::Fixed, 1, 1},
    {T::Trettondedagen, K::PublicHoliday, false, "Trettondedag jul", Rule::Fixed, 1, 6},
    {T::KonungensNamnsdag, K::FlagDay, true, "Konungens namnsdag", Rule::Fixed, 1, 28},
    {T::KronprinsessansNamnsdag, K::FlagDay, true, "Kronprinsessans namnsdag", Rule::Fixed, 3, 12},
    {T::Langfredagen, K::PublicHoliday, false, "Långfredagen", Rule::Easter, -2},
    {T::Paskafton, K::Eve, false, "Påskafton", Rule::Easter, -1},
    {T::Paskdagen, K::PublicHoliday, true, "Påskdagen", Rule::Easter, 0},
    {T::AnnandagPask, K::PublicHoliday, false, "Annandag påsk", Rule::Easter, 1},
    {T::KonungensFodelsedag, K::FlagDay, true, "Konungens födelsedag", Rule::Fixed, 4, 30},
    {T::ForstaMaj, K::PublicHoliday, true, "Första maj", Rule::Fixed, 5, 1},
    {T::KristiHimmelsfardsdag, K::PublicHoliday, false, "Kristi himmelsfärdsdag", Rule::Easter, 39},
    {T::Veterandagen, K::FlagDay, true, "Veterandagen", Rule::Fixed, 5, 29, 0, 2018},
    {T::Pingstafton, K::Eve, false, "Pingstafton", Rule::Easter, 48},
    {T::Pingstdagen, K::PublicHoliday, true, "Pingstdagen", Rule::Easter, 49},
    {T::AnnandagPingst, K::PublicHoliday, false, "Annandag pingst", Rule::Easter, 50, 0, 0, 1,
     2004},
    {T::Nationaldagen, K::FlagDay, true, "Sveriges nationaldag", Rule::Fixed, 6, 6, 0, 1, 2004},
    {T::Nationaldagen, K::PublicHoliday, true, "Sveriges nationaldag", Rule::Fixed, 6, 6, 0, 2005},
    {T::Midsommarafton, K::Eve, false, "Midsommarafton", Rule::WeekdayFrom, 6, 19, 4},
    {T::Midsommardagen, K::PublicHoliday, true, "Midsommardagen", Rule::WeekdayFrom, 6, 20, 5},
    {T::KronprinsessansFodelsedag, K::FlagDay, true, "Kronprinsessans födelsedag", Rule::Fixed, 7,
     14},
    {T::DrottningensNamnsdag, K::FlagDay, true, "Drottningens namnsdag", Rule::Fixed, 8, 8},
    {T::Valdagen, K::FlagDay, true, "Valdagen", Rule::Election},
    {T::FNDagen, K::FlagDay, true, "FN-dagen", Rule::Fixed, 10, 24},
    {T::AllaHelgonsDag, K::PublicHoliday, false, "Alla helgons dag", Rule::WeekdayFrom, 10, 31, 5},
    {T::GustavAdolfsdagen, K::FlagDay, true, "Gustav Adolfsdagen", Rule::Fixed, 11, 6},
    {T::Nobeldagen, K::FlagDay, true, "Nobeldagen", Rule::Fixed, 12, 10},
    {T::DrottningensFodelsedag, K::FlagDay, true, "Drottningens födelsedag", Rule::Fixed, 12, 23},
    {T::Julafton, K::Eve, false, "Julafton", Rule::Fixed, 12, 24},
    {T::Juldagen, K::PublicHoliday, true, "Juldagen", Rule::Fixed, 12, 25},
    {T::AnnandagJul, K::PublicHoliday, false, "Annandag jul", Rule::Fixed, 12, 26},
    {T::Nyarsafton, K::Eve, false, "Nyårsafton", Rule::Fixed, 12, 31},
};

int FirstWeekdayFrom(int Year, int Month, int Day, int Weekday)
{
    const int from = JulDay(Year, Month, Day);
    return from + (Weekday - DayOfWeek(from) + 7) % 7;
}

// Day number of the rule's day in Year, or 0 when it has none that year.
int RuleDay(const DayRule &r, int Year)
{
    if (Year < r.FromYear || Year > r.ToYear)
        return 0;
    switch (r.How) {
    case Rule::Fixed:
        return JulDay(Year, r.A, r.B);
    case Rule::Easter: {
        const CalendarDate easter = GetEasterDate(Year);
        return JulDay(Year, easter.Month, easter.Day) + r.A;
    }
    case Rule::WeekdayFrom:
        return FirstWeekdayFrom(Year, r.A, r.B, r.C);
    case Rule::Election:
        if (Year < 1994 || (Year - 1994) % 4 != 0)
            return 0;
        // Second Sunday of September from 2014, the third before.
        return FirstWeekdayFrom(Year, 9, Year >= 2014 ? 8 : 15, 6);
    }
    return 0;
}

} // namespace

std::vector<SwedishDay> SwedishDays(int DayNumber)
{
    const int year = GetDate(DayNumber).Year;
    std::vector<SwedishDay> days;
    for (const DayRule &r : Rules) {
        if (RuleDay(r, year) == DayNumber)
            days.push_back({r.Type, r.Kind, r.FlagDay, QString::fromUtf8(r.Name)});
    }
    std::stable_sort(days.begin(), days.end(), [](const SwedishDay &a, const SwedishDay &b) {
        return static_cast<int>(a.Kind) < static_cast<int>(b.Kind);
    });
    return days;
}

QString SwedishDayName(int DayNumber)
{
    QStringList names;
    for (const SwedishDay &d : SwedishDays(DayNumber))
        names << d.Name;
    return names.join(QStringLiteral(", "));
}

bool IsSwedishPublicHoliday(int DayNumber)
{
    const auto days = SwedishDays(DayNumber);
    return std::any_of(days.begin(), days.end(),
                       [](const SwedishDay &d) { return d.Kind == SwedishDayKind::PublicHoliday; });
}

} // namespace brumeo
