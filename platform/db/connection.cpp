#include "platform/db/connection.h"

#include "platform/db/dberror.h"
#include "platform/db/forwardrows.h"
#include "platform/db/transaction.h"
#include "platform/files/writefailure.h"
#include "platform/text/language.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <string_view>
#include <utility>

namespace brumeo {

namespace {

constexpr std::size_t kMaxCachedStatements = 96;

QString lastMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

} // namespace

// --- KeptStatement -----------------------------------------------------------

KeptStatement::KeptStatement(QString sql) : sql_(std::move(sql))
{
    static std::atomic<std::size_t> made{0};
    slot_ = made++;
}

// --- Statement ---------------------------------------------------------------

Statement::Statement(Connection &conn, sqlite3_stmt *stmt, QString sql, FieldTypes types,
                     std::size_t slot)
    : conn_(&conn), stmt_(stmt), sql_(std::move(sql)), types_(std::move(types)), slot_(slot)
{}

Statement::Statement(Statement &&other) noexcept
    : conn_(other.conn_), stmt_(other.stmt_), sql_(std::move(other.sql_)),
      types_(std::move(other.types_)), slot_(other.slot_)
{
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    if (stmt_)
        conn_->release(stmt_, sql_, std::move(types_), slot_);
}

int Statement::preparedAgain() const
{
    return sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
}

const std::vector<FieldType> &Statement::declaredFieldTypes()
{
    // The database prepares a statement again by itself when the schema
    // changes (at its next step): the declarations are read again then, as
    // a column may have changed its type and kept its place.
    const int again = preparedAgain();
    if (!types_ || types_->preparedAgain != again) {
        auto types = std::make_shared<DeclaredTypes>();
        types->preparedAgain = again;
        const int columns = columnCount();
        types->types.reserve(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i)
            types->types.push_back(FieldTypeFromDeclaration(declaredType(i)));
        types_ = std::move(types);
    }
    return types_->types;
}

Statement::ColumnsStamp Statement::columnsStamp()
{
    // The declarations travel with the compiled statement and are made anew
    // when it is prepared again.
    declaredFieldTypes();
    return types_;
}

void Statement::fail() const
{
    sqlite3 *db = sqlite3_db_handle(stmt_);
    conn_->raise(DbError::FromDatabase(sqlite3_extended_errcode(db), lastMessage(db), sql_,
                                       conn_->fileName()));
}

void Statement::bind(const SqlParams &params)
{
    int position = 0;
    for (const SqlParam &p : params) {
        int index = 0;
        if (p.name.isEmpty()) {
            index = ++position;
        } else {
            QByteArray name = p.name.toUtf8();
            if (!name.startsWith(':') && !name.startsWith('@') && !name.startsWith('$'))
                name.prepend(':');
            index = sqlite3_bind_parameter_index(stmt_, name.constData());
            if (index == 0)
                throw DbError(QStringLiteral("Unknown parameter %1").arg(p.name), sql_);
        }
        if (index > sqlite3_bind_parameter_count(stmt_))
            throw DbError(QStringLiteral("Too many parameter values"), sql_);
        bindValue(index, p.value);
    }
}

void Statement::bindNull(int index)
{
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        fail();
}

void Statement::bindInt(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        fail();
}

void Statement::bindDouble(int index, double value)
{
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK)
        fail();
}

void Statement::bindText(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    bindUtf8(index, utf8.constData(), static_cast<int>(utf8.size()));
}

void Statement::bindUtf8(int index, const char *utf8, int bytes)
{
    // An empty text is bound from a constant: the library keeps no copy of
    // it (imports bind thousands of empty columns).
    const int rc = bytes == 0 ? sqlite3_bind_text(stmt_, index, "", 0, SQLITE_STATIC)
                              : sqlite3_bind_text(stmt_, index, utf8, bytes, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail();
}

void Statement::bindValue(int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        bindInt(index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        bindInt(index, value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        bindInt(index, static_cast<std::int64_t>(value.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bindDouble(index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (sqlite3_bind_blob(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT)
            != SQLITE_OK)
            fail();
        break;
    }
    case QMetaType::QDate:
        bindText(index, value.toDate().toString(Qt::ISODate));
        break;
    case QMetaType::QDateTime:
        bindText(index, value.toDateTime().toString(Qt::ISODate));
        break;
    default:
        bindText(index, value.toString());
        break;
    }
}

bool Statement::step()
{
    // Once a run, before its first step: a statement that writes may be
    // one that changes the schema, and one that writes rows runs inside a
    // transaction.
    if (!sqlite3_stmt_busy(stmt_) && !sqlite3_stmt_readonly(stmt_)) {
        const char *sql = sqlite3_sql(stmt_);
        conn_->noteStatement(sql);
        if (conn_->openTx_.empty() && Connection::IsRowWrite(sql))
            return stepAlone();
    }
    return stepOnce();
}

bool Statement::stepAlone()
{
    Transaction transaction(*conn_);
    if (stepOnce()) {
        sqlite3_reset(stmt_);
        throw DbError(QStringLiteral("A statement that writes rows and returns rows runs inside a "
                                     "transaction"),
                      sql_);
    }
    transaction.commit();
    return false;
}

bool Statement::stepOnce()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement's own error text is only reliable after a reset.
    sqlite3 *db = sqlite3_db_handle(stmt_);
    const QString message = lastMessage(db);
    const int code = sqlite3_extended_errcode(db);
    sqlite3_reset(stmt_);
    conn_->raise(DbError::FromDatabase(code, message, sql_, conn_->fileName()));
}

void Statement::run()
{
    while (step()) {}
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int col) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, col));
}

QString Statement::declaredType(int col) const
{
    const char *t = sqlite3_column_decltype(stmt_, col);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::tableName(int col) const
{
    const char *t = sqlite3_column_table_name(stmt_, col);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::originName(int col) const
{
    const char *t = sqlite3_column_origin_name(stmt_, col);
    return t ? QString::fromUtf8(t) : QString();
}

bool Statement::isNull(int col) const
{
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

std::int64_t Statement::columnInt(int col) const
{
    return sqlite3_column_int64(stmt_, col);
}

double Statement::columnDouble(int col) const
{
    return sqlite3_column_double(stmt_, col);
}

QString Statement::columnText(int col) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, col)) : QString();
}

QVariant Statement::columnValue(int col) const
{
    switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, col));
    case SQLITE_TEXT:
        return QVariant(columnText(col));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(stmt_, col);
        return QVariant(
            QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(stmt_, col)));
    }
    default:
        return QVariant();
    }
}

// --- Connection --------------------------------------------------------------

namespace {

// The database library's settings for the whole process, made before it
// starts (the first database opened). Each connection's page cache takes its
// pages one at a time as it reads them, not twenty at once when it reads its
// first: the temporary database that holds the change watch's triggers
// reads two or three pages, and the memory of the other eighteen was
// written (and, in a fresh process, each page of it touched for the first
// time) for nothing. A connection that reads more takes as many pages
// either way. Refused, and nothing changed, when the library has started
// already (a database opened by other code first).
void SetUpDatabaseLibrary()
{
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)done;
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(const QString &fileName, OpenMode mode)
{
    close();
    if (mode != OpenMode::Create && !QFileInfo(fileName).isFile())
        throw DbError(TextInLanguage("Databasen %1 finns inte.", "The database %1 does not exist.")
                          .arg(fileName));
    // One connection is used by one thread: no locking inside the library.
    const int flags = SQLITE_OPEN_NOMUTEX
                      | (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | (mode == OpenMode::Create ? SQLITE_OPEN_CREATE : 0);
    SetUpDatabaseLibrary();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = lastMessage(db);
        sqlite3_close_v2(db);
        throw DbError::FromDatabase(rc, message, {}, fileName);
    }
    db_ = db;
    fileName_ = fileName;
    // Connections are opened on more than one thread (readshares.h).
    static std::atomic<std::uint64_t> sessions = 0;
    session_ = ++sessions;
    writes_ = std::make_unique<TableWrites>();
    sqlite3_update_hook(
        db_,
        [](void *self, int op, const char *db, const char *table, sqlite3_int64 rowid) {
            rowWritten(self, op, db, table, rowid);
        },
        writes_.get());
    // A whole transaction rolled back (by ROLLBACK, or by the database
    // after an error) puts its rows back unreported.
    sqlite3_rollback_hook(
        db_, [](void *self) { ++static_cast<TableWrites *>(self)->reverts; }, writes_.get());
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    try {
        executeScript(QStringLiteral("PRAGMA foreign_keys=ON;"));
        // Reading the schema here makes a file that is not a database fail now
        // rather than on the first statement.
        queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::rowWritten(void *self, int, const char *, const char *table, std::int64_t)
{
    auto &w = *static_cast<TableWrites *>(self);
    ++w.reported;
    // Rows mostly come table by table: the last table's entry is kept.
    if (!w.lastCount || w.lastName != table) {
        w.lastName = table;
        std::string key(table);
        for (char &c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        w.lastCount = &w.byTable[key];
    }
    ++*w.lastCount;
}

std::int64_t Connection::tableWrites(QStringView Table) const
{
    if (!writes_)
        return 0;
    // A table's name folded to lower case as the entries are, without a
    // text made for it (a name of plain letters and digits, as this
    // program's tables have, fits the buffer).
    char folded[64];
    const bool plain =
        Table.size() <= qsizetype(sizeof folded)
        && std::all_of(Table.begin(), Table.end(), [](QChar c) { return c.unicode() < 128; });
    if (!plain) {
        const auto it = writes_->byTable.find(Table.toString().toLower().toStdString());
        return it == writes_->byTable.end() ? 0 : it->second;
    }
    for (qsizetype i = 0; i < Table.size(); ++i) {
        const char c = static_cast<char>(Table[i].unicode());
        folded[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const auto it = writes_->byTable.find(std::string_view(folded, std::size_t(Table.size())));
    return it == writes_->byTable.end() ? 0 : it->second;
}

std::int64_t Connection::unreportedWrites() const
{
    if (!db_)
        return 0;
    return sqlite3_total_changes64(db_) - writes_->reported;
}

std::int64_t Connection::reverts() const
{
    return writes_ ? writes_->reverts : 0;
}

std::int64_t Connection::writesSoFar() const
{
    return db_ ? sqlite3_total_changes64(db_) + writes_->reported : 0;
}

void Connection::noteRevert()
{
    if (writes_)
        ++writes_->reverts;
}

namespace {

// Whether Sql, after its leading blanks, begins with one of Words (each in
// capitals) followed by a blank or its end, in any case.
bool BeginsWithWord(const char *Sql, std::initializer_list<const char *> Words)
{
    while (*Sql == ' ' || *Sql == '\n' || *Sql == '\r' || *Sql == '\t')
        ++Sql;
    for (const char *word : Words) {
        std::size_t n = 0;
        while (word[n] && (Sql[n] & ~0x20) == word[n])
            ++n;
        if (!word[n]
            && (Sql[n] == 0 || Sql[n] == ' ' || Sql[n] == '\n' || Sql[n] == '\r' || Sql[n] == '\t'
                || Sql[n] == ';'))
            return true;
    }
    return false;
}

} // namespace

bool Connection::IsRowWrite(const char *Sql)
{
    return Sql && BeginsWithWord(Sql, {"INSERT", "UPDATE", "DELETE", "REPLACE"});
}

void Connection::noteStatement(const char *sql)
{
    if (!sql
        || !BeginsWithWord(sql, {"INSERT", "UPDATE", "DELETE", "REPLACE", "SAVEPOINT", "RELEASE",
                                 "BEGIN", "COMMIT", "END"})) {
        // The database refuses to change a table's schema while a run
        // reads: the kept runs end first.
        endForwardRows();
        ++schemaStatements_;
    }
}

Connection::RunState Connection::runState() const
{
    if (!db_ || openTx_.empty())
        return {};
    return {session_, outerTx(), writesSoFar(), reverts(), schemaStatements_};
}

void Connection::endForwardRows()
{
    // Each one takes itself off the list.
    while (!forwardRows_.empty())
        forwardRows_.back()->Close();
}

Connection::Versions Connection::versions()
{
    if (!openTx_.empty() && known_.outerTx == outerTx()
        && known_.schemaStatements == schemaStatements_ && known_.reverts == reverts())
        return known_.versions;
    static const KeptStatement dataVersion(QStringLiteral("PRAGMA data_version"));
    static const KeptStatement schemaVersion(QStringLiteral("PRAGMA schema_version"));
    const auto ask = [this](const KeptStatement &pragma) -> std::int64_t {
        Statement stmt = prepare(pragma);
        return stmt.step() ? stmt.columnInt(0) : 0;
    };
    const Versions now{ask(dataVersion), ask(schemaVersion)};
    // Asked inside a transaction, they hold until it ends: the first
    // statement of a transaction to read takes the lock that keeps other
    // connections from committing until it ends.
    if (!openTx_.empty())
        known_ = {now, outerTx(), schemaStatements_, reverts()};
    return now;
}

void Connection::finalizeCache()
{
    for (auto &entry : cache_)
        sqlite3_finalize(entry.second.stmt);
    cache_.clear();
}

void Connection::close()
{
    if (!db_)
        return;
    endForwardRows();
    finalizeCache();
    for (Cached &kept : kept_)
        sqlite3_finalize(kept.stmt);
    kept_.clear();
    sqlite3_update_hook(db_, nullptr, nullptr);
    sqlite3_rollback_hook(db_, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    session_ = 0;
    writes_.reset();
    fileName_.clear();
    openTx_.clear();
    commitWork_.clear();
    known_ = {};
}

void Connection::atOuterCommit(std::function<void()> Before, std::function<void()> After)
{
    if (!openTx_.empty())
        commitWork_.push_back({std::move(Before), std::move(After), transactionDepth()});
}

void Connection::fail(const QString &sql) const
{
    if (!db_)
        throw DbError(lastMessage(db_), sql);
    raise(DbError::FromDatabase(sqlite3_extended_errcode(db_), lastMessage(db_), sql, fileName_));
}

void Connection::raise(const DbError &Error) const
{
    if (db_ && !openTx_.empty() && sqlite3_get_autocommit(db_))
        putBackCause_ = Error.message();
    throw Error;
}

QString Connection::putBackText() const
{
    if (!putBackCause_.isEmpty())
        return putBackCause_;
    return TextInLanguage("Planens databas %1 ångrade ändringen: inget av den sparades.",
                          "The plan's database %1 undid the change: nothing of it was stored.")
        .arg(ShownPath(fileName_));
}

Statement Connection::prepare(const QString &sql)
{
    if (!db_)
        throw DbError(QStringLiteral("The database is not open"), sql);
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        Cached cached = std::move(it->second);
        cache_.erase(it);
        return Statement(*this, cached.stmt, sql, std::move(cached.types));
    }
    return Statement(*this, compile(sql), sql);
}

Statement Connection::prepare(const KeptStatement &kept)
{
    if (!db_)
        throw DbError(QStringLiteral("The database is not open"), kept.sql_);
    const std::size_t slot = kept.slot_;
    if (slot < kept_.size() && kept_[slot].stmt) {
        Cached cached = std::exchange(kept_[slot], {});
        return Statement(*this, cached.stmt, kept.sql_, std::move(cached.types), slot + 1);
    }
    return Statement(*this, compile(kept.sql_), kept.sql_, {}, slot + 1);
}

sqlite3_stmt *Connection::compile(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, &tail)
        != SQLITE_OK)
        fail(sql);
    if (!stmt)
        throw DbError(QStringLiteral("Empty statement"), sql);
    if (tail && *tail) {
        // Only white space and comments may follow the one statement.
        for (const char *p = tail; *p; ++p) {
            if (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t' && *p != ';') {
                sqlite3_finalize(stmt);
                throw DbError(QStringLiteral("Only one statement may be run at a time"), sql);
            }
        }
    }
    return stmt;
}

void Connection::release(sqlite3_stmt *stmt, const QString &sql, Statement::FieldTypes types,
                         std::size_t slot)
{
    if (!db_ || sqlite3_db_handle(stmt) != db_) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (slot > 0) {
        if (kept_.size() < slot)
            kept_.resize(slot);
        // A second one of the same statement, in use at the same time, is
        // kept by its text.
        if (Cached &kept = kept_[slot - 1]; !kept.stmt) {
            kept = {stmt, std::move(types)};
            return;
        }
    }
    if (cache_.size() >= kMaxCachedStatements) {
        // Simple eviction: drop the whole cache; it refills with what is used.
        finalizeCache();
    }
    cache_.emplace(sql, Cached{stmt, std::move(types)});
}

void Connection::execute(const QString &sql, const SqlParams &params)
{
    Statement stmt = prepare(sql);
    stmt.bind(params);
    stmt.run();
}

void Connection::executeScript(const QString &sql)
{
    if (!db_)
        throw DbError(QStringLiteral("The database is not open"), sql);
    // A script may change the schema (a rollback to a savepoint may put a
    // change of it back).
    noteStatement(sql.toUtf8().constData());
    char *error = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : lastMessage(db_);
        sqlite3_free(error);
        raise(DbError::FromDatabase(sqlite3_extended_errcode(db_), message, sql, fileName_));
    }
}

QVariant Connection::queryValue(const QString &sql, const SqlParams &params)
{
    Statement stmt = prepare(sql);
    stmt.bind(params);
    if (!stmt.step())
        return QVariant();
    return stmt.columnValue(0);
}

std::int64_t Connection::lastInsertRowId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int Connection::changes() const
{
    return db_ ? sqlite3_changes(db_) : 0;
}

std::int64_t Connection::totalChanges() const
{
    return db_ ? sqlite3_total_changes64(db_) : 0;
}

bool Connection::tableExists(const QString &table)
{
    return queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                     "name=? COLLATE NOCASE"),
                      {table})
               .toInt()
           > 0;
}

std::vector<QString> Connection::tableColumns(const QString &table)
{
    std::vector<QString> columns;
    Statement stmt = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    stmt.bind({table});
    while (stmt.step())
        columns.push_back(stmt.columnText(0));
    return columns;
}

} // namespace brumeo
