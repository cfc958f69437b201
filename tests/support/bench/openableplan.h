#pragma once

// Every plan a benchmark times must be one the program opens: a figure
// taken on a plan that File > Open refuses measures nothing a grower runs.

#include <QString>

namespace brumeo::test {

class FixturePlan;

// Why the program would refuse to open the plan whose header file is
// HeaderPath (its database beside it), by the checks File > Open runs
// before it opens anything: the header read, the header that belongs to
// the database, and the check of the database with its stored values. A
// plan that lacks what an upgrade adds is refused here too: a benchmark's
// plan is made by the current program. Empty when it opens.
QString OpenRefusal(const QString &HeaderPath);

// Ends the benchmark program with the refusal on standard error when the
// program would not open Plan (its header written first); Name names the
// plan in that message.
void RequireOpenablePlan(FixturePlan &Plan, const char *Name);
// The same for a plan of two files at HeaderPath.
void RequireOpenablePlan(const QString &HeaderPath, const char *Name);
// For a benchmark that works on a plan database alone (an import into it,
// a rule on its tables): ends the program when the check of the database
// that File > Open runs refuses the database at DbPath.
void RequireUsableDatabase(const QString &DbPath, const char *Name);

} // namespace brumeo::test
