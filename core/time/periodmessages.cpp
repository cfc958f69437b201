/*
 * Builds the program-language texts shown when a typed period is refused. Most of them end with a
 * line giving the time axis range, read from the first and last slots of TimeAxis.
 * RangeOrderProblem checks separately whether a range is reversed, by comparing texts.
 */
#include "core/time/periodmessages.h"

#include "core/messages.h"
#include "core/time/timeaxis.h"
#include "platform/text/language.h"

namespace brumeo {

namespace {

QString WithRange(const QString &message)
{
    const QString range = AxisRangeText();
    return range.isEmpty() ? message : message + QLatin1Char('\n') + range;
}

} // namespace

QString AxisRangeText()
{
    // The axis is one-based: slot 1 is its first period and slot count its last.
    const int count = TimeAxisCount();
    if (count < 1)
        return {};
    return TextInLanguage("Tidsaxeln går från %1 till %2.", "The time axis runs from %1 to %2.")
        .arg(TimeAxis[1].TmSW.trimmed(), TimeAxis[count].TmSW.trimmed());
}

QString UndefinedPeriodMessage()
{
    return WithRange(MsgTidpunktSaknas);
}

QString InvalidPeriodMessage()
{
    return InvalidPeriodMessage(AxisRangeText());
}

QString InvalidPeriodMessage(const QString &Periods)
{
    const QString message =
        TextInLanguage("Ogiltig tidsangivelse. Försök igen.", "Invalid period. Try again.");
    return Periods.isEmpty() ? message : message + QLatin1Char('\n') + Periods;
}

QString InvalidPeriodCaption()
{
    return TextInLanguage("Ogiltig tidsangivelse", "Invalid period");
}

QString RangeOrderProblem(const QString &From, const QString &To, bool Weeks,
                          const QString &Outcome)
{
    const QString from = From.trimmed(), to = To.trimmed();
    // No problem when either end is blank or To is not before From. QString comparison orders
    // "YYYY-PPP" texts in time, so "2026-052" lies before "2027-003".
    if (from.isEmpty() || to.isEmpty() || !(to < from))
        return {};
    const QString text =
        Weeks ? TextInLanguage("Den sista veckan %1 ligger före den första %2: %3",
                               "The last week %1 lies before the first %2: %3")
              : TextInLanguage("Den sista perioden %1 ligger före den första %2: %3",
                               "The last period %1 lies before the first %2: %3");
    // To fills %1, From fills %2 and Outcome fills %3.
    return text.arg(to, from, Outcome);
}

} // namespace brumeo
