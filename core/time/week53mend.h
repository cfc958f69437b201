#pragma once

// Plans made before a week 53 had days and a climate of its own. A week
// plan stores the week (28 December to 3 January in a year of 53 ISO
// weeks) with 0 days and, where the climate file had no row for it, 0
// degrees and no sun, so a batch over the new year costs nothing there. A
// month or day plan made from a climate file of 52 weeks took the file's
// empty end row for week 53: December as a mean of five weeks, one of
// them 0 (4/5 of its temperatures and sun), and the last days of each
// year with 0 degrees and no sun.

#include "core/rules/openingmend.h"

#include <QString>

#include <functional>
#include <memory>

namespace brumeo {

class Connection;

// The mend on opening (core/rules/openingmend.h) of the open week plan's
// stored week-53 rows of 0 days: each gets 7 days and, when its four
// climate values are all 0, the mean of the axis' week 52 before it and
// week 1 after it where both are on the axis, else the climate of week 53
// from the plan's climate file, which ReadClimateFile reads (asked at most
// once, while the rows are found, before anything is written; a file it
// cannot read leaves the climate at 0). The budget is marked out of date
// with them. Nothing is found in a plan of months or days or one without
// such a row. Told: the weeks ("2026-053"), mended or standing as they are.
std::unique_ptr<OpeningMend> OldWeek53Mend(std::function<bool()> ReadClimateFile);

// The mend on opening of the open month or day plan's periods whose climate
// is still what they took from an empty week 53 (OldYearEndClimate),
// reading the plan's climate file (Gnd.Temperaturfil in ProgramDir's
// climate folder) without a message. A period is recognised only when the
// file has 52 weeks and the stored climate is exactly what the empty row
// gave (December: 4/5 of the file's mean of weeks 49-52 in all four values;
// a last day: all four 0 where the file now gives it a climate): a climate
// typed or read from another file is left, and a plan mended is not mended
// again. The mended periods get the climate new plans get (AxisRowClimate),
// and the budget is marked out of date. Nothing is found in a week plan, a
// plan without such a period, or when the climate file cannot be read.
// Told: the periods ("2026-012"), mended or standing as they are.
std::unique_ptr<OpeningMend> OldYearEndClimateMend(const QString &ProgramDir);

} // namespace brumeo
