/*
 * Finds a row of a recorded page by the start of its text: RowCells splits the first matching row
 * at " | ", drops the label cell and normalises the rest, while HasRow only tests the joined row's
 * prefix.
 */
#include "tests/print/budget/sheetrows.h"

#include "tests/print/printchecks.h"

namespace brumeo::test {

QStringList RowCells(const PrintPage &page, const QString &label)
{
    for (const QString &row : CellRows(page)) {
        QStringList cells = row.split(QStringLiteral(" | "));
        if (!cells.first().startsWith(label))
            continue;
        cells.removeFirst();
        // Values come back with plain blanks, without the drawn blank line, and trimmed.
        for (QString &c : cells) {
            c.replace(QChar(0xA0), QLatin1Char(' '));
            c.remove(QStringLiteral(" ___________"));
            c = c.trimmed();
        }
        return cells;
    }
    return {};
}

bool HasRow(const PrintPage &page, const QString &label)
{
    for (const QString &row : CellRows(page))
        if (row.startsWith(label))
            return true;
    return false;
}

} // namespace brumeo::test
