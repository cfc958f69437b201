#include "platform/db/memohead.h"

#include "platform/db/columntype.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlidentifier.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace brumeo::detail {

namespace {

QString Utf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// A statement compiled for its columns alone, never stepped.
class CompiledAlone {
public:
    CompiledAlone(sqlite3 *Db, const QString &Sql)
    {
        const QByteArray utf8 = Sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v3(Db, utf8.constData(), int(utf8.size()), 0, &stmt_, &tail)
            != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            return;
        }
        // Only one statement: what follows it may be blanks and a ";".
        single_ = tail && QByteArray(tail).trimmed().replace(';', "").trimmed().isEmpty();
    }
    ~CompiledAlone() { sqlite3_finalize(stmt_); }
    CompiledAlone(const CompiledAlone &) = delete;
    CompiledAlone &operator=(const CompiledAlone &) = delete;

    bool Usable() const { return stmt_ && single_ && sqlite3_stmt_readonly(stmt_); }
    sqlite3_stmt *operator*() const { return stmt_; }

private:
    sqlite3_stmt *stmt_ = nullptr;
    bool single_ = false;
};

} // namespace

namespace {

MemoHeadPlan MakeMemoHeadPlan(Connection &Conn, const QString &Sql, const QString &PostTable)
{
    MemoHeadPlan plan;
    if (PostTable.isEmpty() || !Conn.isOpen())
        return plan;
    // Only a statement that selects every column of one table ("SELECT *
    // FROM table ..."): its "*" becomes the list of the columns, the memo
    // columns' kinds in place of their values. The rows of a compound
    // statement may come from other tables.
    static const QRegularExpression selectAll(QStringLiteral("^\\s*SELECT\\s+(\\*)\\s*FROM\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression compound(QStringLiteral("\\b(UNION|INTERSECT|EXCEPT)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch star = selectAll.match(Sql);
    if (!star.hasMatch() || Sql.contains(compound))
        return plan;
    const CompiledAlone stmt(Conn.handle(), Sql);
    if (!stmt.Usable())
        return plan;
    const int count = sqlite3_column_count(*stmt);
    QStringList columns;
    bool counter = false;
    for (int i = 0; i < count; ++i) {
        const QString name = Utf8(sqlite3_column_name(*stmt, i));
        const QString table = Utf8(sqlite3_column_table_name(*stmt, i));
        const QString origin = Utf8(sqlite3_column_origin_name(*stmt, i));
        if (table.compare(PostTable, Qt::CaseInsensitive) != 0
            || origin.compare(name, Qt::CaseInsensitive) != 0)
            return {}; // not the columns of that table alone
        const QString database = Utf8(sqlite3_column_database_name(*stmt, i));
        QString column = QuotedIdentifier(name);
        if (origin.compare(QLatin1String("Recnum"), Qt::CaseInsensitive) == 0) {
            // The counter is the row id only as an AUTOINCREMENT key.
            int notNull = 0, primary = 0, autoIncrement = 0;
            counter = sqlite3_table_column_metadata(Conn.handle(), database.toUtf8().constData(),
                                                    table.toUtf8().constData(),
                                                    origin.toUtf8().constData(), nullptr, nullptr,
                                                    &notNull, &primary, &autoIncrement)
                          == SQLITE_OK
                      && autoIncrement;
        } else if (FieldTypeFromDeclaration(Utf8(sqlite3_column_decltype(*stmt, i)))
                   == FieldType::Memo) {
            plan.columns.push_back(i);
            plan.names.push_back(origin);
            plan.database = database;
            plan.table = table;
            // The kind of a text or blob is read without its bytes.
            column = QStringLiteral("CASE WHEN typeof(%1) IN ('text','blob') THEN typeof(%1)"
                                    " ELSE %1 END AS %1")
                         .arg(column);
        }
        columns << column;
    }
    if (!counter || plan.columns.empty())
        return {};
    plan.sql = Sql.left(star.capturedStart(1)) + columns.join(QLatin1Char(','))
               + Sql.mid(star.capturedEnd(1));
    return plan;
}

// A plan made for a statement, an opening of a connection and the schema
// it had then.
struct KeptPlan {
    QString sql, table;
    std::uint64_t session = 0;
    std::int64_t schema = -1;
    MemoHeadPlan plan;
};

// The schema's version: inside a transaction as the connection knows it,
// outside one asked alone (the data's version is not needed here).
std::int64_t SchemaVersion(Connection &Conn)
{
    if (Conn.transactionDepth() > 0)
        return Conn.versions().schema;
    static const KeptStatement pragma(QStringLiteral("PRAGMA schema_version"));
    Statement stmt = Conn.prepare(pragma);
    return stmt.step() ? stmt.columnInt(0) : 0;
}

} // namespace

MemoHeadPlan PlanMemoHeads(Connection &Conn, const QString &Sql, const QString &PostTable)
{
    if (PostTable.isEmpty() || !Conn.isOpen())
        return {};
    // A detail dataset reads its statement again at every move of its
    // master: the plans of the statements read last are kept while the
    // connection's opening and its schema are the same (any change of a
    // table moves the schema's version, and the plan is made afresh).
    constexpr std::size_t kKept = 16;
    thread_local std::vector<KeptPlan> kept;
    const std::uint64_t session = Conn.session();
    const std::int64_t schema = SchemaVersion(Conn);
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].session == session && kept[i].schema == schema && kept[i].sql == Sql
            && kept[i].table == PostTable) {
            // The most recent last.
            std::rotate(kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(i) + 1,
                        kept.end());
            return kept.back().plan;
        }
    MemoHeadPlan plan = MakeMemoHeadPlan(Conn, Sql, PostTable);
    if (kept.size() == kKept)
        kept.erase(kept.begin());
    kept.push_back({Sql, PostTable, session, schema, plan});
    return plan;
}

std::size_t Utf8HeadBytes(const char *Data, std::size_t Size, qsizetype MaxUnits)
{
    qsizetype units = 0;
    for (std::size_t i = 0; i < Size; ++i) {
        const auto byte = static_cast<unsigned char>(Data[i]);
        if ((byte & 0xC0) == 0x80)
            continue; // inside a character
        // A character of four bytes is two UTF-16 units.
        units += byte >= 0xF0 ? 2 : 1;
        if (units > MaxUnits)
            return i;
    }
    return Size;
}

MemoHeadReader::MemoHeadReader(sqlite3 *Db, QString Database, QString Table, QString Column)
    : db_(Db), database_(Database.toUtf8()), table_(Table.toUtf8()), column_(Column.toUtf8())
{}

MemoHeadReader::~MemoHeadReader()
{
    sqlite3_blob_close(blob_);
}

MemoHeadReader::MemoHeadReader(MemoHeadReader &&other) noexcept
    : db_(other.db_), database_(std::move(other.database_)), table_(std::move(other.table_)),
      column_(std::move(other.column_)), blob_(std::exchange(other.blob_, nullptr))
{}

void MemoHeadReader::Read(std::int64_t RowId, std::string &Head, std::int64_t &Whole)
{
    const int rc = blob_ ? sqlite3_blob_reopen(blob_, RowId)
                         : sqlite3_blob_open(db_, database_.constData(), table_.constData(),
                                             column_.constData(), RowId, 0, &blob_);
    if (rc != SQLITE_OK) {
        const QString message = Utf8(sqlite3_errmsg(db_));
        sqlite3_blob_close(blob_);
        blob_ = nullptr;
        throw DbError::FromDatabase(rc, message, QString::fromUtf8(table_ + '.' + column_));
    }
    Whole = sqlite3_blob_bytes(blob_);
    // Four bytes a character at the most: enough bytes for the characters
    // kept, and for telling whether there are more.
    const std::int64_t wanted = std::min<std::int64_t>(Whole, 4 * kMemoHeadLength + 4);
    Head.resize(static_cast<std::size_t>(wanted));
    if (wanted > 0 && sqlite3_blob_read(blob_, Head.data(), int(wanted), 0) != SQLITE_OK)
        throw DbError::FromDatabase(sqlite3_extended_errcode(db_), Utf8(sqlite3_errmsg(db_)),
                                    QString::fromUtf8(table_ + '.' + column_));
    Head.resize(Utf8HeadBytes(Head.data(), Head.size(), kMemoHeadLength));
}

} // namespace brumeo::detail
