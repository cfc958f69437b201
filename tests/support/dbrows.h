#pragma once

#include <QString>
#include <QStringList>

namespace brumeo {
class Connection;
}

namespace brumeo::test {

// One column of every row a query returns, as texts, in the query's order.
QStringList ColumnTexts(Connection &conn, const QString &sql, int column = 0);

} // namespace brumeo::test
