#pragma once

// One read of a database file shared out over threads: the calling thread
// reads one share on its own connection, each other share is read on a
// thread of its own through a read-only connection of its own to the same
// file. For a read of every row of a large database that the user waits
// for; each share is to touch nothing but its own connection and what it
// alone writes (no Qt object of another thread).

#include <functional>
#include <vector>

namespace brumeo {

class Connection;

// One share of a read, given the connection it reads through.
using ReadShare = std::function<void(Connection &Conn)>;

// Whether a read of Conn's database can be shared: the database library
// may be used from several threads, the database is a file (not one in
// memory) and Conn has no transaction open (whose rows the other
// connections would not see).
bool CanShareReads(Connection &Conn);

// How many shares a read is worth spreading over on this machine now: one
// for each processor that the machine's load (its average over the last
// minute) leaves idle, up to Most, and 1 at least. On a busy machine the
// threads of a share would only wait for a processor, and their own
// connections cost more work than they save.
int ReadSharesOnThisMachine(int Most);

// Runs the shares at once: the first on the calling thread through Conn,
// each other on a thread of its own, and waits for all. True when every
// share ran to its end; false when one could not open its connection or
// threw (what was thrown is not passed on: the caller reads again its own
// way to learn it). Expects CanShareReads(Conn).
bool RunReadShares(Connection &Conn, const std::vector<ReadShare> &Shares);

} // namespace brumeo
