#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace brumeo {

Transaction::Transaction(Connection &conn) : conn_(conn)
{
    if (!conn_.isOpen())
        throw DbError(QStringLiteral("The database is not open"));
    depth_ = conn_.transactionDepth() + 1;
    if (depth_ == 1)
        conn_.putBackCause_.clear();
    name_ = QStringLiteral("brumeo_tx_%1").arg(depth_);
    conn_.execute(QStringLiteral("SAVEPOINT ") + name_);
    serial_ = ++conn_.txCounter_;
    conn_.openTx_.push_back(serial_);
    writesAtStart_ = conn_.writesSoFar();
}

Transaction::~Transaction()
{
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // Nothing sensible to do while unwinding; the connection reports
            // the state on its next statement.
        }
    }
}

bool Transaction::stillOpen() const
{
    const std::vector<int> &open = conn_.openTx_;
    return conn_.isOpen() && static_cast<int>(open.size()) >= depth_
           && open[static_cast<std::size_t>(depth_ - 1)] == serial_;
}

void Transaction::end()
{
    open_ = false;
    conn_.openTx_.resize(static_cast<std::size_t>(depth_ - 1));
}

void Transaction::commit()
{
    if (!isOpen())
        throw DbError(QStringLiteral("The transaction is already finished"));
    const bool outermost = depth_ == 1;
    if (conn_.isOpen() && sqlite3_get_autocommit(conn_.handle())) {
        // The database put the transaction back on its own after a
        // statement of it failed (a full disk, an I/O error), which the
        // caller went past: nothing of it is stored.
        rollback();
        throw DbError(conn_.putBackText());
    }
    if (outermost) {
        for (const Connection::CommitWork &work : conn_.commitWork_)
            if (work.before)
                work.before();
        // No run is kept past the transaction (a run holds the database's
        // lock).
        conn_.endForwardRows();
    }
    conn_.execute(QStringLiteral("RELEASE ") + name_);
    end();
    if (!outermost) {
        // What the savepoint's writes set due stays due, now with the
        // transaction around it.
        for (Connection::CommitWork &work : conn_.commitWork_)
            work.depth = std::min(work.depth, depth_ - 1);
        return;
    }
    const std::vector<Connection::CommitWork> committed = std::exchange(conn_.commitWork_, {});
    std::exception_ptr failure;
    for (const Connection::CommitWork &work : committed) {
        try {
            if (work.after)
                work.after();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void Transaction::rollback()
{
    if (!open_)
        return;
    if (!stillOpen()) {
        // Put back already, with the transaction it was begun in.
        open_ = false;
        return;
    }
    end();
    if (depth_ == 1)
        conn_.endForwardRows();
    // What the rows put back set due is dropped with them: the header of a
    // change undone is not written, the marks it cleared come back. What
    // the transactions around it set due stays.
    std::erase_if(conn_.commitWork_,
                  [this](const Connection::CommitWork &work) { return work.depth >= depth_; });
    // Rows written inside are put back: whoever read them since must not
    // take them for what the database holds.
    if (conn_.writesSoFar() != writesAtStart_)
        conn_.noteRevert();
    // The database ends a transaction on its own when a statement of it
    // fails on a full disk, an I/O error or want of memory: everything is
    // put back already, and the savepoint is gone with it. The failure
    // itself is what the caller reports.
    if (conn_.isOpen() && sqlite3_get_autocommit(conn_.handle()))
        return;
    const QString undo =
        QStringLiteral("ROLLBACK TO ") + name_ + QStringLiteral("; RELEASE ") + name_;
    try {
        conn_.executeScript(undo);
    } catch (const DbError &) {
        // Releasing the outermost savepoint is a commit, which another
        // connection's read can refuse even with nothing left to write: the
        // transaction is then rolled back whole, so that the connection
        // keeps no transaction (nor its lock) that its count does not show.
        if (depth_ > 1 || !conn_.isOpen() || sqlite3_get_autocommit(conn_.handle()))
            throw;
        conn_.executeScript(QStringLiteral("ROLLBACK"));
    }
}

ReadPass::ReadPass(Connection &conn)
{
    if (conn.isOpen() && conn.transactionDepth() == 0)
        tx_.emplace(conn);
}

ReadPass::~ReadPass()
{
    if (!tx_)
        return;
    try {
        tx_->commit();
    } catch (...) {
        // The transaction's guard rolls back what could not be committed.
    }
}

namespace {

// Copies the main database of source over that of target, all pages at once.
void CopyDatabase(sqlite3 *target, sqlite3 *source, const char *what)
{
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        throw DbError::FromDatabase(
            sqlite3_extended_errcode(target),
            QStringLiteral("%1: %2").arg(QLatin1String(what),
                                         QString::fromUtf8(sqlite3_errmsg(target))),
            {});
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw DbError::FromDatabase(
            stepped != SQLITE_DONE ? stepped : finished,
            QStringLiteral("%1: %2").arg(QLatin1String(what),
                                         QString::fromUtf8(sqlite3_errstr(stepped))),
            {});
}

} // namespace

DatabaseCopy::DatabaseCopy(Connection &conn) : conn_(conn)
{
    if (!conn_.isOpen())
        throw DbError(QStringLiteral("The database is not open"));
    if (sqlite3_open(":memory:", &copy_) != SQLITE_OK) {
        sqlite3_close(copy_);
        copy_ = nullptr;
        throw DbError(QStringLiteral("No memory for a copy of the database"));
    }
    try {
        CopyDatabase(copy_, conn_.handle(), "The database cannot be copied");
    } catch (...) {
        sqlite3_close(copy_);
        throw;
    }
}

DatabaseCopy::~DatabaseCopy()
{
    sqlite3_close(copy_);
}

void DatabaseCopy::restore()
{
    conn_.noteRevert();
    conn_.endForwardRows();
    CopyDatabase(conn_.handle(), copy_, "The database cannot be put back");
}

} // namespace brumeo
