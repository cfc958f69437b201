/*
 * Classifies a batch by comparing its first and last period texts with bounds taken from the plan
 * window. TimeBoundsOf works the bounds out once, and BatchTimeClass tests each batch against
 * them. The end slots are checked against the loaded axis through BeforeSlot.
 */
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
    // An empty text in the slot counts the same as a slot off the axis.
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
    // End is the slot PlanLength steps after the start slot, held within 1..count. A start that is
    // not on the axis gives slot 0, so the end is PlanLength held in that range.
    const int end = std::clamp(PeriodCodeToIndex(Gnd.PlanStart) + int(Gnd.PlanLength), 1, count);
    window.End = TimeAxis[std::size_t(end)].TmSW;
    return window;
}

BatchTimeBounds TimeBoundsOf(const PlanWindow &Plan)
{
    const int p = PeriodCodeToIndex(Plan.PlanStart);
    BatchTimeBounds bounds;
    bounds.Start = PeriodCodeToText(Plan.PlanStart);
    // The long-past bound is the text 320 slots before the start. With fewer slots before the
    // start it is eight blanks, which sort below any period text beginning with a digit.
    bounds.LongPast =
        p > LongPastPeriods ? TimeAxis[p - LongPastPeriods].TmSW : PeriodCodeToText(0);
    bounds.PlanEnd = p + Plan.PlanLength;
    bounds.ScreenEnd = p + Plan.ScreenPeriods;
    return bounds;
}

std::uint8_t BatchTimeClass(QStringView TmSUtv0, QStringView TmSUtv9,
                            const BatchTimeBounds &Bounds)
{
    const QStringView first = TmSUtv0.left(8);
    const QStringView last = TmSUtv9.left(8);
    if (first < QStringView(Bounds.Start)) {
        if (last < QStringView(Bounds.LongPast))
            return 1;
        if (last < QStringView(Bounds.Start))
            return 2;
        return 3;
    }
    if (BeforeSlot(first, Bounds.PlanEnd))
        return 4;
    if (BeforeSlot(first, Bounds.ScreenEnd))
        return 5;
    return 1;
}

std::uint8_t BatchTimeClass(QStringView TmSUtv0, QStringView TmSUtv9, const PlanWindow &Plan)
{
    return BatchTimeClass(TmSUtv0, TmSUtv9, TimeBoundsOf(Plan));
}

} // namespace brumeo
