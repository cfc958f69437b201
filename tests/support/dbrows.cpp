#include "tests/support/dbrows.h"

#include "platform/db/connection.h"

namespace brumeo::test {

QStringList ColumnTexts(Connection &conn, const QString &sql, const SqlParams &params, int column)
{
    QStringList out;
    Statement st = conn.prepare(sql);
    st.bind(params);
    while (st.step())
        out << st.columnText(column);
    return out;
}

QStringList TableRows(Connection &conn, std::initializer_list<const char *> tables)
{
    QStringList all;
    for (const char *table : tables) {
        Statement q = conn.prepare(
            QStringLiteral("SELECT * FROM %1 ORDER BY Recnum").arg(QLatin1String(table)));
        while (q.step()) {
            QStringList row{QString::fromLatin1(table)};
            for (int c = 0; c < q.columnCount(); ++c)
                row << q.columnValue(c).toString();
            all << row.join(QLatin1Char('|'));
        }
    }
    return all;
}

} // namespace brumeo::test
