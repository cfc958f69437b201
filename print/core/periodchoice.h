#pragma once

// The rules behind the period and week choice dialogs of the printouts:
// the lists they offer, what they preselect and how their step buttons
// move. Period texts are "YYYY-PPP", week texts "YYYY-WW"; both compare
// as texts.

#include <QDate>
#include <QString>
#include <QStringList>

namespace brumeo {

// Every period text of the time axis, in axis order.
QStringList AxisPeriodTexts();

// The From a period dialog preselects: the plan start when it is later than
// today, else today; but the plan start whenever the plan ends before today.
QString PreselectedFrom(const QString &planStart, const QString &planEnd, const QString &today);

// Why a printout's range from From to To is refused: To lies before From
// ("Den sista perioden 2026-052 ligger före den första 2027-003: utskriften
// blir tom."; of Weeks: "Den sista veckan ..."), which would print an empty
// list. Empty when To is not before From or either is empty: the rule of
// core/time/periodmessages.h that every range of time points keeps.
QString RangeOrderProblem(const QString &From, const QString &To, bool Weeks);

// Why the text of a period or week box (its label Field, "Fr.o.m") cannot
// be taken for a printout: a blank box, a text that is no period of the
// plan's time axis (Weeks false; the axis' range named on a second line)
// or no week ("2026-54"; Weeks true). Empty when it can. A printout given
// such a text would print an empty or a cut list without a word.
QString ChosenTextProblem(const QString &Text, const QString &Field, bool Weeks);

// The period Steps periods after Period on the time axis, at most Limit
// (default: the last period of the axis). An empty text when Period is not
// on the axis.
QString PeriodStepsAfter(const QString &Period, int Steps, const QString &Limit = QString());

// The week of a date, as the week dialogs' lists name it.
QString WeekOfDate(QDate Date);
// The week of a period of the open plan: of its day in a plan of days, of
// its first day in a plan of weeks or months (Period::FirstDay); empty
// when the text is no period.
QString WeekOfPlanPeriod(const QString &Text);

// Every week from the week of the first axis period's first day to that of
// the last period's last day, each once, in order.
QStringList AxisWeekTexts();

// Weeks of the plan start (WeekOfPlanPeriod), of the last day of the plan's
// last period and of today (the day's own week, also in a plan of months).
QString StartWeek();
QString EndWeek();
QString TodayWeek();

// Today's week when it is later than the start week, else the start week.
QString PreselectedFromWeek(const QString &startWeek, const QString &todayWeek);

// The last week of the product harvest overview: 42 weeks (portrait) or 26
// weeks (landscape) after FromWeek (in a plan of days the week of the day
// 294 or 182 days after its Monday), held to the axis: a run past its end
// stops at its last week, a week before its start counts from its first.
QString ProductOverviewEndWeek(const QString &FromWeek, bool landscape);

} // namespace brumeo
