#include "core/db/uniquekeycheck.h"

#include "core/db/planschema.h"
#include "core/db/schemamodule.h"
#include "platform/db/columntype.h"
#include "platform/db/connection.h"
#include "platform/db/rowfunction.h"
#include "platform/db/sqlidentifier.h"
#include "platform/text/language.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace brumeo {

namespace {

// The blanks the program trims off a text before it compares it: the
// blank, the tab (the only control character a stored text may hold) and
// the no-break space.
constexpr const char *kBlanks = "char(32, 9, 160)";

struct KeyColumn {
    QString name;
    bool text = false;
};

bool SameName(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

bool IsCounter(const QString &Column)
{
    return SameName(Column, QStringLiteral("Recnum"));
}

// The columns of the table's key as its layout declares them; empty when
// the database lacks one of them.
std::vector<KeyColumn> KeyColumnsOf(Connection &Conn, const TableLayout &Table)
{
    const std::vector<QString> present = Conn.tableColumns(QString::fromLatin1(Table.Name));
    const QStringList declared = Table.Columns.split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<KeyColumn> key;
    for (const QString &name :
         QString::fromLatin1(Table.Key).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (std::none_of(present.begin(), present.end(),
                         [&](const QString &p) { return SameName(p, name); }))
            return {};
        KeyColumn column{name};
        for (const QString &item : declared) {
            const QString trimmed = item.trimmed();
            if (SameName(trimmed.section(QLatin1Char(' '), 0, 0), name)) {
                const FieldType type =
                    FieldTypeFromDeclaration(trimmed.section(QLatin1Char(' '), 1));
                column.text = type == FieldType::String || type == FieldType::Memo;
            }
        }
        key.push_back(column);
    }
    return key;
}

// Whether the table counts its rows by Recnum: its one primary key column,
// an integer, so the database's own row number.
bool CountsRowsByRecnum(Connection &Conn, const QString &Table)
{
    Statement columns =
        Conn.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
    columns.bindText(1, Table);
    bool counter = false;
    int keyColumns = 0;
    while (columns.step()) {
        if (columns.columnInt(2) == 0)
            continue;
        ++keyColumns;
        counter = IsCounter(columns.columnText(0))
                  && columns.columnText(1).trimmed().compare(QLatin1String("INTEGER"),
                                                             Qt::CaseInsensitive)
                         == 0;
    }
    return counter && keyColumns == 1;
}

struct KeyIndex {
    bool found = false;     // a whole unique index over exactly the key's columns
    bool foldsCase = false; // and its texts compare without regard to case
};

KeyIndex IndexOfKey(Connection &Conn, const QString &Table, const std::vector<KeyColumn> &Key)
{
    KeyIndex best;
    Statement indexes = Conn.prepare(
        QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" AND NOT partial"));
    indexes.bindText(1, Table);
    QStringList names;
    while (indexes.step())
        names << indexes.columnText(0);
    for (const QString &name : names) {
        Statement columns = Conn.prepare(QStringLiteral(
            "SELECT name, coll FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno"));
        columns.bindText(1, name);
        std::vector<std::pair<QString, QString>> indexed;
        while (columns.step())
            indexed.emplace_back(columns.columnText(0), columns.columnText(1));
        const bool sameColumns =
            indexed.size() == Key.size()
            && std::all_of(Key.begin(), Key.end(), [&](const KeyColumn &k) {
                   return std::any_of(indexed.begin(), indexed.end(),
                                      [&](const auto &i) { return SameName(i.first, k.name); });
               });
        if (!sameColumns)
            continue;
        best.found = true;
        const bool folds = std::all_of(Key.begin(), Key.end(), [&](const KeyColumn &k) {
            return !k.text || std::any_of(indexed.begin(), indexed.end(), [&](const auto &i) {
                return SameName(i.first, k.name) && SameName(i.second, QStringLiteral("NOCASE"));
            });
        });
        best.foldsCase = best.foldsCase || folds;
    }
    return best;
}

// A key column's value as the program compares it.
QString Compared(const KeyColumn &Column)
{
    const QString c = QuotedIdentifier(Column.name);
    return Column.text
               ? QStringLiteral("trim(%1, %2) COLLATE NOCASE").arg(c, QLatin1String(kBlanks))
               : QStringLiteral("CAST(%1 AS INTEGER)").arg(c);
}

// The name of the database function that tells whether a row's key may
// repeat past the table's unique index.
constexpr const char *kKeyPastIndexFunction = "brumeo_key_past_index";

bool IsBlankAt(const unsigned char *Text, int Bytes, int At)
{
    if (Text[At] == ' ' || Text[At] == '\t')
        return true;
    // The no-break space, 0xC2 0xA0 in UTF-8, at either end.
    return (At == 0 && Bytes >= 2 && Text[0] == 0xC2 && Text[1] == 0xA0)
           || (At == Bytes - 1 && Bytes >= 2 && Text[Bytes - 2] == 0xC2 && Text[Bytes - 1] == 0xA0);
}

// brumeo_key_past_index(kinds, value1, value2, ...): whether one of a row's
// key values is one that the table's unique index may tell apart from
// another the program takes for the same: in a text column ('t' in kinds)
// a value that is no text or has a blank at either end, in an integer
// column ('i') a value that is no integer. One call a row, not a value: on
// a plan at the limits the statement reads some 300 000 keys.
void KeyPastIndexFunction(sqlite3_context *Context, int Count, sqlite3_value **Args)
{
    const auto *kinds = sqlite3_value_text(Args[0]);
    const int kindCount = sqlite3_value_bytes(Args[0]);
    for (int i = 1; i < Count && i <= kindCount; ++i) {
        const int kind = sqlite3_value_type(Args[i]);
        if (kinds[i - 1] != 't') {
            if (kind != SQLITE_INTEGER) {
                sqlite3_result_int(Context, 1);
                return;
            }
            continue;
        }
        if (kind != SQLITE_TEXT) {
            sqlite3_result_int(Context, 1);
            return;
        }
        const unsigned char *text = sqlite3_value_text(Args[i]);
        const int bytes = sqlite3_value_bytes(Args[i]);
        if (bytes > 0 && (IsBlankAt(text, bytes, 0) || IsBlankAt(text, bytes, bytes - 1))) {
            sqlite3_result_int(Context, 1);
            return;
        }
    }
    sqlite3_result_int(Context, 0);
}

// Whether a row holds a key the table's unique index may tell apart from
// another that the program takes for the same: a text with blanks around
// it, or a value of another kind than its column's.
bool MayRepeatPastItsIndex(Connection &Conn, const QString &Table,
                           const std::vector<KeyColumn> &Key)
{
    QString kinds;
    QStringList values;
    for (const KeyColumn &column : Key) {
        kinds += column.text ? QLatin1Char('t') : QLatin1Char('i');
        values << QuotedIdentifier(column.name);
    }
    const QVariant found =
        Conn.queryValue(QStringLiteral("SELECT 1 FROM %1 WHERE %2(?, %3) LIMIT 1")
                            .arg(QuotedIdentifier(Table), QLatin1String(kKeyPastIndexFunction),
                                 values.join(QStringLiteral(", "))),
                        {kinds});
    return found.isValid() && !found.isNull();
}

QString ShownValue(const Statement &Row, int Index, const KeyColumn &Column)
{
    const QString value = Row.columnText(Index);
    return Column.text ? QStringLiteral("'%1'").arg(value) : value;
}

QString RepeatedKeyText(const QString &Table, const std::vector<KeyColumn> &Key,
                        const QStringList &Values, qint64 Rows)
{
    QStringList columns;
    for (const KeyColumn &column : Key)
        columns << column.name;
    if (Key.size() == 1)
        return TextInLanguage("Värdet %1 i kolumnen %2 i tabellen %3 står på %4 rader, och "
                              "kolumnen är tabellens nyckel",
                              "The value %1 in column %2 of table %3 stands in %4 rows, and the "
                              "column is the table's key")
            .arg(Values.front(), columns.front(), Table)
            .arg(Rows);
    return TextInLanguage("Värdena %1 i kolumnerna %2 i tabellen %3 står på %4 rader, och "
                          "kolumnerna är tabellens nyckel",
                          "The values %1 in columns %2 of table %3 stand in %4 rows, and the "
                          "columns are the table's key")
        .arg(Values.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")), Table)
        .arg(Rows);
}

} // namespace

QString RepeatedKeyValue(Connection &Conn)
{
    DefineRowFunction(Conn, kKeyPastIndexFunction, KeyPastIndexFunction);
    for (const TableLayout &table : PlanTables()) {
        const QString name = QString::fromLatin1(table.Name);
        if (!Conn.tableExists(name))
            continue;
        const std::vector<KeyColumn> key = KeyColumnsOf(Conn, table);
        if (key.empty())
            continue;
        // A key holding the table's own row number repeats nowhere.
        if (std::any_of(key.begin(), key.end(),
                        [](const KeyColumn &k) { return IsCounter(k.name); })
            && CountsRowsByRecnum(Conn, name))
            continue;
        const KeyIndex index = IndexOfKey(Conn, name, key);
        if (index.found && index.foldsCase && !MayRepeatPastItsIndex(Conn, name, key))
            continue;
        QStringList compared;
        for (const KeyColumn &column : key)
            compared << Compared(column);
        const QString group = compared.join(QStringLiteral(", "));
        Statement repeated = Conn.prepare(
            QStringLiteral("SELECT %1, count(*) FROM %2 GROUP BY %1 HAVING count(*) > 1 LIMIT 1")
                .arg(group, QuotedIdentifier(name)));
        if (!repeated.step())
            continue;
        QStringList values;
        for (std::size_t i = 0; i < key.size(); ++i)
            values << ShownValue(repeated, static_cast<int>(i), key[i]);
        return RepeatedKeyText(name, key, values, repeated.columnInt(static_cast<int>(key.size())));
    }
    return {};
}

QString KeyWithoutItsIndex(Connection &Conn, QStringList *ToBeMade)
{
    for (const TableLayout &table : PlanTables()) {
        const QString name = QString::fromLatin1(table.Name);
        if (!Conn.tableExists(name))
            continue;
        if (!CountsRowsByRecnum(Conn, name))
            return TextInLanguage("Tabellen %1 saknar sin unika radräknare Recnum",
                                  "The table %1 lacks its unique row counter Recnum")
                .arg(name);
        const std::vector<KeyColumn> key = KeyColumnsOf(Conn, table);
        if (key.empty())
            continue;
        if (key.size() == 1 && IsCounter(key.front().name))
            continue; // the row counter itself
        if (IndexOfKey(Conn, name, key).found)
            continue;
        const QString index = QStringLiteral("Index1_") + name;
        if (UpgradeAddsToPlan(index)) {
            if (ToBeMade)
                *ToBeMade << index;
            continue;
        }
        return TextInLanguage("Tabellen %1 saknar sitt unika index %2 över %3",
                              "The table %1 lacks its unique index %2 on %3")
            .arg(name, index,
                 QString::fromLatin1(table.Key).replace(QLatin1Char(','), QStringLiteral(", ")));
    }
    return {};
}

} // namespace brumeo
