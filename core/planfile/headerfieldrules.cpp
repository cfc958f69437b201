/*
 * Each check is one line over a shared rule: text fields use the program-wide control-character
 * test and stored-text check, numbers an inclusive range whose bounds the message shows as whole
 * numbers, and the period helpers derive a new plan's length, screen span and x-scale from its
 * kind of plan. Messages come in the program's language through TextInLanguage.
 */
#include "core/planfile/headerfieldrules.h"

#include "platform/db/storedtext.h"
#include "platform/text/language.h"

#include <algorithm>

namespace brumeo {

bool IsHeaderTextChar(QChar Char)
{
    return !IsControlCharacter(Char.unicode());
}

bool IsHeaderText(const QString &Text)
{
    return std::all_of(Text.begin(), Text.end(), IsHeaderTextChar);
}

QString HeaderTextProblem(const QString &Caption, const QString &Text)
{
    // The width is the caller's to check: the header's own, or the edit's.
    const QString problem = StoredTextProblem(Text, TextColumnRule{}, Caption);
    // An empty result means acceptable and stays empty; only a real message gets the closing full
    // stop.
    return problem.isEmpty() ? problem : problem + QLatin1Char('.');
}

QString HeaderNumberProblem(double Value, double Low, double High)
{
    if (Value >= Low && Value <= High)
        return {};
    return TextInLanguage("Talet måste vara mellan %1 och %2.",
                          "The number must be between %1 and %2.")
        .arg(QString::number(Low, 'f', 0), QString::number(High, 'f', 0));
}

NewPlanPeriods NewPlanPeriodsOf(int PeriodsPerYear, int Length)
{
    // A value that is no kind of plan is treated as weeks.
    const int perYear = IsPlanPeriodsPerYear(PeriodsPerYear) ? PeriodsPerYear : 53;
    // 80 weeks are 18 months or 560 days; a year is 52 weeks, 12 months or
    // 365 days.
    const int span = std::min(kMostScreenPeriods, (80 * perYear + 26) / 53);
    // One year is the periods per year less one for weeks and days (52, 365), but all 12 for
    // months.
    const int year = perYear == 12 ? 12 : perYear - 1;
    NewPlanPeriods p;
    // Example, 53 periods a year and Length 0: span (80·53+26)/53 = 80, PlanLength 52,
    // ScreenPeriods 80. For 366 the span is cut to 405 and PlanLength 365.
    p.PlanLength = Length >= 1 && Length <= kMostScreenPeriods ? Length : year;
    p.ScreenPeriods = std::max(span, p.PlanLength);
    // Integer division of the longest screen by the plan length, clamped: 405/52 = 7 gives 4,
    // 405/365 = 1 gives 1, so a short plan never exceeds 4 pixels a period.
    p.XSkala = std::clamp(kMostScreenPeriods / p.PlanLength, 1, 4);
    return p;
}

QString NewPlanLengthProblem(int Length, const QString &Typed)
{
    if (Length >= 1 && Length <= kMostScreenPeriods)
        return {};
    return TextInLanguage("Nya planers längd %1: en plan har 1 till %2 perioder.",
                          "Length of new plans %1: a plan has 1 to %2 periods.")
        .arg(Typed.trimmed())
        .arg(kMostScreenPeriods);
}

bool IsPlanPeriodsPerYear(int PeriodsPerYear)
{
    return PeriodsPerYear == 12 || PeriodsPerYear == 53 || PeriodsPerYear == 366;
}

QString PeriodsPerYearProblem(int PeriodsPerYear)
{
    if (IsPlanPeriodsPerYear(PeriodsPerYear))
        return {};
    return TextInLanguage("%1 planeringsperioder per år kan ingen plan ha: en plan har 12 "
                          "(månader), 53 (veckor) eller 366 (dagar).",
                          "No plan can have %1 planning periods per year: a plan has 12 "
                          "(months), 53 (weeks) or 366 (days).")
        .arg(PeriodsPerYear);
}

bool IsComparisonDays(int Days)
{
    return Days == 1 || Days == 7 || Days == 365;
}

} // namespace brumeo
