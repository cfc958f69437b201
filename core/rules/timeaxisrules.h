#pragma once

// Data rules of the time-axis table (TMastData::TbTid).
//
// The axis stays contiguous: at most 1500 periods, new rows only before the
// first or after the last period, deletions only at the two ends. A new row
// gets its period code and texts, its length in days and the climate values
// of the plan's climate table, with every working-time and accumulator
// column 0, and the axis count of the plan header follows each insert and
// delete.

#include <QString>

#include <cstdint>

namespace brumeo {

class Dataset;
class TMastData;

// Largest number of periods the time-axis window lets the axis grow to.
constexpr int MaxAxisPeriods = 1500;

struct TimeAxisRuleState {
    // Set while a new plan builds its axis: the limits on inserts do not
    // apply, and each new row is the period after AxisRowCode (or
    // AxisRowCode itself in an empty table). Cleared when the time-axis
    // window is activated.
    bool NewAxisMode = false;
    // The period code a new row is made from.
    std::int32_t AxisRowCode = 0;
    // The row being deleted is the last one.
    bool AxisDeleteAtEnd = false;
    // Where the pending new row goes (set before the insert).
    enum class Place { Empty, Start, End } InsertPlace = Place::End;
};
extern TimeAxisRuleState TimeAxisRules;

// Attaches the rules to Mast.TbTid. Mast announces the row count after each
// post and delete (TimeAxisRowsChanged).
void AttachTimeAxisRules(TMastData &Mast);

// The period before Code (year y, number p): (y, p - 1), or the last period
// of year y - 1 by the plan's periods per year (12 months; 52 or 53 ISO
// weeks, as the climate fill appends them; 365 or 366 days). 0 for a plan of
// another kind.
std::int32_t PreviousAxisPeriod(std::int32_t Code, int PeriodsPerYear);

} // namespace brumeo
