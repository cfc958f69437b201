#include "core/time/timeclass.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"

#include <algorithm>

namespace brumeo {

namespace {

// True when Text is before the period text of axis slot Index; a slot past
// the loaded axis counts as later than every period.
bool BeforeSlot(QStringView Text, int Index)
{
    if (Index < 1 || Index > TimeAxisCount() || TimeAxis[Index].TmSW.isEmpty())
        return true;
    return Text < QStringView(TimeAxis[Index].TmSW);
}

} // namespace

PlanWindow CurrentPlanWindow()
{
    return {Gnd.PlanStart, Gnd.PlanLength, Gnd.ScreenPeriods};
}

PlanWindowTexts CurrentPlanWindowTexts()
{
    PlanWindowTexts window;
    window.Start = PeriodCodeToText(Gnd.PlanStart);
    const int count = TimeAxisCount();
    if (count < 1)
        return window;
    const int end = std::clamp(PeriodCodeToIndex(Gnd.PlanStart) + int(Gnd.PlanLength), 1, count);
    window.End = TimeAxis[std::size_t(end)].TmSW;
    return window;
}

std::uint8_t BatchTimeClass(QStringView TmSUtv0, QStringView TmSUtv9, const PlanWindow &Plan)
{
    const QStringView first = TmSUtv0.left(8);
    const QStringView last = TmSUtv9.left(8);
    const int p = PeriodCodeToIndex(Plan.PlanStart);
    const QString start = PeriodCodeToText(Plan.PlanStart);
    const QString cutOff =
        p > LongPastPeriods ? TimeAxis[p - LongPastPeriods].TmSW : PeriodCodeToText(0);

    if (first < QStringView(start)) {
        if (last < QStringView(cutOff))
            return 1;
        if (last < QStringView(start))
            return 2;
        return 3;
    }
    if (BeforeSlot(first, p + Plan.PlanLength))
        return 4;
    if (BeforeSlot(first, p + Plan.ScreenPeriods))
        return 5;
    return 1;
}

} // namespace brumeo
