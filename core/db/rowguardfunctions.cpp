/*
 * Helpers for the program's own SQLite row-check functions: they read an argument as text, fail
 * the running statement with a message and a constraint code, register a function on a connection,
 * and look up a column name without regard to case.
 */
#include "core/db/rowguardfunctions.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <sqlite3.h>

#include <algorithm>

namespace brumeo {

QString GuardArgText(sqlite3_value *Value)
{
    // sqlite3_value_text gives null for an SQL NULL, and that becomes an empty QString, so callers
    // see NULL and '' alike.
    const auto *text = sqlite3_value_text(Value);
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

void RefuseGuardedRow(sqlite3_context *Context, const QString &Message)
{
    const QByteArray message = Message.toUtf8();
    // The length passed is the byte count of the UTF-8 form, not the character count.
    sqlite3_result_error(Context, message.constData(), static_cast<int>(message.size()));
    // Set after the message, this replaces the plain error code so the failure reads as a
    // constraint violation.
    sqlite3_result_error_code(Context, SQLITE_CONSTRAINT_FUNCTION);
}

void DefineGuardFunction(Connection &Conn, const char *Name, int Arguments,
                         void (*Function)(sqlite3_context *, int, sqlite3_value **))
{
    // Registered as a scalar function (no step or final callbacks) with UTF-8 text, no user data
    // and no destructor; the error text is read from the connection right after the failed call.
    if (sqlite3_create_function_v2(Conn.handle(), Name, Arguments, SQLITE_UTF8, nullptr, Function,
                                   nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DbError::FromDatabase(sqlite3_errcode(Conn.handle()),
                                    QString::fromUtf8(sqlite3_errmsg(Conn.handle())), QString(),
                                    Conn.fileName());
}

bool HasGuardedColumn(const std::vector<QString> &Columns, const char *Name)
{
    return std::any_of(Columns.begin(), Columns.end(), [Name](const QString &c) {
        // For example, "recnum" matches "Recnum"; an empty Columns gives false.
        return c.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
    });
}

} // namespace brumeo
