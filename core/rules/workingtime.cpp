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
    if (PeriodTextToCode(from) <= 0)
        return {true, from + QStringLiteral(": ") + UndefinedPeriodMessage()};
    if (PeriodTextToCode(to) <= 0)
        return {false, to + QStringLiteral(": ") + UndefinedPeriodMessage()};
    if (PeriodTextToCode(to) < PeriodTextToCode(from))
        return {false, TextInLanguage("Den sista perioden %1 ligger före den första %2.",
                                      "The last period %1 lies before the first %2.")
                           .arg(to, from)};
    return {};
}

bool SetWorkingTime(Connection &Conn, WorkingTimeColumn Column, const QString &From,
                    const QString &To, const QString &Hours)
{
    const int from = PeriodTextToCode(From.trimmed());
    const int to = PeriodTextToCode(To.trimmed());
    if (from <= 0 || to <= 0)
        return false;
    const QString typed = Hours.trimmed();
    int hours = 0;
    if ((!typed.isEmpty() && !ReadTypedWhole(typed, hours)) || hours < 0 || hours > 999)
        return false;
    const QString column = Column == WorkingTimeColumn::Own ? QStringLiteral("EgetArbete")
                                                            : QStringLiteral("FastArbete");
    Transaction transaction(Conn);
    Conn.execute(QStringLiteral("UPDATE TidAxel SET ") + column
                     + QStringLiteral(" = ? WHERE W >= ? AND W <= ?"),
                 {hours, from, to});
    transaction.commit();
    return true;
}

} // namespace brumeo
