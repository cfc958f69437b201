#pragma once

// The open plan's database holds every write of a batch to the rules of its
// number and its quantities (core/rules/batchwrites.h), whoever writes it,
// as it holds its time points to their rule (core/db/batchtimeguard.h):
//
//   - a batch's number OmgNr is its own within its crop: a batch inserted
//     into table Omg, or updated to another number, house group or crop
//     code, whose number another batch of that crop has is refused;
//   - its quantities lie in their ranges: Antal, MarknMin or MarknMax
//     inserted, or changed, outside 0 .. their top is refused, and so is a
//     write that empties one (null, or a blank text, where it held a
//     value).
//
// A refused write changes nothing and throws DbError whose message names
// the batch (crop code, with its lane where lanes share the code, and
// identifier) and why: the field and the value, the field left empty, or
// the batch that has the number; a command that writes in one transaction
// is rolled back whole by it. A null number is not judged, nor a value a
// write leaves as it was: a batch an older plan stored against a rule can
// still be written otherwise (an opened plan's repeated numbers are mended,
// core/rules/batchnumbersmend.h). A quantity an older plan stored empty
// stays so, read as 0, until a number is written to it; a copy of such a
// batch carries it as stored (a new row's null is not judged). While
// BatchesAsTheyStand lives, nothing is judged.

#include <cstdint>

namespace brumeo {

class Connection;

class BatchRuleGuard {
public:
    // Sets the guard on Conn (open, its plan holding table Omg). Throws
    // DbError when the database refuses it.
    explicit BatchRuleGuard(Connection &Conn);
    // Takes the guard off the connection, when it is still open.
    ~BatchRuleGuard();
    BatchRuleGuard(const BatchRuleGuard &) = delete;
    BatchRuleGuard &operator=(const BatchRuleGuard &) = delete;

private:
    Connection &conn_;
    std::uint64_t session_;
};

} // namespace brumeo
