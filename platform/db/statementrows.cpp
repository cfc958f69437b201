#include "platform/db/statementrows.h"

#include "platform/db/dberror.h"

#include <sqlite3.h>

#include <limits>

namespace brumeo {

namespace {

// A statement's column names itself and its table in an error.
class StatementErrorNames final : public ValueNames {
public:
    StatementErrorNames(const Statement &stmt, int column) : stmt_(stmt), column_(column) {}
    QString Column() const override { return stmt_.columnName(column_); }
    QString Table() const override { return stmt_.tableName(column_); }

private:
    const Statement &stmt_;
    int column_;
};

} // namespace

StatementRows::StatementRows(Statement &Stmt)
    : stmt_(Stmt), types_(&Stmt.declaredFieldTypes()), preparedAgain_(Stmt.preparedAgain())
{}

bool StatementRows::Next()
{
    if (!stmt_.step())
        return false;
    if (!typed_) {
        typed_ = true;
        // A statement kept since the schema changed is prepared anew at its
        // first step: its columns are those the schema declares now.
        if (stmt_.preparedAgain() != preparedAgain_)
            types_ = &stmt_.declaredFieldTypes();
        sqlite3_stmt *s = stmt_.handle();
        for (std::size_t i = 0; i < types_->size(); ++i) {
            if ((*types_)[i] != FieldType::Unknown)
                continue;
            if (types_ != &own_) {
                own_ = *types_;
                types_ = &own_;
            }
            switch (sqlite3_column_type(s, static_cast<int>(i))) {
            case SQLITE_INTEGER:
                own_[i] = FieldType::Integer;
                break;
            case SQLITE_FLOAT:
                own_[i] = FieldType::Float;
                break;
            case SQLITE_TEXT:
                own_[i] = FieldType::Memo;
                break;
            default:
                break;
            }
        }
    }
    return true;
}

StatementColumn StatementRows::Column(const QString &Name) const
{
    for (int i = 0; i < static_cast<int>(types_->size()); ++i)
        if (Name.compare(stmt_.columnName(i), Qt::CaseInsensitive) == 0)
            return StatementColumn(*this, i);
    throw DbError(QStringLiteral("Field '%1' not found").arg(Name), stmt_.sql());
}

StatementColumn StatementRows::At(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(types_->size()))
        throw DbError(QStringLiteral("Column %1 not found").arg(Index), stmt_.sql());
    return StatementColumn(*this, Index);
}

detail::StoredValue StatementColumn::Stored() const
{
    sqlite3_stmt *s = rows_->stmt_.handle();
    const FieldType type = (*rows_->types_)[static_cast<std::size_t>(column_)];
    switch (sqlite3_column_type(s, column_)) {
    case SQLITE_INTEGER:
        return detail::StoredInt(sqlite3_column_int64(s, column_), type);
    case SQLITE_FLOAT:
        return detail::StoredReal(sqlite3_column_double(s, column_), type);
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column_));
        return detail::StoredText(
            QString::fromUtf8(text, static_cast<qsizetype>(sqlite3_column_bytes(s, column_))),
            type);
    }
    case SQLITE_BLOB: {
        detail::StoredValue other;
        other.kind = detail::StoredValue::Other;
        return other;
    }
    default:
        return {};
    }
}

// A blob: its bytes as they are stored.
QVariant StatementColumn::Other() const
{
    sqlite3_stmt *s = rows_->stmt_.handle();
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(s, column_));
    return QVariant(QByteArray(bytes, static_cast<qsizetype>(sqlite3_column_bytes(s, column_))));
}

std::optional<QByteArrayView> StatementColumn::StoredUtf8() const
{
    sqlite3_stmt *stmt = rows_->stmt_.handle();
    if (sqlite3_column_type(stmt, column_) != SQLITE_TEXT)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column_));
    return QByteArrayView(text, static_cast<qsizetype>(sqlite3_column_bytes(stmt, column_)));
}

QString StatementColumn::FieldName() const
{
    return rows_->stmt_.columnName(column_);
}

bool StatementColumn::IsNull() const
{
    return sqlite3_column_type(rows_->stmt_.handle(), column_) == SQLITE_NULL;
}

QString StatementColumn::AsString() const
{
    // A null and a text, the usual cells, read straight; every other goes
    // through the stored value.
    sqlite3_stmt *stmt = rows_->stmt_.handle();
    switch (sqlite3_column_type(stmt, column_)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column_));
        return detail::ColumnText(
            QString::fromUtf8(text, static_cast<qsizetype>(sqlite3_column_bytes(stmt, column_))),
            (*rows_->types_)[static_cast<std::size_t>(column_)]);
    }
    default:
        break;
    }
    detail::StoredValue s = Stored();
    if (s.kind != detail::StoredValue::Other)
        return StoredAsString(std::move(s));
    return VariantAsString(Other());
}

std::int64_t StatementColumn::AsLargeInt() const
{
    // The usual cells, a null (0) and an integer of a column that is neither
    // boolean nor real (itself), read straight; every other goes through the
    // stored value.
    sqlite3_stmt *stmt = rows_->stmt_.handle();
    const FieldType type = (*rows_->types_)[static_cast<std::size_t>(column_)];
    const int stored = sqlite3_column_type(stmt, column_);
    if (stored == SQLITE_NULL)
        return 0;
    if (type != FieldType::Boolean && type != FieldType::Float && stored == SQLITE_INTEGER)
        return sqlite3_column_int64(stmt, column_);
    const StatementErrorNames names(rows_->stmt_, column_);
    const detail::StoredValue s = Stored();
    if (s.kind != detail::StoredValue::Other)
        return StoredAsLargeInt(s, names);
    return VariantAsLargeInt(Other(), names);
}

int StatementColumn::AsInteger() const
{
    // The usual cell, an integer of a column that is neither boolean nor
    // real, read straight.
    sqlite3_stmt *stmt = rows_->stmt_.handle();
    const FieldType type = (*rows_->types_)[static_cast<std::size_t>(column_)];
    if (type != FieldType::Boolean && type != FieldType::Float
        && sqlite3_column_type(stmt, column_) == SQLITE_INTEGER) {
        const std::int64_t v = sqlite3_column_int64(stmt, column_);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    }
    return NarrowedInteger(AsLargeInt(), StatementErrorNames(rows_->stmt_, column_));
}

double StatementColumn::AsFloat() const
{
    // The usual cells, a null (0) and a number of a column that is not
    // boolean (itself), read straight; every other goes through the stored
    // value.
    sqlite3_stmt *stmt = rows_->stmt_.handle();
    if ((*rows_->types_)[static_cast<std::size_t>(column_)] != FieldType::Boolean) {
        switch (sqlite3_column_type(stmt, column_)) {
        case SQLITE_NULL:
            return 0.0;
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_column_int64(stmt, column_));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, column_);
        default:
            break;
        }
    }
    const StatementErrorNames names(rows_->stmt_, column_);
    const detail::StoredValue s = Stored();
    if (s.kind != detail::StoredValue::Other)
        return StoredAsFloat(s, names);
    return VariantAsFloat(Other(), names);
}

bool StatementColumn::AsBoolean() const
{
    // A null (false) and a number (true unless 0) read straight, in a column
    // of any type; a text goes through the stored value.
    sqlite3_stmt *stmt = rows_->stmt_.handle();
    switch (sqlite3_column_type(stmt, column_)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt, column_) != 0;
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column_) != 0.0;
    default:
        break;
    }
    const StatementErrorNames names(rows_->stmt_, column_);
    const detail::StoredValue s = Stored();
    if (s.kind != detail::StoredValue::Other)
        return StoredAsBoolean(s, names);
    return VariantAsBoolean(Other(), names);
}

} // namespace brumeo
