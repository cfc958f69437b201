/*
 * Places the rows of a cultivation template on the plan's period axis from an anchor period at an
 * anchor row, and turns faults in that placing into message texts. ScheduleAxis maps 1-based slots
 * to period codes, seasons and texts. Schedule looks up the anchor's slot, asks Scheduler for row
 * 1's slot by template type, then, unless only the start is wanted, places every row and checks
 * that all lie on the axis. A row's step length is chosen by the season of the slot it steps from.
 */
#include "core/model/templateschedule.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "platform/calendar/calendar.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brumeo {

int ScheduleAxis::Season(int i) const
{
    // Slots are 1-based, so slot i is Slots[i-1]. A day axis takes the week number of the day, and
    // other axes take the low 16 bits of the code.
    const int code = Slots[static_cast<std::size_t>(i - 1)].W;
    if (PeriodKindOf(PeriodsPerYear) == PeriodKind::Day)
        return Period::OfCode(PeriodKind::Day, code).AsDay().Week().Number();
    return code & 0xFFFF;
}

int ScheduleAxis::IndexOf(int Code) const
{
    // Both code 0 and a code not on the axis give 0, so 0 always means off the axis; a found code
    // gives its 1-based slot.
    if (Code == 0)
        return 0;
    // The axis runs in time order, so its codes ascend.
    const auto it =
        std::lower_bound(Slots.begin(), Slots.end(), Code,
                         [](const TimeAxisType &slot, int code) { return slot.W < code; });
    if (it == Slots.end() || it->W != Code)
        return 0;
    return static_cast<int>(it - Slots.begin()) + 1;
}

QString ScheduleAxis::Text(int i) const
{
    // Slots outside 1..Count give a null text.
    if (i < 1 || i > Count())
        return QString();
    return PeriodCodeToText(Slots[static_cast<std::size_t>(i - 1)].W);
}

ScheduleAxis PlanScheduleAxis()
{
    // Entry 0 of TimeAxis is skipped: the axis is its TimeAxisCount entries from index 1 on.
    return ScheduleAxis{std::span<const TimeAxisType>(TimeAxis.data() + 1,
                                                      static_cast<std::size_t>(TimeAxisCount())),
                        Gnd.PeriodsPerYear};
}

std::span<const TemplateRowType> LoadedTemplateRows()
{
    // A negative row count gives an empty span, and one above MaxRowNumber is cut to it.
    const int n = std::clamp<int>(Gnd.GNOdlRad.N, 0, MaxRowNumber);
    return std::span<const TemplateRowType>(CurrentTemplateRows.begin(),
                                            static_cast<std::size_t>(n));
}

IsoWeek HarvestWeek(int Code, int PeriodsPerYear)
{
    return Period::OfCode(PeriodKindOf(PeriodsPerYear), Code).FirstDay().HarvestWeek();
}

QString HarvestWeekText(int Code, int PeriodsPerYear)
{
    return HarvestWeek(Code, PeriodsPerYear).Text();
}

QString DevelopmentRowMissingText(const QString &Week)
{
    return ProgramText("Utvecklingstidsrad saknas för skördevecka ",
                       "Development-time row missing for harvest week ")
           + Week;
}

int DevelopmentDaysToPeriods(int Days, int PeriodsPerYear)
{
    // Days are rounded to the nearest period, halves away from zero. With 53 a year, 10 days gives
    // 1.43, which rounds to 1. With 12 a year, 45 days gives 1.48, which rounds to 1. Any other
    // count keeps days.
    switch (PeriodsPerYear) {
    case 53:
        return static_cast<int>(std::lround(Days / 7.0));
    case 12:
        return static_cast<int>(std::lround(Days * 12.0 / 365.25));
    default:
        return Days;
    }
}

QString ScheduleFaultText(ScheduleFault Fault)
{
    switch (Fault) {
    case ScheduleFault::None:
        return QString();
    case ScheduleFault::AnchorOffAxis:
        return UndefinedPeriodMessage();
    case ScheduleFault::SeasonMissing:
        return QString::fromUtf16(kSeasonMissingText);
    case ScheduleFault::StartBeforeAxis:
        return QString::fromUtf16(kStartBeforeAxisText);
    case ScheduleFault::EndAfterAxis:
        return QString::fromUtf16(kEndAfterAxisText);
    }
    return QString();
}

namespace {

// The scheduler's working view of one request.
class Scheduler {
public:
    // Holds a view of the rows and a reference to the axis, so both must outlive the Scheduler, as
    // they do inside Schedule.
    Scheduler(std::span<const TemplateRowType> rows, const ScheduleAxis &axis)
        : rows_(rows), axis_(axis)
    {}

    int RowCount() const { return static_cast<int>(rows_.size()); }

    // Length of row r's step when the row lies in season s: the first
    // interval covering s, intervals with Frm 0 included.
    std::optional<int> Length(int r, int s) const
    {
        // Rows and intervals are 1-based. The first interval whose Frm..Tom covers s wins, and the
        // result is nullopt when none does.
        const TemplateRowType &row = rows_[static_cast<std::size_t>(r - 1)];
        for (int k = 1; k <= MaxSeasonIntervals; ++k)
            if (row.Frm[k] <= s && s <= row.Tom[k])
                return row.Vec[k];
        return std::nullopt;
    }

    // Length of row r's step from slot p, which must be on the axis.
    std::optional<int> LengthAt(int r, int p) const
    {
        // A slot off the axis has no season, so a step from it has no length.
        if (p < 1 || p > axis_.Count())
            return std::nullopt;
        return Length(r, axis_.Season(p));
    }

    // Longest and shortest length over the intervals with Frm above 0.
    std::optional<std::pair<int, int>> Bounds(int r) const
    {
        const TemplateRowType &row = rows_[static_cast<std::size_t>(r - 1)];
        std::optional<std::pair<int, int>> out;
        for (int k = 1; k <= MaxSeasonIntervals; ++k) {
            // Unlike Length, the bounds leave out intervals with Frm 0; a row with no other
            // interval has no bounds.
            if (row.Frm[k] == 0)
                continue;
            const int v = row.Vec[k];
            if (!out)
                out = std::pair{v, v};
            else
                out = std::pair{std::max(out->first, v), std::min(out->second, v)};
        }
        return out;
    }

    // The start of types 1 and 2 by the candidate search.
    ScheduleFault SearchStart(int end, int a, int &start) const
    {
        // The rows before the anchor give the span of possible starts, from end minus their
        // longest steps to end minus their shortest. With end 20 and rows bounded (5,3) and (4,4),
        // starts 11 to 13 are tried.
        int maxBefore = 0;
        int minBefore = 0;
        for (int r = 1; r < a; ++r) {
            const auto b = Bounds(r);
            if (!b)
                return ScheduleFault::SeasonMissing;
            maxBefore += b->first;
            minBefore += b->second;
        }
        if (end - maxBefore < 1)
            return ScheduleFault::StartBeforeAxis;
        // The rows from the anchor to the last but one must fit after it at their longest; a row
        // without bounds adds 0.
        int maxAfter = 0;
        for (int r = a; r < RowCount(); ++r)
            if (const auto b = Bounds(r))
                maxAfter += b->first;
        if (end + maxAfter >= axis_.Count())
            return ScheduleFault::EndAfterAxis;

        int exact = 0;
        int before = 0;
        // Each candidate walks rows 1..a-1 with the lengths of the seasons it meets. The latest
        // candidate that lands exactly on end wins; otherwise the latest that lands short of it
        // does. With a of 1, the only candidate is end itself.
        for (int c = end - maxBefore; c <= end - minBefore; ++c) {
            int p = c;
            bool offAxis = false;
            for (int r = 1; r < a; ++r) {
                // This is checked before LengthAt, whose missing length off the axis would end the
                // whole search as SeasonMissing.
                if (p > axis_.Count()) {
                    // Walked past the axis: this candidate arrives after
                    // the anchor.
                    offAxis = true;
                    break;
                }
                const auto v = LengthAt(r, p);
                if (!v)
                    return ScheduleFault::SeasonMissing;
                p += *v;
            }
            if (offAxis)
                continue;
            if (p == end)
                exact = c;
            else if (p < end)
                before = c;
        }
        // Every candidate is at least 1, so 0 means none landed on or before end.
        start = exact ? exact : before;
        return start ? ScheduleFault::None : ScheduleFault::SeasonMissing;
    }

    // Row 1 for any type; end is the anchor's slot.
    ScheduleFault FindStart(int end, int a, int mallTyp, const DevelopmentTimes &dev,
                            int &start) const
    {
        switch (mallTyp) {
        case 3: {
            // Type 3 measures row 1 back from the anchor by the step of the row just before it,
            // taken in the anchor's season, so it needs a row before the anchor.
            if (a < 2)
                return ScheduleFault::SeasonMissing;
            const auto v = LengthAt(a - 1, end);
            if (!v)
                return ScheduleFault::SeasonMissing;
            start = end - *v;
            break;
        }
        case 4:
            // Type 4 counts dev.UtvTid slots back from the anchor.
            start = end - dev.UtvTid;
            break;
        // Any other type, 1 and 2 among them, searches, and the search's result is returned
        // without the range check below.
        default:
            return SearchStart(end, a, start);
        }
        return start < 1 ? ScheduleFault::StartBeforeAxis : ScheduleFault::None;
    }

    // Every row's slot after the start is known.
    ScheduleFault PlaceRows(int end, int a, int start, int mallTyp, const DevelopmentTimes &dev,
                            std::vector<int> &t) const
    {
        const int n = RowCount();
        // t is 1-based like the rows: t[0] stays 0 and is never checked as a row.
        t.assign(static_cast<std::size_t>(n) + 1, 0);
        t[static_cast<std::size_t>(a)] = end;
        // The rows after the anchor follow it by their steps in every type.
        for (int i = a + 1; i <= n; ++i) {
            const int prev = t[static_cast<std::size_t>(i - 1)];
            // A slot past the axis stops with EndAfterAxis, rather than the SeasonMissing that
            // LengthAt's missing length would give.
            if (prev > axis_.Count())
                return ScheduleFault::EndAfterAxis;
            const auto v = LengthAt(i - 1, prev);
            if (!v)
                return ScheduleFault::SeasonMissing;
            t[static_cast<std::size_t>(i)] = prev + *v;
        }
        t[1] = start;
        if (mallTyp == 4) {
            // Type 4 puts row 2 and row 3 at the start plus their development times, and rows 4 to
            // a-1 at row 3's slot; no step lengths are read before the anchor.
            for (int i = 2; i < a; ++i)
                t[static_cast<std::size_t>(i)] = i == 2   ? start + dev.TidIGro
                                                 : i == 3 ? start + dev.UtvInnanRannor
                                                          : t[3];
            return ScheduleFault::None;
        }
        for (int i = 2; i < a; ++i) {
            // Type 3 puts each row at the start plus the previous row's step in the anchor's
            // season. Other types chain each row from the previous row's slot and season.
            const int from = mallTyp == 3 ? end : t[static_cast<std::size_t>(i - 1)];
            const auto v = LengthAt(i - 1, from);
            if (!v)
                return ScheduleFault::SeasonMissing;
            t[static_cast<std::size_t>(i)] = (mallTyp == 3 ? start : from) + *v;
        }
        return ScheduleFault::None;
    }

    ScheduleFault OnAxis(const std::vector<int> &t) const
    {
        // Every row from 1 on must lie in 1..Count; t[0] is skipped.
        for (std::size_t i = 1; i < t.size(); ++i) {
            if (t[i] < 1)
                return ScheduleFault::StartBeforeAxis;
            if (t[i] > axis_.Count())
                return ScheduleFault::EndAfterAxis;
        }
        return ScheduleFault::None;
    }

private:
    std::span<const TemplateRowType> rows_;
    const ScheduleAxis &axis_;
};

TemplateSchedule Schedule(std::span<const TemplateRowType> rows, const ScheduleAxis &axis,
                          int anchorCode, int a, int mallTyp, const DevelopmentTimes &dev,
                          bool startOnly)
{
    TemplateSchedule out;
    const Scheduler s(rows, axis);
    // An end of 0 means the anchor's code is not on the axis.
    const int end = axis.IndexOf(anchorCode);
    if (end == 0) {
        out.Fault = ScheduleFault::AnchorOffAxis;
        return out;
    }
    // An anchor row outside the rows is reported as SeasonMissing.
    if (a < 1 || a > s.RowCount()) {
        out.Fault = ScheduleFault::SeasonMissing;
        return out;
    }
    out.Fault = s.FindStart(end, a, mallTyp, dev, out.Start);
    // On a fault, or when only the start is wanted, Rows stays empty.
    if (!out.Ok() || startOnly)
        return out;
    std::vector<int> t;
    out.Fault = s.PlaceRows(end, a, out.Start, mallTyp, dev, t);
    if (out.Ok())
        out.Fault = s.OnAxis(t);
    // Rows is filled only when every row was placed on the axis.
    if (out.Ok())
        out.Rows = std::move(t);
    return out;
}

} // namespace

TemplateSchedule ScheduleFromTemplate(std::span<const TemplateRowType> Rows,
                                      const ScheduleAxis &Axis, int AnchorCode, int AnchorRow,
                                      int MallTyp, const DevelopmentTimes &Dev)
{
    return Schedule(Rows, Axis, AnchorCode, AnchorRow, MallTyp, Dev, false);
}

TemplateSchedule FindTemplateStart(std::span<const TemplateRowType> Rows, const ScheduleAxis &Axis,
                                   int AnchorCode, int AnchorRow, int MallTyp,
                                   const DevelopmentTimes &Dev)
{
    // Only the start is found, so the result's Rows stays empty.
    return Schedule(Rows, Axis, AnchorCode, AnchorRow, MallTyp, Dev, true);
}

} // namespace brumeo
