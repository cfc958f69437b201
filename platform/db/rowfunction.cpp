#include "platform/db/rowfunction.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <sqlite3.h>

namespace brumeo {

void DefineRowFunction(Connection &Conn, const char *Name, RowFunction Function)
{
    if (sqlite3_create_function_v2(Conn.handle(), Name, -1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   Function, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DbError::FromDatabase(sqlite3_errcode(Conn.handle()),
                                    QString::fromUtf8(sqlite3_errmsg(Conn.handle())), QString(),
                                    QString());
}

} // namespace brumeo
