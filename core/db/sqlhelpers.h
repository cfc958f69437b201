#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QString>

namespace brumeo {

// The four routines through which the program runs its SQL. Every value from
// input or files goes in params, bound to the statement; the text itself holds
// only the program's own SQL.

// Runs a DROP statement (DROP TABLE/INDEX, ALTER TABLE ... DROP) that may fail
// harmlessly: its error is swallowed. Any other statement passes its error on,
// as RunSQL does. Q is left closed.
void RunSQLQuiet(Dataset &Q, const QString &sql, const SqlParams &params = {});

// Runs a statement that returns no rows; errors reach the caller (DbError).
// Q is left closed, holding the statement.
void RunSQL(Dataset &Q, const QString &sql, const SqlParams &params = {});

// Opens a row-returning statement on Q, positioned on its first row.
void OpenSQL(Dataset &Q, const QString &sql, const SqlParams &params = {});

// Re-runs Q's current statement, positioned on its first row.
void ReopenQuery(Dataset &Q);

// True for the statements RunSQLQuiet may run quietly.
bool IsDropStatement(const QString &sql);

} // namespace brumeo
