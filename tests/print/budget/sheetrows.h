#pragma once

// Reading the rows of a recorded table printout: a row by the start of its
// label, its cells after the label, and the values with the outcome blank
// the budget sheets write after each value taken off.

#include "platform/printengine/printdocument.h"

#include <QString>
#include <QStringList>

namespace brumeo::test {

// The cells after the label of the first row (below the page header)
// whose label starts with label; empty when the page has none.
QStringList RowCells(const PrintPage &page, const QString &label);
// Whether the page has a row whose label starts with label.
bool HasRow(const PrintPage &page, const QString &label);

} // namespace brumeo::test
