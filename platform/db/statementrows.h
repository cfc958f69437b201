#pragma once

// The rows of a plain statement, read as a dataset's fields read them: each
// column typed by its declaration (a column declared without a type takes
// the type of the first row's value, as a dataset's field does), the texts
// of String columns without their trailing blanks, and the same conversions
// and errors (platform/db/storedvalue.h). For a reader that walks many rows
// once: no snapshot of them is kept.

#include "platform/db/columntype.h"
#include "platform/db/connection.h"
#include "platform/db/storedvalue.h"

#include <QByteArrayView>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace brumeo {

class StatementRows;

// One column of the current row of StatementRows, with the readers of a
// dataset's field.
class StatementColumn {
public:
    // Position in the statement's result columns.
    int Index() const { return column_; }
    QString FieldName() const;
    // The column's type, by which its values read.
    FieldType Type() const;
    bool IsNull() const;
    QString AsString() const;
    std::int64_t AsLargeInt() const;
    int AsInteger() const;
    // A null and a number read straight here (a reader of wide records reads
    // thousands of them per pass); any other value as a dataset's field
    // reads it.
    double AsFloat() const;
    bool AsBoolean() const;
    // To = AsString(), trimmed when Trimmed, cut to its first MaxChars
    // characters. A text of plain ASCII is written over To's own characters
    // when To holds the only copy of them and has room, and To is left as it
    // is when it holds that text already: a reader that fills the same
    // record again and again allocates nothing for it.
    void AssignString(QString &To, qsizetype MaxChars, bool Trimmed = false) const;
    // The stored bytes (UTF-8) of a text value, none for a value of another
    // kind. Within one statement the same bytes in one column always read
    // the same, so a reader may read a repeated text once.
    std::optional<QByteArrayView> StoredUtf8() const;
    // The cell as a reader of texts takes it, asked of the database once: a
    // null (read as a null text), a text with its stored bytes (UTF-8, as
    // StoredUtf8), or a value of another kind (read through AsString).
    struct TextCell {
        enum Kind { Null, Text, Other } kind;
        QByteArrayView utf8; // of a text
    };
    TextCell StoredText() const;

private:
    friend class StatementRows;
    StatementColumn(const StatementRows &rows, int column) : rows_(&rows), column_(column) {}
    sqlite3_value *Value() const;
    detail::StoredValue Stored() const;
    // AsFloat of a value that is neither null nor a number, or of a
    // Boolean column.
    double OtherAsFloat() const;
    QVariant Other() const;

    const StatementRows *rows_;
    int column_;
};

class StatementRows {
public:
    // Stmt is prepared and bound, not yet stepped; it outlives the reader.
    explicit StatementRows(Statement &Stmt);
    StatementRows(const StatementRows &) = delete;
    StatementRows &operator=(const StatementRows &) = delete;

    // Steps to the next row; false after the last.
    bool Next();
    // The column named Name (without regard to case) of the current row;
    // DbError when the statement has no such column.
    StatementColumn Column(const QString &Name) const;
    // The column at Index (0-based) of the statement's result columns, for
    // a reader that names its columns in the statement in a known order.
    // Always inlined: a reader of a wide record reads a hundred of them per
    // row, each no more than a bounds check.
    [[gnu::always_inline]] StatementColumn At(int Index) const;

private:
    friend class StatementColumn;
    [[noreturn]] void NoColumn(int Index) const;

    Statement &stmt_;
    // The statement's declared types, or own_ when a column declared
    // without a type took the type of the first row's value.
    const std::vector<FieldType> *types_;
    std::vector<FieldType> own_;
    int preparedAgain_;  // the statement's preparedAgain() when types_ were read
    bool typed_ = false; // the types of undeclared columns are known
};

inline StatementColumn StatementRows::At(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(types_->size()))
        NoColumn(Index);
    return StatementColumn(*this, Index);
}

inline FieldType StatementColumn::Type() const
{
    return (*rows_->types_)[static_cast<std::size_t>(column_)];
}

// One call of the database per read of a cell: the cell's value, whose
// type and content are then read without it (on this program's connections,
// opened without locking of their own, every value of a row may be read so).
inline sqlite3_value *StatementColumn::Value() const
{
    return sqlite3_column_value(rows_->stmt_.handle(), column_);
}

inline double StatementColumn::AsFloat() const
{
    if (Type() != FieldType::Boolean) {
        sqlite3_value *v = Value();
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return 0.0;
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        default:
            break;
        }
    }
    return OtherAsFloat();
}

inline StatementColumn::TextCell StatementColumn::StoredText() const
{
    sqlite3_value *v = Value();
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {TextCell::Null, {}};
    case SQLITE_TEXT:
        return {TextCell::Text,
                QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                               static_cast<qsizetype>(sqlite3_value_bytes(v)))};
    default:
        return {TextCell::Other, {}};
    }
}

} // namespace brumeo
