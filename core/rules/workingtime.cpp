/*
 * Checks and applies a typed working time, in hours per week, over a range of time-axis periods.
 * CheckWorkingTimeRange and WorkingHoursProblem give the messages for a range or an hour value
 * that is refused. SetWorkingTime checks both again on its own and writes one column of TidAxel in
 * a single transaction.
 */
#include "core/rules/workingtime.h"

#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"
#include "platform/text/typednumber.h"

namespace brumeo {

WorkingTimeRangeRefusal CheckWorkingTimeRange(const QString &From, const QString &To)
{
    const QString from = From.trimmed();
    const QString to = To.trimmed();
    // The flag is true only when the first period is refused; the other refusals carry false.
    if (PeriodTextToCode(from) <= 0)
        return {true, from + QStringLiteral(": ") + UndefinedPeriodMessage()};
    if (PeriodTextToCode(to) <= 0)
        return {false, to + QStringLiteral(": ") + UndefinedPeriodMessage()};
    // From "2011-010" to "2011-005" is refused, because the last code lies before the first.
    if (PeriodTextToCode(to) < PeriodTextToCode(from))
        return {false, TextInLanguage("Den sista perioden %1 ligger före den första %2.",
                                      "The last period %1 lies before the first %2.")
                           .arg(to, from)};
    return {};
}

namespace {

constexpr double kMostHoursAWeek = 999;

// The hours of a typed working time; false when it is none.
bool ReadWorkingHours(const QString &Hours, double &Value)
{
    const QString typed = Hours.trimmed();
    Value = 0;
    // An empty text means no hours and is accepted as 0; any other text must parse and lie from 0
    // to 999.
    return typed.isEmpty() || (ReadTypedNumber(typed, Value) && IsWorkingHours(Value));
}

} // namespace

bool IsWorkingHours(double Hours)
{
    return Hours >= 0 && Hours <= kMostHoursAWeek;
}

QString WorkingHoursProblem(const QString &Hours)
{
    double hours = 0;
    if (ReadWorkingHours(Hours, hours))
        return {};
    const QString caption = TextInLanguage("Arbetstid", "Working time");
    // A text that does not read as a decimal gets the typed-number message; a readable number out
    // of range gets the 0 to 999 message.
    if (const QString problem =
            TypedNumberProblem(Hours.trimmed(), caption, TypedNumberKind::Decimal);
        !problem.isEmpty())
        return problem + QLatin1Char('.');
    return TextInLanguage("%1 måste vara från 0 till 999 timmar per vecka.",
                          "%1 must be from 0 to 999 hours a week.")
        .arg(caption);
}

bool SetWorkingTime(Connection &Conn, WorkingTimeColumn Column, const QString &From,
                    const QString &To, const QString &Hours)
{
    const int from = PeriodTextToCode(From.trimmed());
    const int to = PeriodTextToCode(To.trimmed());
    // Nothing is written when either period has no code or the hours are refused.
    if (from <= 0 || to <= 0)
        return false;
    double hours = 0;
    if (!ReadWorkingHours(Hours, hours))
        return false;
    const QString column = Column == WorkingTimeColumn::Own ? QStringLiteral("EgetArbete")
                                                            : QStringLiteral("FastArbete");
    Transaction transaction(Conn);
    // Both ends are inclusive, and with To before From no row matches.
    Conn.execute(QStringLiteral("UPDATE TidAxel SET ") + column
                     + QStringLiteral(" = ? WHERE W >= ? AND W <= ?"),
                 {hours, from, to});
    transaction.commit();
    return true;
}

} // namespace brumeo
