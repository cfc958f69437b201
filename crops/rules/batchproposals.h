#pragma once

// What the batch dialogs propose and how they label their fields: the time
// point a new batch or a series of batches starts from, the captions by the
// plan's template use (Gnd.MallTyp) and period length, and the symbol of a
// batch's time class in the batch-order list.

#include "core/rules/batchwrites.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace brumeo {

// A day plan (Gnd.PeriodsPerYear from 100 on, 366 days) counts its time
// points in days, the others in weeks or months.
bool DayPlan();

// Whether new line-production batches are chosen by weekday: only a plan
// of days has a weekday to each period (a week or a month holds every
// weekday), and only line production asks for weekdays.
bool WeekdayChoiceApplies();
// Whether the weekday choice Weekdays (digits 0 = Monday .. 6 = Sunday, as
// typed) lets a batch be made at period Period; every period passes where
// the choice does not apply.
bool WeekdayChosen(QStringView Weekdays, QStringView Period);

// Which time point of the current batch the next batch is proposed after:
// its end in the template uses that count from the end (1, 3 and 4, where
// the harvest period is typed), else its start.
bool ProposalFromEnd(int MallTyp);

// The period a new batch is proposed at: the plan start when there is no
// batch, else the axis period after TmsSlut (FromEnd) or TmsStart. A time
// point that is not on the axis proposes the axis's first period.
QString ProposedBatchPeriod(bool NoBatch, bool FromEnd, QStringView TmsStart, QStringView TmsSlut);

// The caption of the new-batch dialog's time field by template use and the
// plan's periods: the end ("Slutvecka", "Slutmånad", "Slutdag") in the
// uses that type the end (1, 3 and 4), else the start ("Startvecka" ...).
QString NewBatchTimeLabel(int MallTyp, int PeriodsPerYear);

// The captions of the series dialog by start or end periods: days, weeks
// or months by the plan's periods a year.
struct SeriesLabels {
    QString First; // Label1
    QString Last;  // Label2
    QString Unit;  // Label4, unit of the interval
};
SeriesLabels SeriesDialogLabels(int MallTyp, int PeriodsPerYear);

// What the grower is told of a batch just made that starts at TmSStart (a
// period text) before the plan's first period or after its last: the start
// and the plan's period it passes; empty for a start inside the plan (or
// none).
QString BatchOutsidePlanText(const QString &TmSStart);

// What the grower is told once of a series of batches just made, each
// named by its code and its start (a period text), some of which start
// before the plan's first period or after its last: each such batch with
// its start and the plan's period it passes, the first ten of them and how
// many more; empty when every batch starts inside the plan.
struct NewBatchStart {
    QString ID;
    QString TmSStart;
};
QString SeriesOutsidePlanText(const std::vector<NewBatchStart> &Batches);

// The one-character symbol of a batch's time class in the batch-order
// list: "0" long past or beyond the screen, "»" ended before the plan,
// "<" running at its start, " " inside it, ">" after it.
QString TimeClassSymbol(std::uint8_t TimeClass);

// The number of plants as the new-batch dialog shows it: fixed, three
// decimals.
QString PlantCountText(double Antal);

} // namespace brumeo
