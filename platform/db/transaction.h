#pragma once

#include <QString>

namespace brumeo {

class Connection;

// Scope guard for a group of statements that must succeed or fail together.
// commit() makes the work permanent; leaving the scope without commit() (for
// example through an exception) rolls everything back. Guards nest: an inner
// guard is a savepoint inside the outer one.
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
    bool isOpen() const { return open_; }

private:
    Connection &conn_;
    QString name_;
    bool open_ = true;
};

} // namespace brumeo
