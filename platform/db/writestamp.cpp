/*
 * Builds stamps from the named tables' summed writes and the connection's identity, versions and
 * counters; TablesWatch rebuilds its cached stamp only when the run state differs from the one it
 * was last built under.
 */
#include "platform/db/writestamp.h"

#include "platform/db/connection.h"

namespace brumeo {

namespace {

WriteStamp StampOf(Connection &Conn, const QStringView *First, const QStringView *Last)
{
    // A closed connection gives the default stamp.
    if (!Conn.isOpen())
        return {};
    std::int64_t rows = 0;
    for (; First != Last; ++First)
        rows += Conn.tableWrites(*First);
    const Connection::Versions versions = Conn.versions();
    return {Conn.session(), Conn.handle(),           Conn.fileName(), rows,
            versions.data,  Conn.unreportedWrites(), versions.schema, Conn.reverts()};
}

} // namespace

WriteStamp TablesWriteStamp(Connection &Conn, std::initializer_list<QStringView> Tables)
{
    return StampOf(Conn, Tables.begin(), Tables.end());
}

const WriteStamp &TablesWatch::Stamp(Connection &Conn)
{
    const Connection::RunState now = Conn.runState();
    // A zero session is never cached: each call asks again.
    if (now.Session == 0 || now != asked_) {
        stamp_ = StampOf(Conn, tables_.data(), tables_.data() + tables_.size());
        asked_ = now;
    }
    return stamp_;
}

} // namespace brumeo
