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
    return WithRange(QStringLiteral("Ogiltig tidsangivelse. Försök igen."));
}

} // namespace brumeo
