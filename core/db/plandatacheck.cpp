#include "core/db/plandatacheck.h"

#include "core/db/emptykeycheck.h"
#include "core/db/foreignkeycheck.h"
#include "core/db/planschema.h"
#include "core/db/storedvaluecheck.h"
#include "core/db/uniquekeycheck.h"
#include "platform/db/connection.h"
#include "platform/db/rowfunction.h"
#include "platform/db/sqlidentifier.h"

#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace brumeo {

namespace {

// The name of the database function the read of a table calls on each row.
constexpr const char *kRowLookFunction = "brumeo_row_look";

// What the read looks at in one value of a row.
struct LookedAt {
    int column = -1;        // the checked column whose value it is (SuspectValue)
    bool key = false;       // a key column's (EmptyKey)
    bool pastIndex = false; // a key column's past the table's index (KeyValuePastIndex)
    bool textKey = false;   // of a text column
};

struct TableRead {
    std::vector<CheckedColumn> columns;
    std::vector<LookedAt> values;
    QStringList passed; // the values' expressions
    bool keyPastIndex = false;

    // The value of Column, looked at as a key: the value the columns pass
    // where they pass it as it stands.
    LookedAt &KeyValue(const QString &Column)
    {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].type != FieldType::Memo
                && columns[i].name.compare(Column, Qt::CaseInsensitive) == 0)
                return values[i];
        values.push_back({});
        passed << QuotedIdentifier(Column);
        return values.back();
    }
};

// brumeo_row_look(first, value1, value2, ...): 1 when a value of the row is
// suspect in its column or an empty key; notes a key past the table's
// index. The values are the table's from its value at First on
// (RowFunctionCalls).
void RowLookFunction(sqlite3_context *Context, int Count, sqlite3_value **Args)
{
    auto *read = static_cast<TableRead *>(sqlite3_user_data(Context));
    const std::size_t first = static_cast<std::size_t>(sqlite3_value_int(Args[0]));
    for (int i = 1; i < Count && first + std::size_t(i - 1) < read->values.size(); ++i) {
        const LookedAt &look = read->values[first + std::size_t(i - 1)];
        if ((look.column >= 0 && SuspectValue(Args[i], read->columns[std::size_t(look.column)]))
            || (look.key && EmptyKey(Args[i]))) {
            sqlite3_result_int(Context, 1);
            return;
        }
        if (look.pastIndex && !read->keyPastIndex && KeyValuePastIndex(Args[i], look.textKey))
            read->keyPastIndex = true;
    }
    sqlite3_result_int(Context, 0);
}

// Reads every row of every table once: false when a row holds a suspect
// value or an empty key; otherwise true, with the tables that hold a key
// past their index added to PastIndex.
bool EveryRowLooksSound(Connection &Conn, QSet<QString> *PastIndex)
{
    for (const TableLayout &table : PlanTables()) {
        const QString name = QString::fromLatin1(table.Name);
        TableRead read;
        read.columns = ColumnsToCheck(Conn, table);
        if (read.columns.empty())
            continue;
        for (std::size_t i = 0; i < read.columns.size(); ++i) {
            read.values.push_back({.column = int(i)});
            read.passed << ValueArgument(read.columns[i]);
        }
        const std::vector<QString> present = Conn.tableColumns(name);
        for (const QString &column :
             QString::fromLatin1(table.Key).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (std::any_of(present.begin(), present.end(), [&](const QString &p) {
                    return p.compare(column, Qt::CaseInsensitive) == 0;
                }))
                read.KeyValue(column).key = true;
        QString kinds;
        const QStringList pastIndex = KeyColumnsPastIndex(Conn, table, &kinds);
        for (qsizetype i = 0; i < pastIndex.size(); ++i) {
            LookedAt &look = read.KeyValue(pastIndex[i]);
            look.pastIndex = true;
            look.textKey = kinds[i] == QLatin1Char('t');
        }
        const ScopedRowFunction look(Conn, kRowLookFunction, RowLookFunction, &read);
        Statement rows = Conn.prepare(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                .arg(QuotedIdentifier(name), RowFunctionCalls(kRowLookFunction, read.passed)));
        if (rows.step())
            return false;
        if (read.keyPastIndex)
            *PastIndex << name;
    }
    return true;
}

} // namespace

QString UnusablePlanRows(Connection &Conn, bool *OldPeriodTexts, QStringList *ToBeMade)
{
    if (OldPeriodTexts)
        *OldPeriodTexts = false;
    QString unusable;
    QSet<QString> pastIndex;
    if (EveryRowLooksSound(Conn, &pastIndex)) {
        unusable = RepeatedKeyValue(Conn, &pastIndex);
    } else {
        // A row worth a closer look: each check reads for itself and names
        // what it finds.
        unusable = UnusableStoredValue(Conn, OldPeriodTexts);
        if (unusable.isEmpty())
            unusable = EmptyKeyValue(Conn);
        if (unusable.isEmpty())
            unusable = RepeatedKeyValue(Conn);
    }
    // Keys that repeat are named by their value before a missing index is:
    // the index is missing because nothing kept them apart.
    if (unusable.isEmpty())
        unusable = KeyWithoutItsIndex(Conn, ToBeMade);
    // A row is judged by the row it belongs to once keys and row counters
    // are sound.
    if (unusable.isEmpty())
        unusable = RowWithoutItsOwner(Conn);
    return unusable;
}

} // namespace brumeo
