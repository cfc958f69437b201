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

} // namespace brumeo::test
