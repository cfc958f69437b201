/*
 * Builds the main window's caption for the open plan from the plan header: LastPlanPeriodText
 * finds the last period, and PlanCaption joins it with the file path, the first period and either
 * the lane or the house group.
 */
#include "core/model/plancaption.h"

#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/text/language.h"

#include <algorithm>

namespace brumeo {

QString LastPlanPeriodText()
{
    // PlanLength 0 or 1 gives 0 steps, so the last period is the first; PlanLength 52 gives 51.
    const int steps = std::max<int>(Gnd.PlanLength, 1) - 1;
    const int start = PeriodCodeToIndex(Gnd.PlanStart);
    // For example, start index 10 with 51 steps needs an axis of at least 61 periods.
    if (start > 0 && start + steps <= TimeAxisCount())
        return TimeAxis[start + steps].TmSW;
    if (Gnd.PlanStart == 0)
        return {};
    // Past the axis's end the period is counted on by the plan's periods per year; a code of 0
    // gives an empty text.
    const int code = AxisPeriodAfter(Gnd.PlanStart, steps, Gnd.PeriodsPerYear);
    return code != 0 ? PeriodCodeToText(code) : QString();
}

QString PlanCaption()
{
    const QString first = PeriodCodeToText(Gnd.PlanStart);
    const QString last = LastPlanPeriodText();
    if (Gnd.Linjeproduktion)
        return QStringLiteral("Brumeo - %1     Bana %2  %3 - %4")
            .arg(PlanFile, Gnd.AktHusGrupp.str(), first, last);
    // A plan working with one house group names it, so the group in force
    // is always in sight.
    QString name = PlanFile;
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    // Group "0" stands for all groups, so it is not named.
    if (!group.isEmpty() && group != QLatin1String("0"))
        name += QStringLiteral("  ") + TextInLanguage("Husgrupp", "Area group") + QLatin1Char(' ')
                + group;
    return QStringLiteral("Brumeo - %1    %2 - %3").arg(name, first, last);
}

} // namespace brumeo
