#include "core/db/storedvaluecheck.h"

#include "core/db/planschema.h"
#include "platform/db/columntype.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/memohead.h"
#include "platform/db/rowfunction.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/storedtext.h"
#include "platform/db/storedvalue.h"
#include "platform/text/language.h"
#include "platform/text/textexcerpt.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace brumeo {

namespace {

// The name of the database function the check's statement calls on the
// values of each row.
constexpr const char *kSuspectValuesFunction = "brumeo_suspect_values";

// brumeo_suspect_values(first, value1, value2, ...): whether one of a row's
// values (as ValueArgument passes them) is suspect (SuspectValue) in its
// column, the columns the function's own data gives, the values those from
// the one at First on (RowFunctionCalls). One call a row, not a value: on
// a plan at the limits the statement reads some seven million values.
void SuspectValuesFunction(sqlite3_context *Context, int Count, sqlite3_value **Args)
{
    const auto *columns =
        static_cast<const std::vector<CheckedColumn> *>(sqlite3_user_data(Context));
    const std::size_t first = static_cast<std::size_t>(sqlite3_value_int(Args[0]));
    for (int i = 1; i < Count && first + std::size_t(i - 1) < columns->size(); ++i)
        if (SuspectValue(Args[i], (*columns)[first + std::size_t(i - 1)])) {
            sqlite3_result_int(Context, 1);
            return;
        }
    sqlite3_result_int(Context, 0);
}

class Names : public ValueNames {
public:
    Names(const QString &Table, const QString &Column, bool *OldPeriodTexts = nullptr)
        : OldPeriodTexts(OldPeriodTexts), table_(Table), column_(Column)
    {}
    QString Column() const override { return column_; }
    QString Table() const override { return table_; }
    // Set when a period text is met that earlier versions stored.
    bool *OldPeriodTexts;

private:
    QString table_;
    QString column_;
};

// A value as a message shows it: a text quoted by its start, a blob by
// its first bytes.
QString Shown(sqlite3_stmt *Stmt, int Index)
{
    switch (sqlite3_column_type(Stmt, Index)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(Stmt, Index));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(Stmt, Index), 'g', 17);
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(Stmt, Index)),
                               std::min(sqlite3_column_bytes(Stmt, Index), 16));
        return QStringLiteral("x'%1%2'").arg(
            QString::fromLatin1(bytes.toHex().toUpper()),
            sqlite3_column_bytes(Stmt, Index) > 16 ? QStringLiteral("...") : QString());
    }
    default: {
        // Its start only: the excerpt shows no more.
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(Stmt, Index));
        const std::size_t start = detail::Utf8HeadBytes(
            text, static_cast<std::size_t>(sqlite3_column_bytes(Stmt, Index)), 100);
        // A control character is shown as "?" (its code is told apart).
        QString shown = QString::fromUtf8(text, static_cast<qsizetype>(start));
        for (QChar &c : shown)
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
                c = QLatin1Char('?');
        return QStringLiteral("'%1'").arg(TextExcerpt(shown));
    }
    }
}

QString NotOfKind(const QString &Value, const Names &Where, const char *Swedish,
                  const char *English)
{
    return TextInLanguage("Värdet %1 i kolumnen %2 i tabellen %3 är inte %4",
                          "The value %1 in column %2 of table %3 is not %4")
        .arg(Value, Where.Column(), Where.Table(), TextInLanguage(Swedish, English));
}

QString OutOfRange(const QString &Value, const Names &Where, IntegerRange Limits)
{
    return TextInLanguage("Värdet %1 i kolumnen %2 i tabellen %3 ryms inte i kolumnen (%4..%5)",
                          "The value %1 in column %2 of table %3 does not fit the column (%4..%5)")
        .arg(Value, Where.Column(), Where.Table())
        .arg(Limits.low)
        .arg(Limits.high);
}

QString TextProblem(const QString &Value, const Names &Where, const CheckedColumn &Column,
                    TextFault Fault)
{
    if (!Fault)
        return {};
    return TextInLanguage("Värdet %1 i kolumnen %2 i tabellen %3 %4",
                          "The value %1 in column %2 of table %3 %4")
        .arg(Value, Where.Column(), Where.Table(), TextFaultWords(Fault, Column.text));
}

// Empty when the value at Index of the current row is usable in a column of
// Type; otherwise why not. A text in a column of another kind is read by
// the readers' own rule, with their message.
QString Judge(sqlite3_stmt *Stmt, int Index, const CheckedColumn &Column, const Names &Where)
{
    const FieldType Type = Column.type;
    const int kind = sqlite3_column_type(Stmt, Index);
    if (kind == SQLITE_NULL)
        return {};
    const QString value = Shown(Stmt, Index);
    const auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(Stmt, Index)),
                                 sqlite3_column_bytes(Stmt, Index));
    };
    try {
        switch (Type) {
        case FieldType::Float: {
            if (kind == SQLITE_BLOB)
                return NotOfKind(value, Where, "ett tal", "a number");
            const double d = kind == SQLITE_TEXT
                                 ? StoredAsFloat(detail::StoredText(text(), Type), Where)
                                 : sqlite3_column_double(Stmt, Index);
            if (!std::isfinite(d))
                return NotOfKind(value, Where, "ett ändligt tal", "a finite number");
            return {};
        }
        case FieldType::AutoInc:
        case FieldType::SmallInt:
        case FieldType::Integer: {
            if (kind == SQLITE_BLOB || kind == SQLITE_FLOAT)
                return NotOfKind(value, Where, "ett heltal", "an integer");
            const std::int64_t n = kind == SQLITE_TEXT
                                       ? StoredAsLargeInt(detail::StoredText(text(), Type), Where)
                                       : sqlite3_column_int64(Stmt, Index);
            const IntegerRange range = IntegerRangeOf(Type);
            if (!range.Holds(n))
                return OutOfRange(value, Where, range);
            return {};
        }
        case FieldType::Boolean:
            if (kind == SQLITE_TEXT)
                StoredAsBoolean(detail::StoredText(text(), Type), Where);
            else if (kind != SQLITE_INTEGER)
                return NotOfKind(value, Where, "sant eller falskt", "true or false");
            return {};
        default: {
            if (kind == SQLITE_BLOB && sqlite3_column_bytes(Stmt, Index) == 0)
                return {}; // reads as an empty text
            if (kind != SQLITE_TEXT)
                return NotOfKind(value, Where, "en text", "a text");
            if (Type == FieldType::Memo)
                return {};
            // A period text as earlier versions stored it is usable: it is
            // mended to the period they read before anything reads it.
            if (Column.text.Form == TextForm::Period && !PeriodTextOnceRead(text()).isEmpty()) {
                if (Where.OldPeriodTexts)
                    *Where.OldPeriodTexts = true;
                return {};
            }
            return TextProblem(
                value, Where, Column,
                StoredTextFault(sqlite3_column_text(Stmt, Index),
                                static_cast<std::size_t>(sqlite3_column_bytes(Stmt, Index)),
                                Column.text));
        }
        }
    } catch (const DbError &error) {
        return error.message();
    }
}

} // namespace

std::vector<CheckedColumn> ColumnsToCheck(Connection &Conn, const TableLayout &Table)
{
    QStringList declared = Table.Columns.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const AddedColumn &added : UpgradeAddedColumns())
        if (QLatin1String(added.Table) == QLatin1String(Table.Name))
            declared << QStringLiteral("%1 %2").arg(QLatin1String(added.Name),
                                                    QLatin1String(added.Type));
    const std::vector<QString> present = Conn.tableColumns(QString::fromLatin1(Table.Name));
    std::vector<CheckedColumn> columns;
    for (const QString &item : declared) {
        const QString trimmed = item.trimmed();
        const QString name = trimmed.section(QLatin1Char(' '), 0, 0);
        const bool there = std::any_of(present.begin(), present.end(), [&](const QString &p) {
            return p.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!there)
            continue;
        CheckedColumn column{name, FieldType::Unknown, {}};
        int width = 0;
        column.type = FieldTypeFromDeclaration(trimmed.section(QLatin1Char(' '), 1), &width);
        if (column.type == FieldType::String) {
            column.text = TextColumnRuleOf(name, width);
            column.text.StoredBefore = true;
        }
        columns.push_back(column);
    }
    return columns;
}

QString ValueArgument(const CheckedColumn &Column)
{
    // typeof() reads no byte of the value.
    return Column.type == FieldType::Memo
               ? QStringLiteral("typeof(%1)").arg(QuotedIdentifier(Column.name))
               : QuotedIdentifier(Column.name);
}

bool SuspectValue(sqlite3_value *Value, const CheckedColumn &Column)
{
    const int kind = sqlite3_value_type(Value);
    if (kind == SQLITE_NULL)
        return false;
    switch (Column.type) {
    case FieldType::Float:
        // A text (the readers may take "1,5"), a blob or an infinity; NaN
        // cannot be stored as a number (the database keeps it as Null).
        return kind == SQLITE_TEXT || kind == SQLITE_BLOB
               || (kind == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(Value)));
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Boolean: {
        const IntegerRange range = IntegerRangeOf(Column.type);
        if (kind == SQLITE_INTEGER)
            return !range.Holds(sqlite3_value_int64(Value));
        if (kind != SQLITE_FLOAT)
            return true;
        // A real is suspect unless it is a whole number well within the
        // column (as an integer it is read).
        const double d = sqlite3_value_double(Value);
        return !(d == std::trunc(d) && std::fabs(d) < 0x1p53 && d >= double(range.low)
                 && d <= double(range.high));
    }
    case FieldType::Memo: {
        // Passed by its kind (ValueArgument): a text or Null is a memo. The
        // kinds typeof() names ("null", "integer", "real", "text", "blob")
        // differ in their first letter, so that letter tells them apart.
        const unsigned char *type = sqlite3_value_text(Value);
        return !type || (type[0] != 't' && type[0] != 'n');
    }
    case FieldType::String:
        // The empty blob reads as an empty text.
        if (kind == SQLITE_BLOB)
            return sqlite3_value_bytes(Value) != 0;
        if (kind != SQLITE_TEXT)
            return true;
        return bool(StoredTextFault(sqlite3_value_text(Value),
                                    static_cast<std::size_t>(sqlite3_value_bytes(Value)),
                                    Column.text));
    default:
        // A number, or a blob but the empty one, where a text should be.
        return kind == SQLITE_INTEGER || kind == SQLITE_FLOAT
               || (kind == SQLITE_BLOB && sqlite3_value_bytes(Value) != 0);
    }
}

QString UnusableStoredValue(Connection &Conn, bool *OldPeriodTexts)
{
    if (OldPeriodTexts)
        *OldPeriodTexts = false;
    for (const TableLayout &table : PlanTables()) {
        const QString name = QString::fromLatin1(table.Name);
        const std::vector<CheckedColumn> columns = ColumnsToCheck(Conn, table);
        if (columns.empty())
            continue;
        const ScopedRowFunction suspect(Conn, kSuspectValuesFunction, SuspectValuesFunction,
                                        const_cast<std::vector<CheckedColumn> *>(&columns));
        QStringList selected;
        QStringList passed;
        for (const CheckedColumn &column : columns) {
            // A memo's text is never needed (any text is one), and a long
            // one would be read whole: only another value is selected.
            selected << (column.type == FieldType::Memo
                             ? QStringLiteral("CASE WHEN typeof(%1) IN ('text','null') THEN NULL"
                                              " ELSE %1 END")
                                   .arg(QuotedIdentifier(column.name))
                             : QuotedIdentifier(column.name));
            passed << ValueArgument(column);
        }
        Statement rows =
            Conn.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                             .arg(selected.join(QLatin1Char(',')), QuotedIdentifier(name),
                                  RowFunctionCalls(kSuspectValuesFunction, passed)));
        while (rows.step()) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const QString problem = Judge(rows.handle(), static_cast<int>(i), columns[i],
                                              Names(name, columns[i].name, OldPeriodTexts));
                if (!problem.isEmpty())
                    return problem;
            }
        }
    }
    return {};
}

} // namespace brumeo
