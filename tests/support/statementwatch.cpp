#include "tests/support/statementwatch.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>

namespace brumeo::test {

namespace {

int CountRun(unsigned Event, void *Context, void *Stmt, void *Sql)
{
    const char *text = static_cast<const char *>(Sql);
    // A trigger's program starting inside a statement is no run of its own.
    if (Event != SQLITE_TRACE_STMT || !text || (text[0] == '-' && text[1] == '-'))
        return 0;
    auto &runs = *static_cast<std::map<std::string, int> *>(Context);
    ++runs[sqlite3_sql(static_cast<sqlite3_stmt *>(Stmt))];
    return 0;
}

// The names a statement gives Table: its own and the aliases it is read
// under ("FROM Omg o", "JOIN Omg AS o").
QStringList NamesOf(const QString &Table, const QString &Sql)
{
    static const QStringList keywords = {
        "WHERE",  "ORDER",   "GROUP",   "JOIN",  "LEFT",    "INNER",     "CROSS",  "ON",
        "USING",  "SET",     "LIMIT",   "UNION", "EXCEPT",  "INTERSECT", "VALUES", "HAVING",
        "WINDOW", "NATURAL", "INDEXED", "NOT",   "DEFAULT", "SELECT"};
    QStringList names{Table};
    const QRegularExpression alias(
        QStringLiteral("\\b%1\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z_0-9]*)").arg(Table),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = alias.globalMatch(Sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!keywords.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

// Whether a line of a statement's plan reads the whole of a table named
// Name: "SCAN Name", alone or through an index.
bool ScansWhole(const QString &Detail, const QStringList &Names)
{
    for (const QString &name : Names) {
        const QString scan = QStringLiteral("SCAN ") + name;
        if (Detail.compare(scan, Qt::CaseInsensitive) == 0
            || Detail.startsWith(scan + u' ', Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

StatementWatch::StatementWatch(Connection &Conn) : conn_(Conn)
{
    sqlite3_trace_v2(conn_.handle(), SQLITE_TRACE_STMT, CountRun, &runs_);
}

StatementWatch::~StatementWatch()
{
    if (conn_.isOpen())
        sqlite3_trace_v2(conn_.handle(), 0, nullptr, nullptr);
}

int StatementWatch::Runs(const QString &Sql) const
{
    const auto it = runs_.find(Sql.toStdString());
    return it == runs_.end() ? 0 : it->second;
}

int StatementWatch::RunsHolding(const QString &Part) const
{
    const std::string part = Part.toStdString();
    int runs = 0;
    for (const auto &[sql, count] : runs_)
        if (sql.find(part) != std::string::npos)
            runs += count;
    return runs;
}

int StatementWatch::MostRuns() const
{
    int most = 0;
    for (const auto &entry : runs_)
        most = std::max(most, entry.second);
    return most;
}

QStringList StatementWatch::WholeTableReads(const QStringList &Tables, int MinRuns) const
{
    // The plans are asked after the runs: while the watch counts, the
    // connection is the program's.
    const std::map<std::string, int> runs = runs_;
    QStringList found;
    for (const auto &[sql, count] : runs) {
        if (count < MinRuns)
            continue;
        const QString text = QString::fromStdString(sql);
        QStringList names;
        for (const QString &table : Tables)
            names << NamesOf(table, text);
        QStringList scans;
        try {
            Statement plan = conn_.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + text);
            while (plan.step())
                if (const QString detail = plan.columnText(3); ScansWhole(detail, names))
                    scans << detail;
        } catch (const DbError &) {
            continue; // a statement that has no plan (a transaction's)
        }
        if (!scans.isEmpty())
            found << QStringLiteral("%1 runs of %2: %3")
                         .arg(count)
                         .arg(text, scans.join(QStringLiteral("; ")));
    }
    return found;
}

} // namespace brumeo::test
