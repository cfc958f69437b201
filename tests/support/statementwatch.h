#pragma once

// The statements run on a connection while it is watched, counted by their
// text, and what SQLite's plan says each of them reads. A statement that an
// operation runs again and again (once per batch, row, house or period)
// must find its rows by a key: one that reads the whole of a large table
// at every run makes the operation take as long as the table's rows times
// the runs.

#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace brumeo {
class Connection;
}

namespace brumeo::test {

class StatementWatch {
public:
    // Watches Conn from now on (as it is open now) until the watch ends.
    explicit StatementWatch(Connection &Conn);
    ~StatementWatch();
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;

    // Forgets the runs so far.
    void Clear() { runs_.clear(); }
    // How many times a statement of this text ran since the last Clear.
    int Runs(const QString &Sql) const;
    // How many times statements whose text holds Part ran since then.
    int RunsHolding(const QString &Part) const;
    // The runs of the statement that ran most often since the last Clear.
    int MostRuns() const;

    // The statements run at least MinRuns times since the last Clear whose
    // plan reads the whole of one of Tables (scans it, through an index or
    // not), each as its runs, its text and the plan's lines that scan.
    QStringList WholeTableReads(const QStringList &Tables, int MinRuns) const;

private:
    Connection &conn_;
    std::map<std::string, int> runs_;
};

} // namespace brumeo::test
