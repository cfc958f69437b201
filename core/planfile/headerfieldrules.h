#pragma once

// What a field of the plan header can hold: one rule for each kind of field,
// used alike where a grower types the field, by the header's writer and by
// its reader, so that nothing typed can make a header the program then
// refuses to open.

#include <QChar>
#include <QString>

namespace brumeo {

// A character a header text can hold: anything but a control character
// (tab, line break and the other codes below 32, 127 and 128..159), the
// rule of every text of the program (platform/db/storedtext.h). Texts are
// stored in Windows-1252: a character it lacks is stored as "?".
bool IsHeaderTextChar(QChar Char);
// Every character of Text is one.
bool IsHeaderText(const QString &Text);

// Empty when Text can stand in a header text field; otherwise the message
// for the field named Caption, in the words every text field uses
// ("Företagsnamn har ett styrtecken (tabb).").
QString HeaderTextProblem(const QString &Caption, const QString &Text);

// Amounts, areas and rates: any finite value up to this size.
inline constexpr double kLargestHeaderAmount = 1e15;
inline constexpr double kLargestLatitude = 90;
inline constexpr double kLargestLongitude = 180;

// The LP penalty price of spill area (Gnd.Straffpris), kr per period and
// m²: 0 to this, as the LP settings take it and an imported plan brings it.
inline constexpr double kLargestPenaltyPrice = 99.99;

// Empty when Value lies within Low..High; otherwise "Talet måste vara mellan
// Low och High" in the program's language.
QString HeaderNumberProblem(double Value, double Low, double High);

// The most periods a plan shows on screen, and so the longest plan.
inline constexpr int kMostScreenPeriods = 405;

// What a new plan of PeriodsPerYear periods a year (a kind of plan) shows
// and plans: the screen spans what 80 weeks span in the plan's periods (at
// most kMostScreenPeriods); the plan is Length periods long, one year of
// its periods when Length lies outside 1..kMostScreenPeriods; the screen
// shows at least the plan (the plan settings keep the plan within it); the
// x-scale is 4 pixels a period, or as many as the plan leaves room for.
struct NewPlanPeriods {
    int ScreenPeriods = 0;
    int PlanLength = 0;
    int XSkala = 0;
};
NewPlanPeriods NewPlanPeriodsOf(int PeriodsPerYear, int Length);
// Empty when Length gives a new plan of that many periods; otherwise the
// message naming the typed text and the range.
QString NewPlanLengthProblem(int Length, const QString &Typed);

// The kinds of plan: 12 (months), 53 (ISO weeks) or 366 (days). A header
// also holds 0, for a plan older than the time-axis climate columns.
bool IsPlanPeriodsPerYear(int PeriodsPerYear);
// Empty for a kind of plan; otherwise the message naming the kinds.
QString PeriodsPerYearProblem(int PeriodsPerYear);

// Template use when batches are created, 0..kLargestMallTyp.
inline constexpr int kLargestMallTyp = 4;

// The area-time units: 1 (day m²), 7 (week m²), 365 (year m²).
bool IsComparisonDays(int Days);

} // namespace brumeo
