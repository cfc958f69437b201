#include "core/db/uniquekeycheck.h"

#include "core/db/planschema.h"
#include "core/db/schemamodule.h"
#include "platform/db/columntype.h"
#include "platform/db/connection.h"
#include "platform/db/rowfunction.h"
#include "platform/db/sqlidentifier.h"
#include "platform/text/keytext.h"
#include "platform/text/language.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace brumeo {

namespace {

// The name of the database function that gives a key's text as the
// program compares keys (ComparedKeyText): the check groups the rows by
// the very fold the loader finds them by.
constexpr const char *kComparedKeyFunction = "brumeo_compared_key";

void ComparedKeyFunction(sqlite3_context *Context, int Count, sqlite3_value **Args)
{
    if (Count != 1 || sqlite3_value_type(Args[0]) == SQLITE_NULL) {
        sqlite3_result_null(Context);
        return;
    }
    const QByteArray folded =
        ComparedKeyText(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(Args[0])),
                              sqlite3_value_bytes(Args[0])))
            .toUtf8();
    sqlite3_result_text(Context, folded.constData(), static_cast<int>(folded.size()),
                        SQLITE_TRANSIENT);
}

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

// The columns Columns (joined by ","; the table's key when not given) as
// the table's layout declares them; empty when the database lacks one of
// them.
std::vector<KeyColumn> KeyColumnsOf(Connection &Conn, const TableLayout &Table,
                                    const char *Columns = nullptr)
{
    const std::vector<QString> present = Conn.tableColumns(QString::fromLatin1(Table.Name));
    const QStringList declared = Table.Columns.split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<KeyColumn> key;
    for (const QString &name : QString::fromLatin1(Columns ? Columns : Table.Key)
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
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

// Whether the key holds the table's own row number, which repeats nowhere.
bool KeyOfRowNumber(Connection &Conn, const QString &Table, const std::vector<KeyColumn> &Key)
{
    return std::any_of(Key.begin(), Key.end(), [](const KeyColumn &k) { return IsCounter(k.name); })
           && CountsRowsByRecnum(Conn, Table);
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
    return Column.text ? QStringLiteral("%1(%2)").arg(QLatin1String(kComparedKeyFunction), c)
                       : QStringLiteral("CAST(%1 AS INTEGER)").arg(c);
}

// The name of the database function that tells whether a row's key may
// repeat past the table's unique index.
constexpr const char *kKeyPastIndexFunction = "brumeo_key_past_index";

// Whether the index's own comparison (NOCASE: the case of A-Z alone) may
// tell the text apart from another that the program takes for the same
// key: a character beyond ASCII (Å and å, a blank of another script) or
// an ASCII blank at either end.
bool FoldsPastIndex(const unsigned char *Text, int Bytes)
{
    if (Bytes == 0)
        return false;
    const auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (blank(Text[0]) || blank(Text[Bytes - 1]))
        return true;
    for (int i = 0; i < Bytes; ++i)
        if (Text[i] >= 0x80)
            return true;
    return false;
}

// brumeo_key_past_index(kinds, value1, value2, ...): whether one of a row's
// key values is past the table's unique index (KeyValuePastIndex), 't' in
// kinds marking a text column. One call a row, not a value: on a plan at
// the limits the statement reads some 300 000 keys.
void KeyPastIndexFunction(sqlite3_context *Context, int Count, sqlite3_value **Args)
{
    const auto *kinds = sqlite3_value_text(Args[0]);
    const int kindCount = sqlite3_value_bytes(Args[0]);
    for (int i = 1; i < Count && i <= kindCount; ++i)
        if (KeyValuePastIndex(Args[i], kinds[i - 1] == 't')) {
            sqlite3_result_int(Context, 1);
            return;
        }
    sqlite3_result_int(Context, 0);
}

// Whether a row holds a key the table's unique index may tell apart from
// another that the program takes for the same: a text with blanks around
// it or a letter beyond A-Z, or a value of another kind than its column's.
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

// The key as the rows of the table store it, each stored form once (at
// most three): "3"; "'0', 'TUL'"; "('0', 'ÅROS')" and "('0', 'åros')" where
// the rows write one key in two ways.
QStringList StoredForms(Connection &Conn, const QString &Table, const std::vector<KeyColumn> &Key,
                        const QStringList &Compared, const Statement &Group)
{
    QStringList columns;
    QStringList same;
    SqlParams values;
    for (std::size_t i = 0; i < Key.size(); ++i) {
        columns << QuotedIdentifier(Key[i].name);
        same << QStringLiteral("%1 = ?").arg(Compared[qsizetype(i)]);
        values.push_back(Group.columnValue(static_cast<int>(i)));
    }
    // Each form as it is stored: DISTINCT would take the column's collation.
    Statement forms =
        Conn.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT 100")
                         .arg(columns.join(QStringLiteral(", ")), QuotedIdentifier(Table),
                              same.join(QStringLiteral(" AND "))));
    forms.bind(values);
    QStringList shown;
    while (forms.step()) {
        QStringList value;
        for (std::size_t i = 0; i < Key.size(); ++i)
            value << ShownValue(forms, static_cast<int>(i), Key[i]);
        if (!shown.contains(value.join(QStringLiteral(", "))) && shown.size() < 3)
            shown << value.join(QStringLiteral(", "));
    }
    if (shown.size() > 1 && Key.size() > 1)
        for (QString &value : shown)
            value = QStringLiteral("(%1)").arg(value);
    return shown;
}

// What, Swedish and English, names the columns in the message: the
// table's key, or a code the rows are found by.
struct KeyRole {
    const char *Swedish = "tabellens nyckel";
    const char *English = "the table's key";
};

QString RepeatedKeyText(const QString &Table, const std::vector<KeyColumn> &Key,
                        const QStringList &Forms, qint64 Rows, const KeyRole &Role = {})
{
    QStringList columns;
    for (const KeyColumn &column : Key)
        columns << column.name;
    const QString values = Forms.join(TextInLanguage(" och ", " and "));
    QString text =
        Key.size() == 1 && Forms.size() < 2
            ? TextInLanguage("Värdet %1 i kolumnen %2 i tabellen %3 står på %4 rader, och "
                             "kolumnen är %5",
                             "The value %1 in column %2 of table %3 stands in %4 rows, and the "
                             "column is %5")
        : Key.size() == 1
            ? TextInLanguage("Värdena %1 i kolumnen %2 i tabellen %3 står på %4 rader, och "
                             "kolumnen är %5",
                             "The values %1 in column %2 of table %3 stand in %4 rows, and the "
                             "column is %5")
            : TextInLanguage("Värdena %1 i kolumnerna %2 i tabellen %3 står på %4 rader, och "
                             "kolumnerna är %5",
                             "The values %1 in columns %2 of table %3 stand in %4 rows, and the "
                             "columns are %5");
    // Two ways of writing one key: why the program takes them for one.
    if (Forms.size() > 1)
        text += TextInLanguage(" (stora och små bokstäver och blanktecken runt om skiljer inte "
                               "nycklar åt)",
                               " (capitals and small letters and blanks around do not tell keys "
                               "apart)");
    // One pass, so that a stored value holding "%4" stays as it is.
    return text.arg(values, columns.join(QStringLiteral(", ")), Table, QString::number(Rows),
                    TextInLanguage(Role.Swedish, Role.English));
}

// The first value two rows of the table share in the key columns Key, as
// the program compares keys, named with its table and columns; rows whose
// value is Null or blank are left out when SkipEmpty. Empty when none.
QString RepeatedValue(Connection &Conn, const QString &Table, const std::vector<KeyColumn> &Key,
                      bool SkipEmpty, const KeyRole &Role = {})
{
    QStringList compared;
    for (const KeyColumn &column : Key)
        compared << Compared(column);
    const QString group = compared.join(QStringLiteral(", "));
    QString where;
    if (SkipEmpty) {
        QStringList present;
        for (const QString &c : compared)
            present << QStringLiteral("%1 <> ''").arg(c);
        where = QStringLiteral(" WHERE ") + present.join(QStringLiteral(" AND "));
    }
    Statement repeated = Conn.prepare(
        QStringLiteral("SELECT %1, count(*) FROM %2%3 GROUP BY %1 HAVING count(*) > 1 LIMIT 1")
            .arg(group, QuotedIdentifier(Table), where));
    if (!repeated.step())
        return {};
    return RepeatedKeyText(Table, Key, StoredForms(Conn, Table, Key, compared, repeated),
                           repeated.columnInt(static_cast<int>(Key.size())), Role);
}

} // namespace

bool KeyValuePastIndex(sqlite3_value *Value, bool Text)
{
    const int kind = sqlite3_value_type(Value);
    if (!Text)
        return kind != SQLITE_INTEGER;
    return kind != SQLITE_TEXT
           || FoldsPastIndex(sqlite3_value_text(Value), sqlite3_value_bytes(Value));
}

QStringList KeyColumnsPastIndex(Connection &Conn, const TableLayout &Table, QString *Kinds)
{
    const QString name = QString::fromLatin1(Table.Name);
    const std::vector<KeyColumn> key = KeyColumnsOf(Conn, Table);
    if (key.empty() || KeyOfRowNumber(Conn, name, key))
        return {};
    const KeyIndex index = IndexOfKey(Conn, name, key);
    if (!index.found || !index.foldsCase)
        return {};
    QStringList columns;
    for (const KeyColumn &column : key) {
        columns << column.name;
        if (Kinds)
            *Kinds += column.text ? QLatin1Char('t') : QLatin1Char('i');
    }
    return columns;
}

QString RepeatedKeyValue(Connection &Conn, const QSet<QString> *PastIndex)
{
    DefineRowFunction(Conn, kKeyPastIndexFunction, KeyPastIndexFunction);
    DefineRowFunction(Conn, kComparedKeyFunction, ComparedKeyFunction);
    for (const TableLayout &table : PlanTables()) {
        const QString name = QString::fromLatin1(table.Name);
        if (!Conn.tableExists(name))
            continue;
        const std::vector<KeyColumn> key = KeyColumnsOf(Conn, table);
        if (key.empty())
            continue;
        if (KeyOfRowNumber(Conn, name, key))
            continue;
        const KeyIndex index = IndexOfKey(Conn, name, key);
        if (index.found && index.foldsCase
            && !(PastIndex ? PastIndex->contains(name) : MayRepeatPastItsIndex(Conn, name, key)))
            continue;
        if (const QString text = RepeatedValue(Conn, name, key, false); !text.isEmpty())
            return text;
    }
    // The codes rows are found by, which no index keeps apart.
    for (const CodeKeyLayout &code : PlanCodeKeys()) {
        const TableLayout *table = FindTableLayout(QString::fromLatin1(code.Table));
        if (!table || !Conn.tableExists(QString::fromLatin1(code.Table)))
            continue;
        const std::vector<KeyColumn> key = KeyColumnsOf(Conn, *table, code.Column);
        if (key.empty())
            continue;
        if (const QString text = RepeatedValue(Conn, QString::fromLatin1(code.Table), key, true,
                                               {code.Swedish, code.English});
            !text.isEmpty())
            return text;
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
