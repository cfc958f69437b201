/*
 * Walks the layout's relations one by one. It skips any relation whose two column lists differ in
 * length, or whose tables or columns the database lacks, and builds two queries from the same
 * three lists: the child columns, their non-Null conditions and the per-column equality with the
 * parent. A probe over the distinct child values first decides whether any value lacks an owner.
 * Only then is the lowest-Recnum row with such a value fetched and turned into the message. The
 * first relation with such a row ends the walk.
 */
#include "core/db/foreignkeycheck.h"

#include "core/db/planschema.h"
#include "platform/db/connection.h"
#include "platform/db/sqlidentifier.h"
#include "platform/text/language.h"

#include <QStringList>

#include <algorithm>

namespace brumeo {

namespace {

// False when the table is missing; otherwise true only when each name in Columns matches a column
// of the table, ignoring case, so an empty Columns list passes.
bool HasColumns(Connection &Conn, const QString &Table, const QStringList &Columns)
{
    if (!Conn.tableExists(Table))
        return false;
    const std::vector<QString> present = Conn.tableColumns(Table);
    return std::all_of(Columns.begin(), Columns.end(), [&](const QString &column) {
        return std::any_of(present.begin(), present.end(), [&](const QString &p) {
            return p.compare(column, Qt::CaseInsensitive) == 0;
        });
    });
}

// Strings are shown in single quotes and other values as their plain text: the text TOMAT becomes
// 'TOMAT', the integer 7 becomes 7.
QString Shown(const QVariant &Value)
{
    return Value.typeId() == QMetaType::QString ? QStringLiteral("'%1'").arg(Value.toString())
                                                : Value.toString();
}

// Uses singular wording for a one-column relation and plural otherwise; Values and Columns are
// joined in the same order, so value i belongs to column i.
QString WithoutOwnerText(const ForeignKeyLayout &Key, const QStringList &Columns,
                         const QStringList &Values, qint64 Recnum)
{
    const QString text =
        Columns.size() == 1
            ? TextInLanguage("Värdet %1 i kolumnen %2 i tabellen %3 (raden med Recnum %4) hör "
                             "till en rad i tabellen %5 som inte finns",
                             "The value %1 in column %2 of table %3 (the row of Recnum %4) "
                             "belongs to a row of table %5 that is not there")
            : TextInLanguage("Värdena %1 i kolumnerna %2 i tabellen %3 (raden med Recnum %4) "
                             "hör till en rad i tabellen %5 som inte finns",
                             "The values %1 in columns %2 of table %3 (the row of Recnum %4) "
                             "belong to a row of table %5 that is not there");
    return text.arg(Values.join(QStringLiteral(", ")), Columns.join(QStringLiteral(", ")),
                    QString::fromLatin1(Key.Table), QString::number(Recnum),
                    QString::fromLatin1(Key.Parent));
}

} // namespace

QString RowWithoutItsOwner(Connection &Conn)
{
    for (const ForeignKeyLayout &key : PlanForeignKeys()) {
        const QString table = QString::fromLatin1(key.Table);
        const QString parent = QString::fromLatin1(key.Parent);
        // The layout's comma lists become names; SkipEmptyParts drops empty items, so "HGrupp,IDK"
        // gives two columns and a trailing comma adds none.
        const QStringList columns =
            QString::fromLatin1(key.Columns).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QStringList parentColumns =
            QString::fromLatin1(key.ParentColumns).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (columns.size() != parentColumns.size() || !HasColumns(Conn, table, columns)
            || !HasColumns(Conn, parent, parentColumns))
            continue;
        QStringList selected;
        QStringList filled;
        QStringList same;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString child = QStringLiteral("c.") + QuotedIdentifier(columns[i]);
            selected << child;
            filled << child + QStringLiteral(" IS NOT NULL");
            // The relation's own comparison: a text column's collation
            // (the parent's Recnum is found by the row number as it is).
            const bool text = PlanTextColumnRule(parent, parentColumns[i]).Width > 0;
            // For a text column this gives p.IDK = c.IDK COLLATE NOCASE (identifiers quoted); for
            // any other column the same without the collation.
            same << QStringLiteral("p.%1 = %2%3")
                        .arg(QuotedIdentifier(parentColumns[i]), child,
                             text ? QStringLiteral(" COLLATE NOCASE") : QString());
        }
        // Whether a value of the relation finds no owner: each value once
        // (as the relation's own comparison tells values apart, or finer),
        // not each row; the first such row is then looked for by itself.
        const QVariant anyOrphan = Conn.queryValue(
            QStringLiteral("SELECT 1 FROM (SELECT DISTINCT %1 FROM %2 AS c WHERE %3) AS c WHERE "
                           "NOT EXISTS (SELECT 1 FROM %4 AS p WHERE %5) LIMIT 1")
                .arg(selected.join(QStringLiteral(", ")), QuotedIdentifier(table),
                     filled.join(QStringLiteral(" AND ")), QuotedIdentifier(parent),
                     same.join(QStringLiteral(" AND "))));
        // An invalid or Null result means the probe found no value without an owner, so this
        // relation passes.
        if (!anyOrphan.isValid() || anyOrphan.isNull())
            continue;
        Statement orphan = Conn.prepare(
            QStringLiteral("SELECT c.Recnum, %1 FROM %2 AS c WHERE %3 AND NOT EXISTS "
                           "(SELECT 1 FROM %4 AS p WHERE %5) ORDER BY c.Recnum LIMIT 1")
                .arg(selected.join(QStringLiteral(", ")), QuotedIdentifier(table),
                     filled.join(QStringLiteral(" AND ")), QuotedIdentifier(parent),
                     same.join(QStringLiteral(" AND "))));
        if (!orphan.step())
            continue;
        QStringList values;
        // Column 0 holds Recnum, so the relation's values start at column 1.
        for (qsizetype i = 0; i < columns.size(); ++i)
            values << Shown(orphan.columnValue(static_cast<int>(i + 1)));
        return WithoutOwnerText(key, columns, values, orphan.columnInt(0));
    }
    return {};
}

} // namespace brumeo
