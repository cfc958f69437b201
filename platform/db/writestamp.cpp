#include "platform/db/writestamp.h"

#include "platform/db/connection.h"

#include <sqlite3.h>

namespace brumeo {

WriteStamp CurrentWriteStamp(Connection &Conn)
{
    if (!Conn.isOpen())
        return {};
    return {Conn.handle(), Conn.fileName(), sqlite3_total_changes64(Conn.handle()),
            Conn.queryValue(QStringLiteral("PRAGMA data_version")).toLongLong()};
}

} // namespace brumeo
