#include "platform/db/statementrows.h"

#include "platform/db/dberror.h"

#include <QVarLengthArray>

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

// The UTF-16 of Utf8 into Out when each of its characters is stored in one
// byte or two (every Latin letter, the Swedish ones among them, and such
// signs as the middle dot of a batch's ID), as QString reads them; false
// for any other text (a character of three bytes or more, bytes that are
// not UTF-8), which QString reads itself.
bool DecodedShortUtf8(QByteArrayView Utf8, QVarLengthArray<char16_t, 128> &Out)
{
    Out.resize(Utf8.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(Utf8.data());
    const qsizetype size = Utf8.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++n) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            Out[n] = lead;
            ++i;
        } else if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
            Out[n] = static_cast<char16_t>((lead & 0x1F) << 6 | (bytes[i + 1] & 0x3F));
            i += 2;
        } else {
            return false;
        }
    }
    Out.resize(n);
    return true;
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
    if (QVarLengthArray<char16_t, 128> decoded;
        cell.kind == TextCell::Text && DecodedShortUtf8(cell.utf8, decoded)) {
        // As AsString reads it: a String column's text without its trailing
        // blanks.
        QStringView text(decoded.data(), decoded.size());
        if (Trimmed)
            text = text.trimmed();
        else if (Type() == FieldType::String)
            while (!text.isEmpty() && text.back() == u' ')
                text.chop(1);
        text = text.first(std::min(text.size(), std::max<qsizetype>(MaxChars, 0)));
        // A text read is never null, however short.
        if (!To.isNull() && To == text)
            return;
        const qsizetype n = text.size();
        if (To.isNull() || !To.isDetached() || To.capacity() < n)
            To = QString(n, Qt::Uninitialized);
        else
            To.resize(n);
        std::copy(text.begin(), text.end(), To.data());
        return;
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
