#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "tests/support/scriptedmessages.h"

#include <QString>

#include <initializer_list>

namespace brumeo::test {

// A time point typed into batch row RadNr, and the message that refuses it
// (its start; empty: the row is stored without a word).
struct RowTimeCase {
    int RadNr = 0;
    QString Typed;
    const char *Told = "";
};

// Types each case into its row of Rows (a batch's rows, the batch current
// in the window) and posts it, expecting what the case says.
void PostRowTimes(Dataset &Rows, ScriptedMessages &Messages,
                  std::initializer_list<RowTimeCase> Cases);

// The stored time points of batch OmgRnum's rows in row order, joined with
// blanks.
QString StoredRowTimes(Connection &Conn, int OmgRnum);

} // namespace brumeo::test
