#include "core/db/emptykeycheck.h"

#include "core/db/planschema.h"
#include "platform/db/connection.h"
#include "platform/db/sqlidentifier.h"
#include "platform/text/language.h"

#include <QStringList>

#include <algorithm>

namespace brumeo {

QString EmptyKeyValue(Connection &Conn)
{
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
            const QString c = QuotedIdentifier(column);
            const QVariant found = Conn.queryValue(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL"
                               " OR (typeof(%2) = 'text' AND %2 <> '' AND trim(%2) = '') LIMIT 1")
                    .arg(QuotedIdentifier(name), c));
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
