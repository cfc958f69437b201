#pragma once

// Placing a batch in time from its crop's growing template.
//
// A template is a chain of rows (phases and work steps). Each row holds up
// to 40 season intervals: when the row's time point falls in the season
// Frm..Tom (both inclusive; the lowest-numbered covering interval wins), the
// step to the next row takes Vec periods. Given the period of one row (the
// anchor row), the scheduler finds where row 1 begins and the time point of
// every row.
//
// This is the whole calculation, without the database: it returns every
// row's time point or the reason it cannot place the batch, and it never
// returns a position off the time axis. The writers (the main data module's
// HamtaMallVarden and the batch builder's HamtaMallVardenK) store its result
// in one transaction, so a refused schedule changes nothing.
//
// How the anchor period is read depends on the plan's template use
// (Gnd.MallTyp):
//   1  the anchor is the end row; lengths chain from row to row
//   2  the anchor is the start row; lengths chain from row to row
//   3  the anchor is the end row; the rows before it hold their time from
//      row 1, read at the season of the anchor period; the rows after it
//      chain as in 1
//   4  the anchor is the harvest (end) row; row 1 lies the development time
//      before it, row 2 the time in germination after row 1, rows 3 up to
//      the one before the anchor the development time before the gutters
//      after row 1; the rows after the anchor chain as in 1
//
// In every type the rows after the anchor follow it by their steps, so a
// schedule gives every template row its time point.

#include "core/model/planmodel.h"
#include "core/time/day.h"
#include "core/time/timeaxis.h"

#include <QString>

#include <span>
#include <vector>

namespace brumeo {

// Texts of the scheduler's refusals (Swedish only).
inline constexpr char16_t kTemplateMissingText[] = u"Odlingsmall saknas";
inline constexpr char16_t kSeasonMissingText[] = u"Uppgift för viss vecka saknas i odlingsprogram";
inline constexpr char16_t kStartBeforeAxisText[] = u"Startvecka ligger före tidsaxelns början";
inline constexpr char16_t kEndAfterAxisText[] = u"Slutvecka ligger efter tidsaxelns slut";

// The time axis as the scheduler reads it: its periods in order (slot 1 is
// Slots[0]) and the plan's number of periods a year. The season of a slot is
// its period number within the year (week or month); in day plans it is the
// ISO week of the day, so a day plan's template seasons are given in weeks
// while its lengths count days.
struct ScheduleAxis {
    std::span<const TimeAxisType> Slots;
    int PeriodsPerYear = 53;

    int Count() const { return static_cast<int>(Slots.size()); }
    // Season number of slot i (1..Count()).
    int Season(int i) const;
    // Slot of a period code; 0 when it is not on the axis.
    int IndexOf(int Code) const;
    // Period text of slot i; empty off the axis.
    QString Text(int i) const;
};

// The loaded plan's axis (TimeAxis, TimeAxisCount(), Gnd.PeriodsPerYear).
ScheduleAxis PlanScheduleAxis();

// Development times of template use 4, already counted in the plan's
// periods (see DevelopmentDaysToPeriods).
struct DevelopmentTimes {
    int UtvTid = 0;         // sowing to harvest
    int TidIGro = 0;        // in germination
    int UtvInnanRannor = 0; // before the plants go into the gutters
};

// The week text ("YYYY-WW") whose development-time row a batch harvested in
// period Code takes: the week of the day the batch shows as its harvest
// (the period's first day: the day itself, the week's Monday, the month's
// 1st), a Sunday counted to the following week as the planning windows
// show it ("sön-6"). So a week plan takes the week itself, and a month plan
// the week of its 1st. New batches, their realignment, the week's
// synchronisation and the messages naming a missing row all go by it.
QString HarvestWeekText(int Code, int PeriodsPerYear);
// The same week (Day::HarvestWeek of the period's first day).
IsoWeek HarvestWeek(int Code, int PeriodsPerYear);

// "Utvecklingstidsrad saknas för skördevecka " and the week, in the
// program's language: no development-time row for harvest week Week.
QString DevelopmentRowMissingText(const QString &Week);

// Development-time rows give days; a week or month plan counts them in its
// own periods (rounded to the nearest whole period).
int DevelopmentDaysToPeriods(int Days, int PeriodsPerYear);

enum class ScheduleFault {
    None,
    AnchorOffAxis,   // the anchor period is not a period of the axis
    SeasonMissing,   // a row has no interval for the season it is crossed in
    StartBeforeAxis, // a time point would lie before the axis's first period
    EndAfterAxis,    // a time point would lie after the axis's last period
};

// The message for a fault (empty for None).
QString ScheduleFaultText(ScheduleFault Fault);

struct TemplateSchedule {
    ScheduleFault Fault = ScheduleFault::None;
    // Axis slot of row 1.
    int Start = 0;
    // Rows[r] is the axis slot of template row r = 1..N (Rows[0] is unused).
    // Empty when the schedule failed or only the start was searched.
    std::vector<int> Rows;

    bool Ok() const { return Fault == ScheduleFault::None; }
};

// Schedules every row. Rows holds template rows 1..N (row r is Rows[r - 1]);
// AnchorRow is the row whose period is AnchorCode; MallTyp is 1..4 (see the
// top of this file); Dev is read only for 4.
//
// Faults: an anchor period off the axis; an anchor row outside 1..N or (3)
// row 1 as anchor (there is no row before it to hold the crop time); a row
// crossed at a season none of its intervals covers, or a row before the
// anchor without any interval whose Frm is above 0; a search whose longest
// lengths would reach before the first period or to the last period of the
// axis (1, 2); any resulting time point off the axis (every type); and
// (1, 2) no candidate start that arrives at or before the anchor.
//
// Start search (1, 2): the candidates run from the anchor minus the sum of
// the rows' longest lengths to the anchor minus the sum of their shortest;
// each is walked through the rows before the anchor. The latest candidate
// that arrives exactly at the anchor wins; without one, the latest that
// arrives before it, the gap then lying between the anchor and the row
// before it.
TemplateSchedule ScheduleFromTemplate(std::span<const TemplateRowType> Rows,
                                      const ScheduleAxis &Axis, int AnchorCode, int AnchorRow,
                                      int MallTyp, const DevelopmentTimes &Dev = {});

// Only the search for row 1 (the dry runs): Start is set, Rows stays empty.
// Types 1 and 2 search as above, 3 takes the offset of the row before the
// anchor, 4 the development time.
TemplateSchedule FindTemplateStart(std::span<const TemplateRowType> Rows, const ScheduleAxis &Axis,
                                   int AnchorCode, int AnchorRow, int MallTyp,
                                   const DevelopmentTimes &Dev = {});

// The loaded template's rows (CurrentTemplateRows 1..Gnd.GNOdlRad.N).
std::span<const TemplateRowType> LoadedTemplateRows();

} // namespace brumeo
