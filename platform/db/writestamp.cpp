#include "platform/db/writestamp.h"

#include "platform/db/connection.h"

namespace brumeo {

WriteStamp TablesWriteStamp(Connection &Conn, std::initializer_list<QStringView> Tables)
{
    if (!Conn.isOpen())
        return {};
    std::int64_t rows = 0;
    for (const QStringView table : Tables)
        rows += Conn.tableWrites(table);
    const Connection::Versions versions = Conn.versions();
    return {Conn.session(), Conn.handle(),           Conn.fileName(), rows,
            versions.data,  Conn.unreportedWrites(), versions.schema, Conn.reverts()};
}

} // namespace brumeo
