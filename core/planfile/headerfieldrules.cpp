#include "core/planfile/headerfieldrules.h"

#include "platform/text/language.h"

#include <algorithm>

namespace brumeo {

bool IsHeaderTextChar(QChar Char)
{
    return Char.category() != QChar::Other_Control;
}

bool IsHeaderText(const QString &Text)
{
    return std::all_of(Text.begin(), Text.end(), IsHeaderTextChar);
}

QString HeaderTextProblem(const QString &Caption, const QString &Text)
{
    if (IsHeaderText(Text))
        return {};
    return TextInLanguage("%1 får inte innehålla tabbar, radbrytningar eller andra styrtecken.",
                          "%1 may not hold tabs, line breaks or other control characters.")
        .arg(Caption);
}

QString HeaderNumberProblem(double Value, double Low, double High)
{
    if (Value >= Low && Value <= High)
        return {};
    return TextInLanguage("Talet måste vara mellan %1 och %2.",
                          "The number must be between %1 and %2.")
        .arg(QString::number(Low, 'f', 0), QString::number(High, 'f', 0));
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
