#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace brumeo::test {

// One column of every row a query returns, as texts, in the query's order;
// params are bound to the query's placeholders.
QStringList ColumnTexts(Connection &conn, const QString &sql, const SqlParams &params = {},
                        int column = 0);

} // namespace brumeo::test
