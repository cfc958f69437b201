#pragma once

// The words that name the plan's kind of period in labels and messages: a
// plan of months asks for a "Startmånad", a plan of days for a "Startdag",
// a plan of weeks for a "Startvecka".

#include <QString>

namespace brumeo {

enum class PeriodKind { Day, Week, Month };

// Day plans have 366 periods a year, month plans 12, week plans 53 (any
// count from 100 on counts days, below 20 months).
PeriodKind PeriodKindOf(int PeriodsPerYear);

// The period word in the program's language ("vecka", "månad", "dag";
// "week", "month", "day"; with Plural "veckor", "weeks" ...), after the
// prefix of a label: Swedish joins the two into one word ("Start" gives
// "Startvecka", "Fr.o.m start" gives "Fr.o.m startmånad"), English puts a
// blank between ("Start week"). Without a prefix the word begins with a
// capital, as a label does ("Veckor").
QString PeriodLabel(const char *SwedishPrefix, const char *EnglishPrefix, int PeriodsPerYear,
                    bool Plural = false);

// The period word alone, as it stands inside a sentence ("vecka", "month"),
// in the program's language or in the one asked for (a window that keeps
// the language it was made in).
QString PeriodWord(int PeriodsPerYear);
QString PeriodWord(int PeriodsPerYear, bool English);

} // namespace brumeo
