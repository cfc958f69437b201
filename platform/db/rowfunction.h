#pragma once

// A function of the program's own made known to the database on one
// connection, for statements that look at every row of a table once and
// leave the judging of its values to code of ours (one call a row).

struct sqlite3_context;
struct sqlite3_value;

namespace brumeo {

class Connection;

using RowFunction = void (*)(sqlite3_context *Context, int Count, sqlite3_value **Args);

// Defines Function as the SQL function Name of any number of arguments
// (deterministic, without side effects) on Conn, in place of one of that
// name defined before. Throws DbError when the database refuses it.
void DefineRowFunction(Connection &Conn, const char *Name, RowFunction Function);

} // namespace brumeo
