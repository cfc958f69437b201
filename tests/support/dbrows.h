#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace brumeo::test {

// One column of every row a query returns, as texts, in the query's order;
// params are bound to the query's placeholders.
QStringList ColumnTexts(Connection &conn, const QString &sql, const SqlParams &params = {},
                        int column = 0);

// Every row of the tables, each as "Table|value|value|..." in Recnum
// order: a plan's content to compare before and after a refused change.
QStringList TableRows(Connection &conn, std::initializer_list<const char *> tables);

} // namespace brumeo::test
