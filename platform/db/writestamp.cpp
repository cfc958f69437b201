#include "platform/db/writestamp.h"

#include "platform/db/connection.h"

namespace brumeo {

WriteStamp TablesWriteStamp(Connection &Conn, std::initializer_list<QStringView> Tables)
{
    if (!Conn.isOpen())
        return {};
    std::int64_t rows = 0;
    for (const QStringView table : Tables)
        rows += Conn.tableWrites(table.toString());
    return {Conn.session(),
            Conn.handle(),
            Conn.fileName(),
            rows,
            Conn.queryValue(QStringLiteral("PRAGMA data_version")).toLongLong(),
            Conn.unreportedWrites(),
            Conn.queryValue(QStringLiteral("PRAGMA schema_version")).toLongLong(),
            Conn.reverts()};
}

} // namespace brumeo
