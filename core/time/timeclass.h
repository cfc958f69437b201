#pragma once

// The time class of a batch: where its life lies relative to the planning
// window. The calculations take batches of classes 1..3 before those of
// classes 4 and 5.
//
//   1  long past (ended more than 320 axis steps before the plan start), or
//      starting beyond the screen horizon
//   2  ended before the plan start
//   3  running at the plan start
//   4  starting inside the plan
//   5  starting after the plan but inside the screen horizon
//
// Period texts are compared as texts, which for well-formed texts is time
// order.

#include "core/time/codedperiod.h"

#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>

namespace brumeo {

// The plan's window on the time axis (the plan header's plan start code,
// plan length and screen periods).
struct PlanWindow {
    int PlanStart = 0;     // period code of the first planning period
    int PlanLength = 0;    // periods in the plan
    int ScreenPeriods = 0; // periods shown on screen
};

// The window of the open plan, from Gnd.
PlanWindow CurrentPlanWindow();

// The open plan's window as period texts, which compare as text in time
// order: Start is its first period, End the first period after its
// PlanLength periods on the time axis; a window that reaches past the axis
// ends at the axis's last period (End is empty without an axis).
struct PlanWindowTexts {
    QString Start;
    QString End;
};
PlanWindowTexts CurrentPlanWindowTexts();

// Axis steps before the plan start beyond which an ended batch is long past.
constexpr int LongPastPeriods = 320;

// The class of a batch from its first and last time points (period texts).
// Where the plan reaches past the loaded axis, the missing slot counts as
// later than any period: a batch starting at or after the plan start is then
// class 4 (or 5 when only the screen horizon is missing).
std::uint8_t BatchTimeClass(QStringView TmSUtv0, QStringView TmSUtv9, const PlanWindow &Plan);

// What BatchTimeClass compares a batch's time points with, worked out once
// for a window and the loaded axis (a list classifies all its batches by
// one window).
struct BatchTimeBounds {
    QString Start;     // the plan's first period
    QString LongPast;  // a batch ended before it is long past
    int PlanEnd = 0;   // axis slot of the first period after the plan
    int ScreenEnd = 0; // axis slot of the first period after the screen horizon
};
BatchTimeBounds TimeBoundsOf(const PlanWindow &Plan);
std::uint8_t BatchTimeClass(QStringView TmSUtv0, QStringView TmSUtv9,
                            const BatchTimeBounds &Bounds);

// Sets the class of a batch record, a BatchList entry or a LaneBatchList
// entry: any record with the period texts TmSUtv0, TmSUtv9 and the class
// byte Status. Without a window they use the open plan's.
template <class BatchRecord>
void SetOmgStatus(BatchRecord &Omg, const PlanWindow &Plan = CurrentPlanWindow())
{
    Omg.Status = BatchTimeClass(Omg.TmSUtv0, Omg.TmSUtv9, Plan);
}
template <class BatchRecord>
void SetBatchRecStatus(BatchRecord &Rec, const PlanWindow &Plan = CurrentPlanWindow())
{
    SetOmgStatus(Rec, Plan);
}
template <class BatchRecord>
void SetLaneBatchRecStatus(BatchRecord &Rec, const PlanWindow &Plan = CurrentPlanWindow())
{
    SetOmgStatus(Rec, Plan);
}
// The same for time points held as period codes, compared as their texts
// without a text being made and kept for each code.
template <class T>
requires std::same_as<T, CodedPeriod>
std::uint8_t BatchTimeClass(const T &TmSUtv0, const T &TmSUtv9, const BatchTimeBounds &Bounds)
{
    char16_t first[8], last[8];
    return BatchTimeClass(TmSUtv0.View(first), TmSUtv9.View(last), Bounds);
}
template <class BatchRecord>
void SetBatchRecStatus(BatchRecord &Rec, const BatchTimeBounds &Bounds)
{
    Rec.Status = BatchTimeClass(Rec.TmSUtv0, Rec.TmSUtv9, Bounds);
}
template <class BatchRecord>
void SetLaneBatchRecStatus(BatchRecord &Rec, const BatchTimeBounds &Bounds)
{
    Rec.Status = BatchTimeClass(Rec.TmSUtv0, Rec.TmSUtv9, Bounds);
}

} // namespace brumeo
