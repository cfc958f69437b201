#pragma once

// A watch over some tables of one connection, kept by the database itself:
// a row inserted into or deleted from a watched table, or updated so that
// one of the table's watched columns holds another value afterwards, calls
// back into the program while the statement that changes it runs. Every
// statement on the connection is seen alike, whoever runs it: a dataset's
// post, an SQL helper's statement, a foreign key's cascade. Writes on other
// connections are not seen.
//
// The callback runs once for each row changed, inside the statement that
// changes it: it must not run statements on the connection. Work belonging
// to the change's transaction goes through Connection::atOuterCommit (a
// row write always has a transaction: Statement::step). An exception from
// the callback fails that statement with the exception's text.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace brumeo {

class Connection;

// A column whose update counts as a change: when it holds another value
// afterwards, or when Counts holds, a condition over old.<column> and
// new.<column> ("IFNULL(new.Area, 0) < IFNULL(old.Area, 0)": made smaller).
struct WatchedColumn {
    WatchedColumn(const char *Name, const char *Counts = nullptr)
        : Name(QString::fromLatin1(Name)), Counts(QString::fromLatin1(Counts))
    {}
    // A text column read trimmed: its update counts when the text differs
    // but for blanks at either end, an empty text and none alike.
    static WatchedColumn Text(const char *Name);
    QString Name;
    QString Counts;
};

struct WatchedTable {
    QString Table;
    // A column the table lacks is passed over.
    std::vector<WatchedColumn> Columns;
    // Whether a row inserted or deleted counts as a change.
    bool RowsMadeOrDeleted = true;
};

class ChangeWatch {
public:
    // Sets the watch on Conn (open) under Name (letters and digits, unique
    // among the connection's watches); a watched table the database lacks
    // is passed over. Throws DbError when the database refuses it.
    ChangeWatch(Connection &Conn, const QString &Name, const std::vector<WatchedTable> &Tables,
                std::function<void()> Changed);
    // Takes the watch off the connection, when it is still open.
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

private:
    void Watch(const WatchedTable &Watched);
    void TakeOff();

    Connection &conn_;
    std::uint64_t session_;
    QString function_;
    std::vector<QString> triggers_;
    // The callback, where the database's function finds it.
    std::function<void()> changed_;
};

} // namespace brumeo
