#include "platform/db/writestamp.h"

#include "platform/db/connection.h"

namespace brumeo {

namespace {

// A version the database keeps (0 when it tells none). Asked before many
// reads of a pass: its statement is kept by the connection.
std::int64_t VersionOf(Connection &Conn, const KeptStatement &Pragma)
{
    Statement stmt = Conn.prepare(Pragma);
    return stmt.step() ? stmt.columnInt(0) : 0;
}

} // namespace

WriteStamp TablesWriteStamp(Connection &Conn, std::initializer_list<QStringView> Tables)
{
    if (!Conn.isOpen())
        return {};
    static const KeptStatement dataVersion(QStringLiteral("PRAGMA data_version"));
    static const KeptStatement schemaVersion(QStringLiteral("PRAGMA schema_version"));
    std::int64_t rows = 0;
    for (const QStringView table : Tables)
        rows += Conn.tableWrites(table.toString());
    return {Conn.session(),
            Conn.handle(),
            Conn.fileName(),
            rows,
            VersionOf(Conn, dataVersion),
            Conn.unreportedWrites(),
            VersionOf(Conn, schemaVersion),
            Conn.reverts()};
}

} // namespace brumeo
