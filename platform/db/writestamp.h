#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace brumeo {

// What a connection can tell of the state of some of its database's
// tables: the connection (and which of its openings) and its file, the rows
// of the tables written on it since it opened (by triggers and cascades
// too), the rows written that it could not tell apart by table, the times
// written rows were put back on it (rollbacks, a restored copy), the
// schema's version and the file's data version, which moves whenever
// another connection commits.
struct WriteStamp {
    std::uint64_t Session = 0; // of the connection's opening
    const void *Handle = nullptr;
    QString File;
    std::int64_t Changes = -1;
    std::int64_t Version = -1;
    std::int64_t Unreported = -1;
    std::int64_t Schema = -1;
    std::int64_t Reverts = -1;
    bool operator==(const WriteStamp &) const = default;
};

// The state of some tables of Conn's database: while two stamps of the same
// tables are equal, no row of them was written between. Writes to other
// tables leave it as it was; a change of the schema, a commit of another
// connection and rows written that the connection could not tell apart by
// table (a table emptied at once) change it, and so does any rollback of
// rows written, even rows of other tables.
WriteStamp TablesWriteStamp(Connection &Conn, std::initializer_list<QStringView> Tables);

// The stamp of some tables kept for readers that ask it again and again (at
// every batch of a pass): it is asked of the connection again only when it
// may have changed, that is unless the connection is inside the same
// transaction in which it has written nothing since it was last asked. The
// names must outlive the watch (the program's table names are literals).
class TablesWatch {
public:
    TablesWatch(std::initializer_list<QStringView> Tables) : tables_(Tables) {}
    const WriteStamp &Stamp(Connection &Conn);

private:
    std::vector<QStringView> tables_;
    WriteStamp stamp_;
    Connection::RunState asked_;
};

} // namespace brumeo
