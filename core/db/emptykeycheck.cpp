#include "core/db/emptykeycheck.h"

#include "core/db/planschema.h"
#include "platform/db/connection.h"
#include "platform/db/rowfunction.h"
#include "platform/db/sqlidentifier.h"
#include "platform/text/language.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>

namespace brumeo {

namespace {

constexpr const char *kEmptyKeyFunction = "brumeo_empty_key";

void EmptyKeyFunction(sqlite3_context *Context, int Count, sqlite3_value **Args)
{
    sqlite3_result_int(Context, Count == 1 && EmptyKey(Args[0]));
}

} // namespace

bool EmptyKey(sqlite3_value *Value)
{
    const int kind = sqlite3_value_type(Value);
    if (kind == SQLITE_NULL)
        return true;
    if (kind != SQLITE_TEXT)
        return false;
    const unsigned char *text = sqlite3_value_text(Value);
    const int bytes = sqlite3_value_bytes(Value);
    return bytes > 0 && std::all_of(text, text + bytes, [](unsigned char c) { return c == ' '; });
}

QString EmptyKeyValue(Connection &Conn)
{
    DefineRowFunction(Conn, kEmptyKeyFunction, EmptyKeyFunction);
    for (const TableLayout &table : PlanTables()) {
        const QString name = QString::fromLatin1(table.Name);
        if (!Conn.tableExists(name))
            continue;
        const std::vector<QString> present = Conn.tableColumns(name);
        for (const QString &column :
             QString::fromLatin1(table.Key).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const bool there = std::any_of(present.begin(), present.end(), [&](const QString &p) {
                return p.compare(column, Qt::CaseInsensitive) == 0;
            });
            if (!there)
                continue;
            const QVariant found =
                Conn.queryValue(QStringLiteral("SELECT 1 FROM %1 WHERE %2(%3) LIMIT 1")
                                    .arg(QuotedIdentifier(name), QLatin1String(kEmptyKeyFunction),
                                         QuotedIdentifier(column)));
            if (found.isValid() && !found.isNull())
                return TextInLanguage(
                           "Kolumnen %1 i tabellen %2 är tom på en rad, och den ingår i "
                           "tabellens nyckel",
                           "The column %1 of the table %2 is empty in a row, and it is part of "
                           "the table's key")
                    .arg(column, name);
        }
    }
    return {};
}

} // namespace brumeo
