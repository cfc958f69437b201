#include "platform/db/statementrows.h"

#include "platform/db/dberror.h"

#include <sqlite3.h>

#include <algorithm>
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

void StatementRows::NoColumn(int Index) const
{
    throw DbError(QStringLiteral("Column %1 not found").arg(Index), stmt_.sql());
}

detail::StoredValue StatementColumn::Stored() const
{
    sqlite3_value *v = Value();
    const FieldType type = Type();
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return detail::StoredInt(sqlite3_value_int64(v), type);
    case SQLITE_FLOAT:
        return detail::StoredReal(sqlite3_value_double(v), type);
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return detail::StoredText(
            QString::fromUtf8(text, static_cast<qsizetype>(sqlite3_value_bytes(v))), type);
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
    sqlite3_value *v = Value();
    const auto *bytes = static_cast<const char *>(sqlite3_value_blob(v));
    return QVariant(QByteArray(bytes, static_cast<qsizetype>(sqlite3_value_bytes(v))));
}

std::optional<QByteArrayView> StatementColumn::StoredUtf8() const
{
    const TextCell cell = StoredText();
    if (cell.kind != TextCell::Text)
        return std::nullopt;
    return cell.utf8;
}

QString StatementColumn::FieldName() const
{
    return rows_->stmt_.columnName(column_);
}

bool StatementColumn::IsNull() const
{
    return sqlite3_value_type(Value()) == SQLITE_NULL;
}

QString StatementColumn::AsString() const
{
    // A null and a text, the usual cells, read straight; every other goes
    // through the stored value.
    sqlite3_value *v = Value();
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return detail::ColumnText(
            QString::fromUtf8(text, static_cast<qsizetype>(sqlite3_value_bytes(v))), Type());
    }
    default:
        break;
    }
    detail::StoredValue s = Stored();
    if (s.kind != detail::StoredValue::Other)
        return StoredAsString(std::move(s));
    return VariantAsString(Other());
}

namespace {

// The characters QString::trimmed takes away, of those below 128.
bool AsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

void StatementColumn::AssignString(QString &To, qsizetype MaxChars, bool Trimmed) const
{
    const TextCell cell = StoredText();
    if (cell.kind == TextCell::Null) {
        // As AsString reads it: a null text.
        if (!To.isNull())
            To = QString();
        return;
    }
    if (cell.kind == TextCell::Text) {
        const char *bytes = cell.utf8.data();
        qsizetype first = 0, end = cell.utf8.size();
        if (std::all_of(bytes, bytes + end, [](char c) { return (c & 0x80) == 0; })) {
            // As AsString reads it: a String column's text without its
            // trailing blanks.
            if (Trimmed) {
                while (first < end && AsciiSpace(bytes[first]))
                    ++first;
                while (end > first && AsciiSpace(bytes[end - 1]))
                    --end;
            } else if (Type() == FieldType::String) {
                while (end > first && bytes[end - 1] == ' ')
                    --end;
            }
            const qsizetype n = std::min(end - first, std::max<qsizetype>(MaxChars, 0));
            const auto same = [&] {
                const QChar *held = To.constData();
                for (qsizetype i = 0; i < n; ++i)
                    if (held[i].unicode() != static_cast<unsigned char>(bytes[first + i]))
                        return false;
                return true;
            };
            // A text read is never null, however short.
            if (!To.isNull() && To.size() == n && same())
                return;
            if (To.isNull() || !To.isDetached() || To.capacity() < n)
                To = QString(n, Qt::Uninitialized);
            else
                To.resize(n);
            QChar *out = To.data();
            for (qsizetype i = 0; i < n; ++i)
                out[i] = QChar(static_cast<unsigned char>(bytes[first + i]));
            return;
        }
    }
    QString text = AsString();
    if (Trimmed)
        text = text.trimmed();
    To = text.size() <= MaxChars ? std::move(text) : text.left(MaxChars);
}

std::int64_t StatementColumn::AsLargeInt() const
{
    // The usual cells, a null (0) and an integer of a column that is neither
    // boolean nor real (itself), read straight; every other goes through the
    // stored value.
    sqlite3_value *v = Value();
    const FieldType type = Type();
    const int stored = sqlite3_value_type(v);
    if (stored == SQLITE_NULL)
        return 0;
    if (type != FieldType::Boolean && type != FieldType::Float && stored == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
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
    sqlite3_value *v = Value();
    const FieldType type = Type();
    if (type != FieldType::Boolean && type != FieldType::Float
        && sqlite3_value_type(v) == SQLITE_INTEGER) {
        const std::int64_t n = sqlite3_value_int64(v);
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
    }
    return NarrowedInteger(AsLargeInt(), StatementErrorNames(rows_->stmt_, column_));
}

double StatementColumn::OtherAsFloat() const
{
    // The usual cells, a null (0) and a number of a column that is not
    // boolean (itself), are read in AsFloat; every other goes through the
    // stored value.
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
    sqlite3_value *v = Value();
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(v) != 0.0;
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
