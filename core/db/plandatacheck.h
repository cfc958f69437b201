#pragma once

// The check of a plan database's rows when a plan is opened, before
// anything reads or writes it: its stored values (storedvaluecheck.h), its
// empty keys (emptykeycheck.h), its repeated keys and the indexes of its
// keys (uniquekeycheck.h) and the rows without their owners
// (foreignkeycheck.h), in that order, the first fault refusing the plan.
// On a plan at the limits these read millions of values: every table is
// first read once, each row looked at by one call of a function of ours
// for all that these checks look for row by row; the checks that name a
// fault run on their own only where that read met a suspect row.

#include <QString>
#include <QStringList>

namespace brumeo {

class Connection;

// Empty when the plan's rows pass every check above; otherwise the first
// fault, as the check that finds it names it. OldPeriodTexts, when given,
// tells whether the plan holds period texts as earlier versions stored
// them (UnusableStoredValue); the key indexes an upgrade makes are added
// to ToBeMade (KeyWithoutItsIndex). Only reads.
QString UnusablePlanRows(Connection &Conn, bool *OldPeriodTexts = nullptr,
                         QStringList *ToBeMade = nullptr);

} // namespace brumeo
