#pragma once

// A function of the program's own made known to the database on one
// connection, for statements that look at every row of a table once and
// leave the judging of its values to code of ours (one call a row).

#include <QString>
#include <QStringList>

struct sqlite3_context;
struct sqlite3_value;

namespace brumeo {

class Connection;

using RowFunction = void (*)(sqlite3_context *Context, int Count, sqlite3_value **Args);

// Defines Function as the SQL function Name of any number of arguments
// (deterministic, without side effects) on Conn, in place of one of that
// name defined before. Throws DbError when the database refuses it.
void DefineRowFunction(Connection &Conn, const char *Name, RowFunction Function);

// A row function reading data of its own (sqlite3_user_data: Data), defined
// on Conn for the guard's life and forgotten at its end, so that no
// statement reaches the data after it is gone. Statements calling it are to
// end before the guard does. Throws DbError when the database refuses it.
class ScopedRowFunction {
public:
    ScopedRowFunction(Connection &Conn, const char *Name, RowFunction Function, void *Data);
    ~ScopedRowFunction();
    ScopedRowFunction(const ScopedRowFunction &) = delete;
    ScopedRowFunction &operator=(const ScopedRowFunction &) = delete;

private:
    Connection &conn_;
    const char *name_;
};

// The most values a call of a row function is given: the database takes
// 127 arguments at most.
constexpr int kRowFunctionValues = 100;

// The condition that calls the row function Name on Values, one call for
// each kRowFunctionValues of them joined by OR: "Name(0, v1, ..., v100) OR
// Name(100, v101, ...)", the first argument of each call the place of its
// first value among Values.
QString RowFunctionCalls(const char *Name, const QStringList &Values);

} // namespace brumeo
