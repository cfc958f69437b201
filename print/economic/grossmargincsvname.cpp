/*
 * Builds the proposed CSV file name from the prefix, the plan file's base name and today's date,
 * then turns slashes, backslashes, colons and control characters into "-".
 */
#include "print/economic/grossmargincsvname.h"

#include "core/planfile/planheader.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

#include <QFileInfo>

namespace brumeo {

QString GrossMarginCsvName(const QString &prefix)
{
    QString name =
        prefix + QFileInfo(PlanFile).completeBaseName() + QLatin1Char('_') + DateToStr(Today());
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            c = u'-';
    return name;
}

} // namespace brumeo
