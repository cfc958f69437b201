#include "platform/db/dberror.h"

#include <sqlite3.h>

namespace brumeo {

namespace {
std::string composeWhat(const QString &message, const QString &sql)
{
    if (sql.isEmpty())
        return message.toStdString();
    return (message + QStringLiteral("\nSQL: ") + sql).toStdString();
}
} // namespace

DbError::DbError(const QString &message, const QString &sql, int code)
    : std::runtime_error(composeWhat(message, sql)), message_(message), sql_(sql), code_(code)
{}

bool DbError::duplicateKey() const
{
    return code_ == SQLITE_CONSTRAINT_UNIQUE || code_ == SQLITE_CONSTRAINT_PRIMARYKEY;
}

} // namespace brumeo
