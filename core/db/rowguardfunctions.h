#pragma once

// What the database guards of the batch rules share (batchtimeguard.h,
// batchruleguard.h): functions of the program's own that the database
// runs on the rows written, and the refusal of a row in the grower's words.

#include <QString>

#include <vector>

struct sqlite3_context;
struct sqlite3_value;

namespace brumeo {

class Connection;

// A function's argument as text; empty for a null.
QString GuardArgText(sqlite3_value *Value);

// Fails the statement running the function with Message, the text the
// grower is shown (DbError::refusedByRule).
void RefuseGuardedRow(sqlite3_context *Context, const QString &Message);

// Makes Function known to Conn's database as Name with Arguments
// arguments. Throws DbError when the database refuses it.
void DefineGuardFunction(Connection &Conn, const char *Name, int Arguments,
                         void (*Function)(sqlite3_context *, int, sqlite3_value **));

// Whether Columns holds Name (in any case).
bool HasGuardedColumn(const std::vector<QString> &Columns, const char *Name);

} // namespace brumeo
