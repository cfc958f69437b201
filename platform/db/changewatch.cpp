#include "platform/db/changewatch.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/transaction.h"

#include <QStringList>

#include <sqlite3.h>

#include <exception>

namespace brumeo {

namespace {

void CallBack(sqlite3_context *Context, int, sqlite3_value **)
{
    const auto *changed = static_cast<const std::function<void()> *>(sqlite3_user_data(Context));
    try {
        if (changed)
            (*changed)();
        sqlite3_result_null(Context);
    } catch (const std::exception &error) {
        sqlite3_result_error(Context, error.what(), -1);
    } catch (...) {
        sqlite3_result_error(Context, "the watch of the changed rows failed", -1);
    }
}

// Defines the function Name that runs Changed; without Changed one that
// does nothing, for triggers that may outlive their watch.
void DefineFunction(Connection &Conn, const QString &Name, std::function<void()> *Changed)
{
    const QByteArray name = Name.toUtf8();
    if (sqlite3_create_function_v2(Conn.handle(), name.constData(), 0, SQLITE_UTF8, Changed,
                                   CallBack, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DbError::FromDatabase(sqlite3_errcode(Conn.handle()),
                                    QString::fromUtf8(sqlite3_errmsg(Conn.handle())), QString(),
                                    Conn.fileName());
}

// Whether the main database has Table (Column null) or its Column, in any
// case of the letters: the schema as read answers, no statement is run.
bool InMain(Connection &Conn, const QString &Table, const QString &Column = QString())
{
    const QByteArray table = Table.toUtf8();
    const QByteArray column = Column.toUtf8();
    return sqlite3_table_column_metadata(Conn.handle(), "main", table.constData(),
                                         Column.isNull() ? nullptr : column.constData(), nullptr,
                                         nullptr, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

} // namespace

WatchedColumn WatchedColumn::Text(const char *Name)
{
    WatchedColumn column(Name);
    column.Counts = QStringLiteral("IFNULL(TRIM(new.%1), '') IS NOT IFNULL(TRIM(old.%1), '')")
                        .arg(QuotedIdentifier(column.Name));
    return column;
}

ChangeWatch::ChangeWatch(Connection &Conn, const QString &Name,
                         const std::vector<WatchedTable> &Tables, std::function<void()> Changed)
    : conn_(Conn), session_(Conn.session()), function_(QStringLiteral("brumeo_watch_") + Name),
      changed_(std::move(Changed))
{
    DefineFunction(conn_, function_, &changed_);
    try {
        // The triggers are made in one transaction, not one each: a trigger
        // the database refuses rolls back those made before it, and the
        // watch is taken off.
        Transaction tx(conn_);
        for (const WatchedTable &watched : Tables)
            Watch(watched);
        tx.commit();
    } catch (...) {
        TakeOff();
        throw;
    }
}

void ChangeWatch::Watch(const WatchedTable &Watched)
{
    if (!InMain(conn_, Watched.Table))
        return;
    const QString table = QStringLiteral("main.") + QuotedIdentifier(Watched.Table);
    const auto create = [&](const QString &Kind, const QString &Event, const QString &When) {
        const QString trigger = function_ + QLatin1Char('_') + Watched.Table + QLatin1Char('_') + Kind;
        conn_.execute(QStringLiteral("CREATE TEMP TRIGGER %1 AFTER %2 ON %3%4 BEGIN SELECT %5(); END")
                          .arg(QuotedIdentifier(trigger), Event, table, When, function_));
        triggers_.push_back(trigger);
    };
    if (Watched.RowsMadeOrDeleted) {
        create(QStringLiteral("insert"), QStringLiteral("INSERT"), QString());
        create(QStringLiteral("delete"), QStringLiteral("DELETE"), QString());
    }
    QStringList columns, differ;
    for (const WatchedColumn &column : Watched.Columns) {
        if (!InMain(conn_, Watched.Table, column.Name))
            continue;
        const QString quoted = QuotedIdentifier(column.Name);
        columns << quoted;
        differ << (column.Counts.isEmpty() ? QStringLiteral("old.%1 IS NOT new.%1").arg(quoted)
                                           : QLatin1Char('(') + column.Counts + QLatin1Char(')'));
    }
    if (!columns.isEmpty())
        create(QStringLiteral("update"), QStringLiteral("UPDATE OF ") + columns.join(QLatin1Char(',')),
               QStringLiteral(" WHEN ") + differ.join(QStringLiteral(" OR ")));
}

void ChangeWatch::TakeOff()
{
    // The function does nothing from now on, so that a trigger left behind
    // (a drop the database refused) calls nothing that is gone.
    DefineFunction(conn_, function_, nullptr);
    for (const QString &trigger : triggers_)
        conn_.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.") + QuotedIdentifier(trigger));
    triggers_.clear();
}

ChangeWatch::~ChangeWatch()
{
    // A connection closed (or opened again) has dropped the watch itself.
    if (!conn_.isOpen() || conn_.session() != session_)
        return;
    try {
        TakeOff();
    } catch (const DbError &) {
        // What is left calls a function that does nothing; the connection
        // drops it when it closes.
    }
}

} // namespace brumeo
