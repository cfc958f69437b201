/*
 * Registers program functions with SQLite on a connection and builds the SQL that calls them.
 * Define serves both the plain definition and the scoped guard, and RowFunctionCalls splits a
 * value list into calls of at most kRowFunctionValues values each.
 */
#include "platform/db/rowfunction.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <sqlite3.h>

namespace brumeo {

namespace {

void Define(Connection &Conn, const char *Name, RowFunction Function, void *Data)
{
    if (sqlite3_create_function_v2(Conn.handle(), Name, -1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, Data,
                                   Function, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DbError::FromDatabase(sqlite3_errcode(Conn.handle()),
                                    QString::fromUtf8(sqlite3_errmsg(Conn.handle())), QString(),
                                    QString());
}

} // namespace

void DefineRowFunction(Connection &Conn, const char *Name, RowFunction Function)
{
    Define(Conn, Name, Function, nullptr);
}

ScopedRowFunction::ScopedRowFunction(Connection &Conn, const char *Name, RowFunction Function,
                                     void *Data)
    : conn_(Conn), name_(Name)
{
    Define(Conn, Name, Function, Data);
}

ScopedRowFunction::~ScopedRowFunction()
{
    // Registering the name again with no function pointers removes it from the connection, so no
    // statement reaches Data once the guard ends.
    sqlite3_create_function_v2(conn_.handle(), name_, -1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
}

QString RowFunctionCalls(const char *Name, const QStringList &Values)
{
    QStringList calls;
    // For 250 values this gives Name(0,…100 values) OR Name(100,…) OR Name(200,…50 values); an
    // empty list gives an empty string.
    for (qsizetype first = 0; first < Values.size(); first += kRowFunctionValues)
        calls << QStringLiteral("%1(%2,%3)")
                     .arg(QLatin1String(Name), QString::number(first),
                          Values.mid(first, kRowFunctionValues).join(QLatin1Char(',')));
    return calls.join(QStringLiteral(" OR "));
}

} // namespace brumeo
