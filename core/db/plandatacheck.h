#pragma once

// The check of a plan database's rows when a plan is opened, before
// anything reads or writes it: its stored values (storedvaluecheck.h), its
// empty keys (emptykeycheck.h), its repeated keys and the indexes of its
// keys (uniquekeycheck.h) and the rows without their owners
// (foreignkeycheck.h), in that order, the first fault refusing the plan.
// On a plan at the limits these read millions of values: every table is
// first read once, each row looked at by one call of a function of ours
// for all that these checks look for row by row; the checks that name a
// fault run on their own only where that read met a suspect row. That
// read is shared out over a few threads on a large plan (each with a
// connection of its own to the plan's file, platform/db/readshares.h), the
// largest tables cut by ranges of their row numbers.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace brumeo {

class Connection;

// How the read of every row is shared out: in Shares shares at once (0:
// as many as the machine has idle processors for, up to 3,
// ReadSharesOnThisMachine) when the plan holds at least RowsToShare rows in
// all; a smaller plan is read on the calling thread.
struct PlanReadSharing {
    int Shares = 0;
    std::int64_t RowsToShare = 5000;
};

// Empty when the plan's rows pass every check above; otherwise the first
// fault, as the check that finds it names it. OldPeriodTexts, when given,
// tells whether the plan holds period texts as earlier versions stored
// them (UnusableStoredValue); the key indexes an upgrade makes are added
// to ToBeMade (KeyWithoutItsIndex). Only reads.
QString UnusablePlanRows(Connection &Conn, bool *OldPeriodTexts = nullptr,
                         QStringList *ToBeMade = nullptr, const PlanReadSharing &Sharing = {});

} // namespace brumeo
