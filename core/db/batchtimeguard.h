#pragma once

// The open plan's database holds every write of a batch to the rule of its
// time points (core/rules/batchtimes.h): a batch inserted into table Omg,
// or updated so that its start, end or a move point holds another text
// (blanks around it aside), is judged as it is written, whoever writes it:
// a window's dataset, a command's statement, an import, a copy, a
// transfer. A write that breaks the rule fails: the statement changes
// nothing and throws DbError, whose message names the batch (crop code,
// with its lane where lanes share the code, and identifier), the field and
// the value, in the program's language; a command that writes in one
// transaction is rolled back whole by it. A batch that broke the rule
// before (an old plan's, core/rules/batchtimesmend.h) is judged only when
// its time points are written.
//
// The points are held to the time axis in memory (core/time/timeaxis.h):
// the guard is set once the plan's axis is read, after the checks and the
// upgrade of an opened plan.

#include <cstdint>

namespace brumeo {

class Connection;

class BatchTimeGuard {
public:
    // Sets the guard on Conn (open, its plan holding table Omg). Throws
    // DbError when the database refuses it.
    explicit BatchTimeGuard(Connection &Conn);
    // Takes the guard off the connection, when it is still open.
    ~BatchTimeGuard();
    BatchTimeGuard(const BatchTimeGuard &) = delete;
    BatchTimeGuard &operator=(const BatchTimeGuard &) = delete;

private:
    Connection &conn_;
    std::uint64_t session_;
};

// While it lives, batches are written as they stand, judged neither by
// this guard nor by the guard of their numbers and quantities
// (core/db/batchruleguard.h): rows that stand for what a plan holds already
// (a plan built for a test as an earlier version stored it).
class BatchesAsTheyStand {
public:
    BatchesAsTheyStand();
    ~BatchesAsTheyStand();
    BatchesAsTheyStand(const BatchesAsTheyStand &) = delete;
    BatchesAsTheyStand &operator=(const BatchesAsTheyStand &) = delete;
};
// Whether a BatchesAsTheyStand lives.
bool BatchesWrittenAsTheyStand();

} // namespace brumeo
