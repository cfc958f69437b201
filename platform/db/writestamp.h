#pragma once

#include <QString>

#include <cstdint>

namespace brumeo {

class Connection;

// What a connection can tell of its database's state: the connection and its
// file, the rows written on it since it opened (by triggers and cascades
// too) and the file's data version, which moves whenever another connection
// commits. While two stamps are equal, nothing has changed the database
// between them.
struct WriteStamp {
    const void *Handle = nullptr;
    QString File;
    std::int64_t Changes = -1;
    std::int64_t Version = -1;
    bool operator==(const WriteStamp &) const = default;
};

// The state of Conn's database as of now (an empty stamp when it is closed).
WriteStamp CurrentWriteStamp(Connection &Conn);

} // namespace brumeo
