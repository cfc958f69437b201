#pragma once

#include "platform/db/columntype.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace brumeo {

class Connection;
class DbError;
class ForwardRows;

// One value bound to a statement. A positional parameter ("?") has an empty
// name; a named one carries its name with the colon (":Nr"). Values are always
// bound, never pasted into the SQL text.
struct SqlParam {
    template <class T>
    requires std::is_constructible_v<QVariant, T> || std::is_integral_v<std::decay_t<T>>
    SqlParam(T &&v) : value(toVariant(std::forward<T>(v)))
    {}
    SqlParam(const QVariant &v) : value(v) {}
    template <class T>
    requires std::is_constructible_v<QVariant, T> || std::is_integral_v<std::decay_t<T>>
    SqlParam(const QString &paramName, T &&v)
        : name(paramName), value(toVariant(std::forward<T>(v)))
    {}
    SqlParam(const QString &paramName, const QVariant &v) : name(paramName), value(v) {}

    QString name;
    QVariant value;

private:
    // Every integer type (long, size_t ...) becomes a 64-bit value.
    template <class T> static QVariant toVariant(T &&v)
    {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>)
            return QVariant(v);
        else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>)
            return QVariant(static_cast<qlonglong>(v));
        else if constexpr (std::is_integral_v<D>)
            return QVariant(static_cast<qulonglong>(v));
        else
            return QVariant(std::forward<T>(v));
    }
};
using SqlParams = std::vector<SqlParam>;

// A statement that its user runs again and again (thousands of times in a
// pass): each connection prepares it once, keeps it while it is open and
// finds it again by a number this object is given when it is made, without
// comparing its text with those of the other statements it keeps. Made once
// for the life of the process (a static of its user); any connection runs
// it.
class KeptStatement {
public:
    explicit KeptStatement(QString sql);
    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    const QString &sql() const { return sql_; }

private:
    friend class Connection;
    QString sql_;
    std::size_t slot_;
};

// A prepared statement borrowed from the connection's cache. Binding, stepping
// and reading columns; on destruction the statement is reset and handed back.
class Statement {
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;
    ~Statement();

    // Binds every parameter (by name when it has one, else by position).
    void bind(const SqlParams &params);
    void bindValue(int index, const QVariant &value); // 1-based
    void bindNull(int index);
    void bindInt(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString &value);
    void bindUtf8(int index, const char *utf8, int bytes); // copied by the database

    // Advances to the next row: true when a row is there, false when done.
    // A statement that writes rows (INSERT, UPDATE, DELETE, REPLACE) run
    // while no transaction is open runs inside one of its own, so that
    // what its writes set due at the commit (Connection::atOuterCommit,
    // from a trigger's function, say) is done with them; such a statement
    // must not return rows.
    bool step();
    // Runs the statement to its end (a statement that returns no rows).
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int col) const;
    QString declaredType(int col) const;
    // Table and column a result column comes from (empty for expressions).
    QString tableName(int col) const;
    QString originName(int col) const;
    bool isNull(int col) const;
    std::int64_t columnInt(int col) const;
    double columnDouble(int col) const;
    QString columnText(int col) const;
    QVariant columnValue(int col) const;

    // The field type of each result column as its declaration reads (Unknown
    // for an expression), worked out once for the statement and kept with it
    // in the connection's cache: a statement stepped again and again reads
    // its declarations once, and again after the database prepared it anew
    // (the schema changed).
    const std::vector<FieldType> &declaredFieldTypes();
    // How many times the database has prepared the statement anew since it
    // was first prepared (after a change of the schema, at a step).
    int preparedAgain() const;
    // A token that stays the same while the statement's result columns do:
    // the same compiled statement, not prepared anew since (read it after a
    // step, where the database prepares anew). A statement compiled afresh
    // gets a token of its own; one held is never given to another.
    using ColumnsStamp = std::shared_ptr<const void>;
    ColumnsStamp columnsStamp();

    sqlite3_stmt *handle() const { return stmt_; }
    const QString &sql() const { return sql_; }

private:
    friend class Connection;
    struct DeclaredTypes {
        std::vector<FieldType> types;
        int preparedAgain = 0; // preparedAgain() when they were read
    };
    using FieldTypes = std::shared_ptr<DeclaredTypes>;
    // Slot: 1 + the slot of a KeptStatement, 0 for one found by its text.
    Statement(Connection &conn, sqlite3_stmt *stmt, QString sql, FieldTypes types = {},
              std::size_t slot = 0);
    [[noreturn]] void fail() const;
    bool stepOnce();
    // The first step of a row write outside a transaction, inside one.
    bool stepAlone();

    Connection *conn_;
    sqlite3_stmt *stmt_;
    QString sql_;
    FieldTypes types_;
    std::size_t slot_;
};

// The one connection to a plan database (an SQLite 3 file). Foreign keys are
// enforced. Statements run one at a time on the GUI thread; a connection
// made for a read on another thread (platform/db/readshares.h) is opened,
// used and closed on that thread alone.
class Connection {
public:
    // ReadOnly opens an existing file that no statement may write.
    enum class OpenMode { Existing, Create, ReadOnly };

    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the file; with Existing a missing file is an error (it is never
    // silently created). Throws DbError.
    void open(const QString &fileName, OpenMode mode = OpenMode::Existing);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString &fileName() const { return fileName_; }
    // A number of its own for each opening of a connection in this process.
    std::uint64_t session() const { return session_; }

    // Runs one statement that returns no rows. Throws DbError carrying the
    // database's message and the statement.
    void execute(const QString &sql, const SqlParams &params = {});
    // Runs several statements without parameters (schema scripts).
    void executeScript(const QString &sql);
    // First column of the first row, or a null QVariant when there is no row.
    QVariant queryValue(const QString &sql, const SqlParams &params = {});
    // Prepares (or takes from the cache) one statement. Throws DbError.
    Statement prepare(const QString &sql);
    // The same for a statement kept by its number.
    Statement prepare(const KeptStatement &kept);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    // Rows written through this connection since it was opened (only grows).
    std::int64_t totalChanges() const;
    bool tableExists(const QString &table);
    // Column names of a table in their order (empty when the table is missing).
    std::vector<QString> tableColumns(const QString &table);

    // Nesting depth of open Transaction guards.
    int transactionDepth() const { return static_cast<int>(openTx_.size()); }
    // What the commit of a transaction says when the database has put it
    // back on its own (a statement of it failed on a full disk, an I/O
    // error): that failure as the user reads it, naming the file.
    QString putBackText() const;

    // Work that belongs to the commit of the outermost transaction now open
    // (a file written together with the database): Before runs inside it
    // just before it commits, and an exception there leaves it to be rolled
    // back and passes on; After runs once it has committed, and an
    // exception there passes on from the commit. Both belong to the
    // innermost transaction open when they are given, and are dropped unrun
    // when that one rolls back (a savepoint inside a larger transaction
    // too: what it wrote is put back, the rest commits) or the connection
    // closes; a savepoint released hands them on to the transaction around
    // it. Nothing is kept when no transaction is open.
    void atOuterCommit(std::function<void()> Before, std::function<void()> After);

    // The database's versions: its data version (PRAGMA data_version, which
    // moves whenever another connection commits) and its schema's (PRAGMA
    // schema_version). Inside a transaction they are asked once: while it
    // reads, no other connection commits, so they change only by this
    // connection's own statements that may change the schema (counted) and
    // its rollbacks, after which they are asked again.
    struct Versions {
        std::int64_t data = 0, schema = 0;
    };
    Versions versions();

    // Rows of Table (any case) inserted, updated or deleted on this
    // connection since it opened, as the database reports them one by one
    // (by triggers and cascades too; rolled-back writes stay counted).
    std::int64_t tableWrites(QStringView Table) const;
    // Rows written on this connection that were not reported one by one (a
    // table emptied at once); what they touched is not known.
    std::int64_t unreportedWrites() const;
    // Times rows written were put back on this connection since it opened:
    // a rollback (of a whole transaction, or of a savepoint after rows were
    // written inside it) or the database restored from a copy. The rows put
    // back are not reported, so what they touched is not known.
    std::int64_t reverts() const;

    // What a run of a statement kept from one use to the next (ForwardRows)
    // must find as it was to go on reading: the connection's opening and
    // outermost transaction, the rows written and put back on it and its
    // statements that may change the schema. Outside a transaction no run
    // is kept (Session 0).
    struct RunState {
        std::uint64_t Session = 0;
        int OuterTransaction = 0;
        std::int64_t Writes = -1, Reverts = -1, SchemaStatements = -1;
        bool operator==(const RunState &) const = default;
    };
    RunState runState() const;

    sqlite3 *handle() const { return db_; }

private:
    friend class Statement;
    friend class Transaction;
    friend class DatabaseCopy;
    friend class ForwardRows;
    // The runs kept between uses, each given back before the outermost
    // transaction ends, before a statement that may change the schema and
    // before the database is restored or closed.
    std::vector<ForwardRows *> forwardRows_;
    void endForwardRows();
    void release(sqlite3_stmt *stmt, const QString &sql, Statement::FieldTypes types,
                 std::size_t slot);
    [[noreturn]] void fail(const QString &sql) const;
    // Throws Error after noting it as the cause when the database has put
    // the open transaction back on its own.
    [[noreturn]] void raise(const DbError &Error) const;
    sqlite3_stmt *compile(const QString &sql);
    void finalizeCache();

    sqlite3 *db_ = nullptr;
    QString fileName_;
    struct Cached {
        sqlite3_stmt *stmt = nullptr;
        Statement::FieldTypes types; // declaredFieldTypes, once asked
    };
    std::multimap<QString, Cached> cache_;
    // The kept statements by their slots (none in a slot whose statement is
    // in use, or not prepared on this opening).
    std::vector<Cached> kept_;
    // Rows written per table (names folded to lower case), their sum, the
    // last table written with its entry, and the reverts.
    struct TableWrites {
        std::map<std::string, std::int64_t, std::less<>> byTable;
        std::int64_t reported = 0;
        std::string lastName;
        std::int64_t *lastCount = nullptr;
        std::int64_t reverts = 0;
    };
    std::unique_ptr<TableWrites> writes_;
    static void rowWritten(void *self, int op, const char *db, const char *table,
                           std::int64_t rowid);
    // Every row written so far, reported or not: a savepoint compares it
    // when it is rolled back, to tell whether anything was put back.
    std::int64_t writesSoFar() const;
    void noteRevert();
    // Notes a statement about to run that may change the schema: one that
    // writes and is neither a row write nor a transaction statement.
    void noteStatement(const char *sql);
    // Whether Sql writes rows (begins with INSERT, UPDATE, DELETE or
    // REPLACE).
    static bool IsRowWrite(const char *Sql);
    struct CommitWork {
        std::function<void()> before, after;
        int depth = 0; // of the transaction the work belongs to
    };
    std::vector<CommitWork> commitWork_;
    int txCounter_ = 0;
    // The txCounter_ of each open transaction, the outermost first; its
    // place is the transaction's depth.
    std::vector<int> openTx_;
    // The txCounter_ of the outermost open transaction; 0 with none open.
    int outerTx() const { return openTx_.empty() ? 0 : openTx_.front(); }
    std::int64_t schemaStatements_ = 0;
    // The versions as asked inside the outermost transaction outerTx(),
    // after schemaStatements_ statements and the reverts so far.
    struct KnownVersions {
        Versions versions;
        int outerTx = 0;
        std::int64_t schemaStatements = -1, reverts = -1;
    };
    KnownVersions known_;
    std::uint64_t session_ = 0;
    // The failure after which the database put the open transaction back
    // on its own.
    mutable QString putBackCause_;
};

} // namespace brumeo
