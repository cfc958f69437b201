#pragma once

#include <QString>

#include <cstdint>
#include <optional>

struct sqlite3;

namespace brumeo {

class Connection;

// Scope guard for a group of statements that must succeed or fail together.
// commit() makes the work permanent; leaving the scope without commit() (for
// example through an exception) rolls everything back. Guards nest: an inner
// guard is a savepoint inside the outer one. A guard ended ends the guards
// begun inside it that are still open: their commit then fails, their
// rollback puts back nothing more.
//
// Datasets keep snapshots: after a rollback, requery the datasets that posted
// inside the guard.
class Transaction {
public:
    explicit Transaction(Connection &conn);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isOpen() const { return open_ && stillOpen(); }

private:
    // Whether this transaction's savepoint is still open on the connection.
    bool stillOpen() const;
    // Notes the end of this transaction and of those begun inside it.
    void end();

    Connection &conn_;
    // The savepoint is named by its depth, so that the same few statements
    // are run again, prepared once; serial_ tells this transaction from
    // another one later at the same depth.
    QString name_;
    int depth_ = 0;
    int serial_ = 0;
    std::int64_t writesAtStart_ = 0;
    bool open_ = true;
};

// Scope guard for a pass that reads much of the database (every batch of
// the plan with its rows, say): its statements share one transaction, begun
// here when none is open, instead of each taking and giving back the
// database's lock on its own, and the stamps taken inside ask the
// database's versions once (Connection::versions). What is written inside
// stays written: the transaction is committed when the pass ends, however
// it ends, as each write would have been without the pass.
class ReadPass {
public:
    explicit ReadPass(Connection &conn);
    ~ReadPass();
    ReadPass(const ReadPass &) = delete;
    ReadPass &operator=(const ReadPass &) = delete;

private:
    std::optional<Transaction> tx_;
};

// A copy of a whole database in memory, taken when it is made, for a change
// that may have to be undone after it has committed (a change that also
// writes a file outside the database, which can fail only afterwards).
// Restore puts the copy back in place of the database's content; the
// connection stays open and its datasets must be requeried.
class DatabaseCopy {
public:
    explicit DatabaseCopy(Connection &conn); // throws DbError
    ~DatabaseCopy();
    DatabaseCopy(const DatabaseCopy &) = delete;
    DatabaseCopy &operator=(const DatabaseCopy &) = delete;

    void restore(); // throws DbError

private:
    Connection &conn_;
    sqlite3 *copy_ = nullptr;
};

} // namespace brumeo
