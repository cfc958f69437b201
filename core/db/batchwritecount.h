#pragma once

// A count of the writes of the open plan's batches: every batch made or
// deleted, or changed in what a window shows of it (its crop, time points,
// moves, house choice and house rows, quantities, product), counts one,
// whoever writes it. A window that shows batches compares the count when
// the grower comes back to it with the count when it was left: batches
// written meanwhile (in another window, by a command) are read again, so
// that it shows them as stored and an edit there never writes an old value
// back (crops/rules/batchesleft.h).

#include <cstdint>
#include <memory>

namespace brumeo {

class ChangeWatch;
class Connection;

// Counts on Conn, the open plan's connection, while the returned watch
// lives. Throws DbError when the database refuses the watch.
std::unique_ptr<ChangeWatch> CountBatchWrites(Connection &Conn);

// The writes counted so far (a write rolled back counted too).
std::uint64_t BatchWritesCounted();

} // namespace brumeo
